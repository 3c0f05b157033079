/*
 * Checks that the test process is cut off from real services, the user's session and the user's
 * own folders. Most tests only read the state that the test main has already set up. One test runs
 * the isolation again on a polluted environment. Environment variables and Qt's test mode belong
 * to the whole process, so that test takes a snapshot first and puts the values back for the tests
 * after it.
 */
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include "common/http/api_hosts.h"
#include "testing/await.h"
#include "testing/test_environment.h"

using testing_support::processEventsUntil;

namespace {

// Connects to the address and reports whether the connection was refused.
bool refused(const QUrl& url) {
    // The connection attempt is asynchronous, so the event loop has to run until the socket either
    // fails or connects. A time-out leaves settled false, and another error, such as an unknown
    // host, is not a refusal; both return false.
    QTcpSocket socket;
    bool failed = false;
    QObject::connect(&socket, &QAbstractSocket::errorOccurred,
                     [&failed](QAbstractSocket::SocketError) { failed = true; });
    socket.connectToHost(url.host(), quint16(url.port()));
    const bool settled =
        processEventsUntil([&] { return failed || socket.state() == QAbstractSocket::ConnectedState; });
    return settled && failed && socket.error() == QAbstractSocket::ConnectionRefusedError;
}

TEST(TestEnvironmentTest, EveryServiceAddressIsAClosedLoopbackPort) {
    const common::ApiHosts sources[] = {common::ApiUrl::hosts(), common::ApiHosts::fromSettings()};
    for (const common::ApiHosts& hosts : sources) {
        // Each entry pairs a key with a pointer to a member of ApiHosts, so an address added to
        // that table is checked here without a change to this test.
        for (const auto& address : common::ApiHosts::addresses()) {
            const QUrl url(hosts.*address.field);
            // QHostAddress parses only literal IP addresses: a name such as "localhost" would give
            // a null address and fail.
            EXPECT_TRUE(QHostAddress(url.host()).isLoopback()) << address.key << ": " << url.toString().toStdString();
            EXPECT_EQ(url.port(), testing_support::kClosedPort) << address.key;
            // The built-in path stays, so that routes still form as in the program.
            EXPECT_EQ(url.path(), QUrl(common::ApiHosts::defaults().*address.field).path()) << address.key;
        }
    }
    // Two real connections are enough to try, because the loop has shown that every address has
    // the same port on loopback.
    EXPECT_TRUE(refused(QUrl(common::ApiUrl::hosts().core)));
    EXPECT_TRUE(refused(QUrl(common::ApiUrl::hosts().realtime)));
}

TEST(TestEnvironmentTest, EveryQuorvelVariableButTheHarnessOnesIsCleared) {
    // Taken before the first qputenv, since the restoring code at the end reads the old values
    // from it.
    const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
    const bool testModeBefore = QStandardPaths::isTestModeEnabled();
    qputenv("QUORVEL_HOST_CORE", "https://core.example.com/");
    qputenv("QUORVEL_WEBSITE_URL", "https://example.com/");
    qputenv("QUORVEL_HOSTS_FILE", "/home/someone/hosts.json");
    for (const QByteArray& kept : testing_support::keptQuorvelVariables()) qputenv(kept.constData(), "kept");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing_support::isolateTestEnvironment(folder.path());

    QStringList left;
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith(QLatin1String("QUORVEL_"))) left << name;
    left.sort();
    // The hosts file variable is expected besides the kept ones because the isolation sets it
    // anew; its planted value must be gone, which the path check below shows.
    QStringList expected{QStringLiteral("QUORVEL_HOSTS_FILE")};
    for (const QByteArray& kept : testing_support::keptQuorvelVariables()) {
        expected << QString::fromLatin1(kept);
        EXPECT_EQ(qgetenv(kept.constData()), QByteArray("kept")) << kept.constData();
    }
    // Both lists are sorted so that the comparison does not depend on the order in which the names
    // were gathered. The checks after the isolation are EXPECT, so a mismatch still reaches the
    // restoring code.
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(QDir(qEnvironmentVariable("QUORVEL_HOSTS_FILE")).absolutePath(),
              QDir(folder.filePath(QStringLiteral("closed_hosts.json"))).absolutePath());
    // The planted core address has no port, for which QUrl gives -1, so it would fail here if it
    // were still in effect.
    EXPECT_EQ(QUrl(common::ApiHosts::fromSettings().core).port(), testing_support::kClosedPort);

    // Back to what the test main set up.
    for (const QByteArray& kept : testing_support::keptQuorvelVariables())
        if (!before.contains(QString::fromLatin1(kept)))
            qunsetenv(kept.constData());
        else
            qputenv(kept.constData(), before.value(QString::fromLatin1(kept)).toLocal8Bit());
    // Has to happen before the temporary folder goes at the end of the scope, or the variable
    // would name a deleted file.
    qputenv("QUORVEL_HOSTS_FILE", before.value(QStringLiteral("QUORVEL_HOSTS_FILE")).toLocal8Bit());
    for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_SERVER"})
        qputenv(name, before.value(QString::fromLatin1(name)).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(testModeBefore);
}

// What runs in the user's session is out of reach, whatever is installed or
// running: the session bus is the program's own and activates nothing, and
// the sound servers' runtime folder is a private, empty one.
TEST(TestEnvironmentTest, TheUsersSessionServicesAreOutOfReach) {
    // Comes first because interface() returns null on a bus that is not connected.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    const QDBusReply<QStringList> activatable =
        QDBusConnection::sessionBus().interface()->call(QStringLiteral("ListActivatableNames"));
    ASSERT_TRUE(activatable.isValid()) << activatable.error().message().toStdString();
    EXPECT_EQ(activatable.value(), QStringList{QStringLiteral("org.freedesktop.DBus")});

    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const QFileInfo folder(runtime);
    EXPECT_TRUE(folder.isDir());
    // The mask keeps only the two read bits: mode 0700 leaves nothing and passes, while 0750
    // leaves ReadGroup and fails.
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_TRUE(QDir(runtime).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    const QString pulse = qEnvironmentVariable("PULSE_SERVER");
    EXPECT_TRUE(pulse.startsWith(QStringLiteral("unix:") + runtime)) << pulse.toStdString();
    // mid(5) cuts off the five characters of "unix:" and leaves the socket's path, where nothing
    // may exist.
    EXPECT_FALSE(QFileInfo::exists(pulse.mid(5)));
    EXPECT_FALSE(qEnvironmentVariableIsSet("PIPEWIRE_REMOTE"));
}

TEST(TestEnvironmentTest, StandardPathsAreQtsTestModeFolders) {
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation,
        QStandardPaths::GenericDataLocation};
    for (const auto location : locations)
        EXPECT_TRUE(QStandardPaths::writableLocation(location).contains(QLatin1String("/.qttest/")))
            << QStandardPaths::writableLocation(location).toStdString();
}

}  // namespace
