#pragma once

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "program.h"
#include "testing/xvfb.h"
#include "x_client.h"

namespace runner_tests {

// A private X server and a folder with the program laid out as the build lays it out.
class RunnerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_x.start(1920, 1080)) << "Xvfb did not start";
        ASSERT_TRUE(m_dir.isValid());
        // The program, its libraries and the stand-in application, laid out
        // as the build lays them out.
        const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
        for (const char* file : {"Quorvel", "libengine.so", "libtessival_plugin.so"}) {
            ASSERT_TRUE(QFile::copy(bin.filePath(QLatin1String(file)), m_dir.filePath(QLatin1String(file)))) << file;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("test_data/app.so")),
                                m_dir.filePath(QStringLiteral("data/app.so"))));
        ASSERT_TRUE(
            QFile::link(bin.filePath(QStringLiteral("data/assets")), m_dir.filePath(QStringLiteral("data/assets"))));
        ASSERT_TRUE(
            QFile::link(bin.filePath(QStringLiteral("data/modules")), m_dir.filePath(QStringLiteral("data/modules"))));
        // Every service on a closed port of this machine unless a test sets its own.
        QFile hosts(m_dir.filePath(QStringLiteral("closed_hosts.json")));
        ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
        QByteArray json = "{";
        for (const char* key : {"relationship", "core", "squad", "crm", "hrm", "tms", "notification", "chat",
                                "deepLink", "emailOtpLinkPage", "resetPasswordPage"})
            json += QByteArray("\"") + key + "\": \"http://127.0.0.1:9/\", ";
        json += "\"realtime\": \"ws://127.0.0.1:9/connection/websocket\"}";
        hosts.write(json);
        hosts.close();
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment env(const QString& scenario = {}) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_x.display());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        // The application keeps its stores in a folder of the test's own.
        e.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home/data")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("home/cache")));
        // The update check stays on this machine: nothing answers there.
        e.insert(QStringLiteral("QUORVEL_UPDATE_JSON_URL"), QStringLiteral("http://127.0.0.1:9/release.json"));
        e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        e.insert(QStringLiteral("QUORVEL_HOSTS_FILE"), m_dir.filePath(QStringLiteral("closed_hosts.json")));
        e.insert(QStringLiteral("QUORVEL_TEST_SCENARIO"), scenario);
        return e;
    }

    std::optional<XWindow> findWindow(const std::function<bool(const XWindow&)>& match, int timeoutMs = 5000) const {
        QElapsedTimer timer;
        timer.start();
        do {
            for (const XWindow& w : listWindows(m_x.display())) {
                if (match(w)) return w;
            }
            QThread::msleep(50);
        } while (timer.elapsed() < timeoutMs);
        return std::nullopt;
    }
    // Waits until no window of the display matches; false if one still does after `timeoutMs`.
    bool waitUntilGone(const std::function<bool(const XWindow&)>& match, int timeoutMs = 10000) const {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            const QList<XWindow> windows = listWindows(m_x.display());
            if (std::none_of(windows.begin(), windows.end(), match)) return true;
            if (timer.elapsed() > timeoutMs) return false;
            QThread::msleep(50);
        }
    }
    // The tray icon carries the program's name too; the window is the large one.
    static bool isMainWindow(const XWindow& w) { return w.viewable && w.name == "Quorvel" && w.geometry.width() > 200; }
    // The program's icon in the notification area: a small window of the program.
    static bool isTrayIcon(const XWindow& w) {
        return w.viewable && w.wmClass.contains("Quorvel") && w.geometry.width() <= 64 && w.geometry.height() <= 64 &&
               w.geometry.width() > 4;
    }
    std::optional<XWindow> mainWindow() const { return findWindow(isMainWindow, 40000); }
    // Asks the main window the server shows now to close, as a window
    // manager's close button does, and gives whether `answered` sees the
    // program's reaction.
    bool requestMainWindowClose(const std::function<bool()>& answered) const {
        const auto window = findWindow(isMainWindow, 5000);
        if (!window || !sendDeleteWindow(m_x.display(), window->id)) return false;
        return answered();
    }
    // The application library with the desktop-window scenarios in place of the stand-in.
    void useChatApp() {
        const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
        QFile::remove(m_dir.filePath(QStringLiteral("data/app.so")));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("test_data/chat/app.so")),
                                m_dir.filePath(QStringLiteral("data/app.so"))));
    }
    // A notification area at the top right of the screen.
    void startTrayer(QProcess& trayer) const {
        QProcessEnvironment trayerEnv = QProcessEnvironment::systemEnvironment();
        trayerEnv.insert(QStringLiteral("DISPLAY"), m_x.display());
        trayer.setProcessEnvironment(trayerEnv);
        trayer.start(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
             QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
             QStringLiteral("--height"), QStringLiteral("32")});
        ASSERT_TRUE(trayer.waitForStarted(5000));
        // Ready once it owns the tray selection: the program looks for that owner.
        QElapsedTimer timer;
        timer.start();
        while (!hasSystemTray(m_x.display()) && timer.elapsed() < 5000) QThread::msleep(20);
        ASSERT_TRUE(hasSystemTray(m_x.display())) << "the notification area did not start";
    }
    static void stopTrayer(QProcess& trayer) {
        trayer.kill();
        trayer.waitForFinished(2000);
    }
    int xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_x.display());
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(5000);
        return p.exitCode();
    }

    testing_support::XvfbServer m_x;
    QTemporaryDir m_dir;
};

}  // namespace runner_tests
