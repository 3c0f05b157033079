#include "notifications_data/dto/notification_mappers.h"

#include "common/parser.h"

namespace notifications_data {

using namespace notifications_domain;

NotificationEntity toEntity(const NotificationApiDto& dto) {
    NotificationEntity entity;
    entity.id = dto.id;
    entity.sentAt = common::DateTimeExtension::toLocalDateTime(dto.distributionDate);
    if (!entity.sentAt) entity.sentAt = common::DateTimeExtension::toLocalDateTime(dto.createdAt);
    entity.isRead = dto.isRead.value_or(false);
    entity.isSeen = dto.isSeen.value_or(false);
    entity.category = dto.messageCategory.value_or(QString());
    entity.subject = dto.messageSubject.value_or(QString()).trimmed();
    entity.body = dto.messageBody.value_or(QString());
    if (dto.redirectUrl) {
        const QString url = dto.redirectUrl->trimmed();
        if (!url.isEmpty()) entity.redirectUrl = url;
    }
    return entity;
}

NotificationsPageEntity toEntity(const NotificationsPageApiDto& dto) {
    NotificationsPageEntity page;
    page.count = dto.count.value_or(dto.results.size());
    page.nextPage = dto.next;
    page.items.reserve(dto.results.size());
    for (const auto& item : dto.results) page.items.append(toEntity(item));
    return page;
}

NotificationTemplateEntity toEntity(const NotificationTemplateApiDto& dto) {
    return {dto.id,
            dto.name.value_or(QString()),
            dto.description.value_or(QString()),
            dto.category.value_or(QString()),
            dto.enabled.value_or(true),
            dto.channelsAvailable.value_or(QList<QString>())};
}

}  // namespace notifications_data
