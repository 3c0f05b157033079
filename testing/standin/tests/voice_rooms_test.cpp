/*
 * The tests run voice sessions with a small shell script in place of the voice agent, so they need
 * neither an SFU nor a real agent. One calls AgentService::handle directly and follows a session
 * from the reply, through the signed token, to the arguments and environment the started process
 * saw. The other starts an agent on VoiceRooms itself and follows the process's output into the
 * log. In both, the child runs on its own time, so its results are waited for.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include "common/json.h"
#include "standin/agent_service.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using testing_support::processEventsUntil;

namespace {

using standin::AgentService;

// Fills in only the method and body; the path and the caller's identity go to handle() as separate
// arguments.
testing_support::RecordedRequest voiceSessionRequest(const QString& agentId) {
    testing_support::RecordedRequest request;
    request.method = "POST";
    request.body = QByteArray::fromStdString(common::Json{{"agent_id", agentId.toStdString()}}.dump());
    return request;
}

common::Json jwtPart(const QByteArray& part) {
    return common::parseJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding));
}

}  // namespace

// A voice session is a room of the SFU stand-in: its address, a token for the
// caller signed with the stand-in's secret, and the fake agent started in the
// room with the secret in its environment, never on its command line.
TEST(VoiceRooms, AVoiceSessionOpensARoomAndStartsTheAgentInIt) {
    QTemporaryDir dir;
    const QString argumentsFile = dir.filePath(QStringLiteral("arguments"));
    standin::VoiceRooms::Settings settings;
    settings.rooms = {QStringLiteral("ws://192.0.2.1:7880"), QStringLiteral("devkey"), QStringLiteral("s3cret")};
    // With sh -c, the word after the script becomes $0, so "$@" holds just the arguments that
    // VoiceRooms appends. printf repeats its format for each one, giving a line per argument, with
    // the secret from the environment last.
    settings.agentCommand = {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                             QStringLiteral("printf '%s\\n' \"$@\" \"$QUORVEL_LIVEKIT_SECRET\" > ") + argumentsFile,
                             QStringLiteral("agent")};
    AgentService service(QStringLiteral("ws://127.0.0.1:1/livekit"));
    service.addSampleData(3, QStringLiteral("sso-ana"));
    auto rooms = std::make_unique<standin::VoiceRooms>(settings);
    // The service takes ownership below, so this plain pointer is kept to read the counter and is
    // good only while the service holds the object.
    standin::VoiceRooms* voiceRooms = rooms.get();
    service.setVoiceRooms(std::move(rooms));

    const auto reply =
        service.handle(QStringLiteral("api/voice/sessions/"), voiceSessionRequest(AgentService::kFirstAgentId),
                       {.userId = 7, .organizationId = 3});
    ASSERT_EQ(reply.status, 201);
    const auto body = common::parseJson(reply.body);
    EXPECT_EQ(body["livekit_url"], "ws://192.0.2.1:7880");
    const QString room = QString::fromStdString(body["room"].get<std::string>());
    EXPECT_TRUE(room.startsWith(QStringLiteral("agent-agt-aria-")));

    const QList<QByteArray> token = QByteArray::fromStdString(body["token"].get<std::string>()).split('.');
    ASSERT_EQ(token.size(), 3);
    const auto claims = jwtPart(token[1]);
    EXPECT_EQ(claims["sub"], "user-7");
    EXPECT_EQ(claims["iss"], "devkey");
    EXPECT_EQ(claims["video"]["room"], room.toStdString());
    EXPECT_EQ(claims["video"]["roomJoin"], true);
    // The signature covers the first two parts as sent, still encoded, joined by a dot. Padding
    // has to be left off to match: the 32-byte digest becomes 43 characters, not 44.
    EXPECT_EQ(token[2],
              QMessageAuthenticationCode::hash(token[0] + '.' + token[1], "s3cret", QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));

    EXPECT_EQ(voiceRooms->agentsStarted(), 1);
    // A file that does not exist yet has size 0, as does one the shell has just opened, so this
    // waits for content and not for mere existence.
    ASSERT_TRUE(processEventsUntil([&] { return QFile(argumentsFile).size() > 0; }));
    QFile file(argumentsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The whole list is compared, so a secret passed as an argument too would show up as an extra
    // line and fail here.
    EXPECT_EQ(lines, QStringList({"--url", "ws://192.0.2.1:7880", "--room", room, "--key", "devkey", "s3cret"}));

    // An agent without voice opens no room.
    const auto refused =
        service.handle(QStringLiteral("api/voice/sessions/"), voiceSessionRequest(AgentService::kSecondAgentId),
                       {.userId = 7, .organizationId = 3});
    EXPECT_EQ(refused.status, 400);
    // The count is still the 1 from the first session, so the refusal came without starting a
    // process.
    EXPECT_EQ(voiceRooms->agentsStarted(), 1);
}

// What the agent says it got as pre-connect audio is logged.
TEST(VoiceRooms, ThePreConnectAudioTheAgentGotIsLogged) {
    testing_support::LogCapture log;
    standin::VoiceRooms::Settings settings;
    settings.rooms = {QStringLiteral("ws://192.0.2.1:7880"), QStringLiteral("devkey"), QStringLiteral("s3cret")};
    // The script prints two events, one JSON object per line. The expected message takes its
    // figures from durationMs, loudMs and frequency; bytes does not appear in it.
    settings.agentCommand = {
        QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("echo '{\"event\":\"connected\"}'; echo '{\"event\":\"preconnect\",\"bytes\":115200,"
                       "\"durationMs\":1200,\"loudMs\":900,\"frequency\":659}'"),
        QStringLiteral("agent")};
    standin::VoiceRooms rooms(settings);
    rooms.startAgent(QStringLiteral("agent-room-1"));
    const QString expected =
        QStringLiteral("Stand-in: the voice agent got 1200 ms of pre-connect audio, loud for 900 ms, at 659 Hz");
    EXPECT_TRUE(processEventsUntil([&] { return log.contains(expected); })) << log.all().toStdString();
    // The connected event is printed first, so a message with this prefix for it as well would
    // make the count 2.
    EXPECT_EQ(log.all().count(QStringLiteral("Stand-in: the voice agent")), 1);
}
