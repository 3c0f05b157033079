/*
 * Drives one realtime connection through Disconnected, Connecting and Connected, with a new
 * transport for each attempt. An attempt fetches a token if one is needed, opens the transport and
 * sends the connect command; the reply makes the client Connected and sends the waiting
 * subscriptions. Commands wait in m_pending under their id until onReply matches an answer to
 * them. A loss ends in transportClosed, which either schedules another attempt or stops.
 * teardownTransport raises m_generation, and callbacks and coroutines that captured an older value
 * then do nothing.
 */
#include "websocket/client/centrifuge_client.h"

#include <stdexcept>

#include "common/guard.h"
#include "common/on_demand_library.h"
#include "realtime_transport.h"

namespace websocket {

namespace {

// Server error codes after which the same request may simply be tried again.
bool isTemporary(const frames::Error& error) { return error.temporary || error.code == 100 || error.code == 111; }

// Close codes with which the server ends a connection for good.
bool isFinalCloseCode(int code) { return (code >= 3500 && code < 4000) || (code >= 4500 && code < 5000); }

// The server closes an expired connection with this code; the next attempt needs a fresh token.
constexpr int kConnectionExpired = 3005;

constexpr int kNormalClose = 1000;

// The module object is a function-local static: it is made at the first call and shared by later
// ones. openTransport catches the standard exceptions thrown from here and treats them as a lost
// connection.
RealtimeTransport* createTransport(QObject* owner) {
    static common::OnDemandLibrary module(QStringLiteral("realtime"));
    return module.function<CreateRealtimeTransportEntry>("quorvel_create_realtime_transport")(owner);
}

}  // namespace

// Doubles the minimum once per earlier attempt, then caps it. With a minimum of 500 ms and a
// maximum of 20 s, attempts 0, 1 and 2 give 500, 1000 and 2000 ms, and attempt 6 gives 20 s
// instead of 32 s. The loop ends once the cap is reached, so a high attempt count does not go on
// doubling.
milliseconds reconnectDelay(int attempt, milliseconds minDelay, milliseconds maxDelay) {
    if (attempt < 0) attempt = 0;
    milliseconds delay = minDelay;
    for (int i = 0; i < attempt && delay < maxDelay; ++i) delay *= 2;
    return std::min(delay, maxDelay);
}

QString ErrorContext::toString() const { return type + u' ' + QString::number(code) + u' ' + message; }

// m_token is read from m_options because the parameter has been moved from by then. This needs
// m_options to be declared before m_token.
CentrifugeClient::CentrifugeClient(QString url, ClientOptions options, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_options(std::move(options)), m_token(m_options.token) {
    for (QTimer* timer : {&m_reconnectTimer, &m_pingTimer, &m_refreshTimer, &m_handshakeTimer})
        timer->setSingleShot(true);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { startConnecting(); });
    // Runs out when the server's pings stop coming; onServerPing restarts it at each ping.
    QObject::connect(&m_pingTimer, &QTimer::timeout, this,
                     [this] { transportClosed(codes::kNoPing, QStringLiteral("no ping"), true); });
    QObject::connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        emitError(QStringLiteral("timeout"), 0, QStringLiteral("connection timed out"));
        transportClosed(codes::kTransportClosed, QStringLiteral("timeout"), true);
    });
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] { refreshToken(m_generation); });
}

CentrifugeClient::~CentrifugeClient() {
    // Raised before the transport goes, so an event delivered during its destruction is dropped by
    // the generation check.
    ++m_generation;
    // A subscription may be held a little longer than the client lives. Its methods test m_client
    // for null before using it.
    for (auto& [channel, subscription] : m_subscriptions) subscription->m_client = nullptr;
    m_transport.reset();
}

void CentrifugeClient::connect() {
    if (m_state != ClientState::Disconnected) return;
    // Set before the call below, since startConnecting returns at once in any other state.
    m_state = ClientState::Connecting;
    m_reconnectAttempt = 0;
    startConnecting();
}

void CentrifugeClient::disconnect() {
    if (m_state == ClientState::Disconnected) return;
    // The state changes before the close, so a closed event raised inside close() takes the
    // Disconnected branch of transportClosed and does not announce a second disconnect.
    m_state = ClientState::Disconnected;
    if (m_transport) m_transport->close(kNormalClose, QStringLiteral("disconnect called"));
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
    // The client keeps ownership: the pointer is good until removeSubscription or the end of the
    // client.
    return subscription.get();
}

void CentrifugeClient::removeSubscription(CentrifugeSubscription* subscription) {
    if (!subscription) return;
    const auto it = m_subscriptions.find(subscription->channel());
    if (it == m_subscriptions.end() || it->second.get() != subscription) return;
    auto owned = it->second;
    // Must run while m_client is still set, since unsubscribe sends its command through it.
    subscription->unsubscribe();
    m_subscriptions.erase(it);
    owned->m_client = nullptr;
    // A listener of the subscription may be the caller: keep it until the stack unwinds.
    QMetaObject::invokeMethod(
        this, [owned] {}, Qt::QueuedConnection);
}

void CentrifugeClient::startConnecting() {
    if (m_state != ClientState::Connecting) return;
    // A token in hand is reused across reconnects. A new one is fetched only when there is none or
    // when the server has reported the old one expired or refused a refresh.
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
        // A client without a token callback is handled like one whose callback refused: the caller
        // stops instead of retrying.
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
    // The order matters: `alive` is tested first because the members may be read only if the
    // client still exists. The generation then rules out a disconnect or a newer attempt made
    // during the await.
    if (!alive || generation != m_generation || m_state != ClientState::Connecting) co_return;
    if (unauthorized) {
        stop(codes::kUnauthorized, QStringLiteral("unauthorized"));
        co_return;
    }
    // askToken leaves the failure null unless it caught an exception, so null and not the token's
    // content tells success.
    if (!failure.isNull()) {
        emitError(QStringLiteral("token"), 0, failure);
        scheduleReconnect();
        co_return;
    }
    m_token = token;
    // Cleared only once a new token has arrived. After a failed fetch the flag stays set, and the
    // next attempt asks again.
    m_refreshRequired = false;
    openTransport();
}

void CentrifugeClient::openTransport() {
    // Drops any earlier transport and raises the generation, so it must come before the generation
    // is captured for the new events.
    teardownTransport();
    try {
        m_transport.reset(createTransport(this));
    } catch (const std::exception& e) {
        emitError(QStringLiteral("transport"), 0, QString::fromUtf8(e.what()));
        // A transport that could not be created is retried with the same delays as a lost
        // connection.
        transportClosed(codes::kTransportClosed, QStringLiteral("transport closed"), true);
        return;
    }
    // Events of a transport that has since gone are dropped by the generation.
    const quint64 generation = m_generation;
    RealtimeTransport::Events events;
    events.opened = [this, generation] {
        if (generation == m_generation) sendConnect();
    };
    events.received = [this, generation](std::vector<frames::Reply>& replies, bool wellFormed) {
        if (generation == m_generation) onReplies(replies, wellFormed);
    };
    events.closed = [this, generation](int code, const QString& reason) {
        if (generation != m_generation) return;
        transportClosed(code, reason.isEmpty() ? QStringLiteral("transport closed") : reason, !isFinalCloseCode(code));
    };
    events.failed = [this, generation](const QString& message, bool unconnected) {
        if (generation != m_generation) return;
        // A listener of this error may disconnect the client, so the generation is checked again
        // before the loss is handled.
        emitError(QStringLiteral("transport"), 0, message);
        // A socket that never connected reports no disconnection of its own.
        if (unconnected && generation == m_generation)
            transportClosed(codes::kTransportClosed, QStringLiteral("transport closed"), true);
    };
    // Started before open and stopped in onConnectReply, so the timeout covers the time up to the
    // connect reply and not just the opening of the socket.
    m_handshakeTimer.start(m_options.timeout);
    m_transport->open(m_url, std::move(events));
}

void CentrifugeClient::sendConnect() {
    frames::Command command;
    command.kind = frames::Command::Kind::Connect;
    command.token = m_token.toStdString();
    command.name = m_options.name.toStdString();
    command.version = m_options.version.toStdString();
    for (const auto& [name, value] : m_options.headers)
        command.headers.emplace_back(name.toStdString(), value.toStdString());
    sendCommand(command, {CommandKind::Connect, {}});
}

void CentrifugeClient::sendSubscribe(CentrifugeSubscription* subscription) {
    frames::Command command;
    command.kind = frames::Command::Kind::Subscribe;
    command.channel = subscription->channel().toStdString();
    // After an earlier recoverable reply, the server is asked to resume from the last known offset
    // within that epoch.
    if (subscription->m_recoverable) {
        command.recover = true;
        command.epoch = subscription->m_epoch;
        command.offset = subscription->m_offset;
    }
    // The id is kept so that onReply can tell the answer to this request from that of an older one
    // for the same channel.
    subscription->m_pendingId = sendCommand(command, {CommandKind::Subscribe, subscription->channel()});
}

void CentrifugeClient::sendUnsubscribe(const QString& channel) {
    frames::Command command;
    command.kind = frames::Command::Kind::Unsubscribe;
    command.channel = channel.toStdString();
    sendCommand(command, {CommandKind::Unsubscribe, channel});
}

quint32 CentrifugeClient::sendCommand(frames::Command& command, Pending pending) {
    const quint32 id = m_nextCommandId++;
    command.id = id;
    // Registered before it is sent, so an answer that arrives during send still finds its entry.
    m_pending.emplace(id, std::move(pending));
    if (m_transport) {
        m_transport->send(command);
        // Ids are never reused and a transport's end forgets its commands: a
        // time-out of an earlier transport finds nothing.
        QTimer::singleShot(m_options.timeout, this, [this, id] { onCommandTimeout(id); });
    }
    return id;
}

void CentrifugeClient::onReplies(std::vector<frames::Reply>& replies, bool wellFormed) {
    const quint64 generation = m_generation;
    for (frames::Reply& reply : replies) {
        // Handling one reply can end the connection. If a disconnect push is followed by
        // publications in the same frame, those are dropped, as they belong to a transport that is
        // gone.
        if (generation != m_generation) return;
        onReply(reply);
    }
    // The replies before the fault have been handled by now; the connection is then given up and
    // opened anew.
    if (!wellFormed && generation == m_generation) {
        emitError(QStringLiteral("protocol"), codes::kBadProtocol, QStringLiteral("malformed frame"));
        transportClosed(codes::kBadProtocol, QStringLiteral("bad protocol"), true);
    }
}

void CentrifugeClient::onReply(frames::Reply& reply) {
    if (reply.id == 0) {
        if (reply.push)
            onPush(*reply.push);
        else
            onServerPing();
        return;
    }
    const auto it = m_pending.find(reply.id);
    // An id without an entry was forgotten with an earlier transport or was not sent by this
    // client; its reply is ignored.
    if (it == m_pending.end()) return;
    // Taken out before the handler runs, because a handler may tear the transport down and so
    // clear m_pending.
    const Pending pending = std::move(it->second);
    m_pending.erase(it);
    switch (pending.kind) {
        case CommandKind::Connect: onConnectReply(reply); break;
        case CommandKind::Refresh: onRefreshReply(reply); break;
        case CommandKind::Unsubscribe: break;
        case CommandKind::Subscribe: {
            CentrifugeSubscription* subscription = getSubscription(pending.channel);
            // Suppose a subscribe goes out as 5, an unsubscribe as 6 and a new subscribe as 7. The
            // reply to 5 no longer matches m_pendingId, which is 7, and must not change the state.
            if (!subscription || subscription->m_pendingId != reply.id) break;
            subscription->m_pendingId = 0;
            if (reply.error)
                subscription->onSubscribeError(int(reply.error->code), QString::fromStdString(reply.error->message),
                                               isTemporary(*reply.error));
            else
                subscription->onSubscribeReply(reply.subscribe);
            break;
        }
    }
}

void CentrifugeClient::onConnectReply(frames::Reply& reply) {
    m_handshakeTimer.stop();
    if (reply.error) {
        const frames::Error& error = *reply.error;
        const int code = int(error.code);
        const QString message = QString::fromStdString(error.message);
        emitError(QStringLiteral("connect"), code, message);
        // An expired token leads to another attempt whatever the error's temporary flag says,
        // since a new token can cure it. Other errors are retried only if isTemporary accepts
        // them.
        if (code == codes::kTokenExpired) {
            m_refreshRequired = true;
            transportClosed(codes::kTransportClosed, message, true);
        } else {
            transportClosed(code, message, isTemporary(error));
        }
        return;
    }
    const frames::ConnectResult& result = reply.connect;
    m_state = ClientState::Connected;
    m_clientId = QString::fromStdString(result.client);
    m_reconnectAttempt = 0;
    m_serverChannels.clear();
    for (const std::string& channel : result.subs) m_serverChannels.insert(QString::fromStdString(channel));
    m_sendPong = result.pong;
    // With a ping of 25 and a maxServerPingDelay of 10 s the timer runs for 35 s. The widening to
    // qint64 keeps the product from overflowing 32 bits. A ping of 0 leaves the interval at the 0
    // set by teardownTransport, which switches the check off.
    if (result.ping > 0) m_pingTimer.start(milliseconds(qint64(result.ping) * 1000) + m_options.maxServerPingDelay);
    if (result.expires && result.ttl > 0) m_refreshTimer.start(milliseconds(qint64(result.ttl) * 1000));

    const quint64 generation = m_generation;
    m_connected.add({m_clientId});
    // A listener may have disconnected the client during the notification; the subscriptions then
    // have no connection to go out on.
    if (generation != m_generation) return;
    for (const auto& [channel, subscription] : m_subscriptions) {
        // The state is already Connected while listeners run, so a subscribe() made in one has
        // sent its command. The test for a pending id keeps it from going out twice.
        if (subscription->state() == SubscriptionState::Subscribing && subscription->m_pendingId == 0)
            sendSubscribe(subscription.get());
    }
}

void CentrifugeClient::onPush(frames::Push& push) {
    using Kind = frames::Push::Kind;
    const QString channel = QString::fromStdString(push.channel);
    CentrifugeSubscription* subscription = getSubscription(channel);
    switch (push.kind) {
        case Kind::Publication:
            // Publications that arrive before the subscribe reply or after an unsubscribe are
            // dropped.
            if (subscription && subscription->state() == SubscriptionState::Subscribed)
                subscription->onPublication(push.publication);
            break;
        case Kind::Join:
        case Kind::Leave: {
            // Presence of client-side subscriptions is not asked for; only the
            // server-side channels report it at the client level.
            if (subscription) return;
            ServerPresenceContext context{channel, QString::fromStdString(push.user),
                                          QString::fromStdString(push.client)};
            if (push.kind == Kind::Join)
                m_join.add(std::move(context));
            else
                m_leave.add(std::move(context));
            break;
        }
        case Kind::Unsubscribe:
            if (subscription)
                subscription->onServerUnsubscribe(int(push.code), QString::fromStdString(push.reason));
            else
                m_serverChannels.erase(channel);
            break;
        case Kind::Subscribe: m_serverChannels.insert(channel); break;
        case Kind::Disconnect: {
            const int code = int(push.code);
            // Either sign is enough to reconnect: code 3000 without the reconnect flag still does,
            // as it is not final, while 3500 without the flag stops the client.
            transportClosed(code, QString::fromStdString(push.reason), push.reconnect || !isFinalCloseCode(code));
            break;
        }
        case Kind::Other: break;
    }
}

void CentrifugeClient::onServerPing() {
    if (m_state != ClientState::Connected) return;
    if (m_sendPong && m_transport) m_transport->sendPong();
    // start() without an argument reuses the interval set in onConnectReply. An interval of 0
    // means that no ping period was given, and the timer stays off.
    if (m_pingTimer.interval() > 0) m_pingTimer.start();
}

void CentrifugeClient::onCommandTimeout(quint32 id) {
    // No entry means the command was answered or its transport has ended. One left unanswered
    // costs the whole connection, not just the command.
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
    // The connection stays up while the token is fetched. If it was lost meanwhile, the answer is
    // dropped.
    if (!alive || generation != m_generation || m_state != ClientState::Connected) co_return;
    if (unauthorized) {
        stop(codes::kUnauthorized, QStringLiteral("unauthorized"));
        co_return;
    }
    if (!failure.isNull()) {
        emitError(QStringLiteral("refresh"), 0, failure);
        // Attempt 0 gives the minimum delay, so failed fetches are repeated at that steady pace
        // while the connection stays open.
        m_refreshTimer.start(reconnectDelay(0, m_options.minReconnectDelay, m_options.maxReconnectDelay));
        co_return;
    }
    m_token = token;
    frames::Command command;
    command.kind = frames::Command::Kind::Refresh;
    command.token = m_token.toStdString();
    sendCommand(command, {CommandKind::Refresh, {}});
}

void CentrifugeClient::onRefreshReply(frames::Reply& reply) {
    if (reply.error) {
        emitError(QStringLiteral("refresh"), int(reply.error->code), QString::fromStdString(reply.error->message));
        // The next attempt must not reuse the token the server has just refused.
        m_refreshRequired = true;
        transportClosed(codes::kTransportClosed, QStringLiteral("refresh failed"), true);
        return;
    }
    const frames::RefreshResult& result = reply.refresh;
    if (result.expires && result.ttl > 0) m_refreshTimer.start(milliseconds(qint64(result.ttl) * 1000));
}

void CentrifugeClient::transportClosed(int code, const QString& reason, bool reconnect) {
    if (m_state == ClientState::Disconnected) {
        teardownTransport();
        return;
    }
    // This may run inside an event of the very transport it destroys, which RealtimeTransport
    // allows.
    teardownTransport();
    if (!reconnect) {
        stop(code, reason);
        return;
    }
    if (code == kConnectionExpired) m_refreshRequired = true;
    m_state = ClientState::Connecting;
    const quint64 generation = m_generation;
    m_connecting.add({code, reason});
    // A listener of the notification may have disconnected or restarted the client; scheduling
    // here would then add an unwanted attempt.
    if (generation == m_generation && m_state == ClientState::Connecting) scheduleReconnect();
}

void CentrifugeClient::teardownTransport() {
    ++m_generation;
    m_pending.clear();
    m_pingTimer.stop();
    // Stopping keeps the interval, so it is zeroed separately: onServerPing reads it to decide
    // whether the timer is in use.
    m_pingTimer.setInterval(0);
    m_refreshTimer.stop();
    m_handshakeTimer.stop();
    m_reconnectTimer.stop();
    // Active subscriptions fall back to Subscribing without a notification, and with no pending
    // id, which is what onConnectReply looks for when it resends. Their epoch and offset are kept
    // for recovery.
    for (auto& [channel, subscription] : m_subscriptions) {
        subscription->m_pendingId = 0;
        if (subscription->m_state == SubscriptionState::Subscribed)
            subscription->m_state = SubscriptionState::Subscribing;
    }
    // A closing socket finishes its close; any other is aborted.
    m_transport.reset();
}

void CentrifugeClient::scheduleReconnect() {
    // The count is raised after use, so the first retry waits the minimum delay. It returns to 0
    // on connect() and on an accepted connect command.
    m_reconnectTimer.start(
        reconnectDelay(m_reconnectAttempt++, m_options.minReconnectDelay, m_options.maxReconnectDelay));
}

void CentrifugeClient::stop(int code, const QString& reason) {
    teardownTransport();
    // Set before the notification, so that a listener which calls connect() finds the client
    // Disconnected and can start it again.
    m_state = ClientState::Disconnected;
    m_disconnected.add({code, reason});
}

void CentrifugeClient::emitError(const QString& type, int code, const QString& message) {
    m_error.add({type, code, message});
}

}  // namespace websocket
