/*
 * Builds the notification service's requests and reads their answers. Each endpoint method
 * supplies verb, relative path, query, token and body to send, which fills one HttpRequest and
 * awaits the client. Nothing is caught on the way, so an exception from the client or from a DTO
 * reader reaches whoever awaits the endpoint method.
 */
#include "notifications_data/api/notifications_api_service.h"

namespace notifications_data {

using common::HttpRequest;
using common::HttpResponse;
using common::Json;

QCoro::Task<HttpResponse> NotificationsApiService::send(QString method, QString path,
                                                        QList<QPair<QString, QString>> query,
                                                        std::optional<QString> appToken, std::optional<Json> body) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.queryParameters = std::move(query);
    // Presence decides, not content: an empty but present token still sets the header.
    if (appToken) request.headers.set(QStringLiteral("SAAS-APP-TOKEN"), *appToken);
    // Without a body the request keeps its default one; a present JSON null still counts as a body
    // and is assigned.
    if (body) request.body = std::move(*body);
    co_return co_await m_client->fetch(std::move(request));
}

QCoro::Task<NotificationsPageApiDto> NotificationsApiService::getNotifications(QString user, QString status,
                                                                               qint64 page) {
    // Page 2 for user "u1" goes out with the pairs user=u1, status as given and page=2; the page
    // number is not range-checked.
    const auto response = co_await send(QStringLiteral("GET"), QStringLiteral("notification/items/"),
                                        {{QStringLiteral("user"), user},
                                         {QStringLiteral("status"), status},
                                         {QStringLiteral("page"), QString::number(page)}},
                                        std::nullopt, std::nullopt);
    // A value of an unexpected JSON type throws here, so the caller gets the whole page or none of
    // it.
    co_return NotificationsPageApiDto::fromJson(response.data);
}

QCoro::Task<NotificationTemplatesPageApiDto> NotificationsApiService::getTemplates(std::optional<QString> appToken,
                                                                                   bool forcedDelivery, qint64 page) {
    // The flag is always sent, as the word "true" or "false", so false is distinct from leaving
    // the filter out.
    const auto response = co_await send(
        QStringLiteral("GET"), QStringLiteral("template/"),
        {{QStringLiteral("forced_delivery"), forcedDelivery ? QStringLiteral("true") : QStringLiteral("false")},
         {QStringLiteral("page"), QString::number(page)}},
        std::move(appToken), std::nullopt);
    co_return NotificationTemplatesPageApiDto::fromJson(response.data);
}

QCoro::Task<Json> NotificationsApiService::getOrganizationSettings(std::optional<QString> appToken) {
    auto response = co_await send(QStringLiteral("GET"), QStringLiteral("users/organization-settings/"), {},
                                  std::move(appToken), std::nullopt);
    // The move is written out because a member of a local is not moved implicitly on return;
    // without it the JSON would be copied.
    co_return std::move(response.data);
}

QCoro::Task<> NotificationsApiService::updateOrganizationSettings(std::optional<QString> appToken, Json body) {
    // The answer is dropped, so completing without an exception is the only sign of success.
    co_await send(QStringLiteral("PUT"), QStringLiteral("users/organization-settings/"), {}, std::move(appToken),
                  std::move(body));
}

QCoro::Task<> NotificationsApiService::setFirebaseToken(Json body) {
    co_await send(QStringLiteral("POST"), QStringLiteral("users/firebase-token/"), {}, std::nullopt, std::move(body));
}

QCoro::Task<> NotificationsApiService::removeFirebaseToken(QString token) {
    // Removal uses the path that registration posts to, but names the token in the query instead
    // of a body.
    co_await send(QStringLiteral("DELETE"), QStringLiteral("users/firebase-token/"), {{QStringLiteral("token"), token}},
                  std::nullopt, std::nullopt);
}

QCoro::Task<> NotificationsApiService::removeCallPushToken(QString token) {
    co_await send(QStringLiteral("DELETE"), QStringLiteral("users/call-push-token/"),
                  {{QStringLiteral("token"), token}}, std::nullopt, std::nullopt);
}

}  // namespace notifications_data
