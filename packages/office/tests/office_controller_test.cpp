/*
 * Checks the office controller through its public state and the requests it sends: which office
 * and floor it shows, when it reloads, how knocks are sent, answered and withdrawn, and how
 * entering or leaving a room moves the user's seat. Tests build a fixture, call start() and then
 * swap replies on the fake server to steer the next request; the last one needs no fixture, since
 * it calls a static function. What a test awaits is complete on return, while the effects of a
 * realtime frame, an app event or a dropped call are waited for by running the event loop. Counts
 * are compared with a value taken just before the step, because start() has already sent requests
 * of its own.
 */
#include <gtest/gtest.h>

#include "office_controller_fixture.h"
#include "shared/framework/root_persistent_controller.h"
#include "testing/log_capture.h"

using office::OfficeController;
using office_domain::OfficeEntity;
using office_domain::OfficeKnockState;
using office_domain::OfficeStatus;
using testing_support::processEventsUntil;

namespace {

// Returns a copy from the lobby of this moment: a later reload does not change it, so tests call
// again to see new state. The lobby must be there, as the optional is read unchecked. An unknown
// id marks the test as failed and yields a default entity, since a function with a return value
// cannot use a fatal assertion.
OfficeEntity officeOf(const OfficeController& c, const char* id) {
    for (const auto& o : c.lobby.value()->offices)
        if (o.id == QLatin1String(id)) return o;
    ADD_FAILURE() << "no office " << id;
    return {};
}

// Serves both knock events, room.knock and room.knock.updated, which carry the knock under data.
Json knockFrame(const char* event, const char* id, const char* room, const char* state) {
    return {{"event", event}, {"data", {{"knock", {{"id", id}, {"room_id", room}, {"state", state}}}}}};
}

}  // namespace

// One controller is walked through all the steps, so each step starts from the state the one
// before left.
TEST(OfficeController, StartsWithTheMainOfficeAndFollowsItsChannel) {
    OfficeControllerFixture f;
    OfficeController& c = f.start();
    EXPECT_EQ(OfficeController::found(), &c);
    EXPECT_EQ(c.lobby.value()->officeId, "off-1");
    EXPECT_EQ(c.officeTitle(), "HQ");
    EXPECT_EQ(c.selectedSpace(), 0);
    EXPECT_EQ(c.spaces().size(), 2);
    EXPECT_EQ(c.onlineCount(), 2);  // me and Bo; Cy is offline
    ASSERT_TRUE(c.me);
    EXPECT_EQ(c.me->name, "Ana");
    EXPECT_FALSE(c.hereRoomId());
    EXPECT_FALSE(c.failed.value());

    // The server seats the user in a room: the user is there.
    Json seated = OfficeControllerFixture::presence1();
    // Occupancy maps a room id to the people in it. With "me" under "blue" the next load puts the
    // user there, and the load after it, without occupancy, takes the user out again.
    seated["occupancy"] = {{"blue", Json::array({{{"sso_id", "me"}}})}};
    f.http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, seated));
    f.await(c.load());
    EXPECT_EQ(c.hereRoomId(), "blue");
    f.http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, OfficeControllerFixture::presence1()));
    f.await(c.load());
    EXPECT_FALSE(c.hereRoomId());

    // Out of range or the office shown: nothing.
    f.http.clearRequests();
    // Two offices give the indexes 0 and 1, so 7 is out of range and 0 is already shown. The
    // requests were cleared just above, so an empty list means that neither call sent anything.
    f.await(c.pickSpace(7));
    f.await(c.pickSpace(0));
    EXPECT_TRUE(f.http.requests().isEmpty());

    f.await(c.showFloor(QStringLiteral("f2")));
    EXPECT_EQ(c.lobby.value()->id, "f2");
    // Taken after the switch to f2, so asking for the same floor again must add no load.
    const int loads = f.presenceLoads();
    f.await(c.showFloor(QStringLiteral("f2")));
    EXPECT_EQ(f.presenceLoads(), loads);

    // Another space: the picked floor is forgotten and the channel follows.
    f.await(c.pickSpace(1));
    EXPECT_EQ(c.lobby.value()->officeId, "off-2");
    EXPECT_FALSE(c.floorId.value());
    EXPECT_EQ(c.officeTitle(), "Office");  // a blank name
    EXPECT_EQ(c.selectedSpace(), 1);
    // The channels may change after pickSpace is done, hence the wait. Both halves count:
    // following the new office without leaving the old one would still bring the old one's events.
    EXPECT_TRUE(processEventsUntil([&] {
        const QStringList channels = f.realtimeServer.subscribedChannels();
        return channels.contains(QStringLiteral("office:off-2")) && !channels.contains(QStringLiteral("office:off-1"));
    }));
    EXPECT_TRUE(f.realtimeServer.unsubscribes().contains(QStringLiteral("office:off-1")));
    // "me" is kept from the lobby that had an own office.
    ASSERT_TRUE(c.me);
    EXPECT_EQ(c.me->id, "me");
}

// Each event restarts a one-second wait. Changes at 0, 300 and 600 ms therefore lead to one reload
// at about 1600 ms, not to one at 1000 ms or to three.
TEST(OfficeController, PresenceBurstsReloadOnceASecondAfterTheLastEvent) {
    OfficeControllerFixture f;
    f.start();
    const struct {
        const char* name;
        QList<Json> frames;
        bool reloads;
    } cases[] = {
        {"three presence changes 300 ms apart",
         {{{"event", "presence.changed"}, {"data", Json::object()}},
          {{"event", "presence.changed"}, {"data", Json::object()}},
          {{"event", "presence.changed"}, {"data", Json::object()}}},
         true},
        {"an office event", {{{"event", "office.room_updated"}, {"data", {{"id", "blue"}}}}}, true},
        {"another event", {{{"event", "message.new"}, {"data", Json::object()}}}, false},
        {"no event name", {{{"data", {{"id", "x"}}}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count is taken afresh for each.
        const int before = f.presenceLoads();
        QElapsedTimer sinceLast;
        for (qsizetype i = 0; i < c.frames.size(); ++i) {
            // A condition that is never true turns this into a pause that keeps the event loop
            // running.
            if (i > 0) processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
            f.publish(c.frames[i]);
            // Started again at each frame, so it ends up measuring from the last one.
            sinceLast.start();
        }
        if (c.reloads) {
            ASSERT_TRUE(processEventsUntil([&] { return f.presenceLoads() > before; }, std::chrono::seconds(3)));
            // A second's coarse timer may fire 5 % early, and this clock
            // starts just after the controller's.
            EXPECT_GE(sinceLast.elapsed(), 940);
        }
        // Nothing more comes (or nothing at all).
        processEventsUntil([] { return false; }, std::chrono::milliseconds(c.reloads ? 500 : 1400));
        // By now another 500 ms have passed after a reload, or 1400 ms where none is expected. The
        // longer pause outlasts the one-second wait, so a reload that was scheduled after all
        // would be counted here.
        EXPECT_EQ(f.presenceLoads(), before + (c.reloads ? 1 : 0));
    }
}

// This user has no knock waiting, so "k-else" belongs to someone else and the lobby has to be read
// again to show it.
TEST(OfficeController, AKnockEventOfAnotherKnockReloadsAtOnce) {
    OfficeControllerFixture f;
    f.start();
    const int before = f.presenceLoads();
    QElapsedTimer clock;
    clock.start();
    f.publish(knockFrame("room.knock", "k-else", "o-bo", "waiting"));
    ASSERT_TRUE(processEventsUntil([&] { return f.presenceLoads() > before; }, std::chrono::seconds(3)));
    // Lies below the one-second wait of presence events, so a reload that went through that wait
    // would fail here.
    EXPECT_LT(clock.elapsed(), 700);
}

TEST(OfficeController, ARequestedReloadWhileOneRunsIsRunAfterIt) {
    OfficeControllerFixture f;
    OfficeController& c = f.start();
    // The presence changes while a slow load is on its way.
    f.http.on("GET", "/chat/api/offices/off-1/presence/",
              FakeReply::json(200, OfficeControllerFixture::presence1()).after(std::chrono::milliseconds(400)));
    const int before = f.presenceLoads();
    // Not awaited yet: the coroutine runs up to its first wait, which is why loading is already
    // true on the next line.
    auto first = c.load();
    ASSERT_TRUE(c.loading.value());
    Json moved = OfficeControllerFixture::presence1();
    // Index 1 is Bo, whose office is checked at the end.
    moved["members"][1]["level"] = "idle";
    f.http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, moved));
    // Nobody awaits these two, so they are detached; what they asked for is seen through the first
    // load.
    common::detach(c.load(), QStringLiteral("test reload"));
    common::detach(c.load(), QStringLiteral("test reload"));
    // Awaiting the first load is enough, as the rerun is over too when it returns. Three calls
    // make two loads: the first and one for both later requests.
    f.await(std::move(first));
    EXPECT_FALSE(c.loading.value());
    // One load at a time, and the two asked for meanwhile became one.
    EXPECT_EQ(f.presenceLoads(), before + 2);
    // Idle appears just in the later presence, so the rerun did read fresh data.
    EXPECT_EQ(officeOf(c, "o-bo").status, OfficeStatus::idle);
}

// One controller takes all the refusals in turn. The style is part of the check: knocking twice is
// a plain notice, the others are errors.
TEST(OfficeController, KnockRefusalsAreToldInTheirStyle) {
    const struct {
        const char* code;
        const char* message;
        bool error;
    } cases[] = {
        {"nobody_online", "Bo isn't around to let you in. Send them a message instead.", true},
        {"door_dnd", "Bo doesn't want to be disturbed", true},
        {"already_knocking", "You're already knocking on Bo's door", false},
        {"knock_cooldown", "Wait a minute before knocking again", true},
        {"other", "Couldn't knock", true},
        {nullptr, "Couldn't knock", true},
    };
    OfficeControllerFixture f;
    OfficeController& c = f.start();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code ? k.code : "no code");
        // A null code stands for no answer at all: the connection is dropped, and the text is the
        // same as for an unknown code.
        f.http.on("POST", "/chat/api/rooms/o-bo/knocks/",
                  k.code ? FakeReply::json(409, {{"code", k.code}}) : FakeReply::dropped());
        f.await(c.knockOn(officeOf(c, "o-bo")));
        // A refusal must leave no knock waiting, or the next case would count as knocking on the
        // same door and send nothing.
        EXPECT_FALSE(c.knock.value());
        const auto [text, error] = f.shownMessage();
        EXPECT_EQ(text, QString::fromUtf8(k.message));
        EXPECT_EQ(error, k.error);
        // Without this the next case could read the message of this one.
        f.dismissMessage();
    }
}

TEST(OfficeController, AnOpenDoorEntersTheRoomAndAKnockIsAnsweredOverTheRealtimeConnection) {
    OfficeControllerFixture f;
    // Declared after the fixture, so it is destroyed first: its destructor waits for joins that
    // the fake server still has to answer.
    TestRoomCalls calls;
    OfficeController& c = f.start();
    // This refusal means that no knock is needed, so the controller joins the room instead of
    // showing a message.
    f.http.on("POST", "/chat/api/rooms/o-cy/knocks/", FakeReply::json(409, {{"code", "door_open"}}));
    f.http.on("POST", "/chat/api/rooms/o-cy/join/", FakeReply::json(200, {{"state", "seated"}}));
    f.await(c.knockOn(officeOf(c, "o-cy")));
    // The text is written once the join is answered, which can be after knockOn has returned.
    ASSERT_TRUE(processEventsUntil([&] { return calls.screenTexts.size() == 1; }));
    EXPECT_EQ(calls.titles, QStringList({"Cy"}));
    // The user is seated, but there is no call to connect to. The call layer gets that as a
    // failure with a code, which is why the news arrives as a failure text.
    EXPECT_EQ(calls.screenTexts.first(), "You're in Cy. The call starts once someone joins you.");
    // Rooms are entered with the camera off.
    EXPECT_EQ(f.http.requestsTo("/chat/api/rooms/o-cy/join/").first().json(),
              Json::parse(R"({"video": false, "client_type": "desktop"})"));

    const struct {
        const char* state;
        const char* room;
        const char* message;  // "" when the room is entered instead
        // The title of the call opened on admission. No room "o-gone" is in the lobby, so its
        // title falls back to "the room".
        const char* entered;
    } answers[] = {
        {"declined", "o-bo", "Bo can't let you in right now", ""},
        {"cancelled", "o-bo", "The door closed", ""},
        {"expired", "o-bo", "No one answered the door", ""},
        {"admitted", "o-bo", "", "Bo"},
        {"admitted", "o-gone", "", "the room"},
    };
    int knockNumber = 0;
    for (const auto& a : answers) {
        SCOPED_TRACE(a.state);
        // A new id for each answer, k-1 to k-5, so that a frame can match just the knock of its
        // own case.
        const std::string id = "k-" + std::to_string(++knockNumber);
        f.http.on("POST", QStringLiteral("/chat/api/rooms/%1/knocks/").arg(QLatin1String(a.room)),
                  FakeReply::json(201, {{"id", id}, {"room_id", a.room}, {"state", "waiting"}}));
        f.http.on("POST", QStringLiteral("/chat/api/rooms/%1/join/").arg(QLatin1String(a.room)),
                  FakeReply::json(200, {{"state", "seated"}}));
        OfficeEntity target = officeOf(c, "o-bo");
        // Only the id changes; the copy keeps Bo's name. The last case still expects "the room",
        // so the title is looked up by id when the answer comes and is not taken from this entity.
        target.id = QLatin1String(a.room);
        f.await(c.knockOn(target));
        ASSERT_TRUE(c.knock.value());
        // Still waiting: nothing happens.
        f.publish(knockFrame("room.knock.updated", id.c_str(), a.room, "waiting"));
        f.publish(knockFrame("room.knock.updated", id.c_str(), a.room, a.state));
        ASSERT_TRUE(processEventsUntil([&] { return !c.knock.value(); }));
        // Tests the first character, so an empty message selects the branch where a room is
        // entered.
        if (*a.message) {
            EXPECT_EQ(f.shownMessage(), std::make_pair(QString::fromUtf8(a.message), false));
            f.dismissMessage();
        } else {
            // Cy's room was entered above, so the list is never empty here. Its last title is "Cy"
            // before Bo is admitted and "Bo" before the last case, so the wait cannot end on an
            // old entry.
            ASSERT_TRUE(processEventsUntil([&] { return calls.titles.last() == QLatin1String(a.entered); }));
        }
    }
}

TEST(OfficeController, KnockingElsewhereWithdrawsTheWaitingKnockAndTheSameDoorSendsNothing) {
    OfficeControllerFixture f;
    OfficeController& c = f.start();
    // These replies carry no state, and the knock still counts as waiting.
    f.http.on("POST", "/chat/api/rooms/o-bo/knocks/", FakeReply::json(201, {{"id", "k-1"}, {"room_id", "o-bo"}}));
    f.http.on("POST", "/chat/api/rooms/o-cy/knocks/", FakeReply::json(201, {{"id", "k-2"}, {"room_id", "o-cy"}}));
    f.http.on("DELETE", "/chat/api/rooms/o-bo/knocks/k-1/", FakeReply::empty(204));
    f.await(c.knockOn(officeOf(c, "o-bo")));
    // The second knock on Bo's door comes while k-1 waits, so the count below stays at 1.
    f.await(c.knockOn(officeOf(c, "o-bo")));
    EXPECT_EQ(f.requests("/chat/api/rooms/o-bo/knocks/"), 1);
    f.await(c.knockOn(officeOf(c, "o-cy")));
    // Withdrawing is a DELETE on the knock's own path, registered above, and it has to be sent
    // before or with the move to Cy's door.
    EXPECT_EQ(f.requests("/chat/api/rooms/o-bo/knocks/k-1/"), 1);
    ASSERT_TRUE(c.knock.value());
    EXPECT_EQ(c.knock.value()->id, "k-2");
}

TEST(OfficeController, AnsweringAKnockOnTheOwnOffice) {
    OfficeControllerFixture f;
    TestRoomCalls calls;
    OfficeController& c = f.start();
    // An incoming knock is tied to an office by its room id: o-me is the user's own, so Bo appears
    // there as the knocker after the next load.
    f.http.on(
        "GET", "/chat/api/offices/off-1/knocks/",
        FakeReply::json(200, {{"results", Json::array({{{"id", "k-9"},
                                                        {"room_id", "o-me"},
                                                        {"direction", "incoming"},
                                                        {"knocker", {{"sso_id", "bo"}, {"display_name", "Bo"}}}}})}}));
    f.await(c.load());
    ASSERT_TRUE(officeOf(c, "o-me").knocker);
    EXPECT_EQ(officeOf(c, "o-me").knocker->name, "Bo");
    f.http.on("POST", "/chat/api/rooms/o-me/knocks/k-9/admit/", FakeReply::empty(204));
    f.http.on("POST", "/chat/api/rooms/o-me/join/", FakeReply::json(200, {{"state", "seated"}}));
    f.await(c.answerKnock(QStringLiteral("o-me"), true));
    EXPECT_EQ(f.requests("/chat/api/rooms/o-me/knocks/k-9/admit/"), 1);
    // Letting someone in also takes the user into the own office, which opens a call titled "Your
    // office".
    ASSERT_TRUE(processEventsUntil([&] { return calls.titles == QStringList({"Your office"}); }));

    // The knocks reply still lists k-9, so the same knock can be answered again even if the lobby
    // was reloaded in between.
    f.http.on("POST", "/chat/api/rooms/o-me/knocks/k-9/decline/", FakeReply::json(500, Json::object()));
    f.await(c.answerKnock(QStringLiteral("o-me"), false));
    EXPECT_EQ(f.shownMessage(), std::make_pair(QStringLiteral("Couldn't answer the knock"), true));
    // A failed answer is told in a message and does not cost the user the lobby.
    EXPECT_TRUE(c.lobby.value());
}

TEST(OfficeController, EnteringASharedRoomThroughItsCall) {
    OfficeControllerFixture f;
    TestRoomCalls calls;
    OfficeController& c = f.start();
    // A copy, so it stays usable through the reloads that follow.
    const auto blue = c.lobby.value()->rooms.first();

    // Refused: the call screen's text, and the user stays where they were.
    f.http.on("POST", "/chat/api/rooms/blue/join/", FakeReply::json(403, {{"code", "room_full"}}));
    f.await(c.enterSpace(blue));
    EXPECT_EQ(calls.screenTexts, QStringList({"Blue is full"}));
    EXPECT_FALSE(c.enteredRoomId.value());

    // Seated: no call runs, but the user is shown in the room.
    f.http.on("POST", "/chat/api/rooms/blue/join/", FakeReply::json(200, {{"state", "seated"}}));
    f.await(c.enterSpace(blue));
    EXPECT_EQ(calls.screenTexts.last(), "You're in Blue. The call starts once someone joins you.");
    EXPECT_EQ(c.enteredRoomId.value(), "blue");
    // The presence reply has no occupancy, so this room can only come from the controller's own
    // record of where the user went in.
    EXPECT_EQ(c.hereRoomId(), "blue");
    // Already there: nothing.
    const int joins = f.requests("/chat/api/rooms/blue/join/");
    // The user is in Blue already, so no second join may be sent.
    f.await(c.enterSpace(blue));
    EXPECT_EQ(f.requests("/chat/api/rooms/blue/join/"), joins);

    // Connected: when the call drops, the user goes back to the own office.
    f.await(c.backToMyOffice());
    // The way home just above matters: while the user counts as being in Blue, entering it would
    // send nothing. This reply carries a call and its connection details, so the join yields a
    // session and the fake call connects.
    f.http.on("POST", "/chat/api/rooms/blue/join/",
              FakeReply::json(200, Json::parse(R"({"call": {"id": "call-1", "conversation_id": "c", "status": "active",
                  "mode": "huddle"}, "livekit": {"url": "wss://rooms.test", "token": "lk", "e2ee_key": "k"}})")));
    f.http.on("POST", "/chat/api/rooms/o-me/join/", FakeReply::json(200, {{"state", "seated"}}));
    // Taken after that first way home, which asked for this join too, so a higher count can only
    // come from the dropped call.
    const int homeJoins = f.requests("/chat/api/rooms/o-me/join/");
    f.await(c.enterSpace(blue));
    EXPECT_EQ(c.enteredRoomId.value(), "blue");
    FakeCallController* call = calls.controller();
    // Fatal, because the lines below use the pointer.
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->connected.value());
    EXPECT_TRUE(call->micOn.value());  // rooms are entered with the microphone on
    // Drops the call from the room's side, without hangUp, so the controller learns of it through
    // connected alone.
    call->connected.set(false);
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("/chat/api/rooms/o-me/join/") > homeJoins; }));
    EXPECT_FALSE(c.enteredRoomId.value());
    EXPECT_EQ(f.http.requestsTo("/chat/api/rooms/o-me/join/").last().json(),
              Json::parse(R"({"video": false, "client_type": "desktop"})"));
}

// The service seated the user in the room, then the call could not start:
// the seat goes back to the own office, so nobody sees the user there.
TEST(OfficeController, ARoomCallThatNeverConnectsLeavesNoSeatBehind) {
    OfficeControllerFixture f;
    TestRoomCalls calls;
    OfficeController& c = f.start();
    const auto blue = c.lobby.value()->rooms.first();
    f.http.on("POST", "/chat/api/rooms/blue/join/",
              FakeReply::json(200, Json::parse(R"({"call": {"id": "call-1", "conversation_id": "c", "status": "active",
                  "mode": "huddle"}, "livekit": {"url": "wss://rooms.test", "token": "lk", "e2ee_key": "k"}})")));
    f.http.on("POST", "/chat/api/rooms/o-me/join/", FakeReply::json(200, {{"state", "seated"}}));
    // Lets the join succeed and the connect after it fail, so the user holds a seat without a
    // call.
    calls.failConnect = true;
    const int homeJoins = f.requests("/chat/api/rooms/o-me/join/");
    f.await(c.enterSpace(blue));
    EXPECT_FALSE(c.enteredRoomId.value());
    // Checked without waiting: the seat is given back before enterSpace returns, and exactly once.
    EXPECT_EQ(f.requests("/chat/api/rooms/o-me/join/"), homeJoins + 1) << "the seat went back";
    EXPECT_EQ(f.http.requestsTo("/chat/api/rooms/o-me/join/").last().json(),
              Json::parse(R"({"video": false, "client_type": "desktop"})"));

    // A refusal seated nobody: nothing to take back.
    f.http.on("POST", "/chat/api/rooms/blue/join/", FakeReply::json(403, {{"code", "room_full"}}));
    // failConnect is still set but is not reached, because the refused join ends the connect
    // first. The count stays at homeJoins + 1, so a refusal is told apart from a call that failed
    // after seating the user.
    f.await(c.enterSpace(blue));
    EXPECT_EQ(f.requests("/chat/api/rooms/o-me/join/"), homeJoins + 1);
}

TEST(OfficeController, GoingBackHangsUpJoinsTheOwnOfficeAndReloads) {
    OfficeControllerFixture f;
    TestRoomCalls calls;
    OfficeController& c = f.start();
    // The join of the own office fails on purpose: the failure must be logged and the reload must
    // still come.
    f.http.on("POST", "/chat/api/rooms/o-me/join/", FakeReply::json(500, Json::object()));
    // Begun directly and not through the opener, so no join runs; the installed factory still
    // gives the call a fake controller whose hang-ups are counted.
    live_kit::ActiveCall::begin(QStringLiteral("Blue"));
    testing_support::LogCapture log;
    const int loads = f.presenceLoads();
    f.await(c.backToMyOffice());
    EXPECT_EQ(calls.controller()->hangUps, 1);
    EXPECT_EQ(f.requests("/chat/api/rooms/o-me/join/"), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Office: back to my office failed "))) << log.all().toStdString();
    EXPECT_EQ(f.presenceLoads(), loads + 1);

    // Without an own office in the lobby: no join, still a reload.
    f.http.on("GET", "/chat/api/offices/off-1/", FakeReply::json(200, Json::parse(R"({"id": "off-1", "floors": [
        {"id": "f1", "rooms": [{"id": "blue", "name": "Blue", "room_type": "meeting"}]}]})")));
    f.await(c.load());
    f.await(c.backToMyOffice());
    EXPECT_EQ(f.requests("/chat/api/rooms/o-me/join/"), 1);
    // Three loads since the count was taken: the first way home, the plain load and the second way
    // home.
    EXPECT_EQ(f.presenceLoads(), loads + 3);
}

TEST(OfficeController, AWorkspaceChangeStartsAfreshAndAFailedReloadKeepsTheLobby) {
    OfficeControllerFixture f;
    OfficeController& c = f.start();
    f.http.on("POST", "/chat/api/rooms/o-bo/knocks/", FakeReply::json(201, {{"id", "k-1"}, {"room_id", "o-bo"}}));
    f.await(c.knockOn(officeOf(c, "o-bo")));
    // A waiting knock and a picked floor are the two things that the workspace change further down
    // has to forget.
    f.await(c.showFloor(QStringLiteral("f2")));

    // A reload that fails while a lobby is shown changes nothing.
    f.http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(500, Json::object()));
    // The same failure is reported when no lobby is shown, as the end of this test checks; here
    // the user keeps what was there.
    f.await(c.load());
    EXPECT_FALSE(c.failed.value());
    EXPECT_EQ(c.lobby.value()->id, "f2");

    // The end state alone would not show that the old lobby was taken away first, so a listener
    // records the moment without one.
    bool sawNoLobby = false;
    auto watch = c.lobby.listen([&](const auto& lobby) { sawNoLobby = sawNoLobby || !lobby; });
    f.http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, OfficeControllerFixture::presence1()));
    // The user is asked for once and then remembered. The workspace change brings one more
    // request, and signing out makes the next load ask again, so the counts go from meBefore to +1
    // and then +2.
    const int meBefore = f.requests("/chat/api/me/");
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("organizationChanged")));
    // sawNoLobby comes first, as the old lobby would satisfy the other two conditions before the
    // event is handled.
    ASSERT_TRUE(processEventsUntil([&] { return sawNoLobby && c.lobby.value() && !c.loading.value(); }));
    EXPECT_EQ(f.requests("/chat/api/me/"), meBefore + 1);
    EXPECT_EQ(c.lobby.value()->id, "f1");  // the picked floor is forgotten
    EXPECT_FALSE(c.knock.value());
    EXPECT_EQ(f.requests("/chat/api/rooms/o-bo/knocks/k-1/"), 0);  // no cancel was sent

    // Signing out forgets what the repository remembered; the lobby stays.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("logout")));
    testing_support::flushEvents();
    EXPECT_TRUE(c.lobby.value());
    f.await(c.load());
    EXPECT_EQ(f.requests("/chat/api/me/"), meBefore + 2);

    // Without a lobby a failing load is told.
    f.http.on("GET", "/chat/api/offices/off-1/", FakeReply::json(500, Json::object()));
    // Takes the lobby away by hand, so the failing load has nothing to keep on screen and must set
    // failed.
    c.lobby.set(std::nullopt);
    f.await(c.load());
    EXPECT_TRUE(c.failed.value());
}

// Checks the mapping from code to text alone, with "Blue" put in as the room's name. Being seated
// is no refusal but takes the same path.
TEST(OfficeController, RefusalTextsOfARoomJoin) {
    const struct {
        const char* code;
        const char* text;  // nullptr: the call screen's own
    } cases[] = {
        {"knock_first", "Blue's door is closed. Knock to enter."},
        {"door_dnd", "Blue doesn't want to be disturbed"},
        {"room_full", "Blue is full"},
        {"call_full", "The call in Blue is full"},
        {"room_seated", "You're in Blue. The call starts once someone joins you."},
        {"call_not_live", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto text = OfficeController::joinFailure(QString::fromLatin1(c.code), QStringLiteral("Blue"));
        // The row with a null text expects no value at all, which leaves the wording to the call
        // screen.
        EXPECT_EQ(text.has_value(), c.text != nullptr);
        if (c.text) EXPECT_EQ(*text, QString::fromUtf8(c.text));
    }
}
