#include "testing/test_environment.h"

#include <csignal>
#include <cstdio>

#include <sys/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include "common/http/api_hosts.h"
#include "common/json.h"

namespace testing_support {

namespace {

void clearQuorvelVariables() {
    const QByteArrayList kept = keptQuorvelVariables();
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        const QByteArray variable = name.toLocal8Bit();
        if (variable.startsWith("QUORVEL_") && !kept.contains(variable)) qunsetenv(variable.constData());
    }
}

// The built-in address moved to the closed port on 127.0.0.1, with its path
// kept; secure schemes become plain ones, as nothing there speaks TLS.
QString closedAddress(const QString& address) {
    QUrl url(address);
    url.setScheme(url.scheme() == QLatin1String("wss") || url.scheme() == QLatin1String("ws") ? QStringLiteral("ws")
                                                                                              : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(kClosedPort);
    return url.toString();
}

QString writeClosedHostsFile(const QString& folder) {
    const common::ApiHosts defaults = common::ApiHosts::defaults();
    common::Json hosts = common::Json::object();
    for (const auto& a : common::ApiHosts::addresses()) hosts[a.key] = closedAddress(defaults.*a.field).toStdString();
    const QString path = QDir(folder).filePath(QStringLiteral("closed_hosts.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(hosts.dump())) < 0)
        qFatal("cannot write the test hosts file %s", qPrintable(path));
    return path;
}

}  // namespace

QByteArrayList keptQuorvelVariables() {
    // The calls tests' stand-in SFU: where it listens and its test key; the
    // stall limit of the test support's watchdog.
    return {"QUORVEL_REQUIRE_DBUS", "QUORVEL_SCREENSHOTS",    "QUORVEL_KEYCHAIN_TEST", "QUORVEL_LIVEKIT_URL",
            "QUORVEL_LIVEKIT_KEY",  "QUORVEL_LIVEKIT_SECRET", "QUORVEL_CALLS_FIGURES", "QUORVEL_TEST_STALL_SECONDS"};
}

void isolateTestEnvironment(const QString& hostsFolder) {
    clearQuorvelVariables();
    qputenv("QUORVEL_HOSTS_FILE", writeClosedHostsFile(hostsFolder).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    const QString runtime = QDir(hostsFolder).filePath(QStringLiteral("runtime"));
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        qFatal("cannot make the private runtime folder %s", qPrintable(runtime));
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // An address of its own stops PulseAudio's clients from starting a server.
    qputenv("PULSE_SERVER", ("unix:" + QDir(runtime).filePath(QStringLiteral("no-sound-server"))).toLocal8Bit());
    qunsetenv("PIPEWIRE_REMOTE");
}

QString privateBusConfig() { return QStringLiteral(QUORVEL_TEST_BUS_CONFIG); }

bool startPrivateSessionBus() {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The daemon forks itself and prints its address and process id first.
    const QByteArray command = "dbus-daemon --config-file='" + privateBusConfig().toLocal8Bit() +
                               "' --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null";
    FILE* output = popen(command.constData(), "r");
    if (!output) return false;
    char line[512];
    QByteArrayList lines;
    while (lines.size() < 2 && fgets(line, sizeof line, output)) lines << QByteArray(line).trimmed();
    if (pclose(output) != 0 || lines.size() < 2 || lines.at(0).isEmpty()) return false;
    bool numeric = false;
    const qint64 daemon = lines.at(1).toLongLong(&numeric);
    if (!numeric || daemon <= 0) return false;
    // The bus must outlive the program: a library that holds GLib's shared
    // session connection ends the program with SIGTERM when that bus goes
    // away. A watcher stops the daemon once the program has ended.
    const QString watcher = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; kill %2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(daemon);
    if (!QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), watcher})) {
        ::kill(static_cast<pid_t>(daemon), SIGTERM);
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", lines.at(0));
    return true;
}

}  // namespace testing_support
