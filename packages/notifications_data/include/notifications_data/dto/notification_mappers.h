/*
 * Declares overloads that turn wire records into domain entities, picked by the record's type; a
 * page of templates has none, only its single records do.
 */
#pragma once

#include "notifications_data/dto/notification_dtos.h"
#include "notifications_domain/entities/notification_template_entity.h"
#include "notifications_domain/entities/notifications_page_entity.h"

namespace notifications_data {

notifications_domain::NotificationEntity toEntity(const NotificationApiDto& dto);
notifications_domain::NotificationsPageEntity toEntity(const NotificationsPageApiDto& dto);
notifications_domain::NotificationTemplateEntity toEntity(const NotificationTemplateApiDto& dto);

}  // namespace notifications_data
