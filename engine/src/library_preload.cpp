#include "engine/library_preload.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace engine {

LibraryPreload::LibraryPreload(QString path) {
    if (path.isEmpty()) return;
    m_thread = std::thread([this, file = QFile::encodeName(path)] {
        // The flags QLibrary loads with by default, so that its own load of
        // the file takes this one as it is. The handle is kept: the library
        // stays until the process ends.
        m_loaded = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL) != nullptr;
    });
}

LibraryPreload::~LibraryPreload() { wait(); }

bool LibraryPreload::wait() {
    if (m_thread.joinable()) m_thread.join();
    return m_loaded;
}

QString programFilePath(const QString& relativePath) {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty()) return {};
    return QDir(QFileInfo(program).absolutePath()).filePath(relativePath);
}

}  // namespace engine
