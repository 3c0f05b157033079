/*
 * Runs the office use cases against a fake chat service, through the real wiring, repository and
 * HTTP client. A test serves a scenario, replaces single routes to delay or break them, awaits a
 * use case, and then checks both the result and the requests that reached the server. Request
 * counts matter as much as results, since they show what the repository remembers between calls.
 * That memory belongs to the fixture, so several tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "common/failure.h"
#include "office_data/repositories/office_repository_impl.h"
#include "office_fixture.h"
#include "testing/log_capture.h"

using namespace office_json;
using namespace office_domain;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// The own office is on "f1", so that is the floor shown when none is wished. The knock "k-7" on
// "o-me" has no state and therefore counts as waiting.
OfficeScenario twoFloors() {
    OfficeScenario s;
    s.detail["floors"] = Json::array(
        {floor("f1", Json::array({room("meet", "meeting", {{"name", "Blue"}}), privateOffice("o-me", "me")})),
         floor("f2", Json::array({privateOffice("o-bo", "bo")}), {{"position", 1}})});
    s.presence = Json{{"members", Json::array({member("bo", "Bo")})}, {"occupancy", Json::object()}};
    s.knocks =
        Json::array({{{"id", "k-7"}, {"room_id", "o-me"}, {"direction", "incoming"}, {"knocker", {{"sso_id", "bo"}}}}});
    return s;
}

// Matches the whole path: asking for "/chat/api/offices/" does not count requests for a single
// office below it. The cast lets the result be compared with plain int literals.
int count(const testing_support::FakeHttpServer& server, const char* path) {
    return int(server.requestsTo(QString::fromLatin1(path)).size());
}

// Gives null when the failure is of another kind.
const common::ServerFailure* serverFailure(const common::FailurePtr& f) { return f->as<common::ServerFailure>(); }

}  // namespace

TEST(OfficeRepository, RemembersTheUserOfficesAndOfficeUntilReset) {
    OfficeFixture f;
    // The office with the higher position comes first in the answer, so picking "off-1" proves
    // that the position decides and not the order sent.
    f.serve(twoFloors(), Json::array({{{"id", "off-2"}, {"name", "  "}, {"position", 5}},
                                      {{"id", "off-1"}, {"name", " HQ "}, {"position", 1}}}));
    f.server.on("GET", "/chat/api/offices/off-2/", FakeReply::json(200, {{"id", "off-2"}, {"name", "Annex"}}));
    // Presence and knocks without any of their keys must still load; the annex is opened with them
    // below.
    f.server.on("GET", "/chat/api/offices/off-2/presence/", FakeReply::json(200, Json::object()));
    f.server.on("GET", "/chat/api/offices/off-2/knocks/", FakeReply::json(200, Json::object()));
    // One use case serves the whole test. What is checked is the state that survives from one call
    // to the next.
    auto lobbyCase = f.useCase<GetOfficeLobbyUseCase>();

    // No main office: the lowest position; no floor wished: the own office's.
    auto first = f.await(lobbyCase->call());
    ASSERT_TRUE(first.isRight()) << first.left()->toString().toStdString();
    EXPECT_EQ(first.right().officeId, "off-1");
    EXPECT_EQ(first.right().id, "f1");
    ASSERT_EQ(first.right().spaces.size(), 2);
    // The offices are listed by position, 1 before 5, with names trimmed: " HQ " becomes "HQ", and
    // a name of blanks becomes "Office".
    EXPECT_EQ(first.right().spaces[0].id, "off-1");
    EXPECT_EQ(first.right().spaces[0].name, "HQ");
    EXPECT_EQ(first.right().spaces[1].name, "Office");

    auto second = f.await(lobbyCase->call(QStringLiteral("f2")));
    EXPECT_EQ(second.right().id, "f2");
    // Without a floor the wish is forgotten.
    EXPECT_EQ(f.await(lobbyCase->call()).right().id, "f1");
    // Three lobbies have been loaded by now, but the user and the list of offices were fetched
    // once.
    EXPECT_EQ(count(f.server, "/chat/api/me/"), 1);
    EXPECT_EQ(count(f.server, "/chat/api/offices/"), 1);

    // Wishes for "f2" again before the office changes. The annex has no floors, so its lobby
    // carries the office's own id.
    f.await(lobbyCase->call(QStringLiteral("f2")));
    auto annex = f.await(lobbyCase->ofOffice(QStringLiteral("off-2")));
    ASSERT_TRUE(annex.isRight());
    EXPECT_EQ(annex.right().officeId, "off-2");
    EXPECT_EQ(annex.right().id, "off-2");
    // Unlike the floor, the chosen office is kept when a later call names none.
    EXPECT_EQ(f.await(lobbyCase->call()).right().officeId, "off-2");

    // Drops the chosen office along with the remembered user and list. The next call picks by
    // position again, which gives "off-1", and asks for both a second time.
    lobbyCase->reset();
    auto again = f.await(lobbyCase->call());
    EXPECT_EQ(again.right().officeId, "off-1");
    EXPECT_EQ(count(f.server, "/chat/api/me/"), 2);
    EXPECT_EQ(count(f.server, "/chat/api/offices/"), 2);

    // Every request carries the chat application's token and the bearer.
    for (const RecordedRequest& r : f.server.requests()) {
        // The session holds a token for "crm" as well, and lists it first, so this shows that the
        // token is looked up by application.
        EXPECT_EQ(r.header("SAAS-APP-TOKEN"), "app-chat") << r.path.toStdString();
        EXPECT_EQ(r.header("Authorization"), "Bearer acc-t") << r.path.toStdString();
    }
}

TEST(OfficeRepository, TheThreeOfficeRequestsRunTogetherAndAFailingKnockListIsTolerated) {
    OfficeFixture f;
    // The one office has no name or position and is marked as main; this also shows that such a
    // sparse entry is enough to load it.
    f.serve(twoFloors(), Json::array({{{"id", "off-1"}, {"is_main", true}}}));
    QElapsedTimer clock;
    clock.start();
    QHash<QString, qint64> arrived;
    // Wraps a reply so that the arrival time of its request is noted. The inner lambda copies the
    // reply, because the parameter is gone by the time a request arrives; the clock and the hash
    // are shared by reference.
    const auto note = [&](FakeReply reply) {
        return [&, reply](const RecordedRequest& r) {
            arrived.insert(r.path, clock.elapsed());
            return reply;
        };
    };
    // Only the detail is slow. Requests sent one after another would reach the server at least 600
    // ms after the detail's, so a gap below 500 ms means that they did not wait for its answer.
    f.server.on("GET", "/chat/api/offices/off-1/",
                note(FakeReply::json(200, twoFloors().detail).after(std::chrono::milliseconds(600))));
    f.server.on("GET", "/chat/api/offices/off-1/presence/", note(FakeReply::json(200, twoFloors().presence)));
    f.server.on("GET", "/chat/api/offices/off-1/knocks/", note(FakeReply::json(500, {{"detail", "boom"}})));

    auto lobby = f.await(f.useCase<GetOfficeLobbyUseCase>()->call());
    ASSERT_TRUE(lobby.isRight()) << lobby.left()->toString().toStdString();
    // The hash is keyed by path, so three entries mean that all three routes were asked.
    ASSERT_EQ(arrived.size(), 3);
    const qint64 detailAt = arrived.value(QStringLiteral("/chat/api/offices/off-1/"));
    // Both others went out before the detail was answered.
    EXPECT_LT(arrived.value(QStringLiteral("/chat/api/offices/off-1/presence/")), detailAt + 500);
    EXPECT_LT(arrived.value(QStringLiteral("/chat/api/offices/off-1/knocks/")), detailAt + 500);
    // The scenario has "k-7" waiting on this office. With the knock list failing, the lobby still
    // loads, just without a knocker.
    EXPECT_FALSE(lobby.right().offices.first().knocker);
}

TEST(OfficeRepository, FailuresOfALoad) {
    // The step that fails decides the kind of failure. The user and the list of offices give a
    // ServerFailure with the status. An error in the office's own requests gives an OtherFailure,
    // even for a 404, and so does a 200 whose body cannot be read.
    const struct {
        const char* name;
        const char* path;
        FakeReply reply;
        bool server;      // a ServerFailure, else an OtherFailure
        int status;       // of a ServerFailure
        const char* log;  // a line that must be logged
    } cases[] = {
        {"the user refused", "/chat/api/me/", FakeReply::json(403, {{"code", "forbidden"}}), true, 403,
         "office api error api/me/ 403"},
        {"no answer at all", "/chat/api/offices/", FakeReply::dropped(), true, 0, "office api error api/offices/ 0"},
        {"the detail failing", "/chat/api/offices/off-1/", FakeReply::json(404, {{"detail", "gone"}}), false, 0,
         "office error "},
        {"the presence unreadable", "/chat/api/offices/off-1/presence/",
         FakeReply::json(200, {{"members", Json::array({{{"online", true}}})}}), false, 0, "office error "},
        {"an office list that does not read", "/chat/api/offices/", FakeReply::json(200, {{"results", "x"}}), false, 0,
         "office error "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfficeFixture f;
        f.serve(twoFloors());
        // Replaces one of the served routes, so everything up to that step still succeeds.
        f.server.on("GET", QString::fromLatin1(c.path), c.reply);
        // Created before the call, so that it sees the lines logged during the load, and inside
        // the loop, so that lines of an earlier row cannot satisfy a later one.
        testing_support::LogCapture log;
        auto result = f.await(f.useCase<GetOfficeLobbyUseCase>()->call());
        ASSERT_TRUE(result.isLeft());
        if (c.server) {
            const auto* failure = serverFailure(result.left());
            ASSERT_NE(failure, nullptr) << result.left()->toString().toStdString();
            EXPECT_EQ(failure->statusCode(), c.status);
            // A refusal with a body carries an error object. A dropped connection has status 0 and
            // nothing to read one from.
            EXPECT_EQ(failure->errorObject().has_value(), c.status != 0);
        } else {
            EXPECT_TRUE(result.left()->is<common::OtherFailure>()) << result.left()->toString().toStdString();
        }
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.log))) << log.all().toStdString();
        // The fixture stored this access token, and the requests carry it; it must not show up in
        // the log of a failed load.
        EXPECT_FALSE(log.contains(QStringLiteral("acc-t")));
    }
}

TEST(OfficeRepository, AnEmptyWorkspaceIsAskedAgainOnTheNextLoad) {
    OfficeFixture f;
    // A workspace with an empty list of offices: the request succeeds, but there is nothing to
    // choose.
    f.serve(twoFloors(), Json::array());
    auto lobbyCase = f.useCase<GetOfficeLobbyUseCase>();
    auto empty = f.await(lobbyCase->call());
    ASSERT_TRUE(empty.isLeft());
    const auto* other = empty.left()->as<common::OtherFailure>();
    ASSERT_NE(other, nullptr);
    // The load fails with this text rather than with an error of the server, which had answered
    // normally.
    EXPECT_EQ(other->message(), "No office in the workspace");

    // An office appears; "Try again" finds it. The user is not asked for again.
    f.server.on("GET", "/chat/api/offices/", FakeReply::json(200, {{"results", Json::array({{{"id", "off-1"}}})}}));
    auto found = f.await(lobbyCase->call());
    ASSERT_TRUE(found.isRight());
    // The empty list was not remembered, or the second load would have failed again without
    // asking. The user's id from the first load was kept.
    EXPECT_EQ(count(f.server, "/chat/api/offices/"), 2);
    EXPECT_EQ(count(f.server, "/chat/api/me/"), 1);
}

TEST(OfficeRepository, KnocksAndTheirAnswers) {
    OfficeFixture f;
    f.serve(twoFloors());
    // The reply has a state the client does not know and a display name with blanks around it, to
    // check the fallback and the trimming.
    f.server.on("POST", "/chat/api/rooms/o-bo/knocks/",
                FakeReply::json(201, {{"id", "k-1"},
                                      {"room_id", "o-bo"},
                                      {"state", "later"},
                                      {"knocker", {{"sso_id", "me"}, {"display_name", " Me "}}}}));
    f.server.on("POST", "/chat/api/rooms/o-cy/knocks/", FakeReply::json(409, {{"code", "door_dnd"}}));
    f.server.on("DELETE", "/chat/api/rooms/o-bo/knocks/k-1/", FakeReply::empty(204));
    f.server.on("POST", "/chat/api/rooms/o-me/knocks/k-7/admit/", FakeReply::empty(204));
    // A decline answered with plain text still counts as done: the answer's body is not read as
    // JSON, and the lobby is loaded afresh.
    f.server.on("POST", "/chat/api/rooms/o-me/knocks/k-9/decline/", FakeReply::text(200, "ok"));

    auto knock = f.await(f.useCase<KnockUseCase>()->call(QStringLiteral("o-bo")));
    ASSERT_TRUE(knock.isRight());
    EXPECT_EQ(knock.right().id, "k-1");
    EXPECT_EQ(knock.right().roomId, "o-bo");
    EXPECT_EQ(knock.right().state, OfficeKnockState::waiting);  // an unknown state
    ASSERT_TRUE(knock.right().knocker);
    EXPECT_EQ(knock.right().knocker->name, "Me");
    // A knock has nothing to say beyond its path, but the body is sent as an empty JSON object.
    EXPECT_EQ(f.server.requestsTo("/chat/api/rooms/o-bo/knocks/").first().json(), Json::object());

    auto refused = f.await(f.useCase<KnockUseCase>()->call(QStringLiteral("o-cy")));
    ASSERT_TRUE(refused.isLeft());
    // The code comes from the body of the 409, so a caller can tell a dnd door from other
    // refusals.
    EXPECT_EQ(call_domain::callFailureCode(refused.left()), "door_dnd");
    EXPECT_EQ(serverFailure(refused.left())->statusCode(), 409);

    // Cancelling takes the knock returned above and builds the path from both its ids,
    // rooms/o-bo/knocks/k-1/.
    EXPECT_TRUE(f.await(f.useCase<CancelKnockUseCase>()->call(knock.right())).isRight());
    EXPECT_EQ(count(f.server, "/chat/api/rooms/o-bo/knocks/k-1/"), 1);

    // Its calls take the room, whether to admit, and optionally the knock's id. Without an id, the
    // knock remembered for that room is used.
    auto answer = f.useCase<AnswerKnockUseCase>();
    // Before any lobby nothing is known of a knock on o-me: nothing is sent, a lobby comes back.
    auto blind = f.await(answer->call({QStringLiteral("o-me"), true, std::nullopt}));
    ASSERT_TRUE(blind.isRight());
    EXPECT_EQ(count(f.server, "/chat/api/rooms/o-me/knocks/k-7/admit/"), 0);
    // That load found k-7 waiting on o-me: the answer uses it.
    auto admitted = f.await(answer->call({QStringLiteral("o-me"), true, std::nullopt}));
    ASSERT_TRUE(admitted.isRight());
    EXPECT_EQ(count(f.server, "/chat/api/rooms/o-me/knocks/k-7/admit/"), 1);
    // An answer returns a newly loaded lobby, so the caller needs no second call.
    EXPECT_EQ(admitted.right().officeId, "off-1");
    // A given id is used as it is. "k-9" is not in the served list, and "k-7" is the knock known
    // for this room, yet the request goes to "k-9".
    auto declined = f.await(answer->call({QStringLiteral("o-me"), false, QStringLiteral("k-9")}));
    ASSERT_TRUE(declined.isRight());
    EXPECT_EQ(count(f.server, "/chat/api/rooms/o-me/knocks/k-9/decline/"), 1);

    // An admit that succeeds and a reload that fails: the reload's failure.
    f.server.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(502, {{"detail", "down"}}));
    auto reloadFailed = f.await(answer->call({QStringLiteral("o-me"), true, QStringLiteral("k-7")}));
    ASSERT_TRUE(reloadFailed.isLeft());
    EXPECT_TRUE(reloadFailed.left()->is<common::OtherFailure>());
    // The second admit did reach the server although the result is a failure. A failed answer
    // therefore does not mean that the knock is still open.
    EXPECT_EQ(count(f.server, "/chat/api/rooms/o-me/knocks/k-7/admit/"), 2);
}

TEST(OfficeRepository, JoiningARoom) {
    // Used by the one row that returns a call; raw string, as the JSON is full of quotes.
    const Json session =
        Json::parse(R"({"call": {"id": "call-1", "conversation_id": "c", "status": "active", "mode": "huddle"},
        "livekit": {"url": "wss://rooms.test", "token": "lk", "e2ee_key": "key"}})");
    // A 200 alone is no success. The body has to say "seated" or contain a call; another state, an
    // array or an empty body ends in an OtherFailure.
    const struct {
        const char* name;
        FakeReply reply;
        int outcome;  // 0 seated, 1 a session, 2 OtherFailure, 3 ServerFailure
    } cases[] = {
        {"seated", FakeReply::json(200, {{"state", "seated"}}), 0},
        {"a call session", FakeReply::json(200, session), 1},
        {"another object without call", FakeReply::json(200, {{"state", "queued"}}), 2},
        {"not an object", FakeReply::json(200, Json::array()), 2},
        {"no body", FakeReply::empty(200), 2},
        {"refused", FakeReply::json(403, {{"code", "knock_first"}}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no serve() here: joining works without a lobby having been loaded first.
        OfficeFixture f;
        f.server.on("POST", "/chat/api/rooms/meet/join/", c.reply);
        auto result = f.await(f.useCase<JoinRoomUseCase>()->call({QStringLiteral("meet"), true}));
        // Checked in all rows, also those that fail, since the request is the same whatever the
        // reply. The second argument of the call becomes "video".
        EXPECT_EQ(f.server.requestsTo("/chat/api/rooms/meet/join/").first().json(),
                  Json::parse(R"({"video": true, "client_type": "desktop"})"));
        switch (c.outcome) {
            case 0:
                ASSERT_TRUE(result.isRight());
                // Being seated is a success without a session, so callers have to check for one
                // before using it.
                EXPECT_FALSE(result.right().session);
                break;
            case 1:
                ASSERT_TRUE(result.isRight());
                ASSERT_TRUE(result.right().session);
                EXPECT_EQ(result.right().session->call.id, "call-1");
                EXPECT_EQ(result.right().session->liveKit.url, "wss://rooms.test");
                break;
            case 2:
                ASSERT_TRUE(result.isLeft());
                EXPECT_TRUE(result.left()->is<common::OtherFailure>());
                break;
            default:
                ASSERT_TRUE(result.isLeft());
                // A refusal keeps the server's code, here "knock_first", so that the caller can
                // react to it.
                EXPECT_EQ(call_domain::callFailureCode(result.left()), "knock_first");
        }
    }
}

TEST(OfficeRepository, IdsAreOnePathSegmentAndDotSegmentsAreRefusedBeforeSending) {
    OfficeFixture f;
    // Answers any path with a successful join. If a bad id were sent after all, the join below
    // would succeed and the test would notice.
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::json(200, {{"state", "seated"}}); });
    auto join = f.await(f.useCase<JoinRoomUseCase>()->call({QStringLiteral("a/b?c#d"), false}));
    ASSERT_TRUE(join.isRight());
    ASSERT_EQ(f.server.requests().size(), 1);
    // The slash, question mark and hash are percent-encoded. Left alone, "a/b" would become two
    // segments, "?c" a query and "#d" a fragment.
    EXPECT_EQ(f.server.requests().first().encodedPath, "/chat/api/rooms/a%2Fb%3Fc%23d/join/");

    // Forgets the good join, whose path contains "/rooms/" and would fail the check after the
    // loop.
    f.server.clearRequests();
    // URL normalisation removes dot segments, so rooms/../join/ would turn into join/, a different
    // endpoint. An empty id would leave an empty segment.
    for (const QString& bad : {QStringLiteral("."), QStringLiteral(".."), QString()}) {
        EXPECT_TRUE(f.await(f.useCase<JoinRoomUseCase>()->call({bad, false})).isLeft());
        EXPECT_TRUE(f.await(f.useCase<KnockUseCase>()->call(bad)).isLeft());
        // A cancel puts two ids into its path. They are made bad one at a time, first the room's
        // and then the knock's, so that one check cannot hide the lack of the other.
        OfficeKnockEntity knock{QStringLiteral("k"), bad, OfficeKnockState::waiting, std::nullopt};
        EXPECT_TRUE(f.await(f.useCase<CancelKnockUseCase>()->call(knock)).isLeft());
        knock.roomId = QStringLiteral("r");
        knock.id = bad;
        EXPECT_TRUE(f.await(f.useCase<CancelKnockUseCase>()->call(knock)).isLeft());
        EXPECT_TRUE(f.await(f.useCase<GetOfficeLobbyUseCase>()->ofOffice(bad)).isLeft());
    }
    // Looks for room paths rather than for no requests at all, because opening an office may first
    // ask for the user or the list of offices.
    for (const auto& r : f.server.requests()) EXPECT_FALSE(r.path.contains(QLatin1String("/rooms/")));
    EXPECT_EQ(count(f.server, "/chat/api/offices/./"), 0);
}

TEST(OfficeRepository, EveryFormOfAKnockEvent) {
    OfficeFixture f;
    auto parse = f.useCase<ParseKnockEventUseCase>();
    // The event's name decides isNew, "room.knock" against "room.knock.updated". The knock itself
    // is read from data.knock if that is a map and otherwise from data. Rows that expect no event
    // leave the state as {}, which is not compared.
    const struct {
        const char* name;
        const char* frame;
        bool event;
        bool isNew;
        OfficeKnockState state;
        const char* knocker;  // "" for none
    } cases[] = {
        {"a new knock under \"knock\"",
         R"({"event": "room.knock", "data": {"knock": {"id": "k1", "room_id": "r1", "state": "waiting",
             "knocker": {"sso_id": "bo", "first_name": "Bo"}}}})",
         true, true, OfficeKnockState::waiting, "Bo"},
        {"a change, the data is the knock",
         R"({"event": "room.knock.updated", "data": {"id": "k1", "room_id": "r1", "state": "admitted"}})", true, false,
         OfficeKnockState::admitted, ""},
        {"an unknown state is waiting",
         R"({"event": "room.knock.updated", "data": {"id": "k1", "room_id": "r1", "state": "lost"}})", true, false,
         OfficeKnockState::waiting, ""},
        {"a knocker without SSO id is nobody",
         R"({"event": "room.knock", "data": {"id": "k1", "room_id": "r1", "knocker": {"first_name": "X"}}})", true,
         true, OfficeKnockState::waiting, ""},
        {"a knocker without a name is Someone",
         R"({"event": "room.knock", "data": {"id": "k1", "room_id": "r1", "knocker": {"sso_id": "x"}}})", true, true,
         OfficeKnockState::waiting, "Someone"},
        {"\"knock\" that is not a map: the data is read",
         R"({"event": "room.knock", "data": {"knock": 5, "id": "k2", "room_id": "r2"}})", true, true,
         OfficeKnockState::waiting, ""},
        {"no room_id", R"({"event": "room.knock", "data": {"id": "k1"}})", false, false, {}, ""},
        {"a null id", R"({"event": "room.knock", "data": {"id": null, "room_id": "r"}})", false, false, {}, ""},
        {"another event",
         R"({"event": "presence.changed", "data": {"id": "k1", "room_id": "r1"}})",
         false,
         false,
         {},
         ""},
        {"no event", R"({"type": "presence_join", "user": "u"})", false, false, {}, ""},
        {"data that is a list", R"({"event": "room.knock", "data": []})", false, false, {}, ""},
        {"a wrong type", R"({"event": "room.knock", "data": {"id": 3, "room_id": "r"}})", false, false, {}, ""},
        {"not a map", R"([1, 2])", false, false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        const auto event = parse->call(Json::parse(c.frame));
        ASSERT_EQ(event.has_value(), c.event);
        // A missing or null id yields no event, and the test asks nothing of the log there. An id
        // of the wrong type, such as the number 3, must also leave a line in the log.
        if (QLatin1String(c.name) == QLatin1String("a wrong type"))
            EXPECT_TRUE(log.contains(QStringLiteral("office knock event unreadable "))) << log.all().toStdString();
        // Rows without an event end here; the optional is empty and must not be dereferenced
        // below.
        if (!event) continue;
        EXPECT_EQ(event->isNew, c.isNew);
        EXPECT_EQ(event->knock.state, c.state);
        // A knocker without an SSO id is dropped and compares as "". One with an id but no name is
        // kept as "Someone".
        EXPECT_EQ(event->knock.knocker ? event->knock.knocker->name : QString(), QLatin1String(c.knocker));
        // The frames carry no presence level, so a knocker taken from one is not marked idle.
        if (event->knock.knocker) EXPECT_FALSE(event->knock.knocker->idle);
    }
    // Parsing works on the frame alone; after all rows the server has not been asked for anything.
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(OfficeRepository, WiringRegistersTheClientServiceRepositoryAndUseCases) {
    OfficeFixture f;
    EXPECT_TRUE(f.locator.isRegistered<common::HttpClient>(office_data::kOfficeDio));
    const auto service = f.locator.get<office_data::OfficeApiService>();
    // Two lookups have to give the same instance, so the service is shared and not built per
    // lookup.
    EXPECT_EQ(service, f.locator.get<office_data::OfficeApiService>());
    // The repository is registered under its domain interface; the cast gives null if another
    // implementation is behind it.
    EXPECT_NE(std::dynamic_pointer_cast<office_data::OfficeRepositoryImpl>(f.locator.get<OfficeRepository>()), nullptr);
    const auto client = f.locator.get<common::HttpClient>(office_data::kOfficeDio);
    // The client takes its address from the hosts the fixture set, which is what directs these
    // tests to the fake server.
    EXPECT_EQ(client->options().baseUrl, f.server.baseUrl() + QStringLiteral("chat/"));
    EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(30));
    EXPECT_EQ(client->options().receiveTimeout, std::chrono::seconds(30));
    EXPECT_EQ(client->options().sendTimeout, std::chrono::seconds(30));
    EXPECT_NE(f.useCase<AnswerKnockUseCase>(), nullptr);
    EXPECT_NE(f.useCase<ParseKnockEventUseCase>(), nullptr);
}

// A sign-out resets the repository while a load may wait for the service:
// that load fails instead of keeping the old user's answers (the next load
// asks who the user is again) or reading what the reset cleared.
TEST(OfficeRepository, ALoadThatAResetOvertakesFailsAndKeepsNothing) {
    // Where the load waits as the reset comes, what is answered there, and how often the offices are asked for by
    // then and the next load.
    const OfficeScenario scenario = twoFloors();
    const struct {
        const char* waitingFor;
        Json answer;
        // In the first row the reset comes before the offices were asked for, so the next load's
        // request is the only one. In the second row the load was already past that step, which
        // makes two.
        int officesAsked;
    } cases[] = {{"/chat/api/me/", Json{{"user", {{"sso_id", scenario.own.toStdString()}}}}, 1},
                 {"/chat/api/offices/off-1/", scenario.detail, 2}};
    for (const auto& c : cases) {
        const char* const waitingFor = c.waitingFor;
        SCOPED_TRACE(waitingFor);
        OfficeFixture f;
        f.serve(scenario);
        // The same answer as before, only late. The delay keeps the load waiting at this step long
        // enough for the reset to come in between.
        f.server.on("GET", QString::fromLatin1(waitingFor),
                    FakeReply::json(200, c.answer).after(std::chrono::milliseconds(300)));
        auto lobbyCase = f.useCase<GetOfficeLobbyUseCase>();

        auto overtaken = lobbyCase->call();
        // Runs the event loop until the server has seen the request. A reset before that could
        // come too early and would not test the wait at this step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return count(f.server, waitingFor) == 1; }, 5000));
        // The answer still arrives after this; the load has to notice the reset when it resumes.
        lobbyCase->reset();
        const auto failed = f.await(std::move(overtaken));
        ASSERT_TRUE(failed.isLeft());
        const auto* other = failed.left()->as<common::OtherFailure>();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->message(), "the office was reset while it loaded");

        // The new load passes the same slow route and succeeds, so the reset ended the old load
        // and did not leave the repository unusable.
        const auto fresh = f.await(lobbyCase->call());
        ASSERT_TRUE(fresh.isRight()) << fresh.left()->toString().toStdString();
        EXPECT_EQ(fresh.right().officeId, "off-1");
        // Asked for once before the reset and once after it in both rows, so the overtaken load
        // left no user behind.
        EXPECT_EQ(count(f.server, "/chat/api/me/"), 2);
        EXPECT_EQ(count(f.server, "/chat/api/offices/"), c.officesAsked);
    }
}
