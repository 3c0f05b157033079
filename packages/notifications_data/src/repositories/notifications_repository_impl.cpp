#include "notifications_data/repositories/notifications_repository_impl.h"

#include "common/repository_guard.h"
#include "notifications_data/dto/notification_mappers.h"

namespace notifications_data {

using common::guarded;
using common::Json;
using common::Result;
using common::Unit;
using namespace notifications_domain;

namespace {
QString elementText(const Json& value) {
    if (value.is_string()) return common::toQString(value.get<std::string>());
    return common::jsonTextForm(value);
}
}  // namespace

QCoro::Task<Result<NotificationsPageEntity>> NotificationsRepositoryImpl::getNotifications(qint64 page, QString ssoId) {
    return guarded<NotificationsPageEntity>(
        QStringLiteral("getNotifications"), [=, this]() -> QCoro::Task<NotificationsPageEntity> {
            co_return toEntity(co_await m_api->getNotifications(ssoId, QStringLiteral("distributed"), page));
        });
}

QCoro::Task<Result<QList<NotificationTemplateEntity>>> NotificationsRepositoryImpl::getNotificationTemplates(
    std::optional<QString> appToken) {
    return guarded<QList<NotificationTemplateEntity>>(
        QStringLiteral("getNotificationTemplates"), [=, this]() -> QCoro::Task<QList<NotificationTemplateEntity>> {
            QList<NotificationTemplateEntity> all;
            qint64 page = 1;
            while (true) {
                const auto answer = co_await m_api->getTemplates(appToken, false, page);
                for (const auto& item : answer.results) all.append(toEntity(item));
                if (answer.results.isEmpty()) break;
                // Only a later page continues: a service that repeats or goes
                // back a page number cannot keep the paging going.
                const qint64 next = answer.next.value_or(0);
                if (next <= page) break;
                page = next;
            }
            co_return all;
        });
}

DisabledCategories NotificationsRepositoryImpl::readDisabledCategories(const Json& answer) {
    DisabledCategories out;
    if (!answer.is_object()) return out;
    const Json& categories = common::json::at(answer, "disabled_categories");
    if (!categories.is_object()) return out;
    for (const auto& [key, value] : categories.items()) {
        QList<QString> channels;
        if (value.is_array())
            for (const Json& element : value) channels.append(elementText(element));
        out.append({common::toQString(key), channels});
    }
    return out;
}

QCoro::Task<Result<DisabledCategories>> NotificationsRepositoryImpl::getDisabledNotifications(
    std::optional<QString> appToken) {
    return guarded<DisabledCategories>(QStringLiteral("getDisabledNotifications"),
                                       [=, this]() -> QCoro::Task<DisabledCategories> {
                                           const Json answer = co_await m_api->getOrganizationSettings(appToken);
                                           co_return readDisabledCategories(answer);
                                       });
}

QCoro::Task<Result<Unit>> NotificationsRepositoryImpl::saveDisabledNotifications(
    std::optional<QString> appToken, DisabledCategories disabledCategories) {
    return guarded<Unit>(QStringLiteral("saveDisabledNotifications"), [=, this]() -> QCoro::Task<Unit> {
        Json map = Json::object();
        for (const auto& [category, channels] : disabledCategories) map[category.toStdString()] = channels;
        Json body = {{"disabled_categories", std::move(map)}};
        co_await m_api->updateOrganizationSettings(appToken, std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> NotificationsRepositoryImpl::setFirebaseToken(QString token, QString ssoId) {
    return guarded<Unit>(QStringLiteral("setFirebaseToken"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"token", token}, {"sso_id", ssoId}};
        co_await m_api->setFirebaseToken(std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> NotificationsRepositoryImpl::deleteFirebaseToken(QString token) {
    return guarded<Unit>(QStringLiteral("deleteFirebaseToken"), [=, this]() -> QCoro::Task<Unit> {
        co_await m_api->removeFirebaseToken(token);
        co_return common::unit;
    });
}

QCoro::Task<Result<Unit>> NotificationsRepositoryImpl::deleteCallPushToken(QString token) {
    return guarded<Unit>(QStringLiteral("deleteCallPushToken"), [=, this]() -> QCoro::Task<Unit> {
        co_await m_api->removeCallPushToken(token);
        co_return common::unit;
    });
}

}  // namespace notifications_data
