/*
 * Sends requests through the HTTP clients that the service locator builds and checks what their
 * interceptors do to them. One fake server answers for all hosts, and the credentials live in an
 * in-memory storage that the tests can read. The tests cover identifying headers, application and
 * organisation tokens, and above all the token refresh: which replies start it, how requests share
 * it, and what the caller gets when it or the re-sent request fails. Tokens have to be stored
 * before a client with authorisation is used, because without them it sends nothing. Replies with
 * a delay hold a refresh open long enough for a second request to join it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "common/http/api_hosts.h"
#include "common/repository_guard.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/http_errors.h"
#include "testing/log_capture.h"

using namespace common;
using namespace std::chrono_literals;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

const char* kRefreshPath = "/authorization/token/refresh/";

// Every service of the session packages served by one fake server, with the
// credential store in memory.
class InterceptorChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApiHosts hosts;
        // All eight hosts lead to the same server, so a test can use any client and tell the
        // requests apart by path and headers.
        for (QString* member : {&hosts.relationship, &hosts.core, &hosts.squad, &hosts.crm, &hosts.hrm, &hosts.tms,
                                &hosts.notification, &hosts.chat})
            *member = server.baseUrl();
        ApiUrl::setHosts(hosts);
        // The locator gets the same storage object the fixture holds, so storage->entries() shows
        // what the interceptors have written.
        super_data::registerNetworkDependencies(locator, storage);
    }

    void storeTokens(const QString& access, const QString& refresh) {
        await(locator.get<AuthLocalSource>()->setTokens(access, refresh));
    }
    HttpClientPtr client(const QString& name) { return locator.get<HttpClient>(name); }
    std::shared_ptr<AuthSession> session() { return locator.get<AuthSession>(); }

    // "/me/" accepts only the access token `good`; any other gets "code".
    void serveMeFor(const QString& good, const char* code = "token_not_valid", int status = 401) {
        // The token, code and status are captured by value because the handler runs long after
        // this method has returned, when its parameters are gone.
        server.on("GET", "/me/", [good, code, status](const RecordedRequest& r) {
            if (r.header("authorization") == ("Bearer " + good).toUtf8())
                return FakeReply::json(200, Json{{"name", "Ann"}});
            return FakeReply::json(status, Json{{"detail", "expired"}, {"code", code}});
        });
    }

    // Declared first and so destroyed last, after the locator and whatever shared objects it
    // holds.
    FakeHttpServer server;
    ServiceLocator locator;
    std::shared_ptr<InMemorySecureStorage> storage = std::make_shared<InMemorySecureStorage>();
};

}  // namespace

TEST_F(InterceptorChainTest, EveryRequestCarriesTheIdentifyingHeaders) {
    storeTokens("acc", "ref");
    server.on("GET", "/me/", FakeReply::json(200, Json::object()));

    await(client(super_data::dio::kUser)->get("me/"));
    await(client(super_data::dio::kAuth)->get("me/"));

    const auto requests = server.requestsTo("/me/");
    ASSERT_EQ(requests.size(), 2);
    for (const auto& r : requests) {
        EXPECT_EQ(r.header("app-platform"), QByteArray(""));
        EXPECT_EQ(r.header("user-agent"), QByteArray("Quorvel/" QUORVEL_VERSION " (" QUORVEL_BUILD_NUMBER "; linux)"));
    }
    // Counting the header, not just reading it, would reveal one that had been added twice.
    EXPECT_EQ(requests[0].headerCount("authorization"), 1);
    EXPECT_EQ(requests[0].header("authorization"), "Bearer acc");
    EXPECT_EQ(requests[1].headerCount("authorization"), 0);  // "auth_dio" has no authorisation
}

TEST_F(InterceptorChainTest, UserAgentIsWorkedOutOnceAndKeepsToPrintableAscii) {
    int reads = 0;
    // Takes the place of the interceptor registered in SetUp. It has to happen before client() is
    // called, since the client gets its interceptors when it is built.
    locator.registerSingleton<HeadersInterceptor>(std::make_shared<HeadersInterceptor>([&reads] {
        ++reads;
        // The two escaped bytes are one character in UTF-8 and give one question mark, not two.
        // The tab in the build number is ASCII but not printable, so "7\t" becomes "7?".
        return std::optional<PackageInfo>(PackageInfo{QString::fromUtf8("2.1-\xc3\x9f"), "7\t"});
    }));
    server.on("GET", "/x/", FakeReply::json(200, Json::object()));
    auto http = client(super_data::dio::kAuth);
    await(http->get("x/"));
    await(http->get("x/"));
    EXPECT_EQ(server.requests().last().header("user-agent"), "Quorvel/2.1-? (7?; linux)");
    // Two requests and one read: the text is kept by the interceptor, so a later change of the
    // package information would not show.
    EXPECT_EQ(reads, 1);

    // Without package information the program sends no user agent of its own.
    locator.registerSingleton<HeadersInterceptor>(
        std::make_shared<HeadersInterceptor>([] { return std::optional<PackageInfo>(); }));
    await(client(super_data::dio::kAuth)->get("x/"));
    EXPECT_FALSE(server.requests().last().header("user-agent").value_or("").startsWith("Quorvel"));
}

TEST_F(InterceptorChainTest, ApplicationAndOrganizationHeadersFollowTheSession) {
    storeTokens("acc", "ref");
    server.on("GET", "/x/", FakeReply::json(200, Json::object()));
    auto aiChat = client(super_data::dio::kAiChat);
    // Put together by hand from two interceptors, with no authorisation among them, so that only
    // the organisation header is under test.
    auto withOrg = NetworkUtil::buildDio(
        [&](const HttpClientPtr&) {
            return QList<InterceptorPtr>{locator.get<HeadersInterceptor>(),
                                         std::make_shared<OrganizationInterceptor>(session())};
        },
        server.baseUrl());

    await(aiChat->get("x/"));
    await(withOrg->get("x/"));
    // The header is missing altogether, not sent with an empty value.
    EXPECT_FALSE(server.requests()[0].header("SAAS-APP-TOKEN"));
    EXPECT_FALSE(server.requests()[1].header("saas-org-token"));

    // Both clients already exist at this point, so the values below can reach them only if the
    // interceptors ask the session at each request. From the two tokens the client picks the one
    // stored under "ai_chat".
    session()->setApps({{"chat", "chat-token"}, {"ai_chat", "ai-token"}});
    session()->setOrganizationId(42);
    await(aiChat->get("x/"));
    await(withOrg->get("x/"));
    EXPECT_EQ(server.requests()[2].header("SAAS-APP-TOKEN"), "ai-token");
    EXPECT_EQ(server.requests()[3].header("saas-org-token"), "42");

    // An empty set still counts as known applications, so the next request goes out without the
    // token and does not wait.
    session()->setApps({});
    await(aiChat->get("x/"));
    EXPECT_FALSE(server.requests()[4].header("SAAS-APP-TOKEN"));
}

// A request made while the sign-in is still reading the applications waits
// for their tokens instead of going out without one (and being refused); once
// they are known, a request for an application the organisation lacks goes
// at once.
TEST_F(InterceptorChainTest, ARequestWaitsForTheApplicationTokensTheSignInIsReading) {
    storeTokens("acc", "ref");
    server.on("GET", "/x/", FakeReply::json(200, Json::object()));
    auto aiChat = client(super_data::dio::kAiChat);
    // Puts the session in the state where the applications are not known yet, which is different
    // from knowing that there are none.
    session()->forgetApps();
    auto waiting = aiChat->get("x/");
    // The condition is never true, so the event loop runs for the full 150 milliseconds. A request
    // that did not wait would have time to reach the server.
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_TRUE(server.requests().isEmpty()) << "it waits for the applications";
    session()->setApps({{"ai_chat", "ai-token"}});
    await(std::move(waiting));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("SAAS-APP-TOKEN"), "ai-token");

    session()->forgetApps();
    // The applications are known again, but "ai_chat" is not among them, so waiting could not
    // bring a token.
    session()->setApps({{"chat", "chat-token"}});
    QElapsedTimer clock;
    clock.start();
    await(aiChat->get("x/"));
    // The limit is generous so that a slow machine does not fail the test, yet a request held back
    // for two seconds or more would.
    EXPECT_LT(clock.elapsed(), 2000) << "known applications: no wait";
    EXPECT_FALSE(server.requests()[1].header("SAAS-APP-TOKEN"));
}

TEST_F(InterceptorChainTest, WithoutStoredTokensNothingIsSent) {
    server.on("GET", "/me/", FakeReply::json(200, Json::object()));
    const HttpError error = testing_support::httpErrorOf(client(super_data::dio::kUser)->get("me/"));
    // The 401 is made on the client's side, as the empty request list below proves. Callers can
    // treat it like a refusal by the server.
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.error, std::make_optional<Json>(Json{{"no_token", "no_token"}}));
    EXPECT_TRUE(server.requests().isEmpty());

    // Turning the error into a failure keeps the status, but the "no_token" object is not passed
    // on: it is the error's own value and not the body of a reply.
    const auto failure = failureFromException(std::make_exception_ptr(HttpException(error)));
    ASSERT_TRUE(failure->is<ServerFailure>());
    EXPECT_EQ(failure->as<ServerFailure>()->statusCode(), 401);
    EXPECT_EQ(failure->as<ServerFailure>()->errorObject(), std::nullopt);
}

TEST_F(InterceptorChainTest, ConcurrentExpiredRequestsShareOneRefresh) {
    storeTokens("old", "r1");
    serveMeFor("new");
    // The delay keeps the refresh open while the second request receives its own 401. With an
    // instant reply the second might find the new token already stored, and nothing would have
    // been shared.
    server.on("POST", kRefreshPath, FakeReply::json(200, Json{{"access", "new"}, {"refresh", "r2"}}).after(100ms));
    testing_support::LogCapture log;

    auto http = client(super_data::dio::kUser);
    auto first = http->get("me/");
    auto second = http->get("me/");
    EXPECT_EQ(await(std::move(first)).data["name"], "Ann");
    EXPECT_EQ(await(std::move(second)).data["name"], "Ann");

    const auto refreshes = server.requestsTo(kRefreshPath);
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_EQ(refreshes[0].json(), (Json{{"refresh", "r1"}}));
    EXPECT_TRUE(log.contains("refresh already in progress, waiting"));
    const auto me = server.requestsTo("/me/");
    // Two refused requests and two re-sent ones. The refresh ends only after both refusals, so
    // positions 2 and 3 are the repeats and must carry the new token.
    ASSERT_EQ(me.size(), 4);
    EXPECT_EQ(me[2].header("authorization"), "Bearer new");
    EXPECT_EQ(me[3].header("authorization"), "Bearer new");
    EXPECT_EQ(storage->entries().value("access"), "new");
    EXPECT_EQ(storage->entries().value("refresh"), "r2");
    // Refreshing writes to the log, but neither the authorisation header nor the old or new
    // refresh token may appear in it.
    for (const char* secret : {"Bearer", "r1", "r2"}) EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST_F(InterceptorChainTest, OnlyTheTwoCodesStartARefreshWhateverTheStatus) {
    storeTokens("old", "r1");
    server.on("POST", kRefreshPath, FakeReply::json(200, Json{{"access", "new"}, {"refresh", "r2"}}));
    auto http = client(super_data::dio::kUser);

    // A 401 without a code is passed to the caller as it came, and so is the 403 with another code
    // below; neither may cause a refresh.
    server.on("GET", "/me/", FakeReply::json(401, Json{{"detail", "nope"}}));
    HttpError error = testing_support::httpErrorOf(http->get("me/"));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.responseBody(), std::make_optional<Json>(Json{{"detail", "nope"}}));
    server.on("GET", "/me/", FakeReply::json(403, Json{{"code", "permission_denied"}}));
    testing_support::httpErrorOf(http->get("me/"));
    EXPECT_TRUE(server.requestsTo(kRefreshPath).isEmpty());

    // The other direction: the status is 500, but the code is one of the two that count, so the
    // token is refreshed and the request repeated with success.
    serveMeFor("new", "authentication_failed", 500);
    EXPECT_EQ(await(http->get("me/")).statusCode, 200);
    EXPECT_EQ(server.requestsTo(kRefreshPath).size(), 1);
}

TEST_F(InterceptorChainTest, ARefreshWithoutNewRefreshTokenStoresTheEmptyText) {
    storeTokens("old", "r1");
    serveMeFor("new");
    // The reply has no "refresh" key. The old "r1" is then overwritten, not kept for another
    // round.
    server.on("POST", kRefreshPath, FakeReply::json(200, Json{{"access", "new"}}));
    auto http = client(super_data::dio::kUser);
    await(http->get("me/"));
    EXPECT_EQ(storage->entries().value("refresh"), "");
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer new");

    // From here on the stored token "new" is refused too, which forces a second refresh. Its body
    // shows that the stored text is sent as it is, even though it is empty.
    serveMeFor("newer");
    server.on("POST", kRefreshPath, FakeReply::json(200, Json{{"access", "newer"}}));
    await(http->get("me/"));
    EXPECT_EQ(server.requestsTo(kRefreshPath).last().json(), (Json{{"refresh", ""}}));
}

TEST_F(InterceptorChainTest, AFailedResendGivesTheCallerTheFirstError) {
    storeTokens("old", "r1");
    server.on("POST", kRefreshPath, FakeReply::json(200, Json{{"access", "new"}, {"refresh", "r2"}}));
    auto http = client(super_data::dio::kUser);

    const struct {
        const char* name;
        FakeReply resent;
    } cases[] = {
        {"resent request fails with 500", FakeReply::json(500, Json{{"detail", "boom"}})},
        // The re-sent request is not refreshed again: one refresh, one re-send.
        {"resent request is refused again", FakeReply::json(401, Json{{"code", "token_not_valid"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refresh in the previous case left "new" and "r2" in the storage, so the old pair is
        // put back and the requests are cleared; the counts below then belong to one case only.
        storeTokens("old", "r1");
        server.clearRequests();
        // The first reply carries "n": 1 as a mark. In the second case both replies have the same
        // status and code, and only this mark tells which of them the caller received.
        server.onSequence("GET", "/me/", {FakeReply::json(401, Json{{"code", "token_not_valid"}, {"n", 1}}), c.resent});
        const HttpError error = testing_support::httpErrorOf(http->get("me/"));
        EXPECT_EQ(error.statusCode(), 401);
        EXPECT_EQ(error.responseBody(), std::make_optional<Json>(Json{{"code", "token_not_valid"}, {"n", 1}}));
        EXPECT_EQ(server.requestsTo(kRefreshPath).size(), 1);
        EXPECT_EQ(server.requestsTo("/me/").size(), 2);
    }
}

TEST_F(InterceptorChainTest, AFailedRefreshEndsTheSession) {
    storeTokens("old", "r1");
    serveMeFor("new");
    // Held back for 50 milliseconds so that both requests are waiting for the same refresh when it
    // fails.
    server.on("POST", kRefreshPath, FakeReply::json(401, Json{{"code", "token_not_valid"}}).after(50ms));
    QStringList events;
    auto sub = session()->events().listen([&](const QString& e) { events << e; });

    auto http = client(super_data::dio::kUser);
    auto first = http->get("me/");
    auto second = http->get("me/");
    for (auto* task : {&first, &second}) {
        const HttpError error = testing_support::httpErrorOf(std::move(*task));
        EXPECT_EQ(error.error, std::make_optional<Json>(Json{{"reason", "all_logged_out"}}));
        // No reply is attached, so a caller sees neither the 401 of "/me/" nor that of the
        // refresh, only the reason.
        EXPECT_FALSE(error.response);
    }
    testing_support::flushEvents();
    // The refresh is shared but the event is not: each of the two failed requests announces the
    // end of the session, so a listener must cope with hearing it twice.
    EXPECT_EQ(events, (QStringList{"sessionExpired_super_app", "sessionExpired_super_app"}));
    EXPECT_EQ(server.requestsTo(kRefreshPath).size(), 1);
    // Ending the session here never deletes the tokens.
    EXPECT_EQ(storage->entries().value("access"), "old");
}

TEST_F(InterceptorChainTest, EachResolutionBuildsANewClientAroundSharedPieces) {
    auto a = client(super_data::dio::kUser);
    auto b = client(super_data::dio::kUser);
    ASSERT_NE(a, b);
    ASSERT_EQ(a->interceptors().size(), 3);  // headers, authorisation, logging
    // The headers interceptor is one shared object, which lets its user agent serve all clients.
    // The authorisation interceptor belongs to one client; the tests above that share a refresh
    // send both requests through the same client.
    EXPECT_EQ(a->interceptors()[0], b->interceptors()[0]);
    EXPECT_NE(a->interceptors()[1], b->interceptors()[1]);
    EXPECT_EQ(a->options().connectTimeout, 60s);
    EXPECT_EQ(a->options().receiveTimeout, 120s);
    EXPECT_EQ(a->options().sendTimeout, 60s);
    // Timeouts differ by client: this one waits 30 seconds for a reply where the user client waits
    // 120, and the next allows 120 seconds for sending instead of 60.
    EXPECT_EQ(client(super_data::dio::kAuth)->options().receiveTimeout, 30s);
    EXPECT_EQ(client(super_data::dio::kCrmMain)->options().sendTimeout, 120s);
}

TEST_F(InterceptorChainTest, OnlyClientsWithoutAuthorisationLogTheirFailedRequests) {
    storeTokens("acc", "ref");
    server.on("GET", "/gone/", FakeReply::json(404, Json{{"detail", "no"}}));
    testing_support::LogCapture log;
    testing_support::httpErrorOf(client(super_data::dio::kAuth)->get("gone/"));
    EXPECT_TRUE(log.contains("<-- error badResponse"));

    // Cleared so that the line logged for the first client cannot be taken for one from the
    // second.
    log.clear();
    testing_support::httpErrorOf(client(super_data::dio::kUser)->get("gone/"));
    EXPECT_FALSE(log.contains("<-- error"));
    // The failure still leaves a trace, written when the error is rejected. The text is matched
    // with its two trailing spaces, so a change in the spacing of that message breaks this check.
    EXPECT_TRUE(log.contains("handler.reject super app  "));
}
