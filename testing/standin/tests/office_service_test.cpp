// The stand-in's virtual office and calls end to end: the sample user signed in on the
// program's own office client, against the stand-in over 127.0.0.1.
#include <gtest/gtest.h>

#include "auth_data/api/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "call_data/di/call_data_module.h"
#include "call_domain/entities/call_entity.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "office_data/di/office_data_module.h"
#include "office_domain/usecases/office_use_cases.h"
#include "standin/office_service.h"
#include "standin/standin_services.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "websocket/websocket_module.h"

using common::Json;
using testing_support::await;
using namespace office_domain;

namespace {

class OfficeStandinTest : public ::testing::Test {
protected:
    // The order matters: data and hosts come first, then the network clients, then the sign-in
    // that uses them, then the office's use cases and last the realtime connection, which needs
    // the signed-in session.
    void SetUp() override {
        services.addSampleData();
        services.office().setAnswerDelay(300);
        // The hosts are set by a static call and not through the locator, so this comes before
        // anything below sends a request.
        common::ApiUrl::setHosts(services.hosts());
        super_data::registerNetworkDependencies(locator, storage);
        // Built by hand just for the sign-in and gone when SetUp ends. It shares the locator's
        // AuthLocalSource.
        auth_data::AuthRepositoryImpl auth(
            std::make_shared<auth_data::AuthApiService>(locator.get<common::HttpClient>(super_data::dio::kAuth)),
            locator.get<common::AuthLocalSource>());
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without a signed-in user.
        ASSERT_TRUE(await(auth.login(QStringLiteral("demo@quorvel.test"), QStringLiteral("quorvel-demo"),
                                     QStringLiteral("northwind")))
                        .isRight());
        // The login above is given no application, so the token for the chat, which the offices
        // are served under, is put into the session here.
        locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("chat"), standin::StandinServices::appToken(QStringLiteral("chat"), 1)}});
        office_data::initOfficeDi(locator);

        // The office's channel over the realtime connection, as the office page follows it.
        const auto parts = super_data::clientParts(locator);
        // The connection is built from the same headers, refresher, tokens and session as the
        // locator's clients, so it speaks for the same signed-in user.
        realtime = websocket::WebsocketModule::getRealtimeRepository(
            websocket::WebsocketModule::getWebsocketDio(parts.headers, parts.refresher, parts.tokens, parts.session));
        // Listening starts before connect(), so no early frame is missed. Payloads are kept in the
        // order they arrive, which lastEvent() relies on.
        subscription = realtime->events().listen([this](const websocket::RealtimeEvent& e) { frames << e.payload; });
        await(realtime->connect(QStringLiteral("sso-demo-1")));
        realtime->subscribeChannel(QStringLiteral("office:1-hq"));
        realtime->subscribeChannel(QStringLiteral("office:nowhere"));
        // The wait looks at the server's own list of channels and not at the client's. A knock
        // made before the server has the channel would send its frame to nobody, and the tests
        // would wait for it in vain.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return services.realtime().subscribedChannels().contains(QStringLiteral("office:1-hq")); }));
    }
    // Disconnecting is awaited while `services` still exists, so the connection ends before its
    // server does.
    void TearDown() override { await(realtime->disconnect()); }

    // Finds an office by the title shown for it; the sample user's own is "Your office" and the
    // others carry their owner's name.
    OfficeEntity office(const OfficeLobbyEntity& lobby, const QString& title) {
        for (const OfficeEntity& o : lobby.offices)
            if (o.title == title) return o;
        // ADD_FAILURE marks the test as failed and goes on. An ASSERT would not compile here, as
        // it returns without a value.
        ADD_FAILURE() << "no office of " << title.toStdString();
        return {};
    }

    // The state the knock reached, as its realtime frames told it.
    QString settledState(const QString& knockId) {
        // Each round searches all recorded frames from the first, so an answer that came before
        // this call is found as well. Frames announcing a new knock are skipped, as are those of
        // other knocks; if several fit, the newest decides.
        const auto parse = locator.get<ParseKnockEventUseCase>();
        std::optional<OfficeKnockState> state;
        testing_support::processEventsUntil([&] {
            for (const Json& frame : frames)
                if (const auto event = parse->call(frame); event && !event->isNew && event->knock.id == knockId)
                    state = event->knock.state;
            return state.has_value();
        });
        // An empty text on timeout makes the caller's comparison fail with a readable message
        // instead of reading an empty optional.
        return state ? office_domain::wireValue(*state) : QString();
    }
    // The name of the newest office frame.
    std::string lastEvent() {
        // Pending events are handled first, so a frame already on its way counts as the newest.
        testing_support::flushEvents();
        return frames.isEmpty() ? std::string() : frames.last().value("event", std::string());
    }

    // Declared first and therefore destroyed last, after the clients and the connection that talk
    // to it.
    standin::StandinServices services;
    common::ServiceLocator locator;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    common::Subscription subscription;
    // Not cleared during a test, so a search through it sees everything since SetUp.
    QList<Json> frames;
};

}  // namespace

// Fixes the sample data the other tests build on: they pick rooms by index and offices by title,
// and expect a given answer from each owner's state.
TEST_F(OfficeStandinTest, TheSampleWorkspaceShowsEveryKindOfRoomAndColleague) {
    const auto result = await(locator.get<GetOfficeLobbyUseCase>()->call());
    ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
    const OfficeLobbyEntity& lobby = result.right();
    EXPECT_EQ(lobby.officeName, "Headquarters");
    EXPECT_EQ(lobby.name, "Ground floor");
    ASSERT_EQ(lobby.spaces.size(), 2);
    EXPECT_EQ(lobby.spaces[1].name, "Harbour annex");
    ASSERT_EQ(lobby.floors.size(), 2);
    EXPECT_EQ(lobby.floors[1].name, "Studio");

    QStringList rooms;
    for (const auto& r : lobby.rooms) rooms << r.name;
    // The order counts as well as the names, because the joining test takes rooms[2] for the Blue
    // room and rooms[3] for the Green room.
    EXPECT_EQ(rooms, QStringList({"Front desk", "Town hall", "Blue room", "Green room"}));
    EXPECT_EQ(lobby.rooms[1].kind, OfficeRoomKind::stage);
    EXPECT_EQ(lobby.rooms[1].speakerId, "sso-mara");
    EXPECT_EQ(lobby.rooms[1].raisedHandIds, QList<QString>({"sso-paul"}));
    // A live room and an empty one: joining the first gives a session at once, joining the second
    // gives none until somebody is there.
    EXPECT_TRUE(lobby.rooms[2].liveSince);
    EXPECT_FALSE(lobby.rooms[3].liveSince);

    const struct {
        const char* title;
        OfficeStatus status;
        const char* where;
    } offices[] = {
        {"Your office", OfficeStatus::mine, ""},
        {"Lee Moran", OfficeStatus::away, "In Blue room"},
        {"Mara Ionescu", OfficeStatus::away, "In Town hall"},
        {"Dan Popa", OfficeStatus::idle, ""},
        {"Ioana Radu", OfficeStatus::focus, ""},
        {"Victor Stan", OfficeStatus::offline, ""},
        {"Sofia Marin", OfficeStatus::inOffice, ""},
    };
    // With the count equal and each title found below, there is no room for an office the table
    // does not list.
    ASSERT_EQ(lobby.offices.size(), int(std::size(offices)));
    for (const auto& o : offices) {
        SCOPED_TRACE(o.title);
        const OfficeEntity found = office(lobby, QString::fromUtf8(o.title));
        EXPECT_EQ(found.status, o.status);
        // An office without a place reads as an empty text, so "" in the table stands for none.
        EXPECT_EQ(found.where.value_or(QString()), QLatin1String(o.where));
    }
    // A colleague waits at the sample user's door.
    const OfficeEntity mine = office(lobby, QStringLiteral("Your office"));
    ASSERT_TRUE(mine.knocker);
    EXPECT_EQ(mine.knocker->name, "Radu Enache");
}

// A knock ends in one of two ways: refused at once with a code, or accepted as waiting and settled
// later by a realtime frame. The table holds both kinds, told apart by whether `code` is empty.
TEST_F(OfficeStandinTest, KnocksFollowTheOwnersState) {
    const OfficeLobbyEntity lobby = await(locator.get<GetOfficeLobbyUseCase>()->call()).right();
    auto knock = [&](const char* title) {
        return await(locator.get<KnockUseCase>()->call(office(lobby, QString::fromUtf8(title)).id));
    };
    const struct {
        const char* title;
        const char* code;  // "" when the knock waits
        const char* answer;
    } cases[] = {
        {"Victor Stan", "nobody_online", ""}, {"Ioana Radu", "door_dnd", ""},  {"Lee Moran", "door_open", ""},
        {"Your office", "door_open", ""},     {"Sofia Marin", "", "admitted"}, {"Dan Popa", "", "expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto result = knock(c.title);
        // True when the code has a first character, that is, for the refusals. They leave nothing
        // to wait for, so the rest of the loop is skipped.
        if (*c.code) {
            ASSERT_TRUE(result.isLeft());
            EXPECT_EQ(call_domain::callFailureCode(result.left()), QLatin1String(c.code));
            continue;
        }
        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right().state, OfficeKnockState::waiting);
        // It goes out on the office's channel.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return lastEvent() == "room.knock"; }));
        // The second knock has to come before settledState(), which waits until the first is over.
        // Only while the first is still waiting is the answer "already_knocking".
        if (QLatin1String(c.title) == QLatin1String("Dan Popa"))
            EXPECT_EQ(call_domain::callFailureCode(knock(c.title).left()), "already_knocking");
        EXPECT_EQ(settledState(result.right().id), QLatin1String(c.answer));
    }

    // An admitted visitor joins the office's call; a knocker turned away waits a minute.
    const auto sofia =
        await(locator.get<JoinRoomUseCase>()->call({office(lobby, QStringLiteral("Sofia Marin")).id, false}));
    // The join works because the loop's knock on this office was admitted. Without a knock, an
    // office with a waiting door answers "knock_first", as the next test shows with Dan Popa.
    ASSERT_TRUE(sofia.isRight()) << sofia.left()->toString().toStdString();
    EXPECT_TRUE(sofia.right().session);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return lastEvent() == "presence.changed"; }));
    // Only the organisation's offices can be followed.
    EXPECT_FALSE(services.realtime().subscribedChannels().contains(QStringLiteral("office:nowhere")));
}

// No knock is made here, so each join is answered from the sample state alone.
TEST_F(OfficeStandinTest, JoiningRoomsAndOnesOwnOffice) {
    const OfficeLobbyEntity lobby = await(locator.get<GetOfficeLobbyUseCase>()->call()).right();
    auto join = [&](const QString& roomId) { return await(locator.get<JoinRoomUseCase>()->call({roomId, false})); };
    const auto own = join(office(lobby, QStringLiteral("Your office")).id);
    ASSERT_TRUE(own.isRight());
    EXPECT_FALSE(own.right().session);  // seated
    const auto blue = join(lobby.rooms[2].id);
    ASSERT_TRUE(blue.isRight());
    ASSERT_TRUE(blue.right().session);
    const auto green = join(lobby.rooms[3].id);
    ASSERT_TRUE(green.isRight());
    EXPECT_FALSE(green.right().session);  // nobody there yet
    // Dan Popa's door takes knocks, so joining asks for one first; Ioana Radu's refuses a join
    // with the same code as a knock.
    EXPECT_EQ(call_domain::callFailureCode(join(office(lobby, QStringLiteral("Dan Popa")).id).left()), "knock_first");
    EXPECT_EQ(call_domain::callFailureCode(join(office(lobby, QStringLiteral("Ioana Radu")).id).left()), "door_dnd");

    // The answer of a knock on one's own office: the colleague's knock is admitted.
    const auto answered = await(
        locator.get<AnswerKnockUseCase>()->call({office(lobby, QStringLiteral("Your office")).id, true, std::nullopt}));
    // The answer is the lobby as it stands afterwards, so the knocker must already be gone from
    // it. The colleague's side is told separately, by a frame for the sample knock with the id
    // "knock-1".
    ASSERT_TRUE(answered.isRight()) << answered.left()->toString().toStdString();
    EXPECT_FALSE(office(answered.right(), QStringLiteral("Your office")).knocker);
    EXPECT_EQ(settledState(QStringLiteral("knock-1")), "admitted");
}

// Radu Enache's office is on the other floor, so this lobby is asked for by the floor's id; the
// default one does not list him.
TEST_F(OfficeStandinTest, ARefusedKnockerWaitsAMinute) {
    const OfficeLobbyEntity lobby =
        await(locator.get<GetOfficeLobbyUseCase>()->call(QStringLiteral("1-studio"))).right();
    const QString radu = office(lobby, QStringLiteral("Radu Enache")).id;
    const auto first = await(locator.get<KnockUseCase>()->call(radu));
    ASSERT_TRUE(first.isRight());
    // This also waits for the refusal. Knocking again before it would meet a knock still waiting
    // and get "already_knocking" instead of the cooldown.
    EXPECT_EQ(settledState(first.right().id), "declined");
    EXPECT_EQ(call_domain::callFailureCode(await(locator.get<KnockUseCase>()->call(radu)).left()), "knock_cooldown");
}

// The console's `ring`: the colleague calls the sample user in their direct
// conversation; the sample user's decline is answered and told as an update.
TEST_F(OfficeStandinTest, TheColleagueRingsAndADeclineIsAnswered) {
    call_data::initCallDi(locator);
    // The ringing goes to the user's own channel, not the office's, so the server has to know of
    // it before the call is made.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return services.realtime().subscribedChannels().contains(QStringLiteral("user:sso-demo-1")); }));
    // The argument asks for a call with video, which startedWithVideo confirms below. The result
    // is empty when no call was made.
    const auto id = services.ringFromSecondUser(true);
    ASSERT_TRUE(id);
    const auto parseRinging = locator.get<call_domain::ParseCallRingingUseCase>();
    std::optional<call_domain::CallRingingEntity> ringing;
    // The parser gives nothing for frames of other kinds, so everything recorded can be run
    // through it until one turns out to be a ringing call.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        for (const Json& frame : frames)
            if (auto parsed = parseRinging->call(frame)) ringing = parsed;
        return ringing.has_value();
    }));
    EXPECT_EQ(ringing->call.id, *id);
    EXPECT_TRUE(ringing->isDirect());
    EXPECT_EQ(ringing->title(), QStringLiteral("Lee Moran"));
    EXPECT_TRUE(ringing->call.startedWithVideo);
    EXPECT_EQ(ringing->call.status, call_domain::CallStatus::ringing);
    EXPECT_EQ(ringing->call.participant(QStringLiteral("sso-demo-1"))->state,
              call_domain::CallParticipantState::ringing);

    const auto decline = locator.get<call_domain::DeclineCallUseCase>();
    ASSERT_TRUE(await(decline->call({*id, std::nullopt})).isRight());
    const auto parseUpdated = locator.get<call_domain::ParseCallUpdatedUseCase>();
    std::optional<call_domain::CallEntity> updated;
    // The same search with the parser for updates. The decline's own answer is only checked for
    // success; the new state is read from the frame, as another device would learn it.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        for (const Json& frame : frames)
            if (auto parsed = parseUpdated->call(frame)) updated = parsed;
        return updated.has_value();
    }));
    EXPECT_EQ(updated->status, call_domain::CallStatus::declined);
    EXPECT_EQ(updated->participant(QStringLiteral("sso-demo-1"))->state, call_domain::CallParticipantState::declined);
    // A second decline finds nothing ringing.
    EXPECT_EQ(call_domain::callFailureCode(await(decline->call({*id, std::nullopt})).left()), "not_ringing");
}
