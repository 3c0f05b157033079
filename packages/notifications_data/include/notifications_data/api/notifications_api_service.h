/*
 * Declares coroutines that turn typed arguments into requests, passing them all through the
 * private send. Page answers come back as DTOs, while organisation settings travel as raw JSON in
 * both directions, so their shape is the caller's concern.
 */
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "notifications_data/dto/notification_dtos.h"

namespace notifications_data {

// The notification service's endpoints, one request each on
// "notifications_dio". "SAAS-APP-TOKEN" is sent only where a token is given.
class NotificationsApiService {
public:
    explicit NotificationsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // Arguments are taken by value so that the coroutine frame owns them while the request is
    // pending.
    QCoro::Task<NotificationsPageApiDto> getNotifications(QString user, QString status, qint64 page);
    QCoro::Task<NotificationTemplatesPageApiDto> getTemplates(std::optional<QString> appToken, bool forcedDelivery,
                                                              qint64 page);
    QCoro::Task<common::Json> getOrganizationSettings(std::optional<QString> appToken);
    QCoro::Task<> updateOrganizationSettings(std::optional<QString> appToken, common::Json body);
    QCoro::Task<> setFirebaseToken(common::Json body);
    QCoro::Task<> removeFirebaseToken(QString token);
    QCoro::Task<> removeCallPushToken(QString token);

private:
    QCoro::Task<common::HttpResponse> send(QString method, QString path, QList<QPair<QString, QString>> query,
                                           std::optional<QString> appToken, std::optional<common::Json> body);

    // Must not be null: send dereferences it without a check.
    common::HttpClientPtr m_client;
};

}  // namespace notifications_data
