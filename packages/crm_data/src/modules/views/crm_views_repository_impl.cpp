/*
 * Reads and saves named filter views, which live as "view:" entries in the config object of the
 * view settings. Reading filters and sorts those entries; saving looks up the profile, builds a
 * record under a fresh random key, posts it and then finds it again in the answer by that key. The
 * owner id is kept in state shared with the running coroutines, so it outlasts a single save.
 */
#include "crm_data/modules/views/crm_views_repository_impl.h"

#include <algorithm>
#include <array>

#include <QRandomGenerator>

#include "crm_data/crm_guard.h"
#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using crm_domain::CrmSavedViewEntity;

namespace {

// Reading and saving must use the same surface, or a saved view would not be asked for again by
// getViews.
const QString kSurface = QStringLiteral("filters");

}  // namespace

// Just a record that is no object gives none; bad fields inside one are replaced. Hence a record
// built by saveView converts whatever its values are.
std::optional<CrmSavedViewEntity> CrmViewsRepositoryImpl::viewOf(const QString& key, const Json& record) {
    if (!record.is_object()) return std::nullopt;
    CrmSavedViewEntity view;
    view.key = key;
    view.name = lenientString(common::json::at(record, "name")).value_or(QStringLiteral("Untitled view"));
    const Json& filters = common::json::at(record, "filters");
    // Filters of another type become an empty object, so users of the entity can rely on an
    // object.
    view.filters = filters.is_object() ? filters : Json::object();
    view.createdAt = lenientDate(common::json::at(record, "created_at"));
    return view;
}

QList<CrmSavedViewEntity> CrmViewsRepositoryImpl::viewsOf(const Json& answer) {
    QList<CrmSavedViewEntity> views;
    if (!answer.is_object()) return views;
    const Json& config = common::json::at(answer, "config");
    if (!config.is_object()) return views;
    for (const auto& [key, record] : config.items()) {
        // Config entries under other keys are skipped, as they are not saved views.
        if (!key.starts_with("view:")) continue;
        if (auto view = viewOf(QString::fromStdString(key), record)) views.append(*std::move(view));
    }
    // Newest first; an undated view counts as older than every dated one.
    std::stable_sort(views.begin(), views.end(), [](const CrmSavedViewEntity& a, const CrmSavedViewEntity& b) {
        // Two undated views compare as equal in both directions, which keeps the ordering valid
        // and leaves them in the order they were read.
        return a.createdAt && (!b.createdAt || a.createdAt->isAfter(*b.createdAt));
    });
    return views;
}

// Builds "view:" followed by a random UUID in its usual text form, from 128 bits of the system's
// random generator.
QString CrmViewsRepositoryImpl::newViewKey() {
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    std::array<unsigned char, 16> bytes;
    // Each 32-bit word is split into four bytes, lowest first: byte 5 is bits 8 to 15 of words[1].
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    // Just the high half is replaced: 0xAB becomes 0x4B.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF and the first hex digit of this byte is
    // 8, 9, a or b.
    bytes[8] = (bytes[8] & 0x3F) | 0x80;  // variant 1
    static constexpr char kHex[] = "0123456789abcdef";
    QString key = QStringLiteral("view:");
    // The length is 5 for the prefix, 32 hex digits and 4 dashes.
    key.reserve(41);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) key += u'-';
        key += QLatin1Char(kHex[bytes[i] >> 4]);
        key += QLatin1Char(kHex[bytes[i] & 0xF]);
    }
    return key;
}

QCoro::Task<common::Result<QList<CrmSavedViewEntity>>> CrmViewsRepositoryImpl::getViews(QString entity) {
    return crmGuarded<QList<CrmSavedViewEntity>>(QStringLiteral("getViews"), CrmErrorLog::withBody,
                                                 [api = m_api, entity]() -> QCoro::Task<QList<CrmSavedViewEntity>> {
                                                     co_return viewsOf(co_await api->getResolved(kSurface, entity));
                                                 });
}

QCoro::Task<common::Result<CrmSavedViewEntity>> CrmViewsRepositoryImpl::saveView(QString entity, Json filters,
                                                                                 QString layout, QString name,
                                                                                 std::optional<QString> scope) {
    return crmGuarded<CrmSavedViewEntity>(
        QStringLiteral("saveView"), CrmErrorLog::withBody,
        [api = m_api, owner = m_owner, entity, filters, layout, name, scope]() -> QCoro::Task<CrmSavedViewEntity> {
            // The profile is read on every save; its id only while none is kept.
            const Json profile = co_await api->getProfile();
            // A profile without a readable id leaves the optional empty, so the record goes out
            // with a null owner_id and the next save tries again.
            if (!owner->has_value())
                *owner = profile.is_object() ? lenientInt(common::json::at(profile, "id")) : std::nullopt;
            // The key is made before the request because it serves twice: as the config key sent
            // and to find the view in the answer.
            const QString key = newViewKey();
            Json record = {{"name", name.toStdString()},
                           {"filters", filters},
                           {"view", Json::object()},
                           {"layout", layout.toStdString()},
                           {"owner_id", *owner ? Json(**owner) : Json(nullptr)}};
            // This scope belongs to the record and is left out when none is given; the request
            // body has its own, fixed to "me".
            if (scope) record["scope"] = scope->toStdString();
            record["created_at"] = common::DateTime::now().toUtc().toIso8601String().toStdString();
            // The config sent holds the new record alone, not the views that exist already.
            const Json body = {{"surface", kSurface.toStdString()},
                               {"entity", entity.toStdString()},
                               {"pipeline", nullptr},
                               {"scope", "me"},
                               {"config", {{key.toStdString(), record}}}};
            const Json answer = co_await api->save(body);
            for (const auto& view : viewsOf(answer))
                if (view.key == key) co_return view;
            // The answer does not hold it: the view as it was sent.
            co_return *viewOf(key, record);
        });
}

}  // namespace crm_data
