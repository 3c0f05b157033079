#pragma once

#include <thread>

#include <QString>

namespace engine {

// Loads a library on a thread of its own, so that mapping it, linking it
// against the libraries it needs and running its static constructors happen
// while the caller's thread does other work (the program starts it as its
// application object connects to the display). A later load of the same file
// (QLibrary::load) finds it in the process, or waits until this load is done.
// The library then stays loaded for the life of the process, as the engine's
// own load of the application library does.
//
// Its static constructors run on the preload's thread, and may run before any
// QCoreApplication exists: they must need neither (no objects that belong to
// a thread, nothing of the application object).
class LibraryPreload {
public:
    // An empty path loads nothing.
    explicit LibraryPreload(QString path);
    // Waits for the load.
    ~LibraryPreload();
    LibraryPreload(const LibraryPreload&) = delete;
    LibraryPreload& operator=(const LibraryPreload&) = delete;

    // Waits for the load; true when the library is loaded. A library that
    // could not be loaded is reported by the load that needs it.
    bool wait();

private:
    std::thread m_thread;
    bool m_loaded = false;
};

// A file of the program's own folder, given relative to it, found before any
// QCoreApplication exists; empty when the system does not say where the
// program is.
QString programFilePath(const QString& relativePath);

}  // namespace engine
