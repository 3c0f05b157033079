// Colleagues' peers in calls' rooms: which calls bring one, what the peer is
// started with and told, and that it leaves with the last caller. A shell
// script stands in for node and the LiveKit peer: it notes its arguments and
// every command line it reads until its input closes.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "office_data/di/office_data_module.h"
#include "office_domain/usecases/office_use_cases.h"
#include "standin/call_service.h"
#include "standin/chat_service.h"
#include "standin/room_peers.h"
#include "standin_fixture.h"

namespace {

using namespace call_domain;

// Puts the fake peer in place before the stand-in reads where peers are.
struct FakePeerScript {
    // The environment is process-wide and peers are started from it, so both variables must be set
    // before a peer is due.
    FakePeerScript() {
        QFile script(dir.filePath(QStringLiteral("peer.sh")));
        script.open(QIODevice::WriteOnly);
        // The loop remembers the previous argument: "--room r1 --identity g1" gives the files
        // r1.g1.args, .in and .left. Their order matters to the tests: .args is complete before
        // .in appears, and .left appears only after cat has seen the end of input, when .in no
        // longer grows. Arguments are written one per line so that they can be split again.
        script.write(R"(room=; identity=
for a; do case "$previous" in --room) room=$a;; --identity) identity=$a;; esac; previous=$a; done
out="$(dirname "$0")/$room.$identity"
printf '%s\n' "$@" > "$out.args"
cat > "$out.in"
touch "$out.left"
)");
        script.close();
        // The shell takes node's place and gets the script's path as its first argument, so $0 in
        // the script leads back to the temporary folder.
        qputenv("QUORVEL_STANDIN_NODE", "/bin/sh");
        qputenv("QUORVEL_STANDIN_PEER_SCRIPT", script.fileName().toUtf8());
    }
    // Unset so that later tests in the process do not start a script whose folder is gone; dir
    // removes itself right after this body.
    ~FakePeerScript() {
        qunsetenv("QUORVEL_STANDIN_NODE");
        qunsetenv("QUORVEL_STANDIN_PEER_SCRIPT");
    }
    QString file(const QString& room, const QString& identity, const char* suffix) const {
        return dir.filePath(room + u'.' + identity + QLatin1String(suffix));
    }
    // A file that does not exist yet reads as empty text, which lets told poll before the peer has
    // started.
    QString read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
};

// The order of the bases matters: FakePeerScript is built first, so the variables are set before
// StandinTest's constructor runs, and it is destroyed last, so the folder outlives the fixture.
class RoomPeersTest : public FakePeerScript, public StandinTest {
protected:
    // ASSERT_TRUE returns from this helper only: after a failed login the chat token is not set,
    // yet the calling test goes on.
    void signIn(Device& device, const QString& email) {
        call_data::initCallDi(device.locator);
        ASSERT_TRUE(
            device.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{email, kPassword, "northwind"}).isRight());
        device.locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("chat"), standin::StandinServices::appToken(QStringLiteral("chat"), 1)}});
    }
    // Titles depend on who looks, hence the viewer; a title not in that viewer's list gives an
    // empty id.
    QString conversation(const QString& viewer, const QString& title) {
        return services.chat().conversationIdsByTitle(1, viewer, services.users()).value(title);
    }
    // The sample user starts a call in the conversation of that title.
    CallSessionEntity startAsSampleUser(Device& device, const char* title) {
        // ASSERT macros cannot be used in a function that returns a value, so a failed start is
        // recorded and an empty session returned. Callers check the id or the meeting before they
        // go on.
        signIn(device, kDemo);
        const auto started =
            device.run<StartCallUseCase>(StartCallUseCaseParams{conversation("sso-demo-1", title), false});
        EXPECT_TRUE(started.isRight());
        return started.isRight() ? started.right() : CallSessionEntity{};
    }
    // Waits for the peer's command lines to hold `what`.
    bool told(const QString& room, const QString& identity, const QString& what) {
        // Events are processed while waiting, for up to five seconds, and the file is read anew
        // each time. Callers pass the start of a command without its closing brace, so further
        // fields may follow, but key order and spacing must match.
        return testing_support::processEventsUntil([&] { return read(file(room, identity, ".in")).contains(what); },
                                                   std::chrono::seconds(5));
    }
};

TEST_F(RoomPeersTest, TheOtherSampleUserKeepsTheCallerCompanyInTheirConversationsCalls) {
    struct Case {
        const char* caller;
        const char* title;  // as the caller's list names the conversation
        const char* guest;  // none: nobody comes
    };
    const QList<Case> cases = {
        {"demo@quorvel.test", "Lee Moran", "sso-demo-2"},
        {"demo@quorvel.test", "Design crit", "sso-demo-2"},
        {"lee+ops@quorvel.test", "Ana Petrescu", "sso-demo-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The device is new for each case but the services are shared, so each case ends its call
        // before the next begins.
        Device device;
        signIn(device, QString::fromLatin1(c.caller));
        // The first letter decides the id: "demo@..." gives sso-demo-1, anything else sso-demo-2.
        // A new caller in the table has to fit this.
        const QString viewer = c.caller[0] == 'd' ? QStringLiteral("sso-demo-1") : QStringLiteral("sso-demo-2");
        const QString id = conversation(viewer, QString::fromUtf8(c.title));
        ASSERT_FALSE(id.isEmpty());
        const auto started = device.run<StartCallUseCase>(StartCallUseCaseParams{id, true});
        ASSERT_TRUE(started.isRight());
        const CallSessionEntity session = started.right();
        const QString room = session.call.id;
        const QString guest = QString::fromLatin1(c.guest);

        // This wait comes first because a command in .in proves that .args, read next, is
        // complete.
        ASSERT_TRUE(told(room, guest, QStringLiteral(R"({"cmd":"publish")")));
        const QStringList args = read(file(room, guest, ".args")).split(u'\n', Qt::SkipEmptyParts);
        // Gives the argument after a flag: in [--room, r1, --url, u] "--url" is at 2, so the
        // result is item 3, u. For an absent flag indexOf gives -1 and the result is the first
        // argument, not an empty text.
        const auto after = [&](const char* flag) { return args.value(args.indexOf(QLatin1String(flag)) + 1); };
        const auto rooms = standin::CallService::Rooms::fromEnvironment();
        EXPECT_EQ(after("--url"), rooms.url);
        EXPECT_EQ(after("--secret"), rooms.secret);
        // Caller and peer need the same key, or neither could decrypt the other's media.
        EXPECT_EQ(after("--e2ee-key"), session.liveKit.e2eeKey);
        EXPECT_TRUE(told(room, guest, QStringLiteral(R"({"cmd":"camera")")));
        EXPECT_TRUE(told(room, guest, QStringLiteral(R"({"cmd":"tone","on":true})")));
        // A guest missing from the list gives nullopt, which differs from joined, so absence fails
        // the check too. The list is the one the start returned: the guest counts as joined from
        // the beginning.
        const auto guestState = [&](const CallEntity& call) -> std::optional<CallParticipantState> {
            for (const auto& p : call.participants)
                if (p.user.ssoId == guest) return p.state;
            return std::nullopt;
        };
        EXPECT_EQ(guestState(session.call), CallParticipantState::joined);

        // The caller leaves: so does the colleague, and the call ends.
        ASSERT_TRUE(device.run<LeaveCallUseCase>(room).isRight());
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return QFile::exists(file(room, guest, ".left")); },
                                                        std::chrono::seconds(5)));
        // Joining by the old id tells an ended call from one that is merely empty.
        const auto ended = device.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = room});
        ASSERT_TRUE(ended.isLeft());
        EXPECT_EQ(callFailureCode(ended.left()), QStringLiteral("call_not_live"));
    }
}

TEST_F(RoomPeersTest, ACallWithoutTheColleagueAndACompanionBringNobody) {
    Device device;
    signIn(device, kDemo);
    // A conversation of the sample user that the other one is not in.
    QString without;
    // Iterating the map gives its values, the ids; if several fit, the last one is used.
    const auto titles = services.chat().conversationIdsByTitle(1, "sso-demo-1", services.users());
    for (const QString& id : titles)
        if (!services.chat().isMember(id, QStringLiteral("sso-demo-2"))) without = id;
    ASSERT_FALSE(without.isEmpty());
    const auto started = device.run<StartCallUseCase>(StartCallUseCaseParams{without, false});
    ASSERT_TRUE(started.isRight());
    // The sample user's companion joins the call they are in: still nobody.
    ASSERT_TRUE(
        device.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = started.right().call.id, .companion = true}).isRight());
    // Absence cannot be waited for, so pending events get one pass first. The .args file is the
    // first trace a peer leaves, whatever its identity.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.args")}).isEmpty());
    for (const auto& p : started.right().call.participants) EXPECT_EQ(p.user.ssoId, QStringLiteral("sso-demo-1"));
}

TEST_F(RoomPeersTest, JoiningTheGroupsLiveHuddleBringsTheColleagueWhoIsInIt) {
    Device device;
    signIn(device, kDemo);
    const auto refused =
        device.run<StartCallUseCase>(StartCallUseCaseParams{conversation("sso-demo-1", "Launch crew"), false});
    ASSERT_TRUE(refused.isLeft());
    // The failure carries the call that is already running. The pointer is null for another kind
    // of failure and points into refused, which must stay alive while active is used.
    const auto* active = dynamic_cast<const CallAlreadyActiveFailure*>(refused.left().get());
    ASSERT_NE(active, nullptr);
    // Here joining, not starting, has to bring the peer.
    const auto joined = device.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = active->call().id});
    ASSERT_TRUE(joined.isRight());
    EXPECT_TRUE(told(active->call().id, QStringLiteral("sso-demo-2"), QStringLiteral(R"({"cmd":"publish")")));
}

// Transcription on brings a transcriber that publishes nothing; off takes
// only it out again.
TEST_F(RoomPeersTest, TranscriptionOnBringsATranscriberAndOffTakesItOut) {
    Device device;
    const QString room = startAsSampleUser(device, "Lee Moran").call.id;
    ASSERT_FALSE(room.isEmpty());
    const QString transcriber = standin::RoomPeers::kTranscriber;
    ASSERT_TRUE(device.run<SetCallTranscriptionUseCase>(SetCallTranscriptionUseCaseParams{room, true}).isRight());
    // A transcriber is sent no commands, so told has nothing to look for; the existence of .in
    // already shows that .args is complete.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return QFile::exists(file(room, transcriber, ".in")); },
                                                    std::chrono::seconds(5)));
    const QStringList args = read(file(room, transcriber, ".args")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--attributes")) + 1),
              QStringLiteral(R"({"quorvel.role":"transcriber"})"));
    ASSERT_TRUE(device.run<SetCallTranscriptionUseCase>(SetCallTranscriptionUseCaseParams{room, false}).isRight());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return QFile::exists(file(room, transcriber, ".left")); },
                                                    std::chrono::seconds(5)));
    // Meaningful only after the wait for .left: by then the input has closed, so an empty file is
    // final and not just early.
    EXPECT_TRUE(read(file(room, transcriber, ".in")).isEmpty()) << "a transcriber publishes nothing";
    EXPECT_FALSE(QFile::exists(file(room, QStringLiteral("sso-demo-2"), ".left"))) << "the colleague stays";
}

// A meeting's call has the meeting's lobby: a guest knocks from the console,
// those in the call see them and let them in (into the room) or not.
TEST_F(RoomPeersTest, AMeetingsCallHasItsLobbyAndAGuestLetInComesIntoTheRoom) {
    EXPECT_FALSE(services.knockInLobby()) << "no meeting's call runs yet";
    Device device;
    const CallEntity call = startAsSampleUser(device, "Design sync").call;
    ASSERT_TRUE(call.meetingId);
    // Guests are numbered in the order they knock, and the lobby lists them in that order, so item
    // 0 below is Guest 1.
    EXPECT_EQ(services.knockInLobby(), QStringLiteral("Guest 1"));
    EXPECT_EQ(services.knockInLobby(), QStringLiteral("Guest 2"));
    const auto waiting = device.run<GetMeetingLobbyUseCase>(*call.meetingId);
    ASSERT_TRUE(waiting.isRight());
    ASSERT_EQ(waiting.right().size(), 2);
    EXPECT_EQ(waiting.right()[0].name, QStringLiteral("Guest 1"));

    const auto admitted = device.run<AnswerLobbyGuestUseCase>(
        AnswerLobbyGuestUseCaseParams{*call.meetingId, waiting.right()[0].id, true});
    ASSERT_TRUE(admitted.isRight());
    // An answer returns those still waiting: two less the admitted one leaves one, and the refusal
    // below leaves none.
    EXPECT_EQ(admitted.right().size(), 1);
    // The guest's lobby id becomes the peer's identity in the room.
    EXPECT_TRUE(told(call.id, waiting.right()[0].id, QStringLiteral(R"({"cmd":"publish")")));
    const auto declined = device.run<AnswerLobbyGuestUseCase>(
        AnswerLobbyGuestUseCaseParams{*call.meetingId, waiting.right()[1].id, false});
    ASSERT_TRUE(declined.isRight());
    EXPECT_TRUE(declined.right().isEmpty());
    EXPECT_FALSE(QFile::exists(file(call.id, waiting.right()[1].id, ".args"))) << "turned away, not let in";
    // A second answer for the same guest is an error, not silently accepted, since the first took
    // them out of the lobby.
    const auto again = device.run<AnswerLobbyGuestUseCase>(
        AnswerLobbyGuestUseCaseParams{*call.meetingId, waiting.right()[1].id, false});
    ASSERT_TRUE(again.isLeft());
    EXPECT_EQ(callFailureCode(again.left()), QStringLiteral("guest_not_in_lobby"));

    // Once out of the call, no lobby is seen.
    ASSERT_TRUE(device.run<LeaveCallUseCase>(call.id).isRight());
    const auto outside = device.run<GetMeetingLobbyUseCase>(*call.meetingId);
    ASSERT_TRUE(outside.isLeft());
    EXPECT_EQ(callFailureCode(outside.left()), QStringLiteral("not_in_call"));
}

// An office room with people seated in it is a call of the chat service on
// the SFU stand-in, with those people as peers, until the last caller leaves.
TEST_F(RoomPeersTest, EnteringAnOfficeRoomWhereOthersSitIsARealCall) {
    Device device;
    signIn(device, kDemo);
    office_data::initOfficeDi(device.locator);
    const auto lobby = testing_support::await(device.locator.get<office_domain::GetOfficeLobbyUseCase>()->call());
    ASSERT_TRUE(lobby.isRight());
    // Picked by position, so this relies on the order of the sample rooms.
    const auto blue = lobby.right().rooms[2];  // Radu and Lee sit there
    const auto enter = [&] {
        return testing_support::await(device.locator.get<office_domain::JoinRoomUseCase>()->call({blue.id, false}));
    };
    const auto joined = enter();
    ASSERT_TRUE(joined.isRight());
    // The session is optional in the result and must be checked before it is dereferenced below.
    ASSERT_TRUE(joined.right().session);
    const CallSessionEntity session = *joined.right().session;
    const QString room = session.call.id;
    EXPECT_EQ(session.liveKit.url, standin::CallService::Rooms::fromEnvironment().url);
    // A JWT is three parts joined by dots, and the middle one holds the claims in base64url. The
    // size check guards parts[1].
    const QStringList parts = session.liveKit.token.split(u'.');
    ASSERT_EQ(parts.size(), 3);
    const auto claims =
        common::Json::parse(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding).toStdString());
    // The token has to grant the very room the call names, or the caller and the peers would not
    // meet.
    EXPECT_EQ(claims["video"]["room"], room.toStdString());
    for (const char* colleague : {"sso-radu", "sso-demo-2"}) {
        EXPECT_TRUE(told(room, QString::fromLatin1(colleague), QStringLiteral(R"({"cmd":"publish")")));
        EXPECT_TRUE(read(file(room, QString::fromLatin1(colleague), ".args")).contains(session.liveKit.e2eeKey));
    }

    ASSERT_TRUE(device.run<LeaveCallUseCase>(room).isRight());
    // Both must be gone before entering again: the room id stays the same, so new peers would
    // write to the same file names.
    for (const char* colleague : {"sso-radu", "sso-demo-2"})
        EXPECT_TRUE(testing_support::processEventsUntil(
            [&] { return QFile::exists(file(room, QString::fromLatin1(colleague), ".left")); },
            std::chrono::seconds(5)));
    // Entering again starts the room's call anew, with a new key.
    const auto again = enter();
    ASSERT_TRUE(again.isRight() && again.right().session);
    EXPECT_EQ(again.right().session->call.id, room);
    // The id is reused but the key is not, so a key from the earlier call does not open the new
    // one.
    EXPECT_NE(again.right().session->liveKit.e2eeKey, session.liveKit.e2eeKey);
}

// Needs no fixture: the empty second argument leaves out the peer script. Besides canEnter, enter
// itself must answer false, for callers that do not ask first.
TEST(RoomPeers, WithoutAPeerScriptNobodyEnters) {
    standin::RoomPeers peers({QStringLiteral("ws://127.0.0.1:1"), QStringLiteral("k"), QStringLiteral("s")}, {});
    EXPECT_FALSE(peers.canEnter());
    EXPECT_FALSE(peers.enter(QStringLiteral("room"), QStringLiteral("sso-demo-2"), QStringLiteral("Lee"),
                             QStringLiteral("key")));
}

}  // namespace
