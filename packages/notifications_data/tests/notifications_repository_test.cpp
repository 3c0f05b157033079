#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_data/repositories/notifications_repository_impl.h"
#include "notifications_domain/usecases/delete_call_push_token_use_case.h"
#include "notifications_domain/usecases/delete_device_token_use_case.h"
#include "notifications_domain/usecases/get_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/get_notification_templates_use_case.h"
#include "notifications_domain/usecases/get_notifications_use_case.h"
#include "notifications_domain/usecases/save_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/set_device_token_use_case.h"
#include "testing/await.h"
#include "testing/bad_answers.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"
#include "testing/log_capture.h"

using namespace notifications_domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// The repository on a real "notifications_dio" client pointed at the fake server.
struct NotificationsFixture {
    NotificationsFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.notification = server.baseUrl();
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        await(tokens->setTokens("acc-n", "ref-n"));
        auto session = std::make_shared<common::AuthSession>();
        session->setOrganizationId(42);
        const super_data::ClientParts parts{std::make_shared<common::HeadersInterceptor>(),
                                            std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        auto api = std::make_shared<notifications_data::NotificationsApiService>(
            notifications_data::NotificationsDataModule::notificationsDio(parts));
        repository = std::make_shared<notifications_data::NotificationsRepositoryImpl>(api);
    }

    testing_support::FakeHttpServer server;
    std::shared_ptr<NotificationsRepository> repository;
};

QList<QPair<QString, QString>> queryOf(const RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

Json templatesPage(QList<int> ids, Json next) {
    Json results = Json::array();
    for (int id : ids) results.push_back({{"id", id}, {"category", "cat-" + std::to_string(id)}});
    return {{"count", 10}, {"next", next}, {"results", results}};
}

}  // namespace

TEST(Notifications, PageIsReadWithTheUserAndMappedToEntities) {
    NotificationsFixture f;
    f.server.on("GET", "/notification/items/",
                FakeReply::json(200, {{"next", 3},
                                      {"results",
                                       {{{"id", 1},
                                         {"created_at", "2024-03-01T08:00:00Z"},
                                         {"distribution_date", "2024-03-05T10:00:00Z"},
                                         {"is_read", true},
                                         {"message_category", "tasks"},
                                         {"message_subject", "  Due today \n"},
                                         {"message_body", "  keep  "},
                                         {"redirect_url", " https://app.quorvel.test/t/1 "}},
                                        {{"id", 2.7},
                                         {"created_at", "2024-03-01T08:00:00Z"},
                                         {"distribution_date", "not a date"},
                                         {"redirect_url", "   "}},
                                        {{"id", 3}, {"distribution_date", "nope"}}}}}));

    const auto result = await(GetNotificationsUseCase(f.repository).call({"sso-7", 2}));

    ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
    const auto& page = result.right();
    EXPECT_EQ(page.count, 3);  // no "count": the number on this page
    EXPECT_EQ(page.nextPage, 3);
    ASSERT_EQ(page.items.size(), 3);
    const auto& first = page.items[0];
    EXPECT_EQ(first.sentAt, common::DateTime::utc(2024, 3, 5, 10).toLocal());
    EXPECT_TRUE(first.isRead);
    EXPECT_FALSE(first.isSeen);
    EXPECT_EQ(first.category, "tasks");
    EXPECT_EQ(first.subject, "Due today");
    EXPECT_EQ(first.body, "  keep  ");
    EXPECT_EQ(first.redirectUrl, "https://app.quorvel.test/t/1");
    const auto& second = page.items[1];
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.sentAt, common::DateTime::utc(2024, 3, 1, 8).toLocal());
    EXPECT_EQ(second.redirectUrl, std::nullopt);
    EXPECT_EQ(second.subject, "");
    EXPECT_EQ(page.items[2].sentAt, std::nullopt);

    const auto request = f.server.requests().first();
    const QList<QPair<QString, QString>> expectedQuery = {{"user", "sso-7"}, {"status", "distributed"}, {"page", "2"}};
    EXPECT_EQ(queryOf(request), expectedQuery);
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer acc-n"));
    EXPECT_EQ(request.header("saas-org-token"), QByteArray("42"));
    EXPECT_EQ(request.headerCount("SAAS-APP-TOKEN"), 0);
}

TEST(Notifications, AnUnreadableNotificationFailsThePage) {
    NotificationsFixture f;
    f.server.onSequence("GET", "/notification/items/",
                        {FakeReply::json(200, {{"results", {{{"id", 1}}, {{"message_subject", "no id"}}}}}),
                         FakeReply::empty(200), FakeReply::json(503, {{"detail", "down"}})});
    testing_support::LogCapture log;

    const auto withoutId = await(f.repository->getNotifications(1, "sso-7"));
    const auto empty = await(f.repository->getNotifications(1, "sso-7"));
    const auto down = await(f.repository->getNotifications(1, "sso-7"));

    ASSERT_TRUE(withoutId.isLeft());
    EXPECT_TRUE(withoutId.left()->is<common::OtherFailure>());
    ASSERT_TRUE(empty.isLeft());
    EXPECT_TRUE(empty.left()->is<common::OtherFailure>());
    ASSERT_TRUE(down.isLeft());
    ASSERT_TRUE(down.left()->is<common::ServerFailure>());
    EXPECT_EQ(down.left()->as<common::ServerFailure>()->statusCode(), 503);
    EXPECT_EQ(down.left()->as<common::ServerFailure>()->errorObject(), (Json{{"detail", "down"}}));
    EXPECT_TRUE(log.contains("getNotifications error "));
}

// Answers the notification service should never send come back as failures.
TEST(Notifications, AnswersTheServiceShouldNeverSendAreFailures) {
    for (const auto& bad : testing_support::badAnswers()) {
        SCOPED_TRACE(bad.name);
        NotificationsFixture f;
        f.server.on("GET", "/notification/items/", bad.reply);
        const auto page = await(f.repository->getNotifications(1, "sso-7"));
        ASSERT_TRUE(page.isLeft());
        ASSERT_TRUE(page.left()->is<common::ServerFailure>());
        EXPECT_EQ(page.left()->as<common::ServerFailure>()->statusCode(), -1);
        EXPECT_FALSE(page.left()->as<common::ServerFailure>()->errorObject());
    }
}

TEST(Notifications, TemplatePagingStopsOnEmptyResultsOrANextThatDoesNotGoForward) {
    struct Case {
        const char* name;
        QList<FakeReply> pages;
        QList<qint64> ids;
        QStringList requestedPages;
    };
    const QList<Case> cases = {
        {"follows next to a missing next",
         {FakeReply::json(200, templatesPage({1, 2}, 2)), FakeReply::json(200, templatesPage({3}, 4)),
          FakeReply::json(200, templatesPage({4}, nullptr))},
         {1, 2, 3, 4},
         {"1", "2", "4"}},
        {"empty results end it whatever next says",
         {FakeReply::json(200, templatesPage({1}, 2)), FakeReply::json(200, templatesPage({}, 3))},
         {1},
         {"1", "2"}},
        {"a repeated page number ends it",
         {FakeReply::json(200, templatesPage({1}, 2)), FakeReply::json(200, templatesPage({2}, 2))},
         {1, 2},
         {"1", "2"}},
        {"a smaller page number ends it",
         {FakeReply::json(200, templatesPage({1}, 3)), FakeReply::json(200, templatesPage({2}, 1))},
         {1, 2},
         {"1", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationsFixture f;
        f.server.onSequence("GET", "/template/", c.pages);

        const auto result = await(GetNotificationTemplatesUseCase(f.repository).call({"app-tok"}));

        ASSERT_TRUE(result.isRight());
        QList<qint64> ids;
        for (const auto& t : result.right()) ids << t.id;
        EXPECT_EQ(ids, c.ids);
        QStringList pages;
        for (const auto& r : f.server.requestsTo("/template/")) {
            pages << r.query.queryItemValue("page");
            EXPECT_EQ(r.query.queryItemValue("forced_delivery"), "false");
            EXPECT_EQ(r.header("SAAS-APP-TOKEN"), QByteArray("app-tok"));
        }
        EXPECT_EQ(pages, c.requestedPages);
    }
}

TEST(Notifications, TemplatesAreMappedWithDefaultsAndAFailingPageDropsAll) {
    NotificationsFixture f;
    f.server.onSequence("GET", "/template/",
                        {FakeReply::json(200, {{"next", 2},
                                               {"results",
                                                {{{"id", 5}},
                                                 {{"id", 6},
                                                  {"name", "Mentions"},
                                                  {"enabled", false},
                                                  {"category", "chat"},
                                                  {"channels_available", {"push", "email"}}}}}}),
                         FakeReply::json(200, {{"results", {{{"id", 7}, {"channels_available", {"push", 1}}}}}})});

    const auto result = await(f.repository->getNotificationTemplates(std::nullopt));

    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    for (const auto& r : f.server.requestsTo("/template/")) EXPECT_EQ(r.headerCount("SAAS-APP-TOKEN"), 0);

    f.server.on("GET", "/template/",
                FakeReply::json(200, {{"results",
                                       {{{"id", 5}},
                                        {{"id", 6},
                                         {"name", "Mentions"},
                                         {"enabled", false},
                                         {"category", "chat"},
                                         {"channels_available", {"push", "email"}}}}}}));
    const auto mapped = await(f.repository->getNotificationTemplates(std::nullopt));
    ASSERT_TRUE(mapped.isRight());
    ASSERT_EQ(mapped.right().size(), 2);
    EXPECT_EQ(mapped.right()[0], (NotificationTemplateEntity{5, "", "", "", true, {}}));
    EXPECT_EQ(mapped.right()[1], (NotificationTemplateEntity{6, "Mentions", "", "chat", false, {"push", "email"}}));
}

TEST(Notifications, DisabledCategoriesAreReadLeniently) {
    struct Case {
        const char* name;
        Json answer;
        DisabledCategories expected;
    };
    const QList<Case> cases = {
        {"a map in its order",
         {{"disabled_categories", {{"tasks", {"push", 3}}, {"chat", "push"}, {"crm", Json::array()}}}},
         {{"tasks", {"push", "3"}}, {"chat", {}}, {"crm", {}}}},
        {"no map", {{"disabled_categories", Json::array({"push"})}}, {}},
        {"no object", Json::array(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationsFixture f;
        f.server.on("GET", "/users/organization-settings/", FakeReply::json(200, c.answer));

        const auto result = await(GetDisabledNotificationsUseCase(f.repository).call({"app-tok"}));

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right(), c.expected);
        EXPECT_EQ(f.server.requests().first().header("SAAS-APP-TOKEN"), QByteArray("app-tok"));
    }
}

TEST(Notifications, SavingAndPushTokenCallsSendWhatTheServiceExpects) {
    NotificationsFixture f;
    f.server.on("PUT", "/users/organization-settings/", FakeReply::json(200, {{"ignored", true}}));
    f.server.on("POST", "/users/firebase-token/", FakeReply::empty(201));
    f.server.on("DELETE", "/users/firebase-token/", FakeReply::empty(204));
    f.server.on("DELETE", "/users/call-push-token/", FakeReply::empty(204));

    const DisabledCategories categories = {{"tasks", {"push", "email"}}, {"chat", {}}};
    EXPECT_TRUE(await(SaveDisabledNotificationsUseCase(f.repository).call({std::nullopt, categories})).isRight());
    EXPECT_TRUE(await(SetDeviceTokenUseCase(f.repository).call({"push-1", "sso-7"})).isRight());
    EXPECT_TRUE(await(DeleteDeviceTokenUseCase(f.repository).call({"push-1"})).isRight());
    EXPECT_TRUE(await(DeleteCallPushTokenUseCase(f.repository).call("call-1")).isRight());

    const auto save = f.server.requestsTo("/users/organization-settings/").first();
    EXPECT_EQ(save.json(), (Json{{"disabled_categories", {{"tasks", {"push", "email"}}, {"chat", Json::array()}}}}));
    EXPECT_EQ(save.headerCount("SAAS-APP-TOKEN"), 0);
    const auto tokenRequests = f.server.requestsTo("/users/firebase-token/");
    ASSERT_EQ(tokenRequests.size(), 2);
    EXPECT_EQ(tokenRequests[0].json(), (Json{{"token", "push-1"}, {"sso_id", "sso-7"}}));
    EXPECT_EQ(tokenRequests[1].method, "DELETE");
    EXPECT_EQ(tokenRequests[1].query.queryItemValue("token"), "push-1");
    EXPECT_EQ(f.server.requestsTo("/users/call-push-token/").first().query.queryItemValue("token"), "call-1");
}
