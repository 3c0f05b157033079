// The thread controller's collaborators on their own: read markers, the agent
// run session, paging, reading realtime frames, typing and the open chat.
#include <gtest/gtest.h>

#include "conversation/agent/agent_run_session.h"
#include "conversation/controllers/open_thread.h"
#include "conversation/controllers/read_markers.h"
#include "conversation/controllers/thread_pages.h"
#include "conversation/controllers/thread_realtime.h"
#include "conversation/controllers/thread_typing.h"
#include "thread_fixture.h"

using common::Json;
using conversation::AgentRunSession;
using conversation::AgentRunState;
using conversation::ReadMarkers;
using conversation::ThreadPages;
using conversation::ThreadRealtime;
using conversation::ThreadTyping;
using conversation_domain::MessageEntity;

namespace {

// Just these three fields are set. Sender "bo" is the default because the tests sign in as "me",
// so an unmarked message counts as somebody else's; a null `seq` makes a message that has no place
// in the order yet.
MessageEntity message(const char* id, std::optional<qint64> seq, const char* sender = "bo") {
    MessageEntity m;
    m.id = QString::fromLatin1(id);
    m.seq = seq;
    m.senderId = QString::fromLatin1(sender);
    return m;
}

// Keeps the list's order, so comparing the result checks how messages are sorted as well as which
// ones are there.
QStringList ids(const QList<MessageEntity>& list) {
    QStringList out;
    for (const MessageEntity& m : list) out << m.id;
    return out;
}

conversation_domain::AgentDeltaEntity delta(const char* runId, qint64 seq) {
    conversation_domain::AgentDeltaEntity d;
    d.runId = QString::fromLatin1(runId);
    d.seq = seq;
    return d;
}

}  // namespace

// Each case starts from a fresh ReadMarkers whose `readSeq` is preset, then makes one report and
// checks three results: the value handed back for sending, the new `readSeq` and what is held for
// later.
TEST(ReadMarkers, ReportsOnlyNewerReadsAndHoldsThemInTheBackground) {
    struct Case {
        qint64 reported;
        std::optional<qint64> seq;
        bool foreground;
        std::optional<qint64> reports;
        qint64 readAfter;
        std::optional<qint64> deferredAfter;
    };
    // With 5 already reported, 7 in the background returns nothing and leaves `readSeq` at 5, but
    // keeps 7 as deferred. 3 in the background is older than 5, so it is not even deferred, and a
    // null seq changes nothing.
    const Case cases[] = {
        {0, 5, true, 5, 5, std::nullopt},
        {5, 5, true, std::nullopt, 5, std::nullopt},
        {5, 4, true, std::nullopt, 5, std::nullopt},
        {5, std::nullopt, true, std::nullopt, 5, std::nullopt},
        {5, 7, false, std::nullopt, 5, 7},
        {5, 3, false, std::nullopt, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reported << " then " << c.seq.value_or(-1) << " fg " << c.foreground);
        ReadMarkers reads;
        reads.readSeq = c.reported;
        EXPECT_EQ(reads.report(c.seq, c.foreground), c.reports);
        EXPECT_EQ(reads.readSeq, c.readAfter);
        EXPECT_EQ(reads.deferredReadSeq, c.deferredAfter);
    }
    // The highest background read waits; taking it leaves none.
    ReadMarkers reads;
    // 8 comes after 9 here, so a version that kept the latest report instead of the highest would
    // give 8.
    reads.report(9, false);
    reads.report(8, false);
    EXPECT_EQ(reads.takeDeferred(), 9);
    EXPECT_EQ(reads.takeDeferred(), std::nullopt);
    // Taking the deferred seq does not count it as reported: the same 9 still goes through in the
    // foreground. The caller has to pass the taken value to `report` itself.
    EXPECT_EQ(reads.report(9, true), 9);
}

TEST(ReadMarkers, TheOthersReadUpToTheirNewestMessageOrTheirReadPositions) {
    ReadMarkers reads;
    MessageEntity event = message("e", 20);
    // An empty system event is enough to mark the message as one. Its seq 20 is the highest of the
    // list, so counting it by mistake would show as 20 below.
    event.systemEvent = conversation_domain::SystemEventEntity{};
    // Mine, an event and one without a seq do not count; the others' newest does.
    EXPECT_TRUE(reads.noteOthersMessages(
        {message("a", 3), message("b", 6, "me"), event, message("c", std::nullopt), message("d", 4)},
        QStringLiteral("me")));
    // Of the seqs 3, 6, 20 and 4, the 6 is "me"'s own and the 20 is the event's, which leaves 3
    // and 4.
    EXPECT_EQ(reads.othersLatestSeq, 4);
    // The result tells whether the newest seq rose: 2 is below the 4 already noted, so nothing has
    // to be refreshed.
    EXPECT_FALSE(reads.noteOthersMessages({message("f", 2)}, QStringLiteral("me")));
    conversation_domain::ConversationMemberEntity cy;
    cy.ssoId = QStringLiteral("cy");
    cy.lastReadSeq = 11;
    // With no members given, the others' newest message stands in, since whoever wrote seq 4 had
    // the chat open that far. Cy's position 11 is higher and wins.
    EXPECT_EQ(reads.othersReadSeq({}), 4);
    EXPECT_EQ(reads.othersReadSeq({cy}), 11);

    // A member's read position only rises, and each rise is told.
    const int version = reads.membersVersion.value();
    reads.noteMemberRead(QStringLiteral("bo"), 6);
    reads.noteMemberRead(QStringLiteral("bo"), 5);
    EXPECT_EQ(reads.memberReadSeqs.value(QStringLiteral("bo")), 6);
    EXPECT_EQ(reads.membersVersion.value(), version + 1);
    conversation_domain::ConversationMemberEntity bo;
    bo.ssoId = QStringLiteral("bo");
    bo.lastReadSeq = 2;
    // A fetched member list can be older than the frames already taken: bo's 2 does not lower the
    // 6 noted before, while cy's 11 is new and is adopted.
    reads.setMembers({bo, cy});
    EXPECT_EQ(reads.memberReadSeqs.value(QStringLiteral("bo")), 6);
    EXPECT_EQ(reads.memberReadSeqs.value(QStringLiteral("cy")), 11);
    // Positions are kept just for members in the list, so an empty list drops them all.
    reads.setMembers({});
    EXPECT_TRUE(reads.memberReadSeqs.isEmpty());
    // A new conversation starts from nothing.
    reads.readSeq = 9;
    // Filled beforehand so that the checks after `reset` can fail if a field is left out.
    reads.seenReplySeqs.insert(1, 2);
    reads.reset();
    EXPECT_EQ(reads.readSeq, 0);
    EXPECT_EQ(reads.othersLatestSeq, 0);
    EXPECT_TRUE(reads.seenReplySeqs.isEmpty());
}

// A run passes from idle to requested with `begin`, to running with its first delta, and back to
// idle with `finish`. Deltas are matched by run id and must have a rising seq.
TEST(AgentRunSession, TakesTheDeltasOfTheRunGoingOnInOrder) {
    AgentRunSession run;
    EXPECT_FALSE(run.take(delta("r1", 1)));  // no run asked for
    run.begin();
    EXPECT_EQ(run.state(), AgentRunState::requested);
    struct Step {
        const char* runId;
        qint64 seq;
        bool taken;
    };
    // The first delta names the run; another run's, a repeated or an older one is dropped.
    const Step steps[] = {{"r1", 1, true}, {"r2", 2, false}, {"r1", 1, false}, {"r1", 3, true}, {"r1", 2, false}};
    // The steps share one session, so their order counts. Seq 3 is taken although 2 has not come:
    // gaps are allowed, and the 2 that arrives afterwards is dropped, because adding its text then
    // would put it in the wrong place.
    for (const Step& s : steps) EXPECT_EQ(run.take(delta(s.runId, s.seq)), s.taken) << s.runId << " " << s.seq;
    EXPECT_EQ(run.runId, QStringLiteral("r1"));
    EXPECT_EQ(run.state(), AgentRunState::running);
    // The service's answer names another run: its deltas start again.
    squad_domain::AgentRunEntity started;
    started.runId = QStringLiteral("r9");
    // The earlier run had reached seq 3. Without putting `lastDeltaSeq` back to -1, seq 1 of "r9"
    // would be dropped as old.
    run.started(started);
    EXPECT_EQ(run.lastDeltaSeq, -1);
    EXPECT_TRUE(run.take(delta("r9", 1)));
    run.finish();
    EXPECT_EQ(run.state(), AgentRunState::idle);
    EXPECT_FALSE(run.runId);
}

TEST(AgentRunSession, AStoppedRequestIsKnownAndARunIsCancelledOnce) {
    AgentRunSession run;
    // `begin` returns a number for the request. An answer that comes late can be checked against
    // it, to see whether its request is still the current one or was stopped.
    const quint64 first = run.begin();
    run.answerText = QStringLiteral("half");
    // The stop has to be noted before `finish`: it marks the request going on, and once the run
    // has ended there is none to mark, as the last lines of this test show.
    run.noteStopped();
    run.finish();
    EXPECT_TRUE(run.wasStopped(first));
    // After `finish` the request is no longer current, yet it is still remembered as stopped.
    EXPECT_FALSE(run.isCurrent(first));
    const quint64 second = run.begin();
    EXPECT_TRUE(run.isCurrent(second));
    EXPECT_FALSE(run.isCurrent(first));
    EXPECT_FALSE(run.wasStopped(second));
    EXPECT_TRUE(run.answerText.isEmpty());
    // The first call for a run id gives true and the repeat false, so a caller sends one cancel
    // request per run. A null id gives false, since there is no run to cancel.
    EXPECT_TRUE(run.cancelOnce(QStringLiteral("r1")));
    EXPECT_FALSE(run.cancelOnce(QStringLiteral("r1")));
    EXPECT_FALSE(run.cancelOnce(QString()));
    // Stopping without a run going on stops no request.
    run.finish();
    run.noteStopped();
    EXPECT_FALSE(run.wasStopped(second));
}

// "a" and "b" carry the same text on purpose: the text alone cannot tell them apart, so the order
// of sending decides.
TEST(AgentRunSession, APendingMessageIsMatchedByItsTextInTheOrderSent) {
    AgentRunSession run;
    const auto row = [](const char* id) { return shared::ChatRow::textRow(id, "me", {}, "x"); };
    run.addPending(QStringLiteral("a"), row("a"), QStringLiteral("hi"));
    run.addPending(QStringLiteral("b"), row("b"), QStringLiteral("hi"));
    run.addPending(QStringLiteral("c"), row("c"), QStringLiteral("other"));
    // A failed send forgets its message; a sent one keeps its new row.
    run.answered(QStringLiteral("c"), false, row("c"));
    shared::ChatRow sent = row("b");
    sent.status = shared::ChatRowStatus::sent;
    // A successful answer replaces the stored row but leaves "b" pending, so it can still be
    // matched by its text later.
    run.answered(QStringLiteral("b"), true, sent);
    EXPECT_EQ(run.pendingMessages.value(QStringLiteral("b")).first.status, shared::ChatRowStatus::sent);
    EXPECT_EQ(run.takePending(QStringLiteral("other")), QString());
    // "a" comes before "b" although "b" was answered first. Each match is removed as it is taken,
    // so the third "hi" gives an empty id.
    EXPECT_EQ(run.takePending(QStringLiteral("hi")), QStringLiteral("a"));
    EXPECT_EQ(run.takePending(QStringLiteral("hi")), QStringLiteral("b"));
    EXPECT_EQ(run.takePending(QStringLiteral("hi")), QString());
    EXPECT_TRUE(run.pendingMessages.isEmpty());
}

TEST(ThreadPages, TheFirstPageKeepsWhatArrivedMeanwhileAndOlderPagesOnlyWhatIsNew) {
    ThreadPages pages;
    conversation_domain::MessagesPageEntity first;
    // Out of order on purpose: the merge has to sort by seq.
    first.messages = {message("m3", 3), message("m1", 1), message("m2", 2)};
    first.hasMore = true;
    MessageEntity local = message("local", std::nullopt);
    local.clientMsgId = QStringLiteral("local");
    MessageEntity sentHere = message("tmp", std::nullopt);
    // The page's own messages and older loaded ones go; newer and unsent ones stay after the page.
    const ThreadPages::Merged merged =
        pages.mergeFirst(first, {message("m0", 0), message("m2", 2), message("m4", 4), sentHere});
    // m2 is in the page already, and m0 lies below the page's oldest seq 1, so both go. m4 is
    // above the page's newest seq 3 and stays, and "tmp" has no seq and goes last. `newestSeq` is
    // the page's own 3, not 4.
    EXPECT_EQ(ids(merged.messages), QStringList({"m1", "m2", "m3", "m4", "tmp"}));
    EXPECT_EQ(merged.newestSeq, 3);
    EXPECT_TRUE(pages.hasMore);
    // Now the page itself holds a message without a seq: it sorts before the numbered ones, unlike
    // an unsent loaded one, and being in both lists it appears once.
    first.messages << local;
    EXPECT_EQ(ids(pages.mergeFirst(first, {local}).messages), QStringList({"local", "m1", "m2", "m3"}));
    // An empty page has no newest seq, whatever is loaded, and it also sets `hasMore` back to
    // false.
    EXPECT_EQ(pages.mergeFirst({}, {sentHere}).newestSeq, std::nullopt);
    EXPECT_FALSE(pages.hasMore);

    // The newest page after a reconnection: one that reaches what is loaded
    // keeps the older loaded messages; one with a gap replaces them.
    conversation_domain::MessagesPageEntity latest;
    latest.messages = {message("m6", 6), message("m5", 5)};
    latest.hasMore = true;
    // Set by hand to differ from the page's true. The older loaded messages are kept, so what is
    // known about the pages before them must be kept too.
    pages.hasMore = false;
    EXPECT_EQ(ids(pages.mergeLatest(latest, {message("m4", 4), message("m5", 5), sentHere}).messages),
              QStringList({"m4", "m5", "m6", "tmp"}));
    EXPECT_FALSE(pages.hasMore);
    // Loaded ends at 2 and the page begins at 5, so 3 and 4 may be missing. Keeping m1 and m2
    // would hide that hole; dropping them and taking the page's `hasMore` lets paging fetch it.
    const ThreadPages::Merged gap = pages.mergeLatest(latest, {message("m1", 1), message("m2", 2)});
    EXPECT_EQ(ids(gap.messages), QStringList({"m5", "m6"}));
    EXPECT_EQ(gap.newestSeq, 6);
    EXPECT_TRUE(pages.hasMore);

    // Older pages ask before the oldest loaded seq (a thread after its post).
    const QList<MessageEntity> loaded{message("post", 40), message("x", std::nullopt), message("m10", 10)};
    // The position in the list decides, not the smallest number: 40 is the first seq found from
    // index 0. Starting at index 1 skips the post, passes over "x", which has no seq, and finds
    // 10.
    EXPECT_EQ(pages.before(loaded), 40);
    EXPECT_EQ(pages.before(loaded, 1), 10);
    const auto isLoaded = [&](const QString& id) { return ids(loaded).contains(id); };
    // m10 is loaded already and is left out. With the last argument true the rest comes back
    // oldest first; with false, as in the next call, the page's own order m8, m7 is kept.
    EXPECT_EQ(ids(pages.takeOlder({message("m9", 9), message("m10", 10), message("m8", 8)}, true, isLoaded, true)),
              QStringList({"m8", "m9"}));
    EXPECT_TRUE(pages.hasMore);
    EXPECT_EQ(ids(pages.takeOlder({message("m8", 8), message("m7", 7)}, true, isLoaded, false)),
              QStringList({"m8", "m7"}));
    // A page with nothing new ends the paging, whatever it says.
    EXPECT_TRUE(pages.takeOlder({message("m10", 10)}, true, isLoaded, true).isEmpty());
    // Were this still true, the same `before` would be asked for again and the same page would
    // come back each time. With it false, `before` gives no seq at all.
    EXPECT_FALSE(pages.hasMore);
    EXPECT_EQ(pages.before(loaded), std::nullopt);
}

TEST(ThreadRealtime, ReadsEachFrameWithTheFirstReaderThatKnowsIt) {
    // The fixture is needed even for plain reading, as its constructor registers the modules in
    // the service locator that the readers come from.
    ThreadFixture f;
    ThreadRealtime realtime;
    const auto frame = [](const char* name, Json data) { return Json{{"event", name}, {"data", std::move(data)}}; };
    struct Case {
        Json frame;
        std::size_t kind;
    };
    // `kind` is the index of the alternative in the variant that `read` returns, so adding or
    // moving an alternative there shifts these numbers. Index 0 stands for a frame no reader
    // knows, which includes JSON that is not an object.
    const Case cases[] = {
        {frame("message.new", wireMessage("m7", 7, "bo", "new")), 13},
        {frame("message.edited", wireMessage("m4", 4, "bo", "edited")), 6},
        {frame("message.deleted", {{"conversation_id", "c1"}, {"id", "m5"}}), 4},
        {frame("member.read", {{"conversation_id", "c1"}, {"sso_id", "cy"}, {"last_read_seq", 6}}), 2},
        {frame("typing.started", {{"conversation_id", "c1"}, {"user", {{"sso_id", "bo"}}}}), 3},
        {frame("message.pinned", {{"conversation_id", "c1"}, {"message_id", "m5"}}), 12},
        {frame("no.such.event", Json::object()), 0},
        {Json::array(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(realtime.read(c.frame).index(), c.kind) << c.frame.dump();
    const auto read = realtime.read(cases[0].frame);
    // Checked with ASSERT because `std::get` throws when the variant holds another alternative.
    ASSERT_TRUE(std::holds_alternative<ThreadRealtime::NewMessage>(read));
    EXPECT_EQ(std::get<ThreadRealtime::NewMessage>(read).message.id, QStringLiteral("m7"));

    // Frames reach the listener until it stops; a second listener shows that
    // the frame after the stop was handed out.
    QList<Json> heard;
    QList<Json> witnessed;
    QObject context;
    realtime.listen([&](const Json& json) { heard << json; }, &context);
    ThreadRealtime witness;
    witness.listen([&](const Json& json) { witnessed << json; }, &context);
    // Needed before `publish`, which waits until the server sees a subscription to the channel of
    // "c1".
    ThreadRealtime::join(QStringLiteral("c1"));
    f.publish(cases[0].frame);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !heard.isEmpty(); }));
    EXPECT_EQ(heard.first(), cases[0].frame);
    realtime.stop();
    f.publish(cases[1].frame);
    // The witness has both frames by now, so the second one has been delivered and the count of 1
    // for `heard` is final.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return witnessed.size() == 2; }));
    EXPECT_EQ(heard.size(), 1);
}

TEST(ThreadRealtime, WithoutReadersNoFrameIsKnown) {
    // Clears whatever an earlier test in the same process registered, so the result does not
    // depend on the order of the tests.
    common::ServiceLocator::instance().reset();
    ThreadRealtime realtime;
    EXPECT_EQ(realtime.read(Json{{"event", "message.new"}, {"data", wireMessage("m7", 7, "bo", "new")}}).index(), 0u);
}

// The constructor's first time is how long another user's indicator stays, the second is the
// period of the user's own signal. One clock runs through the test, and each span is measured from
// a reading taken just before the event that starts it.
TEST(ThreadTyping, OthersShowUntilTheirTimeEndsTheyStopOrTheChatClears) {
    using namespace std::chrono_literals;
    // Long enough that a busy machine still renews and clears well inside it;
    // a coarse timer may fire 5 % early, and the old time would end 300 ms after.
    ThreadTyping typing(400ms, 3s);
    const auto event = [](const char* id, bool isTyping) {
        conversation_domain::TypingEventEntity e;
        e.conversationId = QStringLiteral("c1");
        e.userId = QString::fromLatin1(id);
        // The upper-case name differs from the id, so a mix-up of key and value in `users` would
        // show.
        e.name = e.userId.toUpper();
        e.isTyping = isTyping;
        return e;
    };
    const auto shown = [&] { return typing.users.value().keys(); };
    // The user's own other device and a frame without a user show nothing.
    typing.onEvent(event("me", true), QStringLiteral("me"));
    typing.onEvent(event("", true), QStringLiteral("me"));
    EXPECT_TRUE(shown().isEmpty());

    QElapsedTimer clock;
    clock.start();
    typing.onEvent(event("bo", true), QStringLiteral("me"));
    typing.onEvent(event("cy", true), QStringLiteral("me"));
    EXPECT_EQ(typing.users.value(), (QMap<QString, QString>{{"bo", "BO"}, {"cy", "CY"}}));
    typing.onEvent(event("cy", false), QStringLiteral("me"));
    EXPECT_EQ(shown(), QStringList({"bo"}));

    // A frame again half way starts the time anew.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= 100; }));
    // "bo" must still be showing here, otherwise the next event would be a new start and not a
    // renewal.
    ASSERT_EQ(shown(), QStringList({"bo"}));
    const qint64 renewedAt = clock.elapsed();
    typing.onEvent(event("bo", true), QStringLiteral("me"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return shown().isEmpty(); }));
    // 360 lies between the two possible ends: a renewed time ends no sooner than 380 ms after (400
    // less 5 %), the old one about 300 ms after.
    EXPECT_GE(clock.elapsed(), renewedAt + 360);

    // Clearing ends every indicator and its time: one shown again after it lasts its whole time.
    typing.onEvent(event("bo", true), QStringLiteral("me"));
    const qint64 firstAt = clock.elapsed();
    // Lets part of the first time pass. A timer that survived `clear` would then end the next
    // indicator about 300 ms after it began, below the 360 checked.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return clock.elapsed() >= firstAt + 100; }));
    typing.clear();
    EXPECT_TRUE(shown().isEmpty());
    const qint64 againAt = clock.elapsed();
    typing.onEvent(event("bo", true), QStringLiteral("me"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return shown().isEmpty(); }));
    EXPECT_GE(clock.elapsed(), againAt + 360);
}

// The moment is passed in, so three seconds are tested without waiting.
TEST(ThreadTyping, TheUsersSignalGoesAtMostOnceEveryPeriodUntilReset) {
    using namespace std::chrono_literals;
    ThreadTyping typing(1s, 3s);
    const common::DateTime start = common::DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    const struct {
        qint64 atMicros;
        bool resetFirst;
        bool due;
    } steps[] = {
        {0, false, true},          {1'000'000, false, false}, {2'999'999, false, false}, {3'000'000, false, true},
        {4'000'000, false, false}, {4'000'000, true, true},   {4'500'000, false, false},
    };
    // All steps use the same object. The refused asks at 1 s and 2.999999 s do not restart the
    // period, so 3 s after the signal at 0 the next is due, the limit itself included. After the
    // reset 4 s is due at once, and the new period counts from there, which refuses 4.5 s.
    for (const auto& s : steps) {
        if (s.resetFirst) typing.resetSignal();
        EXPECT_EQ(typing.signalDue(start.addMicroseconds(s.atMicros)), s.due) << s.atMicros << " " << s.resetFirst;
    }
}

TEST(OpenThread, EachLocatorHasItsOwn) {
    common::ServiceLocator first;
    conversation::OpenThread::of(first).conversationId = QStringLiteral("c1");
    // A second `of` on the same locator finds the object the first one gave, not a fresh one.
    EXPECT_EQ(conversation::OpenThread::of(first).conversationId, QStringLiteral("c1"));
    common::ServiceLocator second;
    EXPECT_FALSE(conversation::OpenThread::of(second).conversationId);
    // The open chat is kept with the locator's contents, so resetting the locator forgets it, and
    // the next `of` starts with no conversation.
    first.reset();
    EXPECT_FALSE(conversation::OpenThread::of(first).conversationId);
}
