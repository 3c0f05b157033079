#include "desktop_updater/update_info.h"

#include <cmath>
#include <stdexcept>

#include <QList>

#include "common/integer_part.h"

namespace desktop_updater {

namespace {

[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

QString requiredText(const common::Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) fail(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// The text form of any JSON value: a text as it is, null as "null", anything
// else as written in JSON.
QString textForm(const common::Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

qint64 fileSizeOf(const common::Json& json) {
    const auto it = json.find("file_size");
    if (it == json.end()) fail("\"file_size\" is missing");
    double value = 0;
    if (it->is_number()) {
        value = it->get<double>();
    } else if (it->is_string()) {
        bool ok = false;
        value = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok) fail("\"file_size\" is not numeric");
    } else {
        fail("\"file_size\" is not numeric");
    }
    if (!std::isfinite(value)) fail("\"file_size\" is not numeric");
    const auto size = common::integerPart(value);
    if (!size) fail("\"file_size\" is not a 64-bit number");
    return *size;
}

QString optionalText(const common::Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return {};
    if (!it->is_string()) fail(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

qint64 decimal(const QString& text, const char* what) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) fail(std::string(what) + " \"" + text.toStdString() + "\" is not a number");
    return value;
}

QList<qint64> versionParts(const QString& version) {
    QList<qint64> parts;
    for (const QString& part : version.split(u'.')) parts.append(decimal(part, "version part"));
    return parts;
}

}  // namespace

UpdateInfo UpdateInfo::fromJson(const common::Json& json) {
    if (!json.is_object()) fail("the release entry is not an object");
    UpdateInfo info;
    info.version = requiredText(json, "version");
    const auto build = json.find("build_number");
    info.buildNumber = build == json.end() ? QStringLiteral("null") : textForm(*build);
    info.downloadUrl = requiredText(json, "download_url");
    info.fileSize = fileSizeOf(json);
    info.releaseNotes = optionalText(json, "release_notes");
    const auto required = json.find("update_required");
    if (required != json.end() && !required->is_null()) {
        if (!required->is_boolean()) fail("\"update_required\" is not true or false");
        info.updateRequired = required->get<bool>();
    }
    info.signature = optionalText(json, "signature");
    return info;
}

std::optional<UpdateInfo> UpdateInfo::fromReleaseRecord(const common::Json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto entry = record.find("linux");
    if (entry == record.end() || !entry->is_object()) return std::nullopt;
    return fromJson(*entry);
}

bool UpdateInfo::isNewerThan(const QString& currentVersion, const QString& currentBuildNumber) const {
    const QList<qint64> release = versionParts(version);
    const QList<qint64> current = versionParts(currentVersion);
    const qsizetype shorter = std::min(release.size(), current.size());
    for (qsizetype i = 0; i < shorter; ++i)
        if (release[i] != current[i]) return release[i] > current[i];
    if (release.size() != current.size()) return release.size() > current.size();
    return decimal(buildNumber, "build number") > decimal(currentBuildNumber, "build number");
}

}  // namespace desktop_updater
