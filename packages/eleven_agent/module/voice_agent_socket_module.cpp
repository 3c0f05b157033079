// The voice agent's websocket module (data/modules/voice_agent_socket.so):
// the conversation's channel on Qt WebSockets, which loads with this module
// when the first conversation starts.
#include <QPointer>
#include <QWebSocket>

#include "eleven_agent/connection/agent_channel.h"

namespace {

class SocketChannel : public eleven_agent::IAgentChannel {
public:
    SocketChannel() : m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest)) {
        QObject::connect(m_socket, &QWebSocket::connected, m_socket, [this] {
            if (auto event = m_events.connected) event();
        });
        QObject::connect(m_socket, &QWebSocket::disconnected, m_socket, [this] {
            if (auto event = m_events.disconnected) event();
        });
        QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), m_socket,
                         [this](QAbstractSocket::SocketError) {
                             if (auto event = m_events.error) event(m_socket->errorString());
                         });
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket, [this](const QString& text) {
            if (auto event = m_events.text) event(text);
        });
    }
    // The channel may go from inside one of its own events: the socket
    // follows once that event has returned.
    ~SocketChannel() override {
        m_socket->disconnect();
        m_socket->deleteLater();
    }

    // Each event is copied before it runs, so that it may replace the events.
    void setEvents(Events events) override { m_events = std::move(events); }
    void open(const QUrl& url) override { m_socket->open(url); }
    void sendText(const QString& text) override { m_socket->sendTextMessage(text); }
    void close() override { m_socket->close(QWebSocketProtocol::CloseCodeNormal); }
    void abort() override { m_socket->abort(); }

private:
    QWebSocket* m_socket;
    Events m_events;
};

}  // namespace

extern "C" Q_DECL_EXPORT eleven_agent::IAgentChannel* quorvel_create_agent_channel() { return new SocketChannel; }
