// The program-wide register of live calls: its rules for frames and seeds,
// who may join what, and the register running against the stand-in's call
// history and realtime server.
#include <gtest/gtest.h>

#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "conversation/calls/live_calls.h"
#include "list_fixture.h"
#include "live_calls_fixture.h"
#include "testing/log_capture.h"

using namespace calls_support;
using conversation::LiveCalls;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

// The register as "conversation=call id" texts, sorted.
QStringList held() {
    QStringList out;
    const auto& calls = LiveCalls::byConversation().value();
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) out << it.key() + u'=' + it.value().id;
    // The map's iteration order must not decide a comparison, so the texts are sorted and the
    // expected lists below are written in sorted order too.
    out.sort();
    return out;
}

// These tests feed the register by hand through _put, _applySeed and byConversation().set(), with
// no server behind it. The register is static and outlives a test, so the fixture has to leave it
// clean on both sides.
class LiveCallsRules : public ::testing::Test {
protected:
    // Resetting the locator also empties the register and leaves it not running, which the last
    // test of this file checks. Each test here therefore starts from nothing held.
    void SetUp() override { common::ServiceLocator::instance().reset(); }
    void TearDown() override { LiveCalls::stop(); }
};

}  // namespace

TEST_F(LiveCallsRules, FramesPutOneEntryPerLiveCall) {
    struct Case {
        const char* name;
        QList<CallEntity> frames;
        QStringList expected;
    };
    const auto joined = QList{member(QStringLiteral("a"), CallParticipantState::joined)};
    // The frames of a row are put in order and the expected list is the whole register afterwards.
    // In the row of a moved call that ended, c1 is held under conv-a and the ended frame names
    // conv-b. The result is empty, so the old entry must be found by the call's id and not by the
    // conversation in the frame.
    const QList<Case> cases{
        {"a live call enters", {call("c1", "conv-a", CallStatus::active, joined)}, {"conv-a=c1"}},
        {"a ringing call enters", {call("c1", "conv-a", CallStatus::ringing)}, {"conv-a=c1"}},
        {"an ended call leaves its entry",
         {call("c1", "conv-a", CallStatus::active), call("c1", "conv-a", CallStatus::ended)},
         {}},
        {"an ended call never known leaves nothing", {call("c9", "conv-a", CallStatus::missed)}, {}},
        {"a moved call keeps one entry",
         {call("c1", "conv-a", CallStatus::active), call("c1", "conv-b", CallStatus::active)},
         {"conv-b=c1"}},
        {"a moved call that ended leaves none",
         {call("c1", "conv-a", CallStatus::active), call("c1", "conv-b", CallStatus::ended)},
         {}},
        {"a newer call of the conversation takes its place",
         {call("c1", "conv-a", CallStatus::active), call("c2", "conv-a", CallStatus::ringing)},
         {"conv-a=c2"}},
        {"calls of two conversations stay apart",
         {call("c1", "conv-a", CallStatus::active), call("c2", "conv-b", CallStatus::active)},
         {"conv-a=c1", "conv-b=c2"}},
    };
    for (const Case& c : cases) {
        // All rows share the one static register. Without this, an entry left by the row before
        // would show up in the next one's result.
        LiveCalls::stop();
        for (const CallEntity& frame : c.frames) LiveCalls::_put(frame);
        EXPECT_EQ(held(), c.expected) << c.name;
    }
}

TEST_F(LiveCallsRules, SeedsFillOrReplaceTheRegister) {
    struct Case {
        const char* name;
        QList<CallEntity> frames;
        QList<CallEntity> page;
        bool replace;
        QStringList expected;
    };
    // With replace false the page only adds: a conversation that has an entry keeps it, and a call
    // id already held is not added under a second conversation. With replace true the page
    // decides: c1 and c2 are held, the page has c2 live, c1 ended and c3 live, so c2 and c3
    // remain. Ended calls of a page do not enter in either mode.
    const QList<Case> cases{
        {"the history fills an empty register",
         {},
         {call("c1", "conv-a", CallStatus::active), call("c0", "conv-b", CallStatus::ended)},
         false,
         {"conv-a=c1"}},
        {"the seed never overwrites a frame's entry",
         {call("c1", "conv-a", CallStatus::active)},
         {call("c2", "conv-a", CallStatus::active)},
         false,
         {"conv-a=c1"}},
        {"a call held elsewhere is not added twice",
         {call("c1", "conv-b", CallStatus::active)},
         {call("c1", "conv-a", CallStatus::active)},
         false,
         {"conv-b=c1"}},
        {"of two live calls of one conversation the later wins",
         {},
         {call("c1", "conv-a", CallStatus::active), call("c2", "conv-a", CallStatus::ringing)},
         false,
         {"conv-a=c2"}},
        {"replacing drops calls the history no longer has live",
         {call("c1", "conv-a", CallStatus::active), call("c2", "conv-b", CallStatus::active)},
         {call("c2", "conv-b", CallStatus::active), call("c1", "conv-a", CallStatus::ended),
          call("c3", "conv-c", CallStatus::active)},
         true,
         {"conv-b=c2", "conv-c=c3"}},
        {"replacing swaps a conversation's call for the history's",
         {call("c1", "conv-a", CallStatus::active)},
         {call("c5", "conv-a", CallStatus::active)},
         true,
         {"conv-a=c5"}},
    };
    for (const Case& c : cases) {
        LiveCalls::stop();
        for (const CallEntity& frame : c.frames) LiveCalls::_put(frame);
        // The frames go in first, so the page meets entries that are already there, as when the
        // history's answer arrives after the stream has begun to speak.
        LiveCalls::_applySeed(c.page, c.replace);
        EXPECT_EQ(held(), c.expected) << c.name;
    }
    // The fresh copy of a replacing seed replaces the one a frame brought.
    LiveCalls::stop();
    // The same call id is on both sides and only the participant count differs, 1 from the frame
    // and 4 from the page. Comparing ids alone would not tell which copy was kept.
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active, {}, 1));
    LiveCalls::_applySeed({call("c1", "conv-a", CallStatus::active, {}, 4)}, true);
    EXPECT_EQ(LiveCalls::byConversation().value().value("conv-a").participantCount, 4);
}

TEST_F(LiveCallsRules, ChangesNameOnlyTheConversationsThatChanged) {
    // One set per notification, in the order told. It is declared before the context and the
    // subscription, so it outlives both, because the listener writes to it by reference.
    QList<QSet<QString>> told;
    QObject context;
    auto subscription = LiveCalls::changes().listen([&](const QSet<QString>& ids) { told << ids; }, &context);
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active));
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active));  // the same again: no change
    LiveCalls::_put(call("c1", "conv-b", CallStatus::active));
    LiveCalls::_put(call("c2", "conv-c", CallStatus::active));
    // conv-b and conv-c are still held here, so stopping must name both of them in a single
    // notification.
    LiveCalls::stop();
    testing_support::flushEvents();
    // Five steps give four sets: the repeated put tells nothing, and the move of c1 names the
    // conversation it left as well as the one it entered, so that both can be redrawn.
    const QList<QSet<QString>> expected{{"conv-a"}, {"conv-a", "conv-b"}, {"conv-c"}, {"conv-b", "conv-c"}};
    EXPECT_EQ(told, expected);
}

TEST_F(LiveCallsRules, WhoMayJoinWhat) {
    const QString me = QStringLiteral("me");
    struct Case {
        const char* name;
        CallEntity held;
        std::optional<CallEntity> onThisDevice;
        bool joinable;
    };
    const auto someoneJoined = QList{member("other", CallParticipantState::joined)};
    // A live call is joinable when someone is in it, it is not ringing for me, and it is not the
    // one running on this device. The list of participants shows who is in; the row with an empty
    // list and a count of 2 is joinable by the count alone. Having left does not bar a return.
    // With c1 held, running c1 here blocks it, while running c7 does not.
    const QList<Case> cases{
        {"a live call someone joined", call("c1", "conv-a", CallStatus::active, someoneJoined), std::nullopt, true},
        {"a ringing call nobody joined yet",
         call("c1", "conv-a", CallStatus::ringing, {member("other", CallParticipantState::ringing)}), std::nullopt,
         false},
        {"a ringing call with a count and no list", call("c1", "conv-a", CallStatus::ringing, {}, 2), std::nullopt,
         true},
        {"a call ringing for me",
         call("c1", "conv-a", CallStatus::active,
              {member("other", CallParticipantState::joined), member(me, CallParticipantState::ringing)}),
         std::nullopt, false},
        {"a call I left",
         call("c1", "conv-a", CallStatus::active,
              {member("other", CallParticipantState::joined), member(me, CallParticipantState::left)}),
         std::nullopt, true},
        {"an ended call still held", call("c1", "conv-a", CallStatus::ended, someoneJoined), std::nullopt, false},
        {"the call I am in on this device", call("c1", "conv-a", CallStatus::active, someoneJoined),
         call("c1", "conv-a", CallStatus::active), false},
        {"another call than the one on this device", call("c1", "conv-a", CallStatus::active, someoneJoined),
         call("c7", "conv-z", CallStatus::active), true},
    };
    for (const Case& c : cases) {
        // Built anew for each row: its destructor ends the device's call and removes the
        // controller factory, so a call begun in one row cannot affect the next.
        ThisDeviceCall device;
        if (c.onThisDevice) device.begin(*c.onThisDevice);
        // Set directly and not through _put, because _put would not keep the ended call that one
        // row needs held. Setting the whole map also replaces the entry of the row before, so no
        // stop is needed in between.
        LiveCalls::byConversation().set({{c.held.conversationId, c.held}});
        const auto found = LiveCalls::joinable(QStringLiteral("conv-a"), me);
        EXPECT_EQ(found.has_value(), c.joinable) << c.name;
        if (found) EXPECT_EQ(found->id, c.held.id) << c.name;
        // The held entry belongs to conv-a in every row, so a lookup for another conversation must
        // find nothing, whatever the row.
        EXPECT_FALSE(LiveCalls::joinable(QStringLiteral("conv-b"), me)) << c.name;
    }
}

TEST_F(LiveCallsRules, InAnyCallAndElsewhereReadTheJoinedEntry) {
    // Three states across two calls: ana has joined, bo has left and cy is only being rung. Being
    // listed in a live call is not enough; only the joined one counts as in a call.
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active,
                         {member("ana", CallParticipantState::joined), member("bo", CallParticipantState::left)}));
    LiveCalls::_put(call("c2", "conv-b", CallStatus::ringing, {member("cy", CallParticipantState::ringing)}));
    EXPECT_TRUE(LiveCalls::isInAnyCall(QStringLiteral("ana")));
    EXPECT_FALSE(LiveCalls::isInAnyCall(QStringLiteral("bo")));
    EXPECT_FALSE(LiveCalls::isInAnyCall(QStringLiteral("cy")));
    // A copy, taken while the entry exists. In this test the name hides the held() helper above.
    const CallEntity held = LiveCalls::byConversation().value().value("conv-a");
    EXPECT_TRUE(LiveCalls::isInCallElsewhere(held, QStringLiteral("ana")));
    EXPECT_FALSE(LiveCalls::isInCallElsewhere(held, QStringLiteral("bo")));
    // isInAnyCall reads the register, so ana is in no call once it has been emptied, though the
    // copy above still lists her as joined.
    LiveCalls::stop();
    EXPECT_FALSE(LiveCalls::isInAnyCall(QStringLiteral("ana")));
}

namespace {

// The register against the stand-in: its history has the group's live huddle.
class LiveCallsRunning : public ::testing::Test {
protected:
    void SetUp() override {
        // The call use cases are registered with the fixture's locator before a test starts the
        // register, which loads the call history when it starts.
        call_data::initCallDi(f.locator);
        group = f.idOf(QStringLiteral("Launch crew"));
    }
    void TearDown() override { LiveCalls::stop(); }

    // Builds a realtime event carrying a whole call. The one participant is joined whatever the
    // status, so in an "ended" frame it is the status alone that takes the call out.
    static Json frame(const char* event, const QString& id, const QString& conversationId, const char* status) {
        Json call{
            {"id", id.toStdString()},
            {"conversation_id", conversationId.toStdString()},
            {"mode", "huddle"},
            {"status", status},
            {"started_by", {{"sso_id", kLeeSso.toStdString()}, {"first_name", "Lee"}}},
            {"started_with_video", false},
            {"participant_count", 1},
            {"participants", Json::array({{{"user", {{"sso_id", kLeeSso.toStdString()}}}, {"state", "joined"}}})}};
        return Json{{"event", event}, {"data", {{"call", call}}}};
    }

    ListFixture f;
    QString group;
};

}  // namespace

TEST_F(LiveCallsRunning, StartsFromTheHistoryFollowsFramesAndReseedsOnReconnection) {
    LiveCalls::start();
    // The history is loaded on the event loop, so the entry is not there when start returns and
    // has to be waited for.
    ASSERT_TRUE(processEventsUntil([&] { return LiveCalls::byConversation().value().contains(group); }));
    EXPECT_TRUE(LiveCalls::byConversation().value().value(group).isLive());
    EXPECT_TRUE(conversation::hasJoinableCall(group));
    // The colleague is in the huddle; the sample user left it.
    EXPECT_TRUE(LiveCalls::isInAnyCall(kLeeSso));
    EXPECT_FALSE(LiveCalls::isInAnyCall(kDemoSso));

    // A call only a frame told of, then a reconnection: the history does not
    // have it live, so the replacing seed drops it and keeps the huddle.
    f.publish(frame("call.updated", QStringLiteral("call-frame"), QStringLiteral("conv-elsewhere"), "active"));
    // The frame's entry must be in before the connection drops; otherwise its absence further down
    // would prove nothing.
    ASSERT_TRUE(processEventsUntil([&] { return LiveCalls::byConversation().value().contains("conv-elsewhere"); }));
    // Counted before the drop, so that a higher count afterwards shows the history was read again
    // and the entry did not vanish for some other reason.
    const int pages = f.requests("GET", QStringLiteral("/chat/api/calls/"));
    f.services.realtime().dropConnections();
    // The wait is longer than usual because it spans losing the connection, connecting again and
    // loading the history.
    ASSERT_TRUE(processEventsUntil([&] { return !LiveCalls::byConversation().value().contains("conv-elsewhere"); },
                                   std::chrono::seconds(20)));
    EXPECT_GT(f.requests("GET", QStringLiteral("/chat/api/calls/")), pages);
    EXPECT_TRUE(LiveCalls::byConversation().value().contains(group));

    // An update that ends the huddle removes it.
    f.publish(frame("call.updated", LiveCalls::byConversation().value().value(group).id, group, "ended"));
    ASSERT_TRUE(processEventsUntil([&] { return !LiveCalls::byConversation().value().contains(group); }));

    // Stopping empties the register at once; the checks that follow run without turning the event
    // loop.
    LiveCalls::stop();
    EXPECT_TRUE(LiveCalls::byConversation().value().isEmpty());
    EXPECT_FALSE(conversation::hasJoinableCall(group));
    // Stopped, frames change nothing.
    f.publish(frame("call.updated", QStringLiteral("call-late"), group, "active"));
    // One frame names the group held before and this one a conversation never seen, so neither an
    // update nor a new entry gets through.
    f.publish(frame("call.updated", QStringLiteral("call-marker"), QStringLiteral("conv-marker"), "active"));
    testing_support::flushEvents();
    EXPECT_TRUE(LiveCalls::byConversation().value().isEmpty());
}

TEST_F(LiveCallsRunning, AFailedSeedIsLoggedAndChangesNothing) {
    f.services.server().on("GET", QStringLiteral("/chat/api/calls/"), [](const testing_support::RecordedRequest&) {
        return testing_support::FakeReply::json(500, Json{{"detail", "down"}});
    });
    // Capturing begins before the start, so the failure's message cannot be missed.
    testing_support::LogCapture log;
    LiveCalls::start();
    // Put while the load is still under way. The failure must leave this entry alone, neither
    // clearing the register nor replacing what frames have brought.
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active));
    ASSERT_TRUE(processEventsUntil([&] { return log.contains(QStringLiteral("Live calls: loading calls failed ")); }));
    EXPECT_EQ(held(), QStringList{"conv-a=c1"});
}

TEST_F(LiveCallsRunning, TheColleaguesHuddleComesByFramesAndEndsInTheHistory) {
    const QString brand = f.idOf(QStringLiteral("Brand refresh"));
    LiveCalls::start();
    // The first seed has to be in before the colleague calls, so that the new huddle reaches the
    // register by a frame and not with the starting page.
    ASSERT_TRUE(processEventsUntil([&] { return LiveCalls::byConversation().value().contains(group); }));
    EXPECT_FALSE(f.services.huddleAsSecondUser(QStringLiteral("Launch crew"))) << "that group has its call";

    ASSERT_TRUE(f.services.huddleAsSecondUser(QStringLiteral("Brand refresh")));
    ASSERT_TRUE(processEventsUntil([&] { return conversation::hasJoinableCall(brand); }));
    // Kept now, because the entry disappears with the end of the call and the id is needed to find
    // it in the history.
    const QString callId = LiveCalls::byConversation().value().value(brand).id;

    ASSERT_TRUE(f.services.endSecondUserCall());
    ASSERT_TRUE(processEventsUntil([&] { return !LiveCalls::byConversation().value().contains(brand); }));
    const auto page =
        testing_support::await(f.locator.get<call_domain::GetCallsUseCase>()->call({false, std::nullopt}));
    ASSERT_TRUE(page.isRight());
    const auto ended = std::find_if(page.right().calls.cbegin(), page.right().calls.cend(),
                                    [&](const CallEntity& c) { return c.id == callId; });
    // Must hold before the iterator is read below, hence an assertion that ends the test.
    ASSERT_NE(ended, page.right().calls.cend());
    EXPECT_EQ(ended->status, CallStatus::ended);
    EXPECT_EQ(ended->conversationId, brand);
    EXPECT_EQ(ended->myState, CallParticipantState::missed) << "rung and not taken";
}

TEST_F(LiveCallsRules, ANewWiringHoldsAnEmptyRegisterThatIsNotRunning) {
    // Started and filled first, and both are asserted, so that the reset below has something to
    // clear.
    LiveCalls::start();
    LiveCalls::_put(call("c1", "conv-a", CallStatus::active));
    ASSERT_EQ(held(), QStringList{"conv-a=c1"});
    ASSERT_TRUE(LiveCalls::isRunning());

    // No call to stop here: replacing the wiring alone must drop the entries and the running
    // state, or calls of the old wiring would show in the new one. The fixture's SetUp relies on
    // this.
    common::ServiceLocator::instance().reset();

    EXPECT_EQ(held(), QStringList{});
    EXPECT_FALSE(LiveCalls::isRunning());
}
