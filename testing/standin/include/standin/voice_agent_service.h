#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWebSocket;
class QWebSocketServer;

namespace standin {

// The outside voice agent's stand-in on 127.0.0.1: one websocket per
// conversation at "/v1/convai/conversation", for the agent id and the
// signature it was made with (others are closed at once). It answers a typed
// text with a short tone, sent as audio frames, and an answer text; of the
// microphone it transcribes every three seconds of audio as a line of its
// own and answers it the same way. A frame it cannot read (not JSON, no
// object, a field of the wrong type) is answered with {"type": "error",
// "message"}.
class RequestFields;

class VoiceAgentService : public QObject {
public:
    VoiceAgentService(QString agentId, QString signature, QObject* parent = nullptr);
    ~VoiceAgentService() override;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool listen(quint16 port = 0);
    // "ws://127.0.0.1:PORT".
    QString address() const;
    const QString& agentId() const { return m_agentId; }
    const QString& signature() const { return m_signature; }

    // 16 kHz 16-bit mono PCM of the answers' tone, and how many bytes of the
    // microphone make one transcribed turn.
    static constexpr int kToneBytes = 25600;
    static constexpr int kChunkBytes = 2560;
    static constexpr int kTurnBytes = 96000;

private:
    void accept();
    void onFrame(QWebSocket* socket, const QString& text);
    void take(QWebSocket* socket, const RequestFields& fields);
    void answer(QWebSocket* socket, const QString& text);

    QString m_agentId;
    QString m_signature;
    QWebSocketServer* m_server;
    QHash<QWebSocket*, qint64> m_heard;  // microphone bytes since the last turn
};

}  // namespace standin
