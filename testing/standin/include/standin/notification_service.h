#pragma once

#include <QHash>

#include "common/json.h"
#include "standin/service_call.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's notification service (the paths under "notification/"),
// for signed-in users: each user's notification settings as they were last
// put, push tokens taken and dropped, the chat application's templates and
// the sample user's distributed notifications (notificationItemsPage).
class NotificationService {
public:
    testing_support::FakeReply handle(const ServiceCall& call);

private:
    QHash<qint64, common::Json> m_settings;  // user id → settings
};

}  // namespace standin
