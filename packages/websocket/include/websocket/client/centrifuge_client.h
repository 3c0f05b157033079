#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QTimer>

#include "common/stream.h"
#include "websocket/client/centrifuge_subscription.h"
#include "websocket/client/client_events.h"
#include "websocket/client/client_options.h"

namespace websocket {

class RealtimeTransport;

namespace frames {
struct Command;
struct Push;
struct Reply;
}  // namespace frames

// A client of the realtime server's protocol in its protobuf encoding over a
// websocket (subprotocol "centrifuge-protobuf"). The websocket and the
// encoding come from the realtime module (data/modules/realtime.so), opened
// the first time a client connects; a module that cannot be opened fails each
// attempt like a transport that cannot connect.
//
// connect() asks the token callback first when it has no token, keeps the
// token it got and asks again only when the server demands a fresh one (an
// expired-token answer, an expired connection, or the connection's time to
// live running out). A lost connection is made again after delays that
// double from minReconnectDelay up to maxReconnectDelay; a server that stops
// pinging for longer than its interval plus maxServerPingDelay counts as lost.
// A refused token (UnauthorizedError from the callback) or a server's final
// disconnect code (3500–3999, 4500–4999) stops it until connect() is called
// again. All notifications are delivered synchronously.
class CentrifugeClient : public QObject {
public:
    CentrifugeClient(QString url, ClientOptions options, QObject* parent = nullptr);
    ~CentrifugeClient() override;

    void connect();
    void disconnect();
    ClientState state() const { return m_state; }
    const QString& url() const { return m_url; }

    // The client's subscription of a channel, or none.
    CentrifugeSubscription* getSubscription(const QString& channel) const;
    // A new subscription; throws std::logic_error when the channel has one.
    CentrifugeSubscription* newSubscription(const QString& channel);
    // Unsubscribes the subscription and forgets it; it is destroyed once the
    // current notification has been delivered.
    void removeSubscription(CentrifugeSubscription* subscription);

    common::Stream<ConnectedContext> connected() const { return m_connected.stream(); }
    common::Stream<ConnectingContext> connecting() const { return m_connecting.stream(); }
    common::Stream<DisconnectedContext> disconnected() const { return m_disconnected.stream(); }
    common::Stream<ErrorContext> error() const { return m_error.stream(); }
    common::Stream<ServerPresenceContext> join() const { return m_join.stream(); }
    common::Stream<ServerPresenceContext> leave() const { return m_leave.stream(); }

private:
    friend class CentrifugeSubscription;

    enum class CommandKind { Connect, Subscribe, Unsubscribe, Refresh };
    struct Pending {
        CommandKind kind;
        QString channel;
    };

    void startConnecting();
    // What the token callback answered: a token, a failure, or "unauthorized".
    struct TokenAnswer {
        QString token;
        QString failure;
        bool unauthorized = false;
    };
    QCoro::Task<TokenAnswer> askToken();
    QCoro::Task<> fetchTokenAndOpen(quint64 generation);
    void openTransport();
    void sendConnect();
    void sendSubscribe(CentrifugeSubscription* subscription);
    void sendUnsubscribe(const QString& channel);
    quint32 sendCommand(frames::Command& command, Pending pending);

    void onReplies(std::vector<frames::Reply>& replies, bool wellFormed);
    void onReply(frames::Reply& reply);
    void onPush(frames::Push& push);
    void onConnectReply(frames::Reply& reply);
    void onRefreshReply(frames::Reply& reply);
    void onServerPing();
    void onCommandTimeout(quint32 id);
    QCoro::Task<> refreshToken(quint64 generation);

    // Drops the transport; reconnects unless the code is final.
    void transportClosed(int code, const QString& reason, bool reconnect);
    void teardownTransport();
    void scheduleReconnect();
    void stop(int code, const QString& reason);
    void emitError(const QString& type, int code, const QString& message);

    QString m_url;
    ClientOptions m_options;
    ClientState m_state = ClientState::Disconnected;
    QString m_token;
    bool m_refreshRequired = false;
    QString m_clientId;
    // Bumped whenever a transport ends, so that late answers of it are dropped.
    quint64 m_generation = 0;
    std::unique_ptr<RealtimeTransport> m_transport;
    quint32 m_nextCommandId = 1;
    std::unordered_map<quint32, Pending> m_pending;
    int m_reconnectAttempt = 0;
    bool m_sendPong = false;
    QTimer m_reconnectTimer;
    QTimer m_pingTimer;
    QTimer m_refreshTimer;
    QTimer m_handshakeTimer;
    std::map<QString, std::shared_ptr<CentrifugeSubscription>> m_subscriptions;
    std::set<QString> m_serverChannels;

    common::StreamController<ConnectedContext> m_connected{common::StreamDelivery::Sync};
    common::StreamController<ConnectingContext> m_connecting{common::StreamDelivery::Sync};
    common::StreamController<DisconnectedContext> m_disconnected{common::StreamDelivery::Sync};
    common::StreamController<ErrorContext> m_error{common::StreamDelivery::Sync};
    common::StreamController<ServerPresenceContext> m_join{common::StreamDelivery::Sync};
    common::StreamController<ServerPresenceContext> m_leave{common::StreamDelivery::Sync};
};

}  // namespace websocket
