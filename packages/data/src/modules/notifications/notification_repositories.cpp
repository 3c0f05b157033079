#include "common/logger.h"
#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"
#include "common/repository_guard.h"
#include "data/modules/notifications/repositories/notification_repository_impl.h"
#include "store/query.h"

namespace data {

using common::DateTime;
using common::Json;
using domain::NotificationEntity;
using store::Transaction;
namespace json = common::json;

NotificationDataApiDto NotificationDataApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notification data");
    return {json::optString(j, "type"), json::optBool(j, "autosync").value_or(false),
            json::optIntList(j, "contact_ids")};
}

NotificationApiDto NotificationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notification");
    NotificationApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.title = json::requireString(j, "title");
    dto.body = json::requireString(j, "body");
    dto.data = json::optRecord<NotificationDataApiDto>(j, "data");
    dto.isRead = json::optBool(j, "read").value_or(false);
    dto.userId = json::optString(j, "user");
    if (const auto updated = json::optString(j, "updated_at")) {
        dto.dateTime = DateTime::tryParse(*updated);
        if (!dto.dateTime) throw common::TypeError("type error: \"updated_at\" is not a date-time");
    }
    return dto;
}

ResponseNotificationApiDto ResponseNotificationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "notifications page");
    return {json::optInt(j, "count"), json::optInt(j, "next"), json::optInt(j, "previous"),
            json::optRecordList<NotificationApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const NotificationDataApiDto& r, Out& out) {
    out.field("type", "type", r.type);
    out.field("autoSync", "autosync", r.autoSync);
    out.field("contactIds", "contact_ids", r.contactIds);
}

template <class Out>
void fieldsOf(const NotificationApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("title", "title", r.title);
    out.field("body", "body", r.body);
    out.field("data", "data", r.data);
    out.field("isRead", "read", r.isRead);
    out.field("userId", "user", r.userId);
    out.field("dateTime", "updated_at", r.dateTime);
}

template <class Out>
void fieldsOf(const ResponseNotificationApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

RECORD_JSON_AND_TEXT(NotificationDataApiDto)
RECORD_JSON_AND_TEXT(NotificationApiDto)
RECORD_JSON_AND_TEXT(ResponseNotificationApiDto)

namespace ApiNotificationExtension {

NotificationEntity apiToEntity(const NotificationApiDto& dto) {
    if (!dto.id) throw common::TypeError("type error: a notification has no \"id\"");
    NotificationEntity entity;
    entity.id = *dto.id;
    entity.title = dto.title;
    entity.body = dto.body;
    if (dto.data) {
        entity.type = dto.data->type;
        entity.contactIds = dto.data->contactIds;
    }
    entity.isRead = dto.isRead;
    entity.userId = dto.userId.value_or(QString());
    entity.dateTime = dto.dateTime ? *dto.dateTime : DateTime::now();
    return entity;
}

}  // namespace ApiNotificationExtension

namespace EntityNotificationExtension {

NotificationBox entityToBox(const NotificationEntity& e) {
    return {e.id, e.userId, e.title, e.body, e.isRead, e.dateTime, e.type, e.contactIds};
}

}  // namespace EntityNotificationExtension

namespace BoxNotificationExtension {

NotificationEntity boxToEntity(const NotificationBox& b) {
    return {b.notificationId, b.title, b.body, b.type, b.contactIds, b.isRead, b.userId.value_or(QString()),
            b.dateTime};
}

}  // namespace BoxNotificationExtension

QCoro::Task<ResponseNotificationApiDto> NotificationApiService::getNotifications() {
    auto response = co_await m_client->get(QStringLiteral("users/notifications/"));
    co_return ResponseNotificationApiDto::fromJson(response.data);
}

common::Stream<QList<NotificationBox>> NotificationLocalSourceImpl::streamNotifications(QString userId) {
    return m_store->watch(notificationBoxSchema(),
                          store::Query().where(store::Condition::equal(NotificationBox_::userId, userId)));
}

QCoro::Task<> NotificationLocalSourceImpl::insertNotifications(QList<NotificationBox> rows) {
    co_await m_store->write(
        [rows = std::move(rows)](Transaction& tx) mutable { tx.putMany(notificationBoxSchema(), rows); });
}

QCoro::Task<common::Result<QList<NotificationEntity>>> NotificationRepositoryImpl::getNotifications() {
    return common::guarded<QList<NotificationEntity>>(
        QStringLiteral("getNotifications"), [this]() -> QCoro::Task<QList<NotificationEntity>> {
            const ResponseNotificationApiDto page = co_await m_api->getNotifications();
            // How many came, never what they say.
            common::consoleLog(QStringLiteral("getNotifications ") +
                               (page.results ? QString::number(page.results->size()) : QStringLiteral("null")));
            QList<NotificationEntity> notifications;
            if (page.results) {
                notifications.reserve(page.results->size());
                for (const NotificationApiDto& dto : *page.results)
                    notifications << ApiNotificationExtension::apiToEntity(dto);
            }
            co_return notifications;
        });
}

QCoro::Task<> NotificationRepositoryImpl::insertLocaleNotifications(QList<NotificationEntity> notifications) {
    QList<NotificationBox> rows;
    rows.reserve(notifications.size());
    for (const NotificationEntity& entity : notifications) rows << EntityNotificationExtension::entityToBox(entity);
    return m_local->insertNotifications(std::move(rows));
}

common::Stream<QList<NotificationEntity>> NotificationRepositoryImpl::streamLocalNotifications(QString userId) {
    return common::mapStream<QList<NotificationEntity>>(
        m_local->streamNotifications(std::move(userId)), [](const QList<NotificationBox>& rows) {
            QList<NotificationEntity> notifications;
            notifications.reserve(rows.size());
            for (const NotificationBox& row : rows) notifications << BoxNotificationExtension::boxToEntity(row);
            return notifications;
        });
}

}  // namespace data
