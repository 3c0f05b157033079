#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

namespace desktop_updater {

// Where releases are announced and whose signature an update must carry. One
// instance per process; `main` configures it before the first check.
class UpdateConfig {
public:
    static UpdateConfig& instance();  // process-wide: one installation's endpoint

    // The release endpoint's default path below the core service's address.
    static constexpr const char* kReleasePath = "api/app-releases/latest";

    void configure(const QString& updateJsonUrl);
    // The release endpoint. Throws std::logic_error when nothing is configured.
    QString updateJsonUrl() const;

    // The trusted publisher: the raw 32-byte Ed25519 public key that every
    // package must be signed with. Empty: no package is ever installed.
    void setPublicKey(const QByteArray& rawKey) { m_publicKey = rawKey; }
    const QByteArray& publicKey() const { return m_publicKey; }

    // Configures both. The address comes from the settings: the JSON file
    // named in QUORVEL_HOSTS_FILE (key "updateJsonUrl"), then the environment
    // (QUORVEL_UPDATE_JSON_URL), by default the release path below the core
    // service. The key is the one built into the program; only a build made
    // with QUORVEL_UPDATE_KEY_FROM_ENVIRONMENT (for tests) lets the
    // environment's QUORVEL_UPDATE_PUBLIC_KEY replace it.
    void configureFromSettings();
    // The entry's first check reads the settings once: true the first time
    // after start (or a reset), when it marks them read.
    bool takeFirstCheck() { return !std::exchange(m_checkedOnce, true); }

    // The Base64 key this program was built with (the CMake setting
    // QUORVEL_UPDATE_PUBLIC_KEY); empty by default.
    static QByteArray builtInPublicKey();

    // Forgets everything (tests).
    void reset();

private:
    std::optional<QString> m_updateJsonUrl;
    QByteArray m_publicKey;
    bool m_checkedOnce = false;
};

}  // namespace desktop_updater
