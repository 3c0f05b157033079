#pragma once

#include <optional>

#include <QString>

namespace desktop_updater {

// Unpacks an update package (ZIP or tar, compressed or not) into `folder`,
// creating it. Refuses the whole package at the first entry that could land
// outside the folder: an absolute name, a ".." component, a symbolic link
// whose target is absolute or climbs with "..", a hard link, a device or a
// pipe. Runs on the calling thread: call it off the UI thread. Gives the
// number of entries written, or none (with `error` set) when refused or
// unreadable; what was written stays in the folder.
std::optional<int> extractPackage(const QString& package, const QString& folder, QString* error = nullptr);

// The first file named `programFileName` (compared in lower case) in `folder`
// and its sub-folders, walked in name order; none when there is none.
std::optional<QString> findProgram(const QString& folder, const QString& programFileName);

}  // namespace desktop_updater
