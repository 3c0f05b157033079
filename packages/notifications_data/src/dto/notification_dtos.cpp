#include "notifications_data/dto/notification_dtos.h"

namespace notifications_data {

using common::Json;
namespace json = common::json;

namespace {

template <class Dto>
QList<Dto> readResults(const Json& object) {
    QList<Dto> out;
    const Json& results = json::at(object, "results");
    if (results.is_null()) return out;
    if (!results.is_array()) throw common::TypeError("\"results\" is not a list");
    out.reserve(qsizetype(results.size()));
    for (const Json& item : results) out.append(Dto::fromJson(item));
    return out;
}

template <class Dto>
Json writeResults(const QList<Dto>& results) {
    Json out = Json::array();
    for (const Dto& item : results) out.push_back(item.toJson());
    return out;
}

}  // namespace

NotificationApiDto NotificationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notification");
    NotificationApiDto dto;
    dto.id = json::requireInt(j, "id");
    dto.createdAt = json::optString(j, "created_at");
    dto.distributionDate = json::optString(j, "distribution_date");
    dto.isRead = json::optBool(j, "is_read");
    dto.isSeen = json::optBool(j, "is_seen");
    dto.messageCategory = json::optString(j, "message_category");
    dto.messageSubject = json::optString(j, "message_subject");
    dto.messageBody = json::optString(j, "message_body");
    dto.redirectUrl = json::optString(j, "redirect_url");
    return dto;
}

Json NotificationApiDto::toJson() const {
    return Json{{"id", id},
                {"created_at", createdAt},
                {"distribution_date", distributionDate},
                {"is_read", isRead},
                {"is_seen", isSeen},
                {"message_category", messageCategory},
                {"message_subject", messageSubject},
                {"message_body", messageBody},
                {"redirect_url", redirectUrl}};
}

NotificationsPageApiDto NotificationsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notifications page");
    return {json::optInt(j, "count"), json::optInt(j, "next"), readResults<NotificationApiDto>(j)};
}

Json NotificationsPageApiDto::toJson() const {
    return Json{{"count", count}, {"next", next}, {"results", writeResults(results)}};
}

NotificationTemplateApiDto NotificationTemplateApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notification template");
    NotificationTemplateApiDto dto;
    dto.id = json::requireInt(j, "id");
    dto.name = json::optString(j, "name");
    dto.description = json::optString(j, "description");
    dto.category = json::optString(j, "category");
    dto.enabled = json::optBool(j, "enabled");
    dto.channelsAvailable = json::optStringList(j, "channels_available");
    return dto;
}

Json NotificationTemplateApiDto::toJson() const {
    return Json{{"id", id},
                {"name", name},
                {"description", description},
                {"category", category},
                {"enabled", enabled},
                {"channels_available", channelsAvailable}};
}

NotificationTemplatesPageApiDto NotificationTemplatesPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "templates page");
    return {json::optInt(j, "count"), json::optInt(j, "next"), readResults<NotificationTemplateApiDto>(j)};
}

Json NotificationTemplatesPageApiDto::toJson() const {
    return Json{{"count", count}, {"next", next}, {"results", writeResults(results)}};
}

}  // namespace notifications_data
