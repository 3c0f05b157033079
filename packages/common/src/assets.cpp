/*
 * Resolves asset paths against a non-empty QUORVEL_ASSETS_DIR, else data/assets beside the
 * executable; an absolute path comes back unchanged.
 */
#include "common/assets.h"

#include <QCoreApplication>
#include <QDir>

namespace common {

QString assetsDir() {
    const QString configured = qEnvironmentVariable("QUORVEL_ASSETS_DIR");
    if (!configured.isEmpty()) return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets");
}

QString assetPath(const QString& relative) { return QDir(assetsDir()).filePath(relative); }

}  // namespace common
