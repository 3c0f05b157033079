#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "data/models/box/relationship_boxes.h"
#include "domain/modules/notifications/entities/notification_entity.h"

// The relationship service's notification records. Numbers are read as
// their integer part; a value of another type fails the read.
namespace data {

struct NotificationDataApiDto {
    std::optional<QString> type;
    bool autoSync = false;                    // "autosync"; false when missing or null
    std::optional<QList<qint64>> contactIds;  // "contact_ids"

    static NotificationDataApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationDataApiDto&) const = default;
    QString toString() const;
};

// "title" and "body" are required; "updated_at", when given, must be an
// ISO-8601 time.
struct NotificationApiDto {
    std::optional<qint64> id;
    QString title;
    QString body;
    std::optional<NotificationDataApiDto> data;
    bool isRead = false;                       // "read"; false when missing or null
    std::optional<QString> userId;             // "user"
    std::optional<common::DateTime> dateTime;  // "updated_at"

    static NotificationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationApiDto&) const = default;
    QString toString() const;
};

struct ResponseNotificationApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<NotificationApiDto>> results;

    static ResponseNotificationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseNotificationApiDto&) const = default;
    QString toString() const;
};

namespace ApiNotificationExtension {
// A record without "id" cannot be kept (TypeError); no "user" is the empty
// user id, no "updated_at" the time of the call; kind and contacts come
// from "data".
domain::NotificationEntity apiToEntity(const NotificationApiDto& dto);
}  // namespace ApiNotificationExtension

namespace EntityNotificationExtension {
NotificationBox entityToBox(const domain::NotificationEntity& entity);
}

namespace BoxNotificationExtension {
domain::NotificationEntity boxToEntity(const NotificationBox& box);
}

}  // namespace data
