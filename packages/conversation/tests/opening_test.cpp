#include <gtest/gtest.h>

#include "thread_fixture.h"

using conversation::MessagesController;
using conversation::OpenThread;
using conversation_domain::MessageEntity;

namespace {
MessageEntity cachedMessage(const QString& id, std::optional<qint64> seq,
                            const QString& sender = QStringLiteral("bo")) {
    MessageEntity m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.seq = seq;
    m.senderId = sender;
    m.text = QStringLiteral("cached ") + id;
    m.sentAt = common::DateTime::utc(2025, 3, 1);
    return m;
}

// Jumps to a message that wait a millisecond before their first scroll and
// `secondWait` before their second, and highlight it for `highlightFor`.
MessagesController::Timings jumpTimings(std::chrono::milliseconds secondWait, std::chrono::milliseconds highlightFor) {
    MessagesController::Timings timings;
    timings.focusFirstWait = std::chrono::milliseconds(1);
    timings.focusSecondWait = secondWait;
    timings.highlightFor = highlightFor;
    return timings;
}
}  // namespace

TEST(Opening, ShowsTheCacheFirstAndMergesThePageKeepingOptimisticAndNewerMessages) {
    ThreadFixture f;
    f.seedCache(Json::array({wireMessage("m60", 60, "bo", "cached m60"), wireMessage("m59", 59, "bo", "cached m59")}));
    f.servePages(1, 60, std::chrono::milliseconds(300));
    MessagesController& c = f.start();
    c.initMessages("c1");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.rowStore.size() == 2; }));
    EXPECT_TRUE(c.isLoading.value());
    EXPECT_EQ(f.rowIds(), QStringList({"m59", "m60"}));
    // While the page travels: an optimistic message and a newer one by realtime.
    MessageEntity optimistic = cachedMessage("client-1", std::nullopt, "me");
    c.messages.add(optimistic);
    f.publishAndSettle({{"event", "message.new"}, {"data", wireMessage("m61", 61, "bo", "live")}});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !c.isLoading.value(); }));
    QStringList ids;
    for (const auto& m : c.messages.value()) ids << m.id;
    EXPECT_EQ(ids.size(), 52);
    EXPECT_EQ(ids.first(), "m11");
    EXPECT_EQ(ids.mid(49), QStringList({"m60", "client-1", "m61"}));
    EXPECT_TRUE(c.pages.hasMore);
    EXPECT_EQ(c.rowStore.rows().first().text, "text 11");
    // The realtime message was read first; the page's older newest seq reports nothing more.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return f.requests("POST", "/chat/api/conversations/c1/read/") == 1; }));
    EXPECT_EQ(f.http.requestsTo("/chat/api/conversations/c1/read/").first().json(), Json({{"seq", 61}}));
    EXPECT_EQ(c.reads.readSeq, 61);
    EXPECT_EQ(OpenThread::of().controller, &c);
    EXPECT_EQ(OpenThread::of().conversationId, "c1");
}

TEST(Opening, APageThatArrivesBeforeTheCacheSuppressesIt) {
    ThreadFixture f;
    f.seedCache(Json::array({wireMessage("old", 5, "bo", "cached old")}));
    f.servePages(1, 60);
    f.queries->cacheDelay = std::chrono::milliseconds(300);
    MessagesController& c = f.open();
    EXPECT_EQ(c.messages.size(), 50);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.queries->cacheAnswers == 1; }));
    testing_support::flushEvents();
    EXPECT_EQ(c.messages.size(), 50);
    EXPECT_FALSE(c.rowStore.contains("old"));
}

TEST(Opening, OlderPagesAndTheTenPageJump) {
    ThreadFixture f;
    f.servePages(1, 1000);
    MessagesController& c = f.open(jumpTimings(std::chrono::milliseconds(1), std::chrono::milliseconds(50)));
    EXPECT_EQ(c.messages.at(0).id, "m951");
    testing_support::await(c.loadOlderMessages());
    EXPECT_EQ(c.messages.size(), 100);
    EXPECT_EQ(c.messages.at(0).id, "m901");
    EXPECT_EQ(f.rowIds().first(), "m901");

    QStringList scrolled;
    c.rowStore.attachScroller([&](QString id, std::chrono::milliseconds, double) -> QCoro::Task<> {
        scrolled << id;
        co_return;
    });
    // Ten more pages reach seq 401; 400 lies beyond them: no scroll, no highlight.
    testing_support::await(c._focusMessage(400, "c1"));
    EXPECT_EQ(c.messages.at(0).id, "m401");
    EXPECT_TRUE(scrolled.isEmpty());
    EXPECT_FALSE(c.highlightedId.value());
    // A loaded one: scrolled twice, highlighted, and the highlight ends.
    testing_support::await(c._focusMessage(402, "c1"));
    EXPECT_EQ(scrolled, QStringList({"m402", "m402"}));
    EXPECT_EQ(c.highlightedId.value(), "m402");
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !c.highlightedId.value(); }));
}

TEST(Opening, AJumpWithinAnEarlierJumpsHighlightKeepsItsOwn) {
    ThreadFixture f;
    f.servePages(1, 1000);
    // The second jump waits between its scrolls longer than the first one's highlight lasts.
    MessagesController& c = f.open(jumpTimings(std::chrono::milliseconds(80), std::chrono::milliseconds(20)));
    testing_support::await(c._focusMessage(990, "c1"));
    EXPECT_EQ(c.highlightedId.value(), "m990");
    testing_support::await(c._focusMessage(960, "c1"));
    EXPECT_EQ(c.highlightedId.value(), "m960") << "the first jump's highlight ended the second one's";
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !c.highlightedId.value(); }));
}

TEST(Opening, AFailedFirstPageKeepsTheCacheAndEndsLoading) {
    ThreadFixture f;
    f.seedCache(Json::array({wireMessage("m1", 1, "bo", "cached m1")}));
    f.http.on("GET", "/chat/api/conversations/c1/messages/", FakeReply::json(500, {{"detail", "boom"}}));
    MessagesController& c = f.start();
    c.initMessages("c1");
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !c.isLoading.value() && f.queries->cacheReads == 1; }));
    testing_support::processEventsUntil([&] { return c.rowStore.size() == 1; });
    EXPECT_EQ(f.rowIds(), QStringList({"m1"}));
    EXPECT_FALSE(c.pages.hasMore);
}

TEST(Opening, TheChatWiringHandsTheControllerItsQueriesOverTheUseCases) {
    ThreadFixture f;
    f.locator.reset();
    super_data::registerNetworkDependencies(f.locator, f.storage);
    testing_support::await(conversation_data::configureDependencies(
        f.locator, f.storeDir.filePath(conversation_data::kConversationStoreName)));
    conversation_domain::init(f.locator);
    conversation::configureDependencies(f.locator);
    const auto queries = f.locator.get<conversation::ThreadQueries>();
    EXPECT_NE(std::dynamic_pointer_cast<conversation::UseCaseThreadQueries>(queries), nullptr);
    EXPECT_EQ(queries, f.locator.get<conversation::ThreadQueries>());
}
