/*
 * Checks the HTTP client that the CRM module builds: its headers, settings, interceptors and
 * handling of tokens. Each test takes a fresh CrmFixture with a fake server and sends its requests
 * through the lifecycle repository, then examines what the server received. The two helper classes
 * stand in for the token refresher and count traffic, so the tests can tell how often a refresh
 * ran and which client a repeated request passed through.
 */
#include <gtest/gtest.h>

#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// Refreshes by storing new tokens, and counts how often it was asked.
class StoringRefresher : public common::TokenRefresher {
public:
    // The refresher must be given the same token store the client reads from, or the repeated
    // request would not carry the new token.
    explicit StoringRefresher(std::shared_ptr<common::AuthLocalSource> tokens) : m_tokens(std::move(tokens)) {}
    QCoro::Task<> regenerateAccessToken() override {
        ++calls;
        co_await m_tokens->setTokens("acc-new", "ref-new");
    }
    // Success is reported unconditionally, so the tests here do not cover a refused refresh.
    bool lastRefreshSucceeded() const override { return true; }
    int calls = 0;

private:
    std::shared_ptr<common::AuthLocalSource> m_tokens;
};

// Counts the requests that pass one client.
class CountingInterceptor : public common::Interceptor {
public:
    QCoro::Task<common::InterceptorAction> onRequest(common::HttpRequest request) override {
        // Counting happens before the request is passed on unchanged, so a request sent again
        // counts once more.
        ++requests;
        co_return common::InterceptorAction::next(std::move(request));
    }
    int requests = 0;
};

TEST(CrmClient, SendsTheTokenOfTheFirstCrmApplicationTheSessionHolds) {
    // Each case pairs the session's applications with the token expected. "both" lists crm_finance
    // first to show that crm wins by name and not by position, and "neither" shows that "CRM" in
    // capitals does not match.
    const struct {
        const char* name;
        QList<common::App> apps;
        std::optional<QByteArray> token;
    } cases[] = {
        {"crm", {{"tms", "t"}, {"crm", "app-crm"}}, "app-crm"},
        {"crm_finance", {{"crm_finance", "app-fin"}}, "app-fin"},
        {"both", {{"crm_finance", "app-fin"}, {"crm", "app-crm"}}, "app-crm"},
        {"neither", {{"tms", "t"}, {"CRM", "upper"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the request count at one and the sessions apart.
        CrmFixture f;
        f.session->setApps(c.apps);
        f.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, Json::array()));
        ASSERT_TRUE(await(f.lifecycle->getDomains()).isRight()) << c.name;
        ASSERT_EQ(f.server.requests().size(), 1) << c.name;
        const auto& request = f.server.requests().first();
        EXPECT_EQ(request.header("SAAS-APP-TOKEN"), c.token) << c.name;
        // Counting the header also catches a token that is sent twice.
        EXPECT_EQ(request.headerCount("SAAS-APP-TOKEN"), c.token ? 1 : 0) << c.name;
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer acc-c")) << c.name;
        // The header is expected to be present with an empty value; a missing one would not
        // compare equal to an empty QByteArray.
        EXPECT_EQ(request.header("app-platform"), QByteArray()) << c.name;
        EXPECT_TRUE(request.header("user-agent").value_or("").startsWith("Quorvel/")) << c.name;
    }
}

TEST(CrmClient, HasTheCrmSettingsAndItsOwnInterceptors) {
    CrmFixture f;
    const auto first = crm_data::CrmDataModule::getCrmDio(f.parts);
    const auto second = crm_data::CrmDataModule::getCrmDio(f.parts);
    // Every call builds its own client, which the interceptor checks below rely on.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->options().baseUrl, f.server.baseUrl() + "crm/");
    EXPECT_EQ(first->options().connectTimeout, std::chrono::seconds(60));
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::seconds(120));
    EXPECT_EQ(first->options().sendTimeout, std::chrono::seconds(60));
    // The positions matter to this test: shared headers first, then application token,
    // authorization and logging.
    ASSERT_EQ(first->interceptors().size(), 4);
    EXPECT_EQ(first->interceptors()[0], f.parts.headers);  // the shared one
    const auto app = std::dynamic_pointer_cast<common::AppInterceptor>(first->interceptors()[1]);
    // Stops the test before the pointer is used if the second interceptor is of another type.
    ASSERT_TRUE(app);
    EXPECT_EQ(app->appNames(), (QStringList{"crm", "crm_finance"}));
    // Application and authorization interceptors are separate for each client, unlike the headers
    // one.
    EXPECT_NE(first->interceptors()[1], second->interceptors()[1]);
    EXPECT_TRUE(std::dynamic_pointer_cast<common::AuthInterceptor>(first->interceptors()[2]));
    EXPECT_NE(first->interceptors()[2], second->interceptors()[2]);
    EXPECT_TRUE(std::dynamic_pointer_cast<common::LoggingInterceptor>(first->interceptors()[3]));
}

TEST(CrmClient, AnExpiredTokenIsRefreshedOnceAndTheRequestSentAgainOnItsOwnClient) {
    CrmFixture f;
    auto refresher = std::make_shared<StoringRefresher>(f.tokens);
    // The refresher has to be put into the parts before the clients are built from them.
    f.parts.refresher = refresher;
    const auto client = crm_data::CrmDataModule::getCrmDio(f.parts);
    const auto other = crm_data::CrmDataModule::getCrmDio(f.parts);
    auto counted = std::make_shared<CountingInterceptor>();
    auto otherCounted = std::make_shared<CountingInterceptor>();
    // Added after construction, the counters join the interceptors that the client already has.
    client->addInterceptor(counted);
    other->addInterceptor(otherCounted);
    crm_data::CrmLifecycleRepositoryImpl repository(std::make_shared<crm_data::CrmLifecycleApiService>(client));
    // The first reply reports an expired token and the second succeeds, so the call can only end
    // well if the request is sent again.
    f.server.onSequence("GET", "/crm/lifecycle/domains",
                        {FakeReply::json(401, Json{{"code", "token_not_valid"}}), FakeReply::json(200, Json::array())});

    EXPECT_TRUE(await(repository.getDomains()).isRight());
    EXPECT_EQ(refresher->calls, 1);
    ASSERT_EQ(f.server.requests().size(), 2);
    EXPECT_EQ(f.server.requests()[0].header("Authorization"), QByteArray("Bearer acc-c"));
    EXPECT_EQ(f.server.requests()[1].header("Authorization"), QByteArray("Bearer acc-new"));
    EXPECT_EQ(f.server.requests()[1].header("SAAS-APP-TOKEN"), QByteArray("app-crm"));
    // Both the first attempt and the repeat pass this client's counter, while the other client,
    // built from the same parts, sees neither.
    EXPECT_EQ(counted->requests, 2);
    EXPECT_EQ(otherCounted->requests, 0);
}

TEST(CrmClient, WithoutStoredTokensNothingIsSentAndTheFailureIs401) {
    CrmFixture f;
    // Just the stored tokens are removed; the session is left as the fixture set it up.
    await(f.tokens->removeTokens());
    // A good reply is ready, so the failure below has to come from the client and not from the
    // server.
    f.server.on("GET", "/crm/lifecycle/domains", FakeReply::json(200, Json::array()));
    const auto result = await(f.lifecycle->getDomains());
    ASSERT_TRUE(result.isLeft());
    ASSERT_TRUE(result.left()->is<common::ServerFailure>());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 401);
    // The 401 is therefore produced locally, before anything goes over the wire.
    EXPECT_TRUE(f.server.requests().isEmpty());
}

}  // namespace
