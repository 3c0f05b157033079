#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the notification service. Every key is optional unless
// noted; a value of another JSON type fails the reading of the whole answer
// (common::TypeError). Writers emit the keys in this order.
namespace notifications_data {

struct NotificationApiDto {
    qint64 id = 0;  // required
    std::optional<QString> createdAt;
    std::optional<QString> distributionDate;
    std::optional<bool> isRead;
    std::optional<bool> isSeen;
    std::optional<QString> messageCategory;
    std::optional<QString> messageSubject;
    std::optional<QString> messageBody;
    std::optional<QString> redirectUrl;

    static NotificationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationApiDto&) const = default;
};

struct NotificationsPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;         // absent on the last page
    QList<NotificationApiDto> results;  // empty when missing

    static NotificationsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationsPageApiDto&) const = default;
};

struct NotificationTemplateApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> category;
    std::optional<bool> enabled;
    std::optional<QList<QString>> channelsAvailable;

    static NotificationTemplateApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationTemplateApiDto&) const = default;
};

struct NotificationTemplatesPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    QList<NotificationTemplateApiDto> results;

    static NotificationTemplatesPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const NotificationTemplatesPageApiDto&) const = default;
};

}  // namespace notifications_data
