#include "private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace tessival {

bool isPrivateFolder(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat info {};
    // lstat: a symbolic link is judged as itself, not as what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

bool makePrivateFolder(const QString& path) {
    if (path.isEmpty()) return false;
    // mkdir never follows a link in the last component: an existing entry of
    // any kind makes it fail, and the check below judges that entry.
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return isPrivateFolder(path);
}

QString userRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) return runtime;
    const QString fallback =
        QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel-runtime-") + QString::number(::getuid()));
    return makePrivateFolder(fallback) ? fallback : QString();
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
    // The new file gets a fresh, unguessable name (created exclusively, mode
    // 0600); rename() then swaps the directory entry at `path` in one step.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush()) return false;
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace tessival
