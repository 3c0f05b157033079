#pragma once

// The fixture of the tests that sign in to the real program: a private X
// server, the stand-in services with their sample data, and a Secret Service
// of the test's own that keeps the tokens between two starts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/json.h"
#include "runner_process_fixture.h"
#include "standin/standin_services.h"
#include "testing/await.h"
#include "testing/test_environment.h"

namespace runner_tests {

// A session bus and an unlocked keyring on it, for as long as the test runs.
class PrivateKeyring {
public:
    bool start(const QString& home) {
        QDir().mkpath(home + QStringLiteral("/data"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + testing_support::privateBusConfig(), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) return false;
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (m_address.isEmpty()) return false;

        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_keyring.setProcessEnvironment(e);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) return false;
        m_keyring.write("quorvel-test");
        m_keyring.waitForBytesWritten(2000);
        m_keyring.closeWriteChannel();
        // Ready once the service owns its name on the bus.
        return testing_support::processEventsUntil(
            [&] {
                QProcess ask;
                ask.setProcessEnvironment(e);
                ask.start(QStringLiteral("dbus-send"),
                          {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                           QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                           QStringLiteral("string:org.freedesktop.secrets")});
                ask.waitForFinished(2000);
                return ask.readAllStandardOutput().contains("boolean true");
            },
            std::chrono::seconds(5));
    }
    ~PrivateKeyring() {
        for (QProcess* p : {&m_keyring, &m_bus}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(2000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
    }
    const QString& address() const { return m_address; }

private:
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
};

class SignInEndToEndTest : public RunnerProcessTest {
protected:
    void SetUp() override {
        RunnerProcessTest::SetUp();
        // The real application library with the scenario that uses its pages.
        const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
        QFile::remove(m_dir.filePath(QStringLiteral("data/app.so")));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("test_data/sign_in/app.so")),
                                m_dir.filePath(QStringLiteral("data/app.so"))));
        ASSERT_TRUE(m_services.isListening());
        m_services.addSampleData();
        ASSERT_TRUE(m_keyring.start(m_dir.filePath(QStringLiteral("keyring"))));

        // Every service at the stand-in; the pages of the links nowhere.
        const common::ApiHosts h = m_services.hosts();
        QFile hosts(m_dir.filePath(QStringLiteral("standin_hosts.json")));
        ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
        auto s = [](const QString& v) { return v.toStdString(); };
        const common::Json json{{"relationship", s(h.relationship)},
                                {"core", s(h.core)},
                                {"squad", s(h.squad)},
                                {"crm", s(h.crm)},
                                {"hrm", s(h.hrm)},
                                {"tms", s(h.tms)},
                                {"notification", s(h.notification)},
                                {"chat", s(h.chat)},
                                {"realtime", s(h.realtime)},
                                {"deepLink", "http://127.0.0.1:9/"},
                                {"emailOtpLinkPage", "http://127.0.0.1:9/"},
                                {"resetPasswordPage", "http://127.0.0.1:9/"}};
        hosts.write(QByteArray::fromStdString(json.dump()));
        hosts.close();
        m_hostsFile = hosts.fileName();
    }

    QProcessEnvironment signInEnv(const QString& scenario) const {
        QProcessEnvironment e = env(scenario);
        e.insert(QStringLiteral("QUORVEL_HOSTS_FILE"), m_hostsFile);
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_keyring.address());
        e.insert(QStringLiteral("QUORVEL_SCREENSHOTS"), qEnvironmentVariable("QUORVEL_SCREENSHOTS"));
        return e;
    }

    // With the program's own log on: a text it shows that was looked up as a
    // translation key the texts lack is logged, and missingKeys() finds it.
    QProcessEnvironment loggedSignInEnv(const QString& scenario) const {
        QProcessEnvironment e = signInEnv(scenario);
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvel.info=true"));
        return e;
    }
    static QStringList missingKeys(Program& program) {
        QStringList missing;
        for (const QByteArray& line : program.lines())
            if (line.startsWith("Localization key")) missing << QString::fromUtf8(line);
        return missing;
    }

    // Closes the main window; the program ends (no notification area), the
    // scenario's waits ended with it, and the painter complained of nothing
    // while it ran.
    void quit(Program& program) {
        ASSERT_TRUE(mainWindow());
        ASSERT_TRUE(requestMainWindowClose([&] { return program.waitForExit(); })) << program.output().constData();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(program.lines().contains("scenario: ended")) << program.output().constData();
        const QByteArray errors = program.errors();
        EXPECT_FALSE(errors.contains("QPainter") || errors.contains("paint device") ||
                     errors.contains("Painter not active"))
            << errors.constData();
    }

    // Waits until the program listens on the sample user's own channel: what
    // the stand-in sends there before reaches nobody (a slow build may still
    // be connecting). False after a minute.
    bool waitUntilListening() {
        const QString ownChannel = QStringLiteral("user:") + m_services.users().first().ssoId;
        return testing_support::processEventsUntil(
            [&] { return m_services.realtime().subscribedChannels().contains(ownChannel); }, std::chrono::minutes(1));
    }

    standin::StandinServices m_services;
    PrivateKeyring m_keyring;
    QString m_hostsFile;
};

}  // namespace runner_tests
