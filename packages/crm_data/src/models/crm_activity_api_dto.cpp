/*
 * Reads activity records from the service's JSON and turns them into domain entities. The fieldsOf
 * templates pair each member with its wire key, and the CRM_WIRE_RECORD lines build on them for
 * the four records. Conversion runs from the top down: a page asks its activities for entities,
 * and an activity asks its author and its linked record. An activity may answer with nothing, so a
 * page can hold fewer activities than it received results.
 */
#include "crm_data/models/crm_activity_api_dto.h"

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

template <class Out>
void fieldsOf(const CrmActivityPersonApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const CrmActivityRecordApiDto& r, Out& out) {
    out.field("kind", "kind", r.kind);
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const CrmActivityApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("category", "category", r.category);
    out.field("type", "type", r.type);
    out.field("action", "action", r.action);
    out.field("channel", "channel", r.channel);
    out.field("description", "description", r.description);
    out.field("descriptionEn", "description_en", r.descriptionEn);
    out.field("descriptionRo", "description_ro", r.descriptionRo);
    out.field("descriptionRu", "description_ru", r.descriptionRu);
    out.field("descriptionIt", "description_it", r.descriptionIt);
    out.field("comment", "comment", r.comment);
    out.field("isSystem", "is_system", r.isSystem);
    out.field("isHidden", "is_hidden", r.isHidden);
    out.field("deletedAt", "deleted_at", r.deletedAt);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("createdBy", "created_by", r.createdBy);
    out.field("record", "record", r.record);
}

template <class Out>
void fieldsOf(const CrmActivityPageApiDto& r, Out& out) {
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

CRM_WIRE_RECORD(CrmActivityPersonApiDto, "activity author")
CRM_WIRE_RECORD(CrmActivityRecordApiDto, "activity record")
CRM_WIRE_RECORD(CrmActivityApiDto, "activity")
CRM_WIRE_RECORD(CrmActivityPageApiDto, "activity page")

CrmActivityPersonEntity CrmActivityPersonApiDto::toEntity() const {
    // The photo comes either as a plain text or as an object whose "file" holds the address. Null,
    // or another shape, leaves the photo unset.
    std::optional<QString> photoUrl;
    if (photo.is_string())
        photoUrl = QString::fromStdString(photo.get<std::string>());
    else if (photo.is_object() && !common::json::at(photo, "file").is_null())
        photoUrl = valueText(common::json::at(photo, "file"));
    // An empty address becomes none, so a reader of the entity has one case for "no photo" and not
    // two.
    if (photoUrl && photoUrl->isEmpty()) photoUrl.reset();
    // The id is raw JSON, so null has to be caught before valueText turns the rest into text.
    return {id.is_null() ? QString() : valueText(id), name.value_or(QString()), photoUrl};
}

CrmActivityRecordEntity CrmActivityRecordApiDto::toEntity() const {
    return {kind.value_or(QString()), id, name.value_or(QString())};
}

std::optional<CrmActivityEntity> CrmActivityApiDto::toEntity() const {
    const auto at = taskDate(createdAt);
    // Without a readable creation date an activity is dropped, as are hidden and deleted ones. A
    // missing isHidden counts as visible. The date test must come before *at is used below.
    if (!at || isHidden.value_or(false) || deletedAt) return std::nullopt;
    CrmActivityEntity e;
    e.id = id;
    e.category = category.value_or(QString());
    e.type = type.value_or(QString());
    e.action = action.value_or(QString());
    e.channel = channel.value_or(QString());
    e.description = description.value_or(QString());
    const std::pair<const char*, const std::optional<QString>*> languages[] = {
        {"en", &descriptionEn}, {"ro", &descriptionRo}, {"ru", &descriptionRu}, {"it", &descriptionIt}};
    // Keeps the languages that hold text, in the order en, ro, ru, it. With descriptionEn "Call",
    // an empty descriptionRo and the others missing, the list is just {"en", "Call"}.
    for (const auto& [code, text] : languages)
        if (*text && !(*text)->isEmpty()) e.descriptions.append({QLatin1String(code), **text});
    if (comment && !comment->isEmpty()) e.comment = comment;
    e.isSystem = isSystem.value_or(false);
    e.createdAt = *at;
    if (createdBy) e.createdBy = createdBy->toEntity();
    if (record) e.record = record->toEntity();
    return e;
}

CrmActivityPageEntity CrmActivityPageApiDto::toEntity() const {
    CrmActivityPageEntity page{next, {}};
    // value_or returns a list by value, which the loop keeps alive until it ends; missing results
    // give no activities. The order of the results is kept.
    for (const auto& a : results.value_or(QList<CrmActivityApiDto>()))
        if (auto activity = a.toEntity()) page.activities.append(*std::move(activity));
    return page;
}

}  // namespace crm_data
