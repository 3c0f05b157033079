#include <gtest/gtest.h>

#include "thread_fixture.h"

using conversation::MessagesController;

namespace {

constexpr qsizetype kWindow = 120;

// "c1" with 1,000 messages, opened on its newest page, with a window of 120.
struct LongHistory : ThreadFixture {
    explicit LongHistory(std::function<void(Json&)> dress = {}) {
        servePages(1, 1000, std::chrono::milliseconds(0), std::move(dress));
        MessagesController::Timings fast;
        fast.focusFirstWait = std::chrono::milliseconds(1);
        fast.focusSecondWait = std::chrono::milliseconds(1);
        fast.highlightFor = std::chrono::milliseconds(50);
        open(fast).windowLimit = kWindow;
    }

    // Pages older until the newest messages were let go.
    void pageDeep(int pages) {
        for (int i = 0; i < pages; ++i) testing_support::await(controller->loadOlderMessages());
    }
    // Pages newer until the window reaches the newest message again.
    int comeBack() {
        int pages = 0;
        while (controller->pages.hasNewer && pages < 40) {
            testing_support::await(controller->loadNewerMessages());
            ++pages;
        }
        return pages;
    }
    // The rows' ids are the messages from `first` to `last`, in order.
    static QStringList idsFrom(qint64 first, qint64 last) {
        QStringList ids;
        for (qint64 seq = first; seq <= last; ++seq) ids << QStringLiteral("m%1").arg(seq);
        return ids;
    }
    QStringList messageIds() const {
        QStringList ids;
        for (const auto& m : controller->messages.value()) ids << m.id;
        return ids;
    }
};

}  // namespace

TEST(LongHistory, ScrollingBackToTheNewestAfterTheFarRowsWentShowsTheSameRowsInTheSameOrder) {
    LongHistory f;
    MessagesController& c = *f.controller;
    const QStringList newest = f.rowIds();
    ASSERT_EQ(newest, LongHistory::idsFrom(951, 1000));

    f.pageDeep(6);  // 350 messages paged, 120 kept
    EXPECT_EQ(c.messages.size(), kWindow);
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(651, 770));
    EXPECT_EQ(f.messageIds(), f.rowIds());
    EXPECT_TRUE(c.pages.hasNewer);
    EXPECT_TRUE(c.rowStore.newerBeyond());
    EXPECT_FALSE(c.rowStore.contains("m1000"));
    // A message in the newer part goes round the window until the user comes to it.
    f.publishAndSettle({{"event", "message.new"}, {"data", wireMessage("m1001", 1001, "bo", "live")}});
    EXPECT_FALSE(c.rowStore.contains("m1001"));
    f.servePages(1, 1001);

    const int pages = f.comeBack();
    EXPECT_LE(pages, 6);
    EXPECT_FALSE(c.pages.hasNewer);
    EXPECT_FALSE(c.rowStore.newerBeyond());
    EXPECT_TRUE(c.pages.hasMore) << "the oldest went in their turn";
    // The same rows in the same order, and the one that came meanwhile after them.
    EXPECT_EQ(f.rowIds().mid(f.rowIds().size() - 51, 50), newest);
    EXPECT_EQ(f.rowIds().last(), "m1001");
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(f.rowIds().first().mid(1).toLongLong(), 1001));
    EXPECT_LE(c.messages.size(), kWindow);
    EXPECT_EQ(f.messageIds(), f.rowIds());
    // Every message was asked for once on the way down and at most once on the way back.
    EXPECT_LE(f.requests("GET", "/chat/api/conversations/c1/messages/"), 1 + 6 + pages);

    // The older ones come back as before.
    testing_support::await(c.loadOlderMessages());
    EXPECT_EQ(c.rowStore.rows().first().id, QStringLiteral("m%1").arg(1001 - kWindow - 49));
}

TEST(LongHistory, AJumpToAMessageTheWindowLetGoOpensTheWindowAroundIt) {
    LongHistory f;
    MessagesController& c = *f.controller;
    QStringList scrolled;
    c.rowStore.attachScroller([&](QString id, std::chrono::milliseconds, double) -> QCoro::Task<> {
        scrolled << id;
        co_return;
    });
    f.pageDeep(6);
    ASSERT_FALSE(c.rowStore.contains("m990"));

    // Near the newest: the newest page holds it, and nothing newer is missing.
    testing_support::await(c._focusMessage(990, "c1"));
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(951, 1000));
    EXPECT_FALSE(c.pages.hasNewer);
    EXPECT_EQ(scrolled, QStringList({"m990", "m990"}));
    EXPECT_EQ(c.highlightedId.value(), "m990");

    // Further back in the part that went: the window opens in the middle and pages on both sides.
    f.pageDeep(8);
    ASSERT_TRUE(c.pages.hasNewer);
    testing_support::await(c._focusMessage(900, "c1"));
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(876, 925));
    EXPECT_TRUE(c.pages.hasNewer);
    EXPECT_EQ(c.highlightedId.value(), "m900");
    f.comeBack();
    EXPECT_EQ(f.rowIds().last(), "m1000");
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(1001 - kWindow, 1000));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !c.highlightedId.value(); }));
}

TEST(LongHistory, TheUnreadMarkerAndTheReadReportSurviveTheRelease) {
    // m990 is a post with a reply the user has not read.
    LongHistory f([](Json& m) {
        if (m["seq"] == 990)
            m["thread"] = {{"reply_count", 1},
                           {"last_reply_seq", 1002},
                           {"latest_replies", Json::array({wireMessage("r1", 1002, "bo", "a reply")})}};
    });
    MessagesController& c = *f.controller;
    const QString read = QStringLiteral("/chat/api/conversations/c1/read/");
    const auto unread = [&] { return c.rowStore.row("m990")->meta(QStringLiteral("unreadReply")) == QVariant(true); };
    ASSERT_TRUE(c.rowStore.contains("m990"));
    ASSERT_TRUE(unread());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("POST", read) == 1; }));
    EXPECT_EQ(f.http.requestsTo(read).last().json(), Json({{"seq", 1000}}));

    f.pageDeep(6);
    ASSERT_FALSE(c.rowStore.contains("m990"));
    f.comeBack();
    ASSERT_TRUE(c.rowStore.contains("m990"));
    EXPECT_TRUE(unread());
    // Coming back to the newest reports nothing lower than what was read.
    testing_support::flushEvents();
    for (const auto& request : f.http.requestsTo(read)) EXPECT_EQ(request.json(), Json({{"seq", 1000}}));

    // Once its thread is seen, the marker goes, and stays gone through another release.
    c.markThreadSeen(990);
    EXPECT_FALSE(unread());
    f.pageDeep(6);
    f.comeBack();
    EXPECT_FALSE(unread());
}

TEST(LongHistory, AMessageSentFromDeepInTheHistoryShowsWithTheNewest) {
    LongHistory f;
    MessagesController& c = *f.controller;
    f.http.on("POST", "/chat/api/conversations/c1/messages/", [](const testing_support::RecordedRequest& r) {
        return FakeReply::json(
            201, wireMessage("m1001", 1001, "me", "from deep", {{"client_msg_id", r.json().at("client_msg_id")}}));
    });
    f.pageDeep(6);
    ASSERT_TRUE(c.pages.hasNewer);
    testing_support::await(c.sendMessage("from deep"));
    EXPECT_FALSE(c.pages.hasNewer);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !c.isLoading.value() && f.queries->inFlight == 0; }));
    // The newest page, then the message sent, once.
    EXPECT_EQ(f.rowIds(), LongHistory::idsFrom(951, 1001));
    EXPECT_EQ(f.messageIds(), f.rowIds());
    EXPECT_EQ(c.rowStore.row("m1001")->status, shared::ChatRowStatus::delivered);
}

TEST(LongHistory, AnAskForNewerWhileOneIsUnderWayAsksNothing) {
    LongHistory f;
    MessagesController& c = *f.controller;
    f.pageDeep(6);
    const QString path = QStringLiteral("/chat/api/conversations/c1/messages/");
    const int asked = f.requests("GET", path);
    const QStringList rows = f.rowIds();
    auto first = c.loadNewerMessages();
    ASSERT_TRUE(c.pages.loadingNewer);
    testing_support::await(c.loadNewerMessages());
    EXPECT_EQ(f.rowIds(), rows);
    testing_support::await(std::move(first));
    EXPECT_FALSE(c.pages.loadingNewer);
    EXPECT_EQ(f.requests("GET", path), asked + 1);
    EXPECT_EQ(f.rowIds().last(), "m820");
}
