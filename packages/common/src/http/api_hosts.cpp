/*
 * Works out the service addresses the process talks to and keeps one set of them for all callers.
 * Built-in defaults are laid down first, then values from an optional JSON hosts file, then
 * environment variables, so the later source wins. The first call to ApiUrl::hosts() resolves this
 * set and stores it, unless setHosts() has already put one there. hostsSetting() looks up a single
 * extra setting in the same two sources, but reads them afresh on each call.
 */
#include "common/http/api_hosts.h"

#include <optional>

#include <QFile>

#include "common/json.h"
#include "common/logger.h"

namespace common {

namespace {

// Each key serves twice: as written it is the name in the hosts file, and upper-cased it ends the
// variable name, so "deepLink" is read from QUORVEL_HOST_DEEPLINK. An address without a row here
// would keep its default.
const ApiHosts::Address kMembers[] = {
    {"relationship", &ApiHosts::relationship},
    {"core", &ApiHosts::core},
    {"squad", &ApiHosts::squad},
    {"crm", &ApiHosts::crm},
    {"hrm", &ApiHosts::hrm},
    {"tms", &ApiHosts::tms},
    {"notification", &ApiHosts::notification},
    {"chat", &ApiHosts::chat},
    {"realtime", &ApiHosts::realtime},
    {"deepLink", &ApiHosts::deepLink},
    {"emailOtpLinkPage", &ApiHosts::emailOtpLinkPage},
    {"resetPasswordPage", &ApiHosts::resetPasswordPage},
};

std::optional<ApiHosts>& overridden() {
    // process-wide: the addresses are settings of the process (its environment
    // and hosts file); a test that serves every service sets its own
    static std::optional<ApiHosts> hosts;
    return hosts;
}

}  // namespace

QList<ApiHosts::Address> ApiHosts::addresses() { return QList<Address>(std::begin(kMembers), std::end(kMembers)); }

ApiHosts ApiHosts::defaults() {
    ApiHosts h;
    h.relationship = QStringLiteral("https://networking.quorvel.app/");
    h.core = QStringLiteral("https://core.quorvel.app/");
    h.squad = QStringLiteral("https://squad.quorvel.app/");
    h.crm = QStringLiteral("https://crm.quorvel.app/");
    h.hrm = QStringLiteral("https://hrm.quorvel.app/");
    h.tms = QStringLiteral("https://tms.quorvel.app/");
    h.notification = QStringLiteral("https://notification.quorvel.app/");
    h.chat = QStringLiteral("https://chat.quorvel.app/");
    h.realtime = QStringLiteral("wss://realtime.quorvel.app/connection/websocket");
    h.deepLink = QStringLiteral("https://link.quorvel.app/");
    h.emailOtpLinkPage = QStringLiteral("https://account.quorvel.app/authentication/email-otp-link");
    h.resetPasswordPage = QStringLiteral("https://account.quorvel.app/authentication/reset-password-confirm");
    return h;
}

ApiHosts ApiHosts::fromSettings() {
    ApiHosts hosts = defaults();
    const QString file = qEnvironmentVariable("QUORVEL_HOSTS_FILE");
    if (!file.isEmpty()) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            try {
                // Parsed in full before the loop assigns anything, so malformed JSON leaves every
                // default in place.
                const Json json = parseJson(f.readAll());
                for (const auto& m : kMembers)
                    if (auto value = json::optString(json, m.key)) hosts.*m.field = *value;
            } catch (const std::exception& e) {
                consoleLog(QStringLiteral("hosts file ") + file + QStringLiteral(" ignored: ") +
                           QString::fromUtf8(e.what()));
            }
        } else {
            consoleLog(QStringLiteral("hosts file ") + file + QStringLiteral(" cannot be read"));
        }
    }
    // Runs after the file so that a variable overrides it. The test is for being set, not for
    // having text: a variable set to nothing replaces the address with an empty one.
    for (const auto& m : kMembers) {
        const QByteArray name = "QUORVEL_HOST_" + QByteArray(m.key).toUpper();
        if (qEnvironmentVariableIsSet(name.constData())) hosts.*m.field = qEnvironmentVariable(name.constData());
    }
    return hosts;
}

std::optional<QString> hostsSetting(const char* fileKey, const char* variable) {
    // A set variable wins even when empty, and the file is then not opened.
    if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
    const QString file = qEnvironmentVariable("QUORVEL_HOSTS_FILE");
    if (file.isEmpty()) return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    try {
        return json::optString(parseJson(f.readAll()), fileKey);
    } catch (const std::exception&) {
        return std::nullopt;  // the hosts themselves report an unreadable file
    }
}

const ApiHosts& ApiUrl::hosts() {
    auto& h = overridden();
    // Resolved once: later changes to the environment or file go unnoticed until setHosts()
    // replaces the set.
    if (!h) h = ApiHosts::fromSettings();
    return *h;
}

void ApiUrl::setHosts(const ApiHosts& hosts) { overridden() = hosts; }

}  // namespace common
