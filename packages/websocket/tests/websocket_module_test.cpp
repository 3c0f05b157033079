/*
 * Runs the websocket module against a fake HTTP server that hands out tokens and a fake realtime
 * server that accepts them. The fixture points the process-wide API hosts at both fakes, signs in
 * and registers the module; each test then scripts the token reply before it asks for a token or
 * connects. The first tests call the token request directly, the later ones go through the use
 * cases from token to subscribed channels. Client and fakes share the test's event loop, so
 * results are awaited or polled for while events are processed.
 */
#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "realtime_test_support.h"
#include "super_data/data_module.h"
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"
#include "websocket/client/centrifuge_client.h"
#include "websocket/usecases/realtime_use_cases.h"
#include "websocket/websocket_module.h"

using namespace websocket;
using namespace websocket_test;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeRealtimeServer;
using testing_support::FakeReply;
using testing_support::processEventsUntil;

namespace {

const QString kTokenPath = QStringLiteral("/api/realtime/token/");

class WebsocketModuleTest : public ::testing::Test {
protected:
    // The fakes are members and thus already built when the body reads their addresses. The hosts
    // are replaced before anything is registered, so that nothing set up here can pick up the
    // previous ones.
    WebsocketModuleTest() : m_previousHosts(common::ApiUrl::hosts()) {
        common::ApiHosts hosts = m_previousHosts;
        hosts.chat = http.baseUrl();
        hosts.realtime = realtime.url();
        common::ApiUrl::setHosts(hosts);
        super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
        // This access token and the application token below are the values the header test expects
        // to find in the request.
        await(locator.get<common::AuthLocalSource>()->setTokens("access-1", "refresh-1"));
        locator.get<common::AuthSession>()->setApps({{"chat", "chat-app-token"}});
        configureWebsocketDependencies(locator);
    }
    // The body runs before the members are destroyed, so the global hosts stop naming the fakes
    // while those still exist.
    ~WebsocketModuleTest() override { common::ApiUrl::setHosts(m_previousHosts); }

    common::ServiceLocator locator;
    FakeHttpServer http;
    FakeRealtimeServer realtime;

private:
    common::ApiHosts m_previousHosts;
};

}  // namespace

TEST_F(WebsocketModuleTest, TheTokenIsPostedOnTheChatClientWithItsHeaders) {
    http.on("POST", kTokenPath, FakeReply::json(200, {{"token", "rt-1"}}));
    const auto token = await(WebsocketModule::fetchRealtimeToken(locator.get<common::HttpClient>(kWebsocketDio)));
    EXPECT_EQ(token, "rt-1");
    const auto requests = http.requestsTo(kTokenPath);  // a copy: keep it while its items are read
    ASSERT_EQ(requests.size(), 1);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    // The request carries no data of its own: the two headers checked below are what identifies
    // the user and the application.
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(request.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(request.header("SAAS-APP-TOKEN"), "chat-app-token");
}

TEST_F(WebsocketModuleTest, TokenAnswersWithoutATokenGiveNone) {
    // A number is accepted and turned into text. A null, a missing key, an array, a body that is
    // not JSON and the refusals 401 and 403 all end as "no token" instead of an exception.
    const struct {
        FakeReply reply;
        std::optional<QString> expected;
    } cases[] = {
        {FakeReply::json(200, {{"token", 12345}}), QStringLiteral("12345")},
        {FakeReply::json(200, {{"token", nullptr}}), std::nullopt},
        {FakeReply::json(200, common::Json::object()), std::nullopt},
        {FakeReply::json(200, common::Json::array({"rt-1"})), std::nullopt},
        {FakeReply::text(200, "rt-1"), std::nullopt},
        {FakeReply::json(401, {{"detail", "no"}}), std::nullopt},
        {FakeReply::json(403, {{"detail", "no"}}), std::nullopt},
    };
    for (const auto& c : cases) {
        // Each round sets a new reply for the same path, which takes the place of the one before.
        http.on("POST", kTokenPath, c.reply);
        const auto token = await(WebsocketModule::fetchRealtimeToken(locator.get<common::HttpClient>(kWebsocketDio)));
        EXPECT_EQ(token, c.expected) << "status " << c.reply.status << " body " << c.reply.body.toStdString();
    }
}

// A 500 is no refusal: the exception passes through the await to the caller, where a 401 or 403
// would give an empty result.
TEST_F(WebsocketModuleTest, OtherTokenFailuresArePassedOn) {
    http.on("POST", kTokenPath, FakeReply::json(500, {{"detail", "down"}}));
    EXPECT_THROW(await(WebsocketModule::fetchRealtimeToken(locator.get<common::HttpClient>(kWebsocketDio))),
                 common::HttpException);
}

TEST_F(WebsocketModuleTest, TheUseCasesDriveTheOneConnection) {
    realtime.acceptToken("rt-1");
    http.on("POST", kTokenPath, FakeReply::json(200, {{"token", "rt-1"}}));
    // Both recorders listen before the connection starts, so an early event or a wrong reconnect
    // signal would be caught.
    Recorder events(locator.get<StreamRealtimeEventsUseCase>()->call());
    Recorder reconnected(locator.get<StreamRealtimeReconnectedUseCase>()->call());

    await(locator.get<ConnectRealtimeUseCase>()->call({"42"}));
    locator.get<SubscribeConversationUseCase>()->call("7");
    locator.get<SubscribeOfficeUseCase>()->call("3");
    // The two subscribe calls are not awaited, so the server's list is polled. "user:42" comes
    // from the connect call's argument alone.
    ASSERT_TRUE(processEventsUntil([&] {
        return realtime.subscribedChannels() == QStringList{"chat:7", "office:3", "user:42"};
    }));
    EXPECT_EQ(realtime.connects()[0].token, "rt-1");
    EXPECT_EQ(locator.get<RealtimeRepository>()->client()->url(), realtime.url());

    realtime.publish("office:3", R"({"event":"office.knock","data":{}})");
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_EQ(events.values()[0].payload["event"], "office.knock");

    await(locator.get<UnsubscribeConversationUseCase>()->call("7"));
    await(locator.get<UnsubscribeOfficeUseCase>()->call("3"));
    // Leaving both channels keeps the connection and the user's own channel.
    ASSERT_TRUE(processEventsUntil([&] { return realtime.subscribedChannels() == QStringList{"user:42"}; }));

    await(locator.get<DisconnectRealtimeUseCase>()->call());
    ASSERT_TRUE(processEventsUntil([&] { return realtime.connectionCount() == 0; }));
    // One token served the connection and both subscriptions, and neither the first connect nor
    // the requested disconnect counted as a reconnect.
    EXPECT_EQ(http.requestsTo(kTokenPath).size(), 1);
    EXPECT_EQ(reconnected.size(), 0u);
}

// The chat service refuses the token (the sign-in's application token was
// not there yet): it is asked again after growing delays, never in a loop,
// and the connection is made once it gives one.
TEST_F(WebsocketModuleTest, ARefusingTokenEndpointIsAskedAgainWithBackoffUntilItGivesOne) {
    http.on("POST", kTokenPath, FakeReply::json(403, {{"detail", "no chat"}}));
    // This returns although the token was refused; the retries go on behind it.
    await(locator.get<ConnectRealtimeUseCase>()->call({"42"}));
    auto repository = locator.get<RealtimeRepository>();
    ASSERT_TRUE(processEventsUntil([&] { return repository->client()->state() == ClientState::Disconnected; }));
    ASSERT_TRUE(processEventsUntil([&] { return http.requestsTo(kTokenPath).size() == 2; }, std::chrono::seconds(5)))
        << "asked again";
    // A client asking in a tight loop would send many more requests within 300 ms, while the next
    // regular delay has to be longer than that.
    runFor(300ms);
    EXPECT_EQ(http.requestsTo(kTokenPath).size(), 2) << "no retry loop against a refusing server";
    EXPECT_EQ(realtime.handshakeCount(), 0);

    // From here both sides agree on the token. There is no second connect call: the retry already
    // waiting must fetch it and still know the user's channel.
    realtime.acceptToken("rt-1");
    http.on("POST", kTokenPath, FakeReply::json(200, {{"token", "rt-1"}}));
    EXPECT_TRUE(processEventsUntil([&] { return realtime.subscribedChannels() == QStringList{"user:42"}; },
                                   std::chrono::seconds(10)));
    await(repository->disconnect());
}
