/*
 * Runs one client for one user id and merges the publications and presence notices of its channels
 * into a single stream of JSON events. connect() builds the client, attaches the listeners,
 * subscribes the user's own channel and those recorded in m_channels, and only then connects.
 * Channels may be requested before there is a client. A refused token is retried here, as the
 * client itself stops on it. connect() for a new user and disconnect() raise the counter behind
 * m_life, which cancels a retry still waiting.
 */
#include "websocket/repositories/realtime_repository.h"

#include <QTimer>

#include "common/logger.h"
#include "websocket/client/centrifuge_client.h"

namespace websocket {

namespace {

const QString kUserChannelPrefix = QStringLiteral("user:");
const QString kChatChannelPrefix = QStringLiteral("chat:");

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The parser's messages end with the text it last read; that is payload content.
QString withoutContent(const char* parserMessage) {
    // A message ending in "invalid literal; last read: 'abc'" is cut to "invalid literal"; one
    // without the marker is returned whole.
    QString message = QString::fromUtf8(parserMessage);
    const qsizetype cut = message.indexOf(QStringLiteral("; last read"));
    return cut < 0 ? message : message.left(cut);
}

// A missing token makes the client stop for good.
QCoro::Task<QString> tokenOrUnauthorized(RealtimeRepository::TokenFetcher fetch) {
    // The fetcher is taken by value, so the coroutine's frame keeps it alive across the await even
    // if the repository or client goes.
    const std::optional<QString> token = co_await fetch();
    // The client tells this exception type from others: it stops on this one, while any other
    // failure of the fetcher is retried after a delay.
    if (!token) throw UnauthorizedError("unauthorized");
    co_return *token;
}

}  // namespace

void RealtimeRepository::DeleteLater::operator()(CentrifugeClient* client) const {
    // The client may be the one delivering the notification that got us here.
    client->deleteLater();
}

RealtimeRepository::RealtimeRepository(QString address, TokenFetcher tokenFetcher, ClientOptions clientSettings)
    : m_address(std::move(address)),
      m_tokenFetcher(std::move(tokenFetcher)),
      m_clientSettings(std::move(clientSettings)) {}

RealtimeRepository::~RealtimeRepository() {
    m_connectionListeners.clear();
    m_channels.clear();
    // The deleter only defers the client's end to the event loop, so the connection is closed here
    // explicitly.
    if (m_client) m_client->disconnect();
}

QCoro::Task<> RealtimeRepository::connect(QString ssoId) {
    // For the same user the client and its subscriptions are kept. It is restarted only if it has
    // stopped; an attempt under way is left alone.
    if (m_client && m_userId == ssoId) {
        if (m_client->state() == ClientState::Disconnected) m_client->connect();
        co_return;
    }
    // A change of user goes through disconnect(), which also empties m_channels, so the former
    // user's channels are not carried over.
    if (m_client) co_await disconnect();

    // Cancels a token retry still waiting for an earlier client.
    ++*m_life;
    ClientOptions options = m_clientSettings;
    // With an empty token the client's first attempt asks getToken, so a token in the shared
    // settings is not used.
    options.token.clear();
    options.headers.clear();
    options.getToken = [fetch = m_tokenFetcher] { return tokenOrUnauthorized(fetch); };
    m_client.reset(new CentrifugeClient(m_address, std::move(options)));
    CentrifugeClient& client = *m_client;

    m_authRetries = 0;
    m_connectionListeners.push_back(client.connected().listen([this](const ConnectedContext& context) {
        // Once a connection succeeds, the next refusal starts again from the shortest delay.
        m_authRetries = 0;
        common::consoleLog(QStringLiteral("realtime connected ") + context.client);
    }));
    m_connectionListeners.push_back(client.disconnected().listen([this](const DisconnectedContext& context) {
        common::consoleLog(QStringLiteral("realtime disconnected ") + QString::number(context.code) + u' ' +
                           context.reason);
        // Other disconnects that reach this listener are final until connect() is called again.
        if (context.code == codes::kUnauthorized) retryUnauthorized();
    }));
    m_connectionListeners.push_back(client.error().listen([](const ErrorContext& context) {
        common::consoleLog(QStringLiteral("realtime error ") + context.toString());
    }));
    m_connectionListeners.push_back(client.join().listen([this](const ServerPresenceContext& context) {
        common::consoleLog(QStringLiteral("_onJoin ") + context.channel);
        onPresence("presence_join", context.channel, context.user, context.client);
    }));
    m_connectionListeners.push_back(client.leave().listen([this](const ServerPresenceContext& context) {
        common::consoleLog(QStringLiteral("_onLeave ") + context.channel);
        onPresence("presence_leave", context.channel, context.user, context.client);
    }));

    m_userId = ssoId;
    subscribeUserChannel(ssoId);
    // Done before the client connects: the subscriptions wait in Subscribing and go out together
    // after the connect reply.
    for (auto& [channel, listeners] : m_channels) listeners = subscribeOnClient(channel);
    client.connect();
}

void RealtimeRepository::retryUnauthorized() {
    // Refused a token (a sign-in whose application token was not there yet,
    // say): a new one is asked for after the client's reconnect delays.
    if (!m_client) return;
    // A separate count is needed because the client's own returns to 0 at each connect(). With a
    // minimum of 1 s and a high enough maximum, refusals in a row wait 1, 2 and 4 s.
    const std::chrono::milliseconds delay =
        reconnectDelay(m_authRetries++, m_clientSettings.minReconnectDelay, m_clientSettings.maxReconnectDelay);
    common::consoleLog(QStringLiteral("realtime token refused, asking again in %1 ms").arg(delay.count()));
    CentrifugeClient* client = m_client.get();
    // A disconnect or a new user in the meantime cancels it: the client
    // may be the old one, on its way out.
    QTimer::singleShot(delay, client, [client, life = std::weak_ptr<int>(m_life), generation = *m_life] {
        // The lambda captures no `this`. If the repository and its m_life are gone, lock() gives
        // null; if disconnect() raised the counter from 3 to 4 meanwhile, the captured 3 no longer
        // matches. In both cases nothing is started.
        if (const auto current = life.lock(); current && *current == generation) client->connect();
    });
}

QCoro::Task<> RealtimeRepository::disconnect() {
    ++*m_life;
    // Cancelled before the client disconnects, so the listeners do not report a disconnect that
    // was asked for here.
    for (auto& listener : m_connectionListeners) listener.cancel();
    for (auto& [channel, listeners] : m_channels) {
        for (auto& listener : listeners) listener.cancel();
    }
    m_connectionListeners.clear();
    m_channels.clear();
    if (m_client) m_client->disconnect();
    m_client.reset();
    m_userId.reset();
    // Otherwise the next user's first subscription would pass for a reconnection.
    m_userChannelSeen = false;
    co_return;
}

void RealtimeRepository::subscribeChannel(const QString& channel) {
    // A repeated request is ignored, so a channel has one set of listeners and its publications
    // are not delivered twice.
    if (m_channels.contains(channel)) return;
    // Recorded even without a client; connect() later subscribes what it finds in the map.
    m_channels.emplace(channel, std::vector<common::Subscription>{});
    if (m_client) m_channels[channel] = subscribeOnClient(channel);
}

QCoro::Task<> RealtimeRepository::unsubscribeChannel(QString channel) {
    const auto it = m_channels.find(channel);
    if (it == m_channels.end()) co_return;
    // Moved out first, because erasing the entry would destroy the listeners before they are
    // cancelled. Cancelling before the removal keeps its unsubscribe notice from being logged.
    std::vector<common::Subscription> listeners = std::move(it->second);
    m_channels.erase(it);
    for (auto& listener : listeners) listener.cancel();
    if (m_client) {
        if (CentrifugeSubscription* subscription = m_client->getSubscription(channel))
            m_client->removeSubscription(subscription);
    }
}

void RealtimeRepository::subscribeChatChannel(const QString& id) { subscribeChannel(kChatChannelPrefix + id); }

QCoro::Task<> RealtimeRepository::unsubscribeChatChannel(QString id) {
    // The inner task is returned without an await. This works because unsubscribeChannel takes its
    // channel by value, so the temporary string does not have to outlive the call.
    return unsubscribeChannel(kChatChannelPrefix + id);
}

// Needs m_client to be set. The listeners go into m_connectionListeners and not m_channels, so
// unsubscribeChannel does not find the user's channel there and leaves it alone.
void RealtimeRepository::subscribeUserChannel(const QString& ssoId) {
    const QString channel = kUserChannelPrefix + ssoId;
    CentrifugeSubscription* subscription = m_client->getSubscription(channel);
    if (!subscription) subscription = m_client->newSubscription(channel);
    m_connectionListeners.push_back(subscription->subscribed().listen([this](const SubscribedContext& context) {
        common::consoleLog(QStringLiteral("realtime subscribed ") + context.channel + QStringLiteral(" recovered=") +
                           flag(context.recovered));
        // The first subscription gives no signal. A later one does unless the server recovered the
        // gap, because publications may have been missed and listeners have to load the current
        // state themselves.
        if (m_userChannelSeen && !(context.wasRecovering && context.recovered))
            m_reconnectedController.add(common::unit);
        m_userChannelSeen = true;
    }));
    m_connectionListeners.push_back(subscription->unsubscribed().listen([](const UnsubscribedContext& context) {
        common::consoleLog(QStringLiteral("realtime unsubscribed ") + context.channel + u' ' +
                           QString::number(context.code) + u' ' + context.reason);
    }));
    m_connectionListeners.push_back(subscription->error().listen([channel](const ErrorContext& context) {
        common::consoleLog(QStringLiteral("realtime subscription error ") + channel + u' ' + context.toString());
    }));
    m_connectionListeners.push_back(subscription->publication().listen(
        [this](const PublicationContext& context) { onPublication(context.channel, context.data); }));
    // Comes after the listeners are attached, so that they hear the outcome of this request.
    subscription->subscribe();
}

// Needs m_client to be set. The caller must keep the returned listeners under the channel in
// m_channels, where unsubscribeChannel and disconnect() find them to cancel.
std::vector<common::Subscription> RealtimeRepository::subscribeOnClient(const QString& channel) {
    CentrifugeSubscription* subscription = m_client->getSubscription(channel);
    if (!subscription) subscription = m_client->newSubscription(channel);
    std::vector<common::Subscription> listeners;
    listeners.push_back(subscription->subscribed().listen([](const SubscribedContext& context) {
        common::consoleLog(QStringLiteral("realtime subscribed ") + context.channel);
    }));
    listeners.push_back(subscription->unsubscribed().listen([](const UnsubscribedContext& context) {
        common::consoleLog(QStringLiteral("realtime unsubscribed ") + context.channel + u' ' +
                           QString::number(context.code) + u' ' + context.reason);
    }));
    listeners.push_back(subscription->error().listen([channel](const ErrorContext& context) {
        common::consoleLog(QStringLiteral("realtime subscription error ") + channel + u' ' + context.toString());
    }));
    listeners.push_back(subscription->publication().listen(
        [this](const PublicationContext& context) { onPublication(context.channel, context.data); }));
    subscription->subscribe();
    return listeners;
}

void RealtimeRepository::onPublication(const QString& channel, const std::string& data) {
    // Payloads are chat and office content: only their channel and size are logged.
    common::consoleLog(QStringLiteral("onPublication ") + channel + QStringLiteral(" size=") +
                       QString::number(data.size()));
    // The parser reads the payload through a view that copies nothing, so `data` has to stay
    // unchanged until the parse returns.
    common::Json decoded;
    try {
        // The reader rejects malformed UTF-8 and malformed JSON, and lists and
        // maps nested deeper than it accepts.
        decoded = common::parseJson(QByteArray::fromRawData(data.data(), qsizetype(data.size())));
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("realtime payload parse failed on \"") + channel + QStringLiteral("\": ") +
                           withoutContent(e.what()));
        return;
    }
    // Valid JSON of another kind, such as [1] or 5, is dropped without a log line.
    if (!decoded.is_object()) return;
    m_eventController.add(RealtimeEvent{std::move(decoded)});
}

// Gives presence the same form as a published payload, so listeners tell the two apart by "type".
// The channel is left unnamed because it is not passed on.
void RealtimeRepository::onPresence(const char* type, const QString&, const QString& user, const QString& client) {
    common::Json payload = common::Json::object();
    payload["type"] = type;
    payload["user"] = user.toStdString();
    payload["client"] = client.toStdString();
    m_eventController.add(RealtimeEvent{std::move(payload)});
}

}  // namespace websocket
