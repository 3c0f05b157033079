#include "desktop_updater/update_config.h"

#include <stdexcept>

#include <QFile>

#include "common/http/api_hosts.h"
#include "common/json.h"
#include "common/logger.h"

namespace desktop_updater {

UpdateConfig& UpdateConfig::instance() {
    static UpdateConfig config;
    return config;
}

void UpdateConfig::configure(const QString& updateJsonUrl) { m_updateJsonUrl = updateJsonUrl; }

QString UpdateConfig::updateJsonUrl() const {
    if (!m_updateJsonUrl)
        throw std::logic_error("UpdateConfig not initialized!\nCall UpdateConfig::configure() in main() first.");
    return *m_updateJsonUrl;
}

QByteArray UpdateConfig::builtInPublicKey() { return QByteArrayLiteral(QUORVEL_BUILT_IN_UPDATE_KEY); }

void UpdateConfig::configureFromSettings() {
    const QString url = common::hostsSetting("updateJsonUrl", "QUORVEL_UPDATE_JSON_URL")
                            .value_or(common::ApiUrl::hosts().core + QString::fromLatin1(kReleasePath));
    configure(url);

    QByteArray key = builtInPublicKey();
#ifdef QUORVEL_UPDATE_KEY_FROM_ENVIRONMENT
    if (qEnvironmentVariableIsSet("QUORVEL_UPDATE_PUBLIC_KEY")) key = qgetenv("QUORVEL_UPDATE_PUBLIC_KEY");
#endif
    const QByteArray raw = QByteArray::fromBase64(key.trimmed());
    if (raw.size() == 32) {
        m_publicKey = raw;
    } else {
        m_publicKey.clear();
        if (!key.isEmpty()) common::consoleLog(QStringLiteral("update public key ignored: not 32 bytes"));
    }
}

void UpdateConfig::reset() {
    m_updateJsonUrl.reset();
    m_publicKey.clear();
    m_checkedOnce = false;
}

}  // namespace desktop_updater
