#include <gtest/gtest.h>

#include "thread_fixture.h"

using conversation::MessagesController;
using shared::ChatRowStatus;

namespace {
Json frame(const char* name, Json data) { return Json{{"event", name}, {"data", std::move(data)}}; }

QStringList newMessageEvents(QList<shared::EventViewModel>& events) {
    QStringList out;
    for (const auto& e : events)
        if (const auto* m = e.dataAs<conversation_domain::MessageEntity>()) out << m->id;
    return out;
}
}  // namespace

TEST(Realtime, EachFrameKindChangesTheOpenConversation) {
    ThreadFixture f;
    f.servePages(1, 6);
    MessagesController& c = f.open();
    ASSERT_EQ(c.messages.size(), 6);

    // New message: appended with its row; another conversation's is only announced.
    QList<shared::EventViewModel> events;
    auto sub =
        shared::rootPersistentController().events().listen([&](const shared::EventViewModel& e) { events << e; });
    f.publishAndSettle(frame("message.new", wireMessage("m7", 7, "bo", "new")));
    EXPECT_EQ(f.rowIds().last(), "m7");
    Json other = wireMessage("x1", 1, "bo", "elsewhere");
    other["conversation_id"] = "c2";
    f.publishAndSettle(frame("message.new", other));
    EXPECT_FALSE(c.rowStore.contains("x1"));
    EXPECT_TRUE(newMessageEvents(events).contains("x1"));
    // Its own echo (same id) is dropped.
    f.publishAndSettle(frame("message.new", wireMessage("m7", 7, "bo", "again")));
    EXPECT_EQ(c.messages.size(), 7);

    // A thread reply raises its post's count and gets no row of its own.
    f.publishAndSettle(frame("message.new", wireMessage("r1", 8, "cy", "reply", {{"thread_seq", 2}})));
    EXPECT_FALSE(c.rowStore.contains("r1"));
    EXPECT_EQ(c.rowStore.row("m2")->meta("replyCount").toLongLong(), 1);

    // Edit, reaction, poll-less pin, deletion.
    f.publishAndSettle(
        frame("message.edited", wireMessage("m4", 4, "bo", "edited text", {{"edited_at", "2025-03-01T11:00:00Z"}})));
    EXPECT_EQ(c.rowStore.row("m4")->text, "edited text");
    EXPECT_TRUE(c.rowStore.row("m4")->meta("edited").toBool());
    f.publishAndSettle(frame("reaction.changed", {{"conversation_id", "c1"},
                                                  {"message_id", "m4"},
                                                  {"emoji", "👍"},
                                                  {"count", 2},
                                                  {"added", true},
                                                  {"user", {{"sso_id", "me"}}}}));
    const auto reactions = c.rowStore.row("m4")->meta("reactions").value<QList<shared::MessageReaction>>();
    EXPECT_EQ(reactions, (QList<shared::MessageReaction>{{"👍", 2, true}}));
    f.publishAndSettle(frame("reaction.changed", {{"conversation_id", "c1"},
                                                  {"message_id", "m4"},
                                                  {"emoji", "👍"},
                                                  {"count", 0},
                                                  {"added", false},
                                                  {"user", {{"sso_id", "me"}}}}));
    EXPECT_FALSE(c.rowStore.row("m4")->meta("reactions").isValid());
    f.publishAndSettle(frame("message.pinned", {{"conversation_id", "c1"}, {"message_id", "m5"}}));
    EXPECT_TRUE(c.rowStore.row("m5")->meta("pinned").toBool());
    EXPECT_EQ(c.pins.size(), 1);
    f.publishAndSettle(frame("message.unpinned", {{"conversation_id", "c1"}, {"message_id", "m5"}}));
    EXPECT_TRUE(c.pins.isEmpty());
    f.publishAndSettle(frame("message.deleted", {{"conversation_id", "c1"}, {"id", "m5"}}));
    EXPECT_EQ(c.rowStore.row("m5")->kind, shared::ChatRowKind::system);

    // Frames of another conversation change nothing; an agent delta of
    // another conversation is taken by the first reader and goes no further.
    f.publishAndSettle(frame("message.deleted", {{"conversation_id", "c2"}, {"id", "m6"}}));
    EXPECT_EQ(c.rowStore.row("m6")->kind, shared::ChatRowKind::text);
    const qsizetype before = events.size();
    Json delta = wireMessage("d1", 1, "bo", "x");
    delta["run_id"] = "run-1";
    delta["conversation_id"] = "c2";
    f.publishAndSettle(frame("agent.delta", delta));
    EXPECT_FALSE(newMessageEvents(events).mid(before).contains("d1"));
}

TEST(Realtime, ReadsTurnDeliveredIntoSeenAndTypingShowsAndExpires) {
    ThreadFixture f;
    f.servePages(1, 6);
    MessagesController::Timings fast;
    fast.typingShownFor = std::chrono::milliseconds(150);
    MessagesController& c = f.open(fast);
    // The user's messages 3 and 6; the others read up to 5 (their own messages).
    EXPECT_EQ(c.rowStore.row("m3")->status, ChatRowStatus::seen);
    EXPECT_EQ(c.rowStore.row("m6")->status, ChatRowStatus::delivered);
    f.publishAndSettle(frame("member.read", {{"conversation_id", "c1"}, {"sso_id", "cy"}, {"last_read_seq", 6}}));
    EXPECT_EQ(c.rowStore.row("m6")->status, ChatRowStatus::seen);
    EXPECT_EQ(c.reads.memberReadSeqs.value("cy"), 6);
    const int version = c.reads.membersVersion.value();
    f.publishAndSettle(frame("member.read", {{"conversation_id", "c1"}, {"sso_id", "cy"}, {"last_read_seq", 4}}));
    EXPECT_EQ(c.reads.membersVersion.value(), version);
    EXPECT_EQ(c.reads.othersLatestSeq, 6);

    const Json typing{{"conversation_id", "c1"}, {"user", {{"sso_id", "bo"}, {"first_name", "Bo"}}}};
    // Started before the frame: the indicator cannot have lasted longer than this.
    QElapsedTimer shown;
    shown.start();
    f.publishAndSettle(frame("typing.started", typing));
    EXPECT_EQ(c.typingUsers.value().value("bo"), "Bo");
    // The user's own other device is not shown.
    f.publishAndSettle(frame("typing.started", {{"conversation_id", "c1"}, {"user", {{"sso_id", "me"}}}}));
    EXPECT_FALSE(c.typingUsers.value().contains("me"));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return c.typingUsers.value().isEmpty(); }));
    EXPECT_GE(shown.elapsed(), 140);
    // A new message of the typing member ends its indicator at once.
    f.publishAndSettle(frame("typing.started", typing));
    f.publishAndSettle(frame("message.new", wireMessage("m7", 7, "bo", "done")));
    EXPECT_TRUE(c.typingUsers.value().isEmpty());
}

TEST(Realtime, ReadReportsWaitInTheBackgroundAndGoOnceOnReturn) {
    ThreadFixture f;
    f.servePages(1, 6);
    MessagesController& c = f.open();
    const QString read = QStringLiteral("/chat/api/conversations/c1/read/");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("POST", read) == 1; }));
    QList<shared::EventViewModel> events;
    auto sub = shared::rootPersistentController().events().listen([&](const shared::EventViewModel& e) {
        if (e.name == QLatin1String("conversationRead")) events << e;
    });
    f.deactivate();
    for (qint64 seq : {7, 8, 9})
        f.publishAndSettle(frame("message.new", wireMessage(QStringLiteral("m%1").arg(seq), seq, "bo", "bg")));
    EXPECT_EQ(f.requests("POST", read), 1);
    EXPECT_EQ(c.reads.deferredReadSeq, 9);
    const int toastsCleared = f.clearedToasts.size();
    f.activate();
    EXPECT_EQ(f.clearedToasts.size(), toastsCleared + 2);  // on return, and with the report
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("POST", read) == 2; }));
    EXPECT_EQ(f.http.requestsTo(read).last().json(), Json({{"seq", 9}}));
    EXPECT_EQ(events.size(), 1);
    EXPECT_FALSE(c.reads.deferredReadSeq);
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("POST", read), 2);
}

TEST(Realtime, TheTypingSignalIsThrottledAndReleased) {
    ThreadFixture f;
    MessagesController& c = f.open();
    const QString typing = QStringLiteral("/chat/api/conversations/c1/typing/");
    auto sent = [&] { return f.requests("POST", typing); };
    c.composerText.setText("h");
    c.composerText.setText("he");
    c.composerText.setText("hey");
    c.composerText.setValue({"hey", 0, 0});  // the caret alone moved
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return sent() == 1; }));
    c.composerText.clear();
    c.composerText.setText("again");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return sent() == 2; }));
    c.editTarget.set(c.messages.at(0));
    c.composerText.setText("editing");
    testing_support::flushEvents();
    EXPECT_EQ(sent(), 2);
}

TEST(Realtime, ADroppedConnectionReloadsTheNewestPage) {
    ThreadFixture f;
    f.servePages(1, 6);
    MessagesController::Timings timings;
    timings.resync.spacing = std::chrono::microseconds(0);
    MessagesController& c = f.open(timings);
    const QString messages = QStringLiteral("/chat/api/conversations/c1/messages/");
    const int loads = f.requests("GET", messages);
    // Meanwhile the service got two more messages that no frame announced.
    f.servePages(1, 8);
    f.realtimeServer.dropConnections();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("GET", messages) == loads + 1; },
                                                    std::chrono::seconds(15)));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.messages.size() == 8; }));
    EXPECT_EQ(f.rowIds().last(), "m8");
}
