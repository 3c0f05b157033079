/*
 * Gives each test a signed-in session, a fake notification host and a clock it can move. SetUp
 * extends the base fixture, registers the shared services in the locator, runs the data and domain
 * modules over it, and sets the current user. A test then queues server replies built from the
 * JSON helpers before it opens a controller or page, which load through the registered use cases.
 */
#pragma once

// The notifications screens on a real "notifications_dio" client pointed at
// a fake server: the task screens' fixture with a signed-in user who has an
// SSO id, the notification use cases registered as the program does, and
// helpers that write notification records.
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_domain/di/notifications_domain_module.h"
#include "presentation/notifications/notifications_controller.h"
#include "tasks_fixture.h"

namespace notifications_test {

using common::Json;
using testing_support::FakeReply;

inline const QString kItems = QStringLiteral("/notification/notification/items/");

// A notification record; `fields` are laid over the defaults.
inline Json notificationJson(qint64 id, const QString& category, const QDateTime& sent, bool read = false,
                             const Json& fields = Json::object()) {
    // Both dates come from the one instant and is_seen follows `read`. A key in `fields` replaces
    // its default, as {"redirect_url", "/crm/leads/7/"} replaces the null.
    Json n{{"id", id},
           {"created_at", sent.toUTC().toString(Qt::ISODateWithMs).toStdString()},
           {"distribution_date", sent.toUTC().toString(Qt::ISODateWithMs).toStdString()},
           {"is_read", read},
           {"is_seen", read},
           {"message_category", category.toStdString()},
           {"message_subject", ("Subject " + std::to_string(id))},
           {"message_body", "<p>Body</p>"},
           {"redirect_url", nullptr}};
    for (auto it = fields.begin(); it != fields.end(); ++it) n[it.key()] = it.value();
    return n;
}

// `count` is the size of this page, not a total over pages: 12 rows with next 2 give count 12.
// Without `next` the key stays, as a JSON null, which marks the last page.
inline Json notificationsPage(const Json& results, std::optional<int> next) {
    return Json{{"count", results.size()}, {"next", next ? Json(*next) : Json(nullptr)}, {"results", results}};
}

class NotificationsTest : public tasks_test::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        // The hosts are read, changed in one field and set back, so the other addresses stay as
        // the base fixture left them.
        common::ApiHosts hosts = common::ApiUrl::hosts();
        hosts.notification = server.baseUrl() + QStringLiteral("notification/");
        common::ApiUrl::setHosts(hosts);
        auto& locator = common::ServiceLocator::instance();
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-n", "ref-n"));
        locator.registerSingleton<common::SecureStorage>(storage, super_data::kPublicStorage);
        locator.registerSingleton<common::AuthSession>(session);
        locator.registerSingleton<common::HeadersInterceptor>(std::make_shared<common::HeadersInterceptor>());
        locator.registerSingleton<common::TokenRefresher>(std::make_shared<testing_support::FakeTokenRefresher>());
        locator.registerSingleton<common::AuthLocalSource>(tokens);
        notifications_data::configureNotificationsDataDependencies(locator);
        notifications_domain::configureNotificationsDomainDependencies(locator);
        users->currentUser.set(super_domain::CurrentUserEntity{
            .ssoId = QStringLiteral("sso-me"), .firstName = QStringLiteral("Ana"), .lastName = QStringLiteral("Pop")});
        // The lambda reads m_now on each call, so a later setClock() takes effect at once. It
        // holds `this`, so TearDown has to drop it before the fixture is gone.
        presentation::NotificationRules::setClock([this] { return m_now; });
    }
    void TearDown() override {
        presentation::NotificationRules::setClock({});
        TasksTest::TearDown();
    }

    void setClock(QDateTime now) { m_now = std::move(now); }

    QDateTime m_now{QDate(2025, 3, 12), QTime(10, 0)};
};

}  // namespace notifications_test
