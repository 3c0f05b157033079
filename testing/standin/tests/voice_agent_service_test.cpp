#include <gtest/gtest.h>

#include <algorithm>

#include <QUrlQuery>
#include <QWebSocket>

#include "common/json.h"
#include "standin/voice_agent_service.h"
#include "testing/await.h"

using testing_support::processEventsUntil;

namespace {

// A conversation with the stand-in, as the program opens it.
struct VoiceAgentConversation {
    explicit VoiceAgentConversation(const standin::VoiceAgentService& service, const QString& signature) {
        QUrl url(service.address() + QStringLiteral("/v1/convai/conversation"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("agent_id"), service.agentId());
        query.addQueryItem(QStringLiteral("conversation_signature"), signature);
        url.setQuery(query);
        // Both handlers are connected before open(), so no early frame or close can be missed.
        // They capture this, so the struct has to stay where it was built.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& text) { frames << common::parseJson(text.toUtf8()); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] { closed = true; });
        socket.open(url);
    }
    // An event is recognised by the top-level member it carries, not by a type value.
    int count(const char* member) const {
        return int(std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f.contains(member); }));
    }
    QWebSocket socket;
    QList<common::Json> frames;
    bool closed = false;
};

}  // namespace

TEST(VoiceAgentStandin, AnswersATypedTextWithAToneAndAText) {
    standin::VoiceAgentService service(QStringLiteral("agent0123456789abcdef"), QStringLiteral("sig0123456789abcdefg"));
    ASSERT_TRUE(service.listen());
    VoiceAgentConversation conversation(service, service.signature());
    ASSERT_TRUE(processEventsUntil([&] { return conversation.socket.state() == QAbstractSocket::ConnectedState; }));
    // The ping goes first, so an answer to it would be among the frames and push their number past
    // audio + 1.
    conversation.socket.sendTextMessage(QStringLiteral(R"({"type": "ping"})"));
    conversation.socket.sendTextMessage(QStringLiteral(R"({"type": "user_message", "text": "Hi \"there\""})"));
    ASSERT_TRUE(processEventsUntil([&] { return conversation.count("agent_response_event") == 1; }));
    // This division drops a remainder, so the expected count holds only while the tone is a whole
    // number of chunks: 10 bytes in chunks of 4 would give 2, not 3.
    const int audio = standin::VoiceAgentService::kToneBytes / standin::VoiceAgentService::kChunkBytes;
    ASSERT_EQ(conversation.frames.size(), audio + 1) << "the ping is not answered";
    qsizetype bytes = 0;
    for (int i = 0; i < audio; ++i) {
        bytes += QByteArray::fromBase64(QByteArray::fromStdString(
                                            conversation.frames[i]["audio_event"]["audio_base_64"].get<std::string>()))
                     .size();
    }
    EXPECT_EQ(bytes, standin::VoiceAgentService::kToneBytes);
    EXPECT_EQ(conversation.frames.last()["agent_response_event"]["agent_response"], "You wrote: Hi \"there\"");
}

TEST(VoiceAgentStandin, TranscribesEveryThreeSecondsOfMicrophone) {
    standin::VoiceAgentService service(QStringLiteral("agent0123456789abcdef"), QStringLiteral("sig0123456789abcdefg"));
    ASSERT_TRUE(service.listen());
    VoiceAgentConversation conversation(service, service.signature());
    ASSERT_TRUE(processEventsUntil([&] { return conversation.socket.state() == QAbstractSocket::ConnectedState; }));
    const QString chunk = QString::fromLatin1(QByteArray(4096, 0).toBase64());
    // Rounds up to the fewest chunks that reach a turn: for 10000 bytes, 14095 / 4096 gives 3, and
    // for exactly 8192 it gives 2. One chunk fewer therefore always stays below the threshold.
    const int needed = (standin::VoiceAgentService::kTurnBytes + 4095) / 4096;
    for (int i = 0; i < needed - 1; ++i)
        conversation.socket.sendTextMessage(QStringLiteral(R"({"user_audio_chunk": "%1"})").arg(chunk));
    conversation.socket.flush();
    // This wait is meant to run out, so it costs the full 200 ms on success.
    EXPECT_FALSE(processEventsUntil([&] { return !conversation.frames.isEmpty(); }, std::chrono::milliseconds(200)));
    conversation.socket.sendTextMessage(QStringLiteral(R"({"user_audio_chunk": "%1"})").arg(chunk));
    ASSERT_TRUE(processEventsUntil([&] { return conversation.count("agent_response_event") == 1; }));
    EXPECT_EQ(conversation.count("user_transcription_event"), 1);
    EXPECT_TRUE(conversation.frames.first().contains("user_transcription_event"));
}

TEST(VoiceAgentStandin, AWrongSignatureIsClosed) {
    standin::VoiceAgentService service(QStringLiteral("agent0123456789abcdef"), QStringLiteral("sig0123456789abcdefg"));
    ASSERT_TRUE(service.listen());
    VoiceAgentConversation conversation(service, QStringLiteral("wrong"));
    // Waits on the flag and not on the connected state, which may be over before it is looked at.
    ASSERT_TRUE(processEventsUntil([&] { return conversation.closed; }));
    EXPECT_EQ(conversation.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
}
