#pragma once

namespace testing_support {

// True when the test program's private session bus is reachable (the test
// main starts one). Without it: a test failure when the test script asked
// for the D-Bus tests (QUORVEL_REQUIRE_DBUS), and false, for the caller to
// skip, when it did not.
bool haveBus();

}  // namespace testing_support
