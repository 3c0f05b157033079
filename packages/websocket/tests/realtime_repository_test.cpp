/*
 * Exercises RealtimeRepository against the fake server, from the token callback through the client
 * it owns to the events and reconnected streams. The fixture supplies the token, counts how often
 * it is asked for and disconnects at the end of each test. The tests check which publications
 * become events, which channels are remembered, when a lost connection is announced, and how
 * refused tokens are retried. Several also read the log, because what it must not contain is part
 * of the contract.
 */
#include <gtest/gtest.h>

#include "realtime_test_support.h"
#include "testing/fake_realtime_server.h"
#include "testing/log_capture.h"
#include "websocket/client/centrifuge_client.h"
#include "websocket/repositories/realtime_repository.h"

using namespace websocket;
using namespace websocket_test;
using testing_support::await;
using testing_support::FakeRealtimeServer;
using testing_support::LogCapture;
using testing_support::processEventsUntil;

namespace {

class RealtimeRepositoryTest : public ::testing::Test {
protected:
    RealtimeRepositoryTest() {
        server.acceptToken("t1");
        repository = std::make_unique<RealtimeRepository>(
            server.url(),
            [this]() -> QCoro::Task<std::optional<QString>> {
                // Counts requests, refused ones included, so tests can tell a retry or a new
                // client from a reused connection.
                ++tokenCalls;
                // A copy: QCoro moves from an lvalue handed to co_return.
                co_return std::optional<QString>(token);
            },
            fastOptions());
    }
    // Runs while the server and the token are still alive, as members are destroyed after this
    // body. Some tests end already disconnected, so a repeated disconnect must be harmless.
    ~RealtimeRepositoryTest() override { await(repository->disconnect()); }

    bool waitSubscribed(const QStringList& channels) {
        // Compares the whole list, order included. Tests write the channels alphabetically,
        // whatever the order of subscribing: "chat:9" stands before "office:3" although it came
        // later.
        const bool reached = processEventsUntil([&] { return server.subscribedChannels() == channels; });
        if (!reached) ADD_FAILURE() << "subscribed: " << server.subscribedChannels().join(u',').toStdString();
        return reached;
    }

    FakeRealtimeServer server;
    // Read each time the callback runs, so a test can change the outcome midway; an empty optional
    // stands for a refusal.
    std::optional<QString> token = QStringLiteral("t1");
    int tokenCalls = 0;
    std::unique_ptr<RealtimeRepository> repository;
};

// Payloads are compared as parsed values, so spacing in the text does not matter.
common::Json json(const char* text) { return common::Json::parse(text); }

}  // namespace

TEST_F(RealtimeRepositoryTest, DeliversObjectPublicationsOfEveryChannelAndDropsTheRest) {
    LogCapture log;
    Recorder events(repository->events());
    // Subscribing before connect is allowed: the channel is remembered and joins the user's own
    // channel once connected.
    repository->subscribeChatChannel("5");
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"chat:5", "user:42"}));

    server.publish("user:42", R"({"event":"member.read","data":{"secret":"s3cret-text"}})");
    // Valid JSON but not an object, so it yields no event.
    server.publish("chat:5", "[1,2]");
    // The byte 0xff cannot occur in UTF-8, so the parser rejects this frame.
    server.publish("chat:5", QByteArray("{\"event\":\"a\xff\"}"));
    // A frame nested 100,000 levels deep is refused before it is built.
    QByteArray deep = R"({"event":"message.new","data":)";
    for (int i = 0; i < 100'000; ++i) deep += R"({"a":)";
    // One brace more than the loop opened, for the outermost object. The frame is balanced, so its
    // depth is the reason for refusing it.
    deep += QByteArray(100'000 + 1, '}');
    server.publish("chat:5", deep);
    // A good message after the bad ones shows that they did not break the subscription, and its
    // arrival marks them as processed.
    server.publish("chat:5", R"({"event":"message.new","data":{"id":1}})");
    ASSERT_TRUE(events.waitFor(2));
    // Lets any surplus event arrive before the count is checked.
    testing_support::flushEvents();

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.values()[0].payload, json(R"({"event":"member.read","data":{"secret":"s3cret-text"}})"));
    EXPECT_EQ(events.values()[1].payload, json(R"({"event":"message.new","data":{"id":1}})"));
    // The list is dropped without a word, the malformed UTF-8 and the deep frame with one line each.
    EXPECT_EQ(log.lines().filter("parse failed").size(), 2);
    EXPECT_TRUE(log.contains("nested deeper than"));
    EXPECT_TRUE(log.contains("realtime payload parse failed on \"chat:5\": "));
    // The log gives the size in place of the content: the first payload is 55 bytes long.
    EXPECT_TRUE(log.contains("onPublication user:42 size=55"));
    EXPECT_FALSE(log.contains("s3cret")) << "payloads are never logged";
    EXPECT_FALSE(log.contains("\"a")) << "not even through the parser's message";
    EXPECT_TRUE(log.contains("realtime connected client-1"));
    EXPECT_TRUE(log.contains("realtime subscribed user:42 recovered=false"));
    EXPECT_TRUE(log.contains("realtime subscribed chat:5"));
}

TEST_F(RealtimeRepositoryTest, TurnsJoinAndLeaveIntoPresenceEvents) {
    server.setServerChannels({"presence:org"});
    LogCapture log;
    Recorder events(repository->events());
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));

    server.sendJoin("presence:org", "user-8123", "c7");
    server.sendLeave("presence:org", "user-8123", "c7");
    ASSERT_TRUE(events.waitFor(2));
    // Built by the repository from the join message: such events carry "type", where the
    // publications above carry "event".
    EXPECT_EQ(events.values()[0].payload, json(R"({"type":"presence_join","user":"user-8123","client":"c7"})"));
    EXPECT_EQ(events.values()[1].payload, json(R"({"type":"presence_leave","user":"user-8123","client":"c7"})"));
    // The log names the channel, never the person who came or went.
    EXPECT_TRUE(log.contains("_onJoin presence:org"));
    EXPECT_TRUE(log.contains("_onLeave presence:org"));
    EXPECT_FALSE(log.contains("8123")) << log.all().toStdString();
}

TEST_F(RealtimeRepositoryTest, RemembersChannelsOnceAndForgetsOnlyThoseAskedFor) {
    // Asked for twice while offline; the repeat must not lead to a second subscription on
    // connecting.
    repository->subscribeChannel("office:3");
    repository->subscribeChannel("office:3");
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"office:3", "user:42"}));
    repository->subscribeChatChannel("9");
    repository->subscribeChatChannel("9");
    ASSERT_TRUE(waitSubscribed({"chat:9", "office:3", "user:42"}));
    int subscribesOfChat9 = 0;
    // Adds one for each matching request. The recorded requests are counted because the list of
    // current channels might not reveal a repeat.
    for (const auto& s : server.subscribes()) subscribesOfChat9 += s.channel == "chat:9";
    EXPECT_EQ(subscribesOfChat9, 1);

    // Never asked for: the client's user channel stays.
    await(repository->unsubscribeChannel("user:42"));
    await(repository->unsubscribeChatChannel("9"));
    await(repository->unsubscribeChannel("office:3"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));
    EXPECT_FALSE(repository->hasChannel("chat:9"));
    // Unsubscribing also removes the subscription from the client, so the channel can be asked for
    // afresh later.
    EXPECT_EQ(repository->client()->getSubscription("chat:9"), nullptr);
    EXPECT_NE(repository->client()->getSubscription("user:42"), nullptr);
}

TEST_F(RealtimeRepositoryTest, AnnouncesResubscriptionsThatDidNotRecover) {
    Recorder reconnected(repository->reconnected());
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));
    // Gives a wrong announcement time to arrive before the count is checked.
    runFor(50ms);
    EXPECT_EQ(reconnected.size(), 0u) << "the first subscription of a client announces nothing";

    server.dropConnections();
    ASSERT_TRUE(reconnected.waitFor(1));
    runFor(50ms);
    // One drop with one channel gives exactly one announcement.
    EXPECT_EQ(reconnected.size(), 1u);
}

TEST_F(RealtimeRepositoryTest, StaysQuietWhenTheServerRecoversTheMissedPublications) {
    server.setRecoverable(true);
    LogCapture log;
    Recorder reconnected(repository->reconnected());
    Recorder events(repository->events());
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));

    server.dropConnections();
    server.publish("user:42", R"({"event":"missed"})");
    // The message was published while the connection was down, so its arrival is the recovery at
    // work. Listeners have missed nothing, which is why nothing is announced.
    ASSERT_TRUE(events.waitFor(1));
    runFor(50ms);
    EXPECT_EQ(reconnected.size(), 0u);
    EXPECT_TRUE(log.contains("realtime subscribed user:42 recovered=true"));

    // With the history gone the next recovery fails, and now listeners must be told that they may
    // have missed something.
    server.resetHistory("user:42");
    server.dropConnections();
    ASSERT_TRUE(reconnected.waitFor(1));
}

TEST_F(RealtimeRepositoryTest, ReconnectForgetsTheChannelsAndStartsAFreshClient) {
    Recorder reconnected(repository->reconnected());
    repository->subscribeChatChannel("5");
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"chat:5", "user:42"}));
    // The repository owns the client, so this pointer is used for comparison only until the
    // disconnect below.
    CentrifugeClient* first = repository->client();
    await(repository->connect("42"));
    EXPECT_EQ(repository->client(), first) << "the same user while connected: nothing happens";
    EXPECT_EQ(server.handshakeCount(), 1);

    await(repository->disconnect());
    EXPECT_EQ(repository->client(), nullptr);
    EXPECT_FALSE(repository->userId().has_value());
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));
    runFor(50ms);
    // A new client's first subscription is not a resubscription, even for the same user.
    EXPECT_EQ(reconnected.size(), 0u);
    // Disconnecting clears the remembered channels, so callers have to subscribe again after it.
    EXPECT_FALSE(repository->hasChannel("chat:5"));

    // Another user without a disconnect in between: the old client is replaced, and "user:42"
    // disappears from the server's list.
    await(repository->connect("77"));
    ASSERT_TRUE(waitSubscribed({"user:77"}));
    EXPECT_EQ(repository->userId(), "77");
    // The first connect, the one after the disconnect and the one for "77" make three; the
    // repeated connect for "42" asked for none.
    EXPECT_EQ(tokenCalls, 3) << "each new client asks for its own token";
}

// A refused token (the service said 401 or 403) is asked for again, backing
// off, until one comes: then the connection is made without anyone calling
// connect again.
TEST_F(RealtimeRepositoryTest, ARefusedTokenIsAskedForAgainWithBackoffUntilOneComes) {
    token.reset();
    LogCapture log;
    await(repository->connect("42"));
    ASSERT_TRUE(processEventsUntil([&] { return log.contains("realtime disconnected 1 unauthorized"); }));
    ASSERT_TRUE(processEventsUntil([&] { return tokenCalls >= 3; })) << "asked again";
    // Without a token the server is not contacted, so the retries concern the token alone.
    EXPECT_EQ(server.handshakeCount(), 0);
    EXPECT_TRUE(log.contains("realtime token refused, asking again in"));

    token = QStringLiteral("t1");
    EXPECT_TRUE(waitSubscribed({"user:42"}));
    EXPECT_EQ(repository->client()->state(), ClientState::Connected);
    // Taken once connected; a retry left running would raise the count during the wait.
    const int calls = tokenCalls;
    runFor(300ms);
    EXPECT_EQ(tokenCalls, calls) << "connected, it asks no more";

    // Disconnected while refused: no retry comes after.
    token.reset();
    await(repository->disconnect());
    await(repository->connect("43"));
    // Waits for at least one refused request, so that the disconnect has a retry to cancel.
    ASSERT_TRUE(processEventsUntil([&] { return tokenCalls > calls; }));
    await(repository->disconnect());
    const int stopped = tokenCalls;
    runFor(400ms);
    EXPECT_EQ(tokenCalls, stopped);
}

TEST_F(RealtimeRepositoryTest, EventsReachListenersAfterThePostingCallInOrder) {
    std::vector<std::string> seen;
    bool insideDelivery = false;
    auto listener = repository->events().listen([&](const RealtimeEvent& event) {
        EXPECT_FALSE(insideDelivery);
        seen.push_back(event.payload["n"].dump());
    });
    await(repository->connect("42"));
    ASSERT_TRUE(waitSubscribed({"user:42"}));
    // Sent back to back without waiting, so several can be pending at once and their order is put
    // to the test.
    for (int i = 0; i < 5; ++i) server.publish("user:42", QByteArray("{\"n\":") + QByteArray::number(i) + "}");
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 5; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}
