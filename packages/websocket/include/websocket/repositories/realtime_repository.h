#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/result.h"
#include "common/stream.h"
#include "websocket/client/client_options.h"
#include "websocket/entities/realtime_event.h"

namespace websocket {

class CentrifugeClient;

// The one realtime connection of the signed-in user. It subscribes the user's
// channel "user:<ssoId>" and the channels screens ask for, delivers every
// publication that is a JSON object and the join and leave notifications of
// the server's channels on `events`, and announces on `reconnected` each time
// the user channel was subscribed again without recovering what was missed.
// A connection refused its token asks for a new one and connects again after
// the client's reconnect delays, until it connects or is disconnected.
class RealtimeRepository {
public:
    // Gives a connection token, or none when the server refuses to give one.
    using TokenFetcher = std::function<QCoro::Task<std::optional<QString>>()>;

    // `clientSettings` carries the time-outs and delays of the client; its
    // token fields are replaced by the repository's.
    RealtimeRepository(QString address, TokenFetcher tokenFetcher, ClientOptions clientSettings = {});
    ~RealtimeRepository();
    RealtimeRepository(const RealtimeRepository&) = delete;
    RealtimeRepository& operator=(const RealtimeRepository&) = delete;

    QCoro::Task<> connect(QString ssoId);
    QCoro::Task<> disconnect();
    void subscribeChannel(const QString& channel);
    QCoro::Task<> unsubscribeChannel(QString channel);
    void subscribeChatChannel(const QString& id);
    QCoro::Task<> unsubscribeChatChannel(QString id);

    common::Stream<RealtimeEvent> events() const { return m_eventController.stream(); }
    common::Stream<common::Unit> reconnected() const { return m_reconnectedController.stream(); }

    // The current client (none before connect and after disconnect).
    CentrifugeClient* client() const { return m_client.get(); }
    const std::optional<QString>& userId() const { return m_userId; }
    bool hasChannel(const QString& channel) const { return m_channels.contains(channel); }

private:
    struct DeleteLater {
        void operator()(CentrifugeClient* client) const;
    };

    void retryUnauthorized();
    void subscribeUserChannel(const QString& ssoId);
    std::vector<common::Subscription> subscribeOnClient(const QString& channel);
    void onPublication(const QString& channel, const std::string& data);
    void onPresence(const char* type, const QString& channel, const QString& user, const QString& client);

    QString m_address;
    TokenFetcher m_tokenFetcher;
    ClientOptions m_clientSettings;
    common::StreamController<RealtimeEvent> m_eventController;
    common::StreamController<common::Unit> m_reconnectedController;
    bool m_userChannelSeen = false;
    std::vector<common::Subscription> m_connectionListeners;
    std::map<QString, std::vector<common::Subscription>> m_channels;
    std::unique_ptr<CentrifugeClient, DeleteLater> m_client;
    std::optional<QString> m_userId;
    int m_authRetries = 0;
    // Counts the clients made and the disconnects: a retry of an earlier one does nothing.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace websocket
