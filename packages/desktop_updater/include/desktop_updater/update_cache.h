#pragma once

#include <optional>

#include <QString>

#include "desktop_updater/update_info.h"

namespace desktop_updater {

// The record of a prepared update, "update_cache.json", that lets it survive
// a restart of the program that did not apply it. Every function touches the
// disk: call them off the UI thread.
struct UpdateCache {
    static constexpr const char* kFileName = "update_cache.json";

    std::optional<QString> zipPath;
    std::optional<QString> extractPath;
    std::optional<QString> scriptPath;
    std::optional<QString> version;
    std::optional<QString> buildNumber;
    std::optional<QString> downloadUrl;
    // A key present with a value that is not a text: the cache never matches.
    bool malformed = false;

    // The file when it exists and holds a JSON object; none otherwise.
    static std::optional<UpdateCache> load(const QString& file);
    // Replaces the file; a write error is ignored.
    void save(const QString& file) const;
    // Deletes the file quietly.
    static void remove(const QString& file);

    // Same version and build number, and every path present still exists.
    bool matches(const UpdateInfo& release) const;
};

}  // namespace desktop_updater
