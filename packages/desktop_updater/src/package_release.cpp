/*
 * Decides whether an unpacked package holds the release that was announced and whether that
 * release is newer than the running one. Both package records are turned into UpdateInfo, so that
 * isNewerThan supplies the ordering for the two tests. The answer is the reason for refusal as
 * text, or an empty optional when the package is accepted.
 */
#include "desktop_updater/package_release.h"

#include <QDir>
#include <QFile>

#include "common/json.h"
#include "common/repository_guard.h"
#include "desktop_updater/update_info.h"

namespace desktop_updater {

namespace {

UpdateInfo releaseOf(const common::PackageInfo& info) {
    UpdateInfo release;
    release.version = info.version;
    release.buildNumber = info.buildNumber;
    return release;
}

// The package's release; throws when the file is missing or malformed.
UpdateInfo readPackageRelease(const QString& programFolder) {
    QFile file(QDir(programFolder).filePath(QString::fromLatin1(kPackageReleaseFileName)));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing from the package");
    // At most 65536 bytes are read, which bounds the memory used whatever size the file has.
    const common::Json json = common::parseJson(file.read(64 * 1024));
    return releaseOf({common::json::requireString(json, "version"), common::json::requireString(json, "build_number")});
}

bool sameRelease(const UpdateInfo& a, const UpdateInfo& b) {
    return !a.isNewerThan(b.version, b.buildNumber) && !b.isNewerThan(a.version, a.buildNumber);
}

}  // namespace

std::optional<QString> checkPackageRelease(const QString& programFolder, const common::PackageInfo& announced,
                                           const common::PackageInfo& running) {
    try {
        const UpdateInfo inner = readPackageRelease(programFolder);
        if (!sameRelease(inner, releaseOf(announced)))
            return QStringLiteral("the package holds version %1+%2, not the announced %3+%4")
                .arg(inner.version, inner.buildNumber, announced.version, announced.buildNumber);
        // An equal release is refused as well, since it is not newer.
        if (!inner.isNewerThan(running.version, running.buildNumber))
            return QStringLiteral("the package's version %1+%2 is not newer than the running one")
                .arg(inner.version, inner.buildNumber);
        return std::nullopt;
    } catch (...) {
        // A file that cannot be opened or parsed thus becomes a refusal, and no exception reaches
        // the worker thread's caller.
        return QStringLiteral("release.json: ") + common::exceptionText(std::current_exception());
    }
}

}  // namespace desktop_updater
