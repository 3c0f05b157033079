#pragma once

// The one C entry that data/app.so exports. The engine calls it on the event
// loop once the main view exists, with the program's entry arguments (the
// command-line arguments after the program name, UTF-8). The application
// mounts its widgets into views through engine::Engine.
extern "C" {
typedef void (*QuorvelAppEntry)(int argc, const char* const* argv);
}

#define QUORVEL_APP_ENTRY_NAME "quorvel_app_main"
#define QUORVEL_APP_ENTRY extern "C" __attribute__((visibility("default"))) void quorvel_app_main
