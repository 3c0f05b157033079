/*
 * Keeps a set of remote JSON values that can be read by key, backed by a file on disk so that they
 * survive a restart or a failed download. One client, held by the service locator, serves every
 * caller; it loads the file first and downloads only when the stored copy is old enough. The
 * static entry points log a failed start or fetch instead of passing it on, so startup continues
 * with whatever values are active. Push tokens are stubbed here: there is never one to return.
 */
#include "presentation/startup/firebase_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "common/http/http_client.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "shared/framework/desktop_notifications.h"

namespace presentation {

namespace {

// The cache file: {"fetchedAt": epoch ms, "values": {...}}.
std::optional<common::Json> readCache(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // With exceptions switched off, broken JSON yields a discarded value that is not an object, so
    // a damaged file counts as no cache.
    const common::Json cache = common::Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!cache.is_object() || !cache.contains("values") || !cache["values"].is_object() ||
        !cache.contains("fetchedAt") || !cache["fetchedAt"].is_number_integer())
        return std::nullopt;
    return std::optional<common::Json>(cache);
}

void writeCache(const QString& path, const common::Json& values) {
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    common::Json cache = common::Json::object();
    cache["fetchedAt"] = QDateTime::currentMSecsSinceEpoch();
    cache["values"] = values;
    // QSaveFile writes to a temporary file and replaces the old cache at commit, so an interrupted
    // write cannot leave half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QByteArray::fromStdString(cache.dump()));
    file.commit();
}

// The client of the service locator's wiring, made from the settings at the first ask.
std::shared_ptr<RemoteConfigClient> client() {
    auto& locator = common::ServiceLocator::instance();
    // A client registered earlier through setRemoteConfig wins, and the settings are then not read
    // at all.
    if (!locator.isRegistered<RemoteConfigClient>())
        locator.registerSingleton(std::make_shared<RemoteConfigClient>(RemoteConfigSettings::fromSettings()));
    return locator.get<RemoteConfigClient>();
}

}  // namespace

// Either field may stay empty: without an address nothing is downloaded, and without a cache file
// reads and writes do nothing.
RemoteConfigSettings RemoteConfigSettings::fromSettings() {
    RemoteConfigSettings settings;
    settings.address = qEnvironmentVariable("QUORVEL_REMOTE_CONFIG_URL");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.isEmpty()) settings.cacheFile = QDir(folder).filePath(QStringLiteral("remote_config.json"));
    return settings;
}

RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings) : m_settings(std::move(settings)) {}

void RemoteConfigClient::activateCache() {
    // The age is not checked, since old values are better than none; without a usable cache
    // m_active stays as it was.
    if (const auto cache = readCache(m_settings.cacheFile)) m_active = (*cache)["values"];
}

// Returns true only after a download. The cache is activated first, so a fetch that throws still
// leaves the stored values in use.
QCoro::Task<bool> RemoteConfigClient::fetchAndActivate() {
    activateCache();
    if (m_settings.address.isEmpty()) co_return false;
    if (const auto cache = readCache(m_settings.cacheFile)) {
        const qint64 age = QDateTime::currentMSecsSinceEpoch() - (*cache)["fetchedAt"].get<qint64>();
        // With an interval of 60 seconds the limit is 60 * 1000 = 60000 ms: an age of 59999 skips
        // the fetch, 60000 does not. A negative age means the clock was set back, and then the
        // values are fetched anew.
        if (age >= 0 && age < qint64(m_settings.minimumFetchInterval.count()) * 1000) co_return false;
    }
    common::BaseOptions options;
    options.connectTimeout = m_settings.fetchTimeout;
    options.receiveTimeout = m_settings.fetchTimeout;
    options.sendTimeout = m_settings.fetchTimeout;
    auto http = common::HttpClient::create(options);
    const common::HttpResponse response = co_await http->get(m_settings.address);
    // Thrown before m_active and the file are touched, so a bad answer replaces neither.
    if (!response.data.is_object()) throw std::runtime_error("the remote configuration is not a JSON object");
    m_active = response.data;
    writeCache(m_settings.cacheFile, m_active);
    co_return true;
}

std::optional<common::Json> RemoteConfigClient::value(const QString& key) const {
    const std::string name = key.toStdString();
    // Needed before the lookup: the const operator[] cannot add a missing key and must not be
    // given one.
    if (!m_active.contains(name)) return std::nullopt;
    return std::optional<common::Json>(m_active[name]);
}

// Contacts no server; it only makes sure the client exists.
QCoro::Task<> FirebaseManager::initialize() {
    try {
        client();
    } catch (...) {
        common::consoleLog(QStringLiteral("Firebase initialization failed ") +
                           common::exceptionText(std::current_exception()));
    }
    co_return;
}

QCoro::Task<> FirebaseManager::initRemoteConfig() {
    try {
        // Held for the fetch: a client replaced meanwhile still finishes.
        const std::shared_ptr<RemoteConfigClient> held = client();
        co_await held->fetchAndActivate();
    } catch (...) {
        common::consoleLog(QStringLiteral("Unable to fetch remote config. Cached or default values will be used ") +
                           common::exceptionText(std::current_exception()));
    }
}

void FirebaseManager::requestToken() { common::consoleLog(QStringLiteral("requestFirebaseToken")); }

QCoro::Task<std::optional<QString>> FirebaseManager::getToken() { co_return std::nullopt; }

QCoro::Task<std::optional<QString>> FirebaseManager::getCallPushToken() {
    try {
        co_return co_await getToken();
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> FirebaseManager::askPushNotifications() {
    if (!shared::DesktopPermissionHandler::instance()) shared::DesktopPermissionHandler::registerHandler();
    co_await shared::DesktopPermissionHandler::instance()->requestPermissions({shared::Permission::notification});
}

// The reference owns nothing, so do not keep it past a setRemoteConfig, which registers another
// client.
RemoteConfigClient& FirebaseManager::remoteConfig() { return *client(); }

void FirebaseManager::setRemoteConfig(RemoteConfigSettings settings) {
    common::ServiceLocator::instance().registerSingleton(std::make_shared<RemoteConfigClient>(std::move(settings)));
}

}  // namespace presentation
