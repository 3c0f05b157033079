#pragma once

#include <functional>
#include <map>
#include <set>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWebSocket;
class QWebSocketServer;

namespace testing_support {

// A realtime server on 127.0.0.1 that speaks the client protocol in its
// protobuf encoding (subprotocol "centrifuge-protobuf"): it checks tokens,
// subscribes and unsubscribes channels, publishes, sends join and leave on its
// own server-side channels, pings, keeps a history per channel for recovery,
// and can drop or refuse connections. Everything received is recorded.
class FakeRealtimeServer : public QObject {
public:
    struct ConnectRecord {
        QString token;
        QString name;
        QString version;
        qint64 atMs = 0;  // since the server started
    };
    struct SubscribeRecord {
        QString channel;
        bool recover = false;
        QString epoch;
        quint64 offset = 0;
    };

    FakeRealtimeServer();
    ~FakeRealtimeServer() override;

    // "ws://127.0.0.1:<port>/connection/websocket"
    QString url() const;

    // Tokens answered with a connection; any other token is refused with
    // close code 3500 "invalid token".
    void acceptToken(const QString& token) { m_acceptedTokens.insert(token); }
    // Decides whether the connection that connected with `token` may
    // subscribe `channel`; a refused subscription gets error 103 "permission
    // denied". Without a guard every channel is allowed.
    using ChannelGuard = std::function<bool(const QString& token, const QString& channel)>;
    void setChannelGuard(ChannelGuard guard) { m_channelGuard = std::move(guard); }
    // A token answered with error 109 "token expired" (the client must fetch a new one).
    void expireToken(const QString& token) { m_expiredTokens.insert(token); }
    // While set, every new websocket is closed right after its handshake.
    void setRefusing(bool refusing) { m_refusing = refusing; }
    // The ping interval announced in the connect reply (0: no pings), whether
    // the server really sends them, and whether it asks for pongs.
    void setPing(quint32 seconds, bool sendPings = true, bool wantPong = true);
    // A time to live of connections; the client must refresh its token within it.
    void setConnectionTtl(quint32 seconds) { m_ttl = seconds; }
    // Channels the server subscribes each connection to (join and leave go there).
    void setServerChannels(const QStringList& channels) { m_serverChannels = channels; }
    // Whether channels keep positions, so that a client can recover missed publications.
    void setRecoverable(bool recoverable) { m_recoverable = recoverable; }
    // Starts a new epoch on a channel: positions of the old one cannot be recovered.
    void resetHistory(const QString& channel);

    // Sends to every connection subscribed to the channel and keeps it in the history.
    void publish(const QString& channel, const QByteArray& data);
    void sendJoin(const QString& channel, const QString& user, const QString& client);
    void sendLeave(const QString& channel, const QString& user, const QString& client);
    // Ends every connection without a close handshake (a lost network).
    void dropConnections();
    // Ends every connection with a close code and reason.
    void closeConnections(int code, const QString& reason);

    int connectionCount() const { return int(m_connections.size()); }
    int handshakeCount() const { return int(m_handshakeTimesMs.size()); }
    const QList<qint64>& handshakeTimesMs() const { return m_handshakeTimesMs; }
    const QList<ConnectRecord>& connects() const { return m_connects; }
    const QList<SubscribeRecord>& subscribes() const { return m_subscribes; }
    QStringList refreshTokens() const { return m_refreshTokens; }
    QStringList unsubscribes() const { return m_unsubscribes; }
    // Channels that some connection is subscribed to now.
    QStringList subscribedChannels() const;
    int pongCount() const { return m_pongs; }

private:
    struct Connection {
        QWebSocket* socket = nullptr;
        bool connected = false;
        QString clientId;
        QString token;
        QSet<QString> channels;
    };
    struct History {
        QString epoch;
        quint64 offset = 0;
        QList<QPair<quint64, QByteArray>> publications;
    };

    void onNewConnection();
    void onFrame(QWebSocket* socket, const QByteArray& frame);
    void sendToSubscribers(const QString& channel, const QByteArray& frame);
    void sendPresence(const QString& channel, const QString& user, const QString& client, bool join);
    History& history(const QString& channel);

    QWebSocketServer* m_server;
    QElapsedTimer m_clock;
    std::map<QWebSocket*, Connection> m_connections;
    QSet<QString> m_acceptedTokens;
    QSet<QString> m_expiredTokens;
    ChannelGuard m_channelGuard;
    bool m_refusing = false;
    quint32 m_pingSeconds = 0;
    bool m_sendPings = true;
    bool m_wantPong = true;
    quint32 m_ttl = 0;
    QStringList m_serverChannels;
    bool m_recoverable = false;
    std::map<QString, History> m_history;
    QTimer m_pingTimer;
    int m_nextClient = 1;
    int m_nextEpoch = 1;

    QList<qint64> m_handshakeTimesMs;
    QList<ConnectRecord> m_connects;
    QList<SubscribeRecord> m_subscribes;
    QStringList m_refreshTokens;
    QStringList m_unsubscribes;
    int m_pongs = 0;
};

}  // namespace testing_support
