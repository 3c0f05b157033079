#include "desktop_updater/update_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace desktop_updater {

namespace {

struct Key {
    const char* name;
    std::optional<QString> UpdateCache::*field;
};

const Key kKeys[] = {
    {"zipPath", &UpdateCache::zipPath},         {"extractPath", &UpdateCache::extractPath},
    {"scriptPath", &UpdateCache::scriptPath},   {"version", &UpdateCache::version},
    {"buildNumber", &UpdateCache::buildNumber}, {"downloadUrl", &UpdateCache::downloadUrl},
};

}  // namespace

std::optional<UpdateCache> UpdateCache::load(const QString& file) {
    QFile f(file);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    try {
        const common::Json json = common::parseJson(f.readAll());
        if (!json.is_object()) return std::nullopt;
        UpdateCache cache;
        for (const Key& key : kKeys) {
            const auto it = json.find(key.name);
            if (it == json.end() || it->is_null()) continue;
            if (!it->is_string()) {
                cache.malformed = true;
                continue;
            }
            cache.*key.field = QString::fromStdString(it->get<std::string>());
        }
        return cache;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void UpdateCache::save(const QString& file) const {
    common::Json json = common::Json::object();
    for (const Key& key : kKeys) {
        const auto& value = this->*key.field;
        json[key.name] = value ? value->toStdString() : std::string();
    }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return;
    const std::string text = json.dump();
    f.write(text.data(), qint64(text.size()));
    f.commit();
}

void UpdateCache::remove(const QString& file) { QFile::remove(file); }

bool UpdateCache::matches(const UpdateInfo& release) const {
    if (malformed) return false;
    if (version != release.version || buildNumber != release.buildNumber) return false;
    if (zipPath && !QFileInfo(*zipPath).isFile()) return false;
    if (extractPath && !QFileInfo(*extractPath).isDir()) return false;
    if (scriptPath && !QFileInfo(*scriptPath).isFile()) return false;
    return true;
}

}  // namespace desktop_updater
