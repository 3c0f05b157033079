/*
 * Serves a scripted voice conversation over a local WebSocket. A socket is admitted only if its
 * path, agent id and signature match, and from then on each text frame passes through parsing to
 * one of two answers: an echo of a typed message, or a fixed line once enough audio has arrived.
 * Both answers send a generated tone in numbered chunks, then the text. The count of audio bytes
 * per socket is the only state kept between frames, and it lasts from admission to disconnect.
 */
#include "standin/voice_agent_service.h"

#include <cmath>
#include <numbers>

#include <QHostAddress>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include "common/json.h"
#include "standin/request_fields.h"

namespace standin {

namespace {

// A 440 Hz tone that fades in and out, `bytes` long.
QByteArray tone(int bytes) {
    // Starts as silence, so with an odd length the last byte, which is no whole sample, stays
    // zero.
    QByteArray pcm(bytes, 0);
    const int samples = bytes / 2;
    for (int i = 0; i < samples; ++i) {
        // The fade takes 800 samples, 50 ms at 16 kHz, at either end: sample 0 has gain 0, sample
        // 400 has 0.5, sample 800 and later 1.0 until the tail. Without it the tone would click.
        const double envelope = std::min(1.0, std::min(i, samples - i) / 800.0);
        const auto value = qint16(std::sin(2 * std::numbers::pi * 440 * i / 16000.0) * 8000 * envelope);
        // Low byte first: 16-bit little-endian samples, whatever the host's byte order.
        pcm[2 * i] = char(value & 0xFF);
        pcm[2 * i + 1] = char((value >> 8) & 0xFF);
    }
    return pcm;
}

QString frame(const common::Json& json) { return QString::fromStdString(json.dump()); }

}  // namespace

VoiceAgentService::VoiceAgentService(QString agentId, QString signature, QObject* parent)
    : QObject(parent),
      m_agentId(std::move(agentId)),
      m_signature(std::move(signature)),
      m_server(new QWebSocketServer(QStringLiteral("voice-agent-standin"), QWebSocketServer::NonSecureMode, this)) {
    QObject::connect(m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
}

VoiceAgentService::~VoiceAgentService() = default;

bool VoiceAgentService::listen(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

// The port is read back from the server, so this holds after listen(), also when that was given
// port 0 and the system chose one.
QString VoiceAgentService::address() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server->serverPort()); }

void VoiceAgentService::accept() {
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        if (url.path() != QLatin1String("/v1/convai/conversation") ||
            query.queryItemValue(QStringLiteral("agent_id")) != m_agentId ||
            query.queryItemValue(QStringLiteral("conversation_signature")) != m_signature) {
            // Refused before any handler is connected, so such a socket never gets an entry in
            // m_heard.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown agent or signature"));
            socket->deleteLater();
            continue;
        }
        m_heard.insert(socket, 0);
        QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                         [this, socket](const QString& text) { onFrame(socket, text); });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_heard.remove(socket);
            socket->deleteLater();
        });
    }
}

void VoiceAgentService::onFrame(QWebSocket* socket, const QString& text) {
    try {
        take(socket, RequestFields(common::parseJson(text.toUtf8()), "the frame"));
    } catch (const common::Json::parse_error&) {
        socket->sendTextMessage(frame({{"type", "error"}, {"message", "The frame is not JSON."}}));
    } catch (const common::TypeError& e) {
        socket->sendTextMessage(frame({{"type", "error"}, {"message", e.what()}}));
    }
}

void VoiceAgentService::take(QWebSocket* socket, const RequestFields& fields) {
    if (fields.text("type", {}) == QLatin1String("user_message")) {
        answer(socket, QStringLiteral("You wrote: ") + fields.requiredText("text"));
        return;
    }
    if (const auto chunk = fields.text("user_audio_chunk")) {
        const auto bytes = QByteArray::fromBase64(chunk->toLatin1());
        // A reference into the map, so the sum carries over from frame to frame. It counts decoded
        // bytes, silence included.
        qint64& heard = m_heard[socket];
        heard += bytes.size();
        if (heard < kTurnBytes) return;
        // Bytes beyond the threshold are dropped, not carried into the next turn.
        heard = 0;
        socket->sendTextMessage(
            frame({{"user_transcription_event", {{"user_transcript", "(three seconds of speech)"}}}}));
        answer(socket, QStringLiteral("I heard you. This stand-in answers every three seconds of speech."));
    }
}

void VoiceAgentService::answer(QWebSocket* socket, const QString& text) {
    const QByteArray pcm = tone(kToneBytes);
    // Event ids start at 1 again for every answer; the last chunk may be shorter than the others.
    for (int offset = 0, id = 1; offset < pcm.size(); offset += kChunkBytes, ++id) {
        socket->sendTextMessage(
            frame({{"audio_event",
                    {{"audio_base_64", pcm.mid(offset, kChunkBytes).toBase64().toStdString()}, {"event_id", id}}}}));
    }
    socket->sendTextMessage(frame({{"agent_response_event", {{"agent_response", text.toStdString()}}}}));
}

}  // namespace standin
