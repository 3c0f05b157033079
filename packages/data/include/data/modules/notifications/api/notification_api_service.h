#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/notifications/dto/notification_api_dto.h"

namespace data {

// The user's notifications on "relationship_dio".
class NotificationApiService {
public:
    explicit NotificationApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<ResponseNotificationApiDto> getNotifications();

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
