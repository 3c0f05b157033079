#pragma once

#include <optional>

#include <QString>

#include "common/package_info.h"

namespace desktop_updater {

// The release a package holds, in the file "release.json" beside the program
// in the program folder: {"version": "1.2.0", "build_number": "130"}. The
// build writes it from the project's version; as part of the package it is
// covered by the package's signature, which the release record is not.
inline constexpr const char* kPackageReleaseFileName = "release.json";

// Checks the release in `programFolder` of an unpacked, verified package: it
// must be the announced release and newer than the running program. Gives
// the reason to refuse the package, or none. Reads the disk: call it off the
// UI thread.
std::optional<QString> checkPackageRelease(const QString& programFolder, const common::PackageInfo& announced,
                                           const common::PackageInfo& running);

}  // namespace desktop_updater
