#include "desktop_updater/package_archive.h"

#include <exception>

#include <QDir>
#include <QFileInfo>

#include "common/on_demand_library.h"
#include "package_archive_entry.h"

namespace desktop_updater {

// libarchive does the unpacking in the archive module, opened with the first
// update; a module that cannot be opened refuses the package.
std::optional<int> extractPackage(const QString& package, const QString& folder, QString* error) {
    static common::OnDemandLibrary module(QStringLiteral("package_archive"));
    try {
        const int written = module.function<ExtractPackageEntry>("quorvel_extract_package")(&package, &folder, error);
        if (written < 0) return std::nullopt;
        return written;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QString> findProgram(const QString& folder, const QString& programFileName) {
    const QString wanted = programFileName.toLower();
    QList<QString> pending{folder};
    // Breadth-first in name order, so that the shallowest match wins.
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& info : entries)
            if (info.isFile() && !info.isSymLink() && info.fileName().toLower() == wanted)
                return info.absoluteFilePath();
        for (const QFileInfo& info : entries)
            if (info.isDir() && !info.isSymLink()) pending.append(info.absoluteFilePath());
    }
    return std::nullopt;
}

}  // namespace desktop_updater
