#include "websocket/client/centrifuge_client.h"

#include <stdexcept>

#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

#include "common/guard.h"
#include "frame_codec.h"

namespace websocket {

namespace {

const QString kSubprotocol = QStringLiteral("centrifuge-protobuf");

// Server error codes after which the same request may simply be tried again.
bool isTemporary(const protocol::Error& error) {
    return error.temporary() || error.code() == 100 || error.code() == 111;
}

// Close codes with which the server ends a connection for good.
bool isFinalCloseCode(int code) { return (code >= 3500 && code < 4000) || (code >= 4500 && code < 5000); }

// The server closes an expired connection with this code; the next attempt needs a fresh token.
constexpr int kConnectionExpired = 3005;

}  // namespace

milliseconds reconnectDelay(int attempt, milliseconds minDelay, milliseconds maxDelay) {
    if (attempt < 0) attempt = 0;
    milliseconds delay = minDelay;
    for (int i = 0; i < attempt && delay < maxDelay; ++i) delay *= 2;
    return std::min(delay, maxDelay);
}

QString ErrorContext::toString() const { return type + u' ' + QString::number(code) + u' ' + message; }

CentrifugeClient::CentrifugeClient(QString url, ClientOptions options, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_options(std::move(options)), m_token(m_options.token) {
    for (QTimer* timer : {&m_reconnectTimer, &m_pingTimer, &m_refreshTimer, &m_handshakeTimer})
        timer->setSingleShot(true);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { startConnecting(); });
    QObject::connect(&m_pingTimer, &QTimer::timeout, this,
                     [this] { transportClosed(codes::kNoPing, QStringLiteral("no ping"), true); });
    QObject::connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        emitError(QStringLiteral("timeout"), 0, QStringLiteral("connection timed out"));
        transportClosed(codes::kTransportClosed, QStringLiteral("timeout"), true);
    });
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] { refreshToken(m_generation); });
}

CentrifugeClient::~CentrifugeClient() {
    ++m_generation;
    for (auto& [channel, subscription] : m_subscriptions) subscription->m_client = nullptr;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CentrifugeClient::connect() {
    if (m_state != ClientState::Disconnected) return;
    m_state = ClientState::Connecting;
    m_reconnectAttempt = 0;
    startConnecting();
}

void CentrifugeClient::disconnect() {
    if (m_state == ClientState::Disconnected) return;
    m_state = ClientState::Disconnected;
    if (m_socket) m_socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("disconnect called"));
    teardownTransport();
    m_disconnected.add({codes::kDisconnectCalled, QStringLiteral("disconnect called")});
}

CentrifugeSubscription* CentrifugeClient::getSubscription(const QString& channel) const {
    const auto it = m_subscriptions.find(channel);
    return it == m_subscriptions.end() ? nullptr : it->second.get();
}

CentrifugeSubscription* CentrifugeClient::newSubscription(const QString& channel) {
    if (m_subscriptions.contains(channel))
        throw std::logic_error("the channel " + channel.toStdString() + " already has a subscription");
    std::shared_ptr<CentrifugeSubscription> subscription(new CentrifugeSubscription(this, channel));
    m_subscriptions.emplace(channel, subscription);
    return subscription.get();
}

void CentrifugeClient::removeSubscription(CentrifugeSubscription* subscription) {
    if (!subscription) return;
    const auto it = m_subscriptions.find(subscription->channel());
    if (it == m_subscriptions.end() || it->second.get() != subscription) return;
    auto owned = it->second;
    subscription->unsubscribe();
    m_subscriptions.erase(it);
    owned->m_client = nullptr;
    // A listener of the subscription may be the caller: keep it until the stack unwinds.
    QMetaObject::invokeMethod(
        this, [owned] {}, Qt::QueuedConnection);
}

void CentrifugeClient::startConnecting() {
    if (m_state != ClientState::Connecting) return;
    if (m_token.isEmpty() || m_refreshRequired) {
        fetchTokenAndOpen(m_generation);
        return;
    }
    openTransport();
}

QCoro::Task<CentrifugeClient::TokenAnswer> CentrifugeClient::askToken() {
    // Touches no member after the await: the client may be gone by then.
    TokenAnswer answer;
    try {
        if (!m_options.getToken) throw UnauthorizedError();
        auto pending = m_options.getToken();
        answer.token = co_await std::move(pending);
    } catch (const UnauthorizedError&) {
        answer.unauthorized = true;
    } catch (const std::exception& e) {
        answer.failure = QString::fromStdString(e.what());
    } catch (...) {
        answer.failure = QStringLiteral("token callback failed");
    }
    co_return answer;
}

QCoro::Task<> CentrifugeClient::fetchTokenAndOpen(quint64 generation) {
    auto alive = common::guard(this);
    const TokenAnswer answer = co_await askToken();
    const QString& token = answer.token;
    const QString& failure = answer.failure;
    const bool unauthorized = answer.unauthorized;
    if (!alive || generation != m_generation || m_state != ClientState::Connecting) co_return;
    if (unauthorized) {
        stop(codes::kUnauthorized, QStringLiteral("unauthorized"));
        co_return;
    }
    if (!failure.isNull()) {
        emitError(QStringLiteral("token"), 0, failure);
        scheduleReconnect();
        co_return;
    }
    m_token = token;
    m_refreshRequired = false;
    openTransport();
}

void CentrifugeClient::openTransport() {
    teardownTransport();
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QWebSocket* socket = m_socket;
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket == m_socket) sendConnect();
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& frame) {
        if (socket == m_socket) onFrame(frame);
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket != m_socket) return;
        const int code = int(socket->closeCode());
        const QString reason =
            socket->closeReason().isEmpty() ? QStringLiteral("transport closed") : socket->closeReason();
        transportClosed(code, reason, !isFinalCloseCode(code));
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         if (socket != m_socket) return;
                         emitError(QStringLiteral("transport"), 0, socket->errorString());
                         // A socket that never connected reports no disconnection of its own.
                         if (socket->state() == QAbstractSocket::UnconnectedState)
                             transportClosed(codes::kTransportClosed, QStringLiteral("transport closed"), true);
                     });
    QWebSocketHandshakeOptions handshake;
    handshake.setSubprotocols({kSubprotocol});
    m_handshakeTimer.start(m_options.timeout);
    socket->open(QNetworkRequest(QUrl(m_url)), handshake);
}

void CentrifugeClient::sendConnect() {
    protocol::Command command;
    auto* request = command.mutable_connect();
    request->set_token(m_token.toStdString());
    request->set_name(m_options.name.toStdString());
    request->set_version(m_options.version.toStdString());
    for (const auto& [name, value] : m_options.headers)
        (*request->mutable_headers())[name.toStdString()] = value.toStdString();
    sendCommand(command, {CommandKind::Connect, {}});
}

void CentrifugeClient::sendSubscribe(CentrifugeSubscription* subscription) {
    protocol::Command command;
    auto* request = command.mutable_subscribe();
    request->set_channel(subscription->channel().toStdString());
    if (subscription->m_recoverable) {
        request->set_recover(true);
        request->set_epoch(subscription->m_epoch);
        request->set_offset(subscription->m_offset);
    }
    subscription->m_pendingId = sendCommand(command, {CommandKind::Subscribe, subscription->channel()});
}

void CentrifugeClient::sendUnsubscribe(const QString& channel) {
    protocol::Command command;
    command.mutable_unsubscribe()->set_channel(channel.toStdString());
    sendCommand(command, {CommandKind::Unsubscribe, channel});
}

quint32 CentrifugeClient::sendCommand(protocol::Command& command, Pending pending) {
    const quint32 id = m_nextCommandId++;
    command.set_id(id);
    m_pending.emplace(id, std::move(pending));
    QByteArray frame;
    protocol::appendDelimited(frame, command);
    sendFrame(frame);
    if (m_socket) QTimer::singleShot(m_options.timeout, m_socket, [this, id] { onCommandTimeout(id); });
    return id;
}

void CentrifugeClient::sendFrame(const QByteArray& frame) {
    if (m_socket) m_socket->sendBinaryMessage(frame);
}

void CentrifugeClient::onFrame(const QByteArray& frame) {
    const quint64 generation = m_generation;
    protocol::Reply reply;
    const bool wellFormed = protocol::readEach<protocol::Reply>(frame, reply, [&](protocol::Reply& message) {
        if (generation == m_generation) onReply(message);
    });
    if (!wellFormed && generation == m_generation) {
        emitError(QStringLiteral("protocol"), codes::kBadProtocol, QStringLiteral("malformed frame"));
        transportClosed(codes::kBadProtocol, QStringLiteral("bad protocol"), true);
    }
}

void CentrifugeClient::onReply(protocol::Reply& reply) {
    if (reply.id() == 0) {
        if (reply.has_push())
            onPush(*reply.mutable_push());
        else
            onServerPing();
        return;
    }
    const auto it = m_pending.find(reply.id());
    if (it == m_pending.end()) return;
    const Pending pending = std::move(it->second);
    m_pending.erase(it);
    switch (pending.kind) {
        case CommandKind::Connect: onConnectReply(reply); break;
        case CommandKind::Refresh: onRefreshReply(reply); break;
        case CommandKind::Unsubscribe: break;
        case CommandKind::Subscribe: {
            CentrifugeSubscription* subscription = getSubscription(pending.channel);
            if (!subscription || subscription->m_pendingId != reply.id()) break;
            subscription->m_pendingId = 0;
            if (reply.has_error())
                subscription->onSubscribeError(int(reply.error().code()),
                                               QString::fromStdString(reply.error().message()),
                                               isTemporary(reply.error()));
            else
                subscription->onSubscribeReply(*reply.mutable_subscribe());
            break;
        }
    }
}

void CentrifugeClient::onConnectReply(protocol::Reply& reply) {
    m_handshakeTimer.stop();
    if (reply.has_error()) {
        const auto& error = reply.error();
        const int code = int(error.code());
        const QString message = QString::fromStdString(error.message());
        emitError(QStringLiteral("connect"), code, message);
        if (code == codes::kTokenExpired) {
            m_refreshRequired = true;
            transportClosed(codes::kTransportClosed, message, true);
        } else {
            transportClosed(code, message, isTemporary(error));
        }
        return;
    }
    const auto& result = reply.connect();
    m_state = ClientState::Connected;
    m_clientId = QString::fromStdString(result.client());
    m_reconnectAttempt = 0;
    m_serverChannels.clear();
    for (const auto& [channel, subscribed] : result.subs()) m_serverChannels.insert(QString::fromStdString(channel));
    m_sendPong = result.pong();
    if (result.ping() > 0) m_pingTimer.start(milliseconds(qint64(result.ping()) * 1000) + m_options.maxServerPingDelay);
    if (result.expires() && result.ttl() > 0) m_refreshTimer.start(milliseconds(qint64(result.ttl()) * 1000));

    const quint64 generation = m_generation;
    m_connected.add({m_clientId});
    if (generation != m_generation) return;
    for (const auto& [channel, subscription] : m_subscriptions) {
        if (subscription->state() == SubscriptionState::Subscribing && subscription->m_pendingId == 0)
            sendSubscribe(subscription.get());
    }
}

void CentrifugeClient::onPush(protocol::Push& push) {
    const QString channel = QString::fromStdString(push.channel());
    CentrifugeSubscription* subscription = getSubscription(channel);
    if (push.has_pub()) {
        if (subscription && subscription->state() == SubscriptionState::Subscribed)
            subscription->onPublication(*push.mutable_pub());
    } else if (push.has_join() || push.has_leave()) {
        // Presence of client-side subscriptions is not asked for; only the
        // server-side channels report it at the client level.
        if (subscription) return;
        const auto& info = push.has_join() ? push.join().info() : push.leave().info();
        ServerPresenceContext context{channel, QString::fromStdString(info.user()),
                                      QString::fromStdString(info.client())};
        if (push.has_join())
            m_join.add(std::move(context));
        else
            m_leave.add(std::move(context));
    } else if (push.has_unsubscribe()) {
        if (subscription)
            subscription->onServerUnsubscribe(int(push.unsubscribe().code()),
                                              QString::fromStdString(push.unsubscribe().reason()));
        else
            m_serverChannels.erase(channel);
    } else if (push.has_subscribe()) {
        m_serverChannels.insert(channel);
    } else if (push.has_disconnect()) {
        const auto& disconnect = push.disconnect();
        const int code = int(disconnect.code());
        transportClosed(code, QString::fromStdString(disconnect.reason()),
                        disconnect.reconnect() || !isFinalCloseCode(code));
    }
}

void CentrifugeClient::onServerPing() {
    if (m_state != ClientState::Connected) return;
    if (m_sendPong) {
        // The pong is an empty command: its length prefix alone.
        sendFrame(QByteArray(1, '\0'));
    }
    if (m_pingTimer.interval() > 0) m_pingTimer.start();
}

void CentrifugeClient::onCommandTimeout(quint32 id) {
    if (!m_pending.contains(id)) return;
    emitError(QStringLiteral("timeout"), 0, QStringLiteral("no reply in time"));
    transportClosed(codes::kTransportClosed, QStringLiteral("timeout"), true);
}

QCoro::Task<> CentrifugeClient::refreshToken(quint64 generation) {
    auto alive = common::guard(this);
    const TokenAnswer answer = co_await askToken();
    const QString& token = answer.token;
    const QString& failure = answer.failure;
    const bool unauthorized = answer.unauthorized;
    if (!alive || generation != m_generation || m_state != ClientState::Connected) co_return;
    if (unauthorized) {
        stop(codes::kUnauthorized, QStringLiteral("unauthorized"));
        co_return;
    }
    if (!failure.isNull()) {
        emitError(QStringLiteral("refresh"), 0, failure);
        m_refreshTimer.start(reconnectDelay(0, m_options.minReconnectDelay, m_options.maxReconnectDelay));
        co_return;
    }
    m_token = token;
    protocol::Command command;
    command.mutable_refresh()->set_token(m_token.toStdString());
    sendCommand(command, {CommandKind::Refresh, {}});
}

void CentrifugeClient::onRefreshReply(protocol::Reply& reply) {
    if (reply.has_error()) {
        emitError(QStringLiteral("refresh"), int(reply.error().code()),
                  QString::fromStdString(reply.error().message()));
        m_refreshRequired = true;
        transportClosed(codes::kTransportClosed, QStringLiteral("refresh failed"), true);
        return;
    }
    const auto& result = reply.refresh();
    if (result.expires() && result.ttl() > 0) m_refreshTimer.start(milliseconds(qint64(result.ttl()) * 1000));
}

void CentrifugeClient::transportClosed(int code, const QString& reason, bool reconnect) {
    if (m_state == ClientState::Disconnected) {
        teardownTransport();
        return;
    }
    teardownTransport();
    if (!reconnect) {
        stop(code, reason);
        return;
    }
    if (code == kConnectionExpired) m_refreshRequired = true;
    m_state = ClientState::Connecting;
    const quint64 generation = m_generation;
    m_connecting.add({code, reason});
    if (generation == m_generation && m_state == ClientState::Connecting) scheduleReconnect();
}

void CentrifugeClient::teardownTransport() {
    ++m_generation;
    m_pending.clear();
    m_pingTimer.stop();
    m_pingTimer.setInterval(0);
    m_refreshTimer.stop();
    m_handshakeTimer.stop();
    m_reconnectTimer.stop();
    for (auto& [channel, subscription] : m_subscriptions) {
        subscription->m_pendingId = 0;
        if (subscription->m_state == SubscriptionState::Subscribed)
            subscription->m_state = SubscriptionState::Subscribing;
    }
    if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
        socket->disconnect(this);
        if (socket->state() != QAbstractSocket::UnconnectedState && socket->state() != QAbstractSocket::ClosingState)
            socket->abort();
        socket->deleteLater();
    }
}

void CentrifugeClient::scheduleReconnect() {
    m_reconnectTimer.start(
        reconnectDelay(m_reconnectAttempt++, m_options.minReconnectDelay, m_options.maxReconnectDelay));
}

void CentrifugeClient::stop(int code, const QString& reason) {
    teardownTransport();
    m_state = ClientState::Disconnected;
    m_disconnected.add({code, reason});
}

void CentrifugeClient::emitError(const QString& type, int code, const QString& message) {
    m_error.add({type, code, message});
}

}  // namespace websocket
