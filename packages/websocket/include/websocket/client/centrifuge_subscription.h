#pragma once

#include <string>

#include "common/stream.h"
#include "websocket/client/client_events.h"

namespace websocket {

class CentrifugeClient;

namespace frames {
struct Publication;
struct SubscribeResult;
}  // namespace frames

// One channel subscription of a CentrifugeClient. Made and owned by the client
// (newSubscription); while it is subscribed the client re-subscribes it after
// every reconnect, asking the server to recover missed publications when the
// channel keeps a position. Notifications are delivered synchronously.
class CentrifugeSubscription {
public:
    ~CentrifugeSubscription();
    CentrifugeSubscription(const CentrifugeSubscription&) = delete;
    CentrifugeSubscription& operator=(const CentrifugeSubscription&) = delete;

    const QString& channel() const { return m_channel; }
    SubscriptionState state() const { return m_state; }

    // Subscribes now when the client is connected, else on its next connection.
    void subscribe();
    // Unsubscribes on the server when it was subscribed there.
    void unsubscribe();

    common::Stream<SubscribedContext> subscribed() const { return m_subscribed.stream(); }
    common::Stream<UnsubscribedContext> unsubscribed() const { return m_unsubscribed.stream(); }
    common::Stream<ErrorContext> error() const { return m_error.stream(); }
    common::Stream<PublicationContext> publication() const { return m_publication.stream(); }

private:
    friend class CentrifugeClient;
    CentrifugeSubscription(CentrifugeClient* client, QString channel);

    void onSubscribeReply(frames::SubscribeResult& result);
    void onSubscribeError(int code, const QString& message, bool temporary);
    void onPublication(frames::Publication& publication);
    void onServerUnsubscribe(int code, const QString& reason);
    void setUnsubscribed(int code, const QString& reason);

    CentrifugeClient* m_client;
    QString m_channel;
    SubscriptionState m_state = SubscriptionState::Unsubscribed;
    quint32 m_pendingId = 0;
    int m_retryAttempt = 0;
    // The stream position, known once the server said the channel is recoverable.
    bool m_recoverable = false;
    std::string m_epoch;
    quint64 m_offset = 0;

    common::StreamController<SubscribedContext> m_subscribed{common::StreamDelivery::Sync};
    common::StreamController<UnsubscribedContext> m_unsubscribed{common::StreamDelivery::Sync};
    common::StreamController<ErrorContext> m_error{common::StreamDelivery::Sync};
    common::StreamController<PublicationContext> m_publication{common::StreamDelivery::Sync};
};

}  // namespace websocket
