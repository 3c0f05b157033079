#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>

#include "common/json.h"

namespace presentation {

// The remote configuration of the program: values fetched from a configured
// address, kept in a cache file between runs, and activated at start-up.
// Without an address only the built-in defaults (none) are active.
//
//     RemoteConfigClient client(RemoteConfigSettings::fromSettings());
//     co_await client.fetchAndActivate();  // throws when the fetch fails
//     client.value("some_key");            // none: no such value
struct RemoteConfigSettings {
    // Where the values come from; empty: nowhere (defaults only).
    QString address;
    std::chrono::seconds fetchTimeout{30};
    std::chrono::seconds minimumFetchInterval{1800};
    // The cache of the last fetch (values and fetch time); empty: none.
    QString cacheFile;

    // The address from QUORVEL_REMOTE_CONFIG_URL (empty when not set); the
    // cache in the program's data folder.
    static RemoteConfigSettings fromSettings();
};

class RemoteConfigClient {
public:
    explicit RemoteConfigClient(RemoteConfigSettings settings);

    const RemoteConfigSettings& settings() const { return m_settings; }
    // Fetches the values unless the cached ones are younger than the minimum
    // interval, then makes them the active ones. True when a fetch ran.
    // Throws on a failed fetch; the cached (or default) values stay active.
    QCoro::Task<bool> fetchAndActivate();
    std::optional<common::Json> value(const QString& key) const;
    const common::Json& activeValues() const { return m_active; }

private:
    void activateCache();

    RemoteConfigSettings m_settings;
    common::Json m_active = common::Json::object();
};

// The program's one contact with the push and remote-configuration service.
// This desktop has no push messaging: the token reads answer none.
class FirebaseManager {
public:
    // Prepares the remote-configuration client from the settings; never fails.
    static QCoro::Task<> initialize();
    // Fetches and activates the remote configuration; a failure is only logged.
    static QCoro::Task<> initRemoteConfig();
    static void requestToken();
    static QCoro::Task<std::optional<QString>> getToken();
    static QCoro::Task<std::optional<QString>> getCallPushToken();
    // Asks the operating system for the notification permission.
    static QCoro::Task<> askPushNotifications();

    // The client of the service locator's wiring, set up by initialize() (or
    // at the first ask); tests may replace it, and a reset locator has none.
    static RemoteConfigClient& remoteConfig();
    static void setRemoteConfig(RemoteConfigSettings settings);
};

}  // namespace presentation
