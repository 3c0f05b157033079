#pragma once

#include <optional>

#include <QString>

#include "common/json.h"

namespace desktop_updater {

// One release of this program, as the release record's "linux" entry gives it.
struct UpdateInfo {
    QString version;
    QString buildNumber;
    QString downloadUrl;
    qint64 fileSize = 0;
    QString releaseNotes;
    std::optional<bool> updateRequired;
    // Base64 of the detached Ed25519 signature over the whole package; empty
    // when the entry has none (such a release is never installed).
    QString signature;

    bool operator==(const UpdateInfo&) const = default;

    // Reads an entry; throws std::runtime_error when a field is missing or of
    // the wrong type.
    static UpdateInfo fromJson(const common::Json& json);
    // Reads this platform's entry ("linux") of the whole release record; none
    // when the record is no object or has no such entry. Throws like fromJson
    // when the entry is malformed.
    static std::optional<UpdateInfo> fromReleaseRecord(const common::Json& record);

    // Whether this release is newer than the running version and build.
    // Throws std::runtime_error when a version part or a build number is not
    // a decimal number.
    bool isNewerThan(const QString& currentVersion, const QString& currentBuildNumber) const;
};

}  // namespace desktop_updater
