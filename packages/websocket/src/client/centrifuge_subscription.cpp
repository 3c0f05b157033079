/*
 * Keeps the state and recovery position of one channel, sends its commands through the client and
 * notifies listeners of changes. When the client is not connected, subscribe() only records the
 * wish, and the client sends the command once connected. The client then passes in the reply,
 * errors, publications and server-side unsubscribes.
 */
#include "websocket/client/centrifuge_subscription.h"

#include <QTimer>

#include "realtime_transport.h"
#include "websocket/client/centrifuge_client.h"

namespace websocket {

CentrifugeSubscription::CentrifugeSubscription(CentrifugeClient* client, QString channel)
    : m_client(client), m_channel(std::move(channel)) {}

CentrifugeSubscription::~CentrifugeSubscription() = default;

void CentrifugeSubscription::subscribe() {
    if (m_state != SubscriptionState::Unsubscribed) return;
    m_state = SubscriptionState::Subscribing;
    m_retryAttempt = 0;
    if (m_client && m_client->state() == ClientState::Connected) m_client->sendSubscribe(this);
}

void CentrifugeSubscription::unsubscribe() {
    if (m_state == SubscriptionState::Unsubscribed) return;
    // A request still waiting for its reply counts too: the server may already have acted on it.
    const bool onServer = m_state == SubscriptionState::Subscribed || m_pendingId != 0;
    // With the id gone, a late subscribe reply is ignored by the client.
    m_pendingId = 0;
    if (onServer && m_client && m_client->state() == ClientState::Connected) m_client->sendUnsubscribe(m_channel);
    setUnsubscribed(codes::kUnsubscribeCalled, QStringLiteral("unsubscribe called"));
}

void CentrifugeSubscription::onSubscribeReply(frames::SubscribeResult& result) {
    m_state = SubscriptionState::Subscribed;
    m_retryAttempt = 0;
    if (result.recoverable) {
        m_recoverable = true;
        m_epoch = result.epoch;
        m_offset = result.offset;
    } else {
        m_recoverable = false;
    }
    m_subscribed.add({m_channel, result.wasRecovering, result.recovered, result.recoverable});
    for (auto& publication : result.publications) {
        // A listener may unsubscribe between two recovered publications; the rest must not be
        // delivered then.
        if (m_state != SubscriptionState::Subscribed) break;
        onPublication(publication);
    }
}

void CentrifugeSubscription::onSubscribeError(int code, const QString& message, bool temporary) {
    m_error.add({QStringLiteral("subscribe"), code, message});
    // An error listener may have unsubscribed already, which leaves nothing to retry or report.
    if (m_state != SubscriptionState::Subscribing || !m_client) return;
    if (temporary) {
        const auto delay = reconnectDelay(m_retryAttempt++, m_client->m_options.minReconnectDelay,
                                          m_client->m_options.maxReconnectDelay);
        CentrifugeClient* client = m_client;
        const quint64 generation = client->m_generation;
        const QString channel = m_channel;
        // The subscription is looked up again by channel because it may be removed during the
        // delay. The client as context cancels the timer with it. After a reconnect the generation
        // differs, and onConnectReply has resent the request itself.
        QTimer::singleShot(delay, client, [client, generation, channel] {
            CentrifugeSubscription* self = client->getSubscription(channel);
            if (!self || generation != client->m_generation || self->m_state != SubscriptionState::Subscribing ||
                self->m_pendingId != 0 || client->state() != ClientState::Connected)
                return;
            client->sendSubscribe(self);
        });
        return;
    }
    setUnsubscribed(code, message);
}

void CentrifugeSubscription::onPublication(frames::Publication& publication) {
    // An offset of 0 carries no position and must not overwrite the last known one.
    if (publication.offset > 0) m_offset = publication.offset;
    m_publication.add({m_channel, std::move(publication.data), publication.offset});
}

void CentrifugeSubscription::onServerUnsubscribe(int code, const QString& reason) {
    // Codes from 2500 ask the client to subscribe again at once.
    if (code >= 2500 && m_client && m_client->state() == ClientState::Connected) {
        // The recovery position is left in place, so the new request can ask for what was missed.
        m_state = SubscriptionState::Subscribing;
        m_pendingId = 0;
        m_client->sendSubscribe(this);
        return;
    }
    m_pendingId = 0;
    setUnsubscribed(code, reason);
}

void CentrifugeSubscription::setUnsubscribed(int code, const QString& reason) {
    m_state = SubscriptionState::Unsubscribed;
    // A later subscribe() starts afresh instead of recovering from the old position.
    m_recoverable = false;
    m_unsubscribed.add({m_channel, code, reason});
}

}  // namespace websocket
