/*
 * Drives a CentrifugeClient against an in-process fake server and checks both ends: the events the
 * client emits and the requests the server recorded. The tests attach their recorders before
 * calling connect, so that early events are not missed, then wait on the event loop for an
 * expected count. Together they cover the token's life, subscriptions, recovery, pings and the
 * reconnect delays. Where something must not happen, a test lets the loop run for a while and then
 * checks that the counts stayed the same.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "realtime_test_support.h"
#include "testing/fake_realtime_server.h"
#include "websocket/client/centrifuge_client.h"

using namespace websocket;
using namespace websocket_test;
using testing_support::FakeRealtimeServer;
using testing_support::processEventsUntil;

namespace {

// A token callback that hands out the given tokens in turn (the last one
// repeats) and counts its calls.
struct TokenSource {
    QStringList tokens;
    int calls = 0;
    TokenCallback callback() {
        // The lambda keeps a pointer to this source, so the source must outlive the client. The
        // tests declare it first, and locals are destroyed in reverse order.
        return [this]() -> QCoro::Task<QString> {
            // The index stops at the last token: with {"t1", "t2"}, calls 0, 1 and 2 give "t1",
            // "t2" and "t2".
            const QString token = tokens.value(std::min<qsizetype>(calls, tokens.size() - 1));
            ++calls;
            co_return token;
        };
    }
};

// The server is a fixture member, so it outlives the clients that the test bodies hold as locals.
class CentrifugeClientTest : public ::testing::Test {
protected:
    std::unique_ptr<CentrifugeClient> makeClient(TokenCallback callback, ClientOptions options = fastOptions()) {
        // The callback replaces whatever getToken the given options carried.
        options.getToken = std::move(callback);
        return std::make_unique<CentrifugeClient>(server.url(), std::move(options));
    }

    FakeRealtimeServer server;
};

}  // namespace

TEST_F(CentrifugeClientTest, ConnectsWithTheCallbackTokenAndKeepsItAcrossReconnects) {
    server.acceptToken("t1");
    TokenSource source{{"t1", "t2"}};
    auto client = makeClient(source.callback());
    Recorder connected(client->connected());
    Recorder connecting(client->connecting());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    EXPECT_EQ(client->state(), ClientState::Connected);
    EXPECT_EQ(connected.values()[0].client, "client-1");
    ASSERT_EQ(server.connects().size(), 1);
    EXPECT_EQ(server.connects()[0].token, "t1");
    EXPECT_EQ(server.connects()[0].name, "quorvel");
    EXPECT_EQ(server.connects()[0].version, "");

    server.dropConnections();
    ASSERT_TRUE(connected.waitFor(2));
    // Recorded since before connect(), yet there is one event: the first attempt is not announced
    // as connecting, the one after the drop is.
    EXPECT_EQ(connecting.size(), 1u);
    EXPECT_EQ(source.calls, 1) << "the token is kept while the server does not ask for a new one";
    EXPECT_EQ(server.connects()[1].token, "t1");
}

TEST_F(CentrifugeClientTest, FetchesAFreshTokenWhenTheServerSaysItExpired) {
    // Both tokens are known to the server, but "old" as expired, so the first connect is answered
    // with an error and the second succeeds.
    server.expireToken("old");
    server.acceptToken("new");
    TokenSource source{{"old", "new"}};
    auto client = makeClient(source.callback());
    Recorder connected(client->connected());
    Recorder errors(client->error());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    // One call for "old" and one for "new". Unlike a plain drop, the expiry makes the client
    // discard the token it holds.
    EXPECT_EQ(source.calls, 2);
    ASSERT_EQ(server.connects().size(), 2);
    EXPECT_EQ(server.connects()[0].token, "old");
    EXPECT_EQ(server.connects()[1].token, "new");
    // The expiry is reported on the error stream even though the client recovers from it by
    // itself.
    ASSERT_FALSE(errors.values().empty());
    EXPECT_EQ(errors.values()[0].type, "connect");
    EXPECT_EQ(errors.values()[0].code, 109);
}

TEST_F(CentrifugeClientTest, RefreshesTheTokenOnTheOpenConnectionBeforeItsTimeToLiveEnds) {
    server.acceptToken("t1");
    server.acceptToken("t2");
    server.setConnectionTtl(1);
    TokenSource source{{"t1", "t2"}};
    auto client = makeClient(source.callback());
    Recorder connected(client->connected());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    ASSERT_TRUE(processEventsUntil([&] { return !server.refreshTokens().isEmpty(); }, 3s));
    // "t1" went out with the connect request, so the refresh list holds "t2" alone.
    EXPECT_EQ(server.refreshTokens(), QStringList{"t2"});
    // A single handshake shows that the new token travelled over the open connection, not through
    // a reconnect.
    EXPECT_EQ(server.handshakeCount(), 1);
    EXPECT_EQ(client->state(), ClientState::Connected);
}

TEST_F(CentrifugeClientTest, StopsForGoodWhenTheCallbackRefusesAndStartsAgainOnConnect) {
    server.acceptToken("t1");
    bool refuse = true;
    auto client = makeClient([&]() -> QCoro::Task<QString> {
        // The co_return below makes this lambda a coroutine, so the exception is kept in the task
        // and reaches the client when it awaits the token, not when it calls the callback.
        if (refuse) throw UnauthorizedError();
        co_return QStringLiteral("t1");
    });
    Recorder disconnected(client->disconnected());
    Recorder connected(client->connected());

    client->connect();
    ASSERT_TRUE(disconnected.waitFor(1));
    EXPECT_EQ(disconnected.values()[0].code, codes::kUnauthorized);
    EXPECT_EQ(disconnected.values()[0].reason, "unauthorized");
    // Long enough for a retry to show itself. No handshake at all means that the token is obtained
    // before the server is contacted.
    runFor(200ms);
    EXPECT_EQ(client->state(), ClientState::Disconnected);
    EXPECT_EQ(server.handshakeCount(), 0);

    refuse = false;
    // The stop is not permanent: an explicit connect() asks the callback again, which now returns
    // a token.
    client->connect();
    EXPECT_TRUE(connected.waitFor(1));
}

TEST_F(CentrifugeClientTest, RetriesAfterOtherTokenFailures) {
    server.acceptToken("t1");
    int calls = 0;
    auto client = makeClient([&]() -> QCoro::Task<QString> {
        // Any exception other than UnauthorizedError stands for a passing fault here: the first
        // call throws, the second delivers, and the client connects without another connect().
        if (++calls == 1) throw std::runtime_error("service unavailable");
        co_return QStringLiteral("t1");
    });
    Recorder errors(client->error());
    Recorder connected(client->connected());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.values()[0].type, "token");
    // The text is the exception's what(), passed on unchanged.
    EXPECT_EQ(errors.values()[0].message, "service unavailable");
}

TEST_F(CentrifugeClientTest, StopsWhenTheServerRefusesTheToken) {
    // The server was not told to accept this token, so it closes the connection with a final code
    // instead of the expiry error that leads to a new token.
    TokenSource source{{"forged"}};
    auto client = makeClient(source.callback());
    Recorder disconnected(client->disconnected());

    client->connect();
    ASSERT_TRUE(disconnected.waitFor(1));
    EXPECT_EQ(disconnected.values()[0].code, 3500);
    EXPECT_EQ(disconnected.values()[0].reason, "invalid token");
    runFor(200ms);
    // Still the first handshake after the wait: a refused token is not tried again.
    EXPECT_EQ(server.handshakeCount(), 1);
}

TEST_F(CentrifugeClientTest, SubscribesReceivesPublicationsAndUnsubscribes) {
    server.acceptToken("t1");
    TokenSource source{{"t1"}};
    auto client = makeClient(source.callback());
    CentrifugeSubscription* subscription = client->newSubscription("chat:1");
    Recorder subscribed(subscription->subscribed());
    Recorder publications(subscription->publication());
    Recorder unsubscribed(subscription->unsubscribed());
    // Asked for before the client is connected: the request waits and goes out once the connection
    // stands.
    subscription->subscribe();
    // A channel has one subscription object at a time. A second newSubscription throws, and
    // getSubscription is the way to reach the existing one.
    EXPECT_THROW(client->newSubscription("chat:1"), std::logic_error);
    EXPECT_EQ(client->getSubscription("chat:1"), subscription);

    client->connect();
    ASSERT_TRUE(subscribed.waitFor(1));
    EXPECT_FALSE(subscribed.values()[0].wasRecovering);
    EXPECT_EQ(server.subscribedChannels(), QStringList{"chat:1"});

    server.publish("chat:1", R"({"event":"message.new"})");
    // Nobody subscribed to this channel, so it must not appear between the two publications
    // checked below.
    server.publish("chat:2", R"({"event":"other"})");
    // The length is given because the data starts with a zero byte; read as a C string it would be
    // empty. It shows that payloads pass through as raw bytes.
    server.publish("chat:1", QByteArray("\x00\xff", 2));
    ASSERT_TRUE(publications.waitFor(2));
    EXPECT_EQ(publications.values()[0].data, R"({"event":"message.new"})");
    EXPECT_EQ(publications.values()[1].data, std::string("\x00\xff", 2));

    client->removeSubscription(subscription);
    // Checked without running the event loop: removeSubscription must emit the event before it
    // returns.
    ASSERT_EQ(unsubscribed.size(), 1u);
    EXPECT_EQ(unsubscribed.values()[0].code, codes::kUnsubscribeCalled);
    EXPECT_EQ(client->getSubscription("chat:1"), nullptr);
    // The server hears of it later, so this side has to be waited for.
    ASSERT_TRUE(processEventsUntil([&] { return server.subscribedChannels().isEmpty(); }));
    EXPECT_EQ(server.unsubscribes(), QStringList{"chat:1"});
}

TEST_F(CentrifugeClientTest, ReportsJoinAndLeaveOfTheServerChannels) {
    server.acceptToken("t1");
    server.setServerChannels({"presence:org"});
    TokenSource source{{"t1"}};
    auto client = makeClient(source.callback());
    Recorder connected(client->connected());
    Recorder joins(client->join());
    Recorder leaves(client->leave());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    server.sendJoin("presence:org", "u7", "c7");
    server.sendLeave("presence:org", "u8", "c8");
    // The leave was sent last, so once it is here the join must have arrived too. Different users
    // in the two messages would expose a mix-up.
    ASSERT_TRUE(leaves.waitFor(1));
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins.values()[0].channel, "presence:org");
    EXPECT_EQ(joins.values()[0].user, "u7");
    EXPECT_EQ(joins.values()[0].client, "c7");
    EXPECT_EQ(leaves.values()[0].user, "u8");
    EXPECT_EQ(leaves.values()[0].client, "c8");
}

TEST_F(CentrifugeClientTest, AnswersServerPingsAndReconnectsWhenTheyStopBeyondTheAllowance) {
    server.acceptToken("t1");
    server.setPing(1);
    TokenSource source{{"t1"}};
    auto client = makeClient(source.callback());
    Recorder connecting(client->connecting());
    Recorder connected(client->connected());

    client->connect();
    ASSERT_TRUE(connected.waitFor(1));
    // Pings every second keep the connection within its 1 s + 0.2 s allowance.
    ASSERT_TRUE(processEventsUntil([&] { return server.pongCount() >= 2; }, 3s));
    EXPECT_EQ(connecting.size(), 0u);
    EXPECT_EQ(server.handshakeCount(), 1);

    // The interval stays at 1 but the pings end, so the client must give up after its allowance,
    // well inside the 3 s wait.
    server.setPing(1, false);
    ASSERT_TRUE(connecting.waitFor(1, 3s));
    EXPECT_EQ(connecting.values()[0].code, codes::kNoPing);
    EXPECT_EQ(connecting.values()[0].reason, "no ping");
    // A missing ping leads to a reconnect, not to a stop: a second connected event follows.
    EXPECT_TRUE(connected.waitFor(2));
}

TEST_F(CentrifugeClientTest, ReconnectsWithGrowingDelaysUpToTheCapUntilDisconnect) {
    server.setRefusing(true);
    TokenSource source{{"t1"}};
    ClientOptions options = fastOptions();
    options.minReconnectDelay = 40ms;
    options.maxReconnectDelay = 160ms;
    auto client = makeClient(source.callback(), options);

    client->connect();
    // Six handshakes are needed for the five gaps measured below.
    ASSERT_TRUE(processEventsUntil([&] { return server.handshakeCount() >= 6; }, 5s));
    client->disconnect();
    const QList<qint64> times = server.handshakeTimesMs();
    // The delay doubles from the minimum, 40, 80, 160, and then stays at the cap where doubling
    // would give 320.
    const qint64 expected[] = {40, 80, 160, 160, 160};
    for (int i = 0; i < 5; ++i) {
        const qint64 gap = times[i + 1] - times[i];
        // Timers may fire slightly early and a busy machine adds delay, so the 40 ms gap may lie
        // from 36 up to, but not including, 190 ms, and a 160 ms gap from 144 up to 310 ms.
        EXPECT_GE(gap, expected[i] * 9 / 10) << "gap " << i;
        EXPECT_LT(gap, expected[i] + 150) << "gap " << i;
    }
    const int handshakes = server.handshakeCount();
    // More than twice the 160 ms cap, so a reconnect still pending would show up here.
    runFor(400ms);
    EXPECT_EQ(server.handshakeCount(), handshakes) << "disconnect stops the reconnecting";
    EXPECT_EQ(client->state(), ClientState::Disconnected);
}

TEST_F(CentrifugeClientTest, RecoversMissedPublicationsWhileTheServerKeepsThePosition) {
    server.acceptToken("t1");
    server.setRecoverable(true);
    TokenSource source{{"t1"}};
    auto client = makeClient(source.callback());
    CentrifugeSubscription* subscription = client->newSubscription("chat:1");
    Recorder subscribed(subscription->subscribed());
    Recorder publications(subscription->publication());
    subscription->subscribe();
    client->connect();
    ASSERT_TRUE(subscribed.waitFor(1));
    // These two take offsets 1 and 2, which is the position the client has to present after the
    // drop.
    server.publish("chat:1", "1");
    server.publish("chat:1", "2");
    ASSERT_TRUE(publications.waitFor(2));

    // Lost while a publication is made: the next subscription recovers it.
    server.dropConnections();
    server.publish("chat:1", "3");
    ASSERT_TRUE(subscribed.waitFor(2));
    EXPECT_TRUE(subscribed.values()[1].wasRecovering);
    EXPECT_TRUE(subscribed.values()[1].recovered);
    ASSERT_TRUE(publications.waitFor(3));
    EXPECT_EQ(publications.values()[2].data, "3");
    EXPECT_EQ(publications.values()[2].offset, 3u);
    const auto& request = server.subscribes().back();
    EXPECT_TRUE(request.recover);
    // The client names the last offset it saw, 2, and the server answers with what came after it,
    // the publication at offset 3.
    EXPECT_EQ(request.offset, 2u);

    // A new epoch on the server: the position cannot be recovered.
    server.resetHistory("chat:1");
    server.dropConnections();
    ASSERT_TRUE(subscribed.waitFor(3));
    // The client did ask for recovery, and the server could not grant it. The two flags keep this
    // apart from a subscription that never tried.
    EXPECT_TRUE(subscribed.values()[2].wasRecovering);
    EXPECT_FALSE(subscribed.values()[2].recovered);
}

TEST_F(CentrifugeClientTest, ResubscribesAfterALostConnectionWithoutRecoveryOnPlainChannels) {
    server.acceptToken("t1");
    TokenSource source{{"t1"}};
    auto client = makeClient(source.callback());
    CentrifugeSubscription* subscription = client->newSubscription("chat:1");
    Recorder subscribed(subscription->subscribed());
    subscription->subscribe();
    client->connect();
    ASSERT_TRUE(subscribed.waitFor(1));

    server.dropConnections();
    ASSERT_TRUE(subscribed.waitFor(2));
    // Without setRecoverable there is no position to resume from, so the second subscription is a
    // plain one and does not request recovery.
    EXPECT_FALSE(subscribed.values()[1].wasRecovering);
    EXPECT_FALSE(server.subscribes().back().recover);
    EXPECT_EQ(subscription->state(), SubscriptionState::Subscribed);
}
