// The program as a person starts it: real processes on a private X server.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "runner_process_fixture.h"
#include "testing/await.h"
#include "testing/xvfb.h"
#include "x_client.h"

namespace runner_tests {
namespace {

TEST_F(RunnerProcessTest, StartsCentredAndQuitsOnCloseWithoutANotificationArea) {
    Program program(m_dir.path(), env(), {QStringLiteral("--first"), QStringLiteral("with blank")});
    EXPECT_EQ(program.waitForLine("args"), "args --first with blank");
    // The version the program reports is the project's, with its build number.
    EXPECT_EQ(program.waitForLine("version"), QByteArray("version " QUORVEL_VERSION "+" QUORVEL_BUILD_NUMBER));
    // 1400 x 900 centred on a 1920 x 1080 screen.
    EXPECT_EQ(program.waitForLine("main"), "main Quorvel 260 90 1400 900") << program.output().constData();
    const auto window = mainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->geometry, QRect(260, 90, 1400, 900));

    // No notification area: closing the window runs the close protocol and
    // ends the program.
    const bool asked =
        requestMainWindowClose([&] { return !program.waitForLine("event preconfirm-close 0 -1").isEmpty(); });
    EXPECT_TRUE(asked) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("event confirm-close 0 -1").isEmpty());
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(RunnerProcessTest, TheApplicationStartsOnTheWelcomePageWithoutAStoredUserAndQuits) {
    // The real application library in place of the stand-in.
    const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
    QFile::remove(m_dir.filePath(QStringLiteral("data/app.so")));
    ASSERT_TRUE(
        QFile::copy(bin.filePath(QStringLiteral("data/app.so")), m_dir.filePath(QStringLiteral("data/app.so"))));
    QProcessEnvironment e = env();
    // The program's log, quiet by default, on.
    e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvel.info=true"));
    Program program(m_dir.path(), e);
    // Start-up ran to the end and found nobody signed in.
    EXPECT_FALSE(program.waitForLine("get user session null", 30000).isEmpty()) << program.output().constData();
    const auto window = mainWindow();
    ASSERT_TRUE(window) << program.output().constData();
    // The application's main window: 1280 x 820 centred on the 1920 x 1080 screen.
    QRect geometry = window->geometry;
    for (int i = 0; i < 40 && geometry != QRect(320, 130, 1280, 820); ++i) {
        QThread::msleep(50);
        if (const auto again = mainWindow()) geometry = again->geometry;
    }
    EXPECT_EQ(geometry, QRect(320, 130, 1280, 820));
    // The welcome page fills the window's client area once its first frames are drawn.
    const QPoint inside = geometry.bottomLeft() + QPoint(5, -5);
    const QColor background(0xF8, 0xFA, 0xFB);
    QImage screen;
    QElapsedTimer drawing;
    drawing.start();
    do {
        screen = grabScreen(m_x.display());
        if (!screen.isNull() && screen.pixelColor(inside) == background) break;
        QThread::msleep(50);
    } while (drawing.elapsed() < 10000);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixelColor(inside), background);
    EXPECT_EQ(screen.pixelColor(10, 10), QColor(Qt::black));  // the bare screen around it
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!folder.isEmpty()) screen.save(folder + QStringLiteral("/main_window.png"));
    EXPECT_FALSE(program.output().contains("start-up failed")) << program.output().constData();
    EXPECT_TRUE(program.running());

    // Without a notification area, closing the window ends the program.
    const bool ended = requestMainWindowClose([&] { return program.waitForExit(); });
    ASSERT_TRUE(ended) << program.output().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(RunnerProcessTest, AConversationWindowOpensThroughTheDesktopHelpersAndCloses) {
    // The application library with a scenario that opens "chat:42" once it runs.
    useChatApp();
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("QUORVEL_SCREENSHOTS"), qEnvironmentVariable("QUORVEL_SCREENSHOTS"));
    Program program(m_dir.path(), e);
    ASSERT_TRUE(mainWindow()) << program.output().constData();

    // The main window is public id 1, the conversation the next one.
    EXPECT_EQ(program.waitForLine("opened", 20000), "opened 2 windows 1 2") << program.output().constData();
    const auto chat = findWindow([](const XWindow& w) { return w.viewable && w.name == "Chat 42"; });
    ASSERT_TRUE(chat) << program.output().constData();
    EXPECT_EQ(chat->geometry.size(), QSize(900, 720));
    // Centred on the screen like every new window.
    EXPECT_EQ(chat->geometry.topLeft(), QPoint(510, 180));

    ASSERT_FALSE(program.waitForLine("screenshot").isEmpty());
    EXPECT_EQ(program.waitForLine("closed", 15000), "closed windows 1") << program.output().constData();
    EXPECT_FALSE(findWindow([](const XWindow& w) { return w.viewable && w.name == "Chat 42"; }, 300));
    EXPECT_TRUE(mainWindow());
    EXPECT_TRUE(program.running());
    if (!qEnvironmentVariableIsEmpty("QUORVEL_SCREENSHOTS"))
        EXPECT_GT(QFileInfo(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + QStringLiteral("/chat_window.png")).size(),
                  0);
}

TEST_F(RunnerProcessTest, QuittingClosesTheConversationWindowsNewestFirstAndExitsZero) {
    useChatApp();
    Program program(m_dir.path(), env(QStringLiteral("two-chats")));
    const auto window = mainWindow();
    ASSERT_TRUE(window) << program.output().constData();
    ASSERT_EQ(program.waitForLine("opened", 30000), "opened windows 1 2 3") << program.output().constData();
    ASSERT_TRUE(findWindow([](const XWindow& w) { return w.viewable && w.name == "Chat 43"; }));

    // No notification area: the main window's close quits through the close protocol.
    const bool asked = requestMainWindowClose([&] { return !program.waitForLine("tsl first close step 0").isEmpty(); });
    ASSERT_TRUE(asked) << program.output().constData();
    // Real ids: the main window 0, "chat:42" 1, "chat:43" 2.
    EXPECT_EQ(program.waitForLine("tsl last close step"), "tsl last close step 2") << program.output().constData();
    EXPECT_EQ(program.waitForLine("tsl last close step"), "tsl last close step 1");
    EXPECT_EQ(program.waitForLine("tsl last close step"), "tsl last close step 0");
    ASSERT_TRUE(program.waitForExit(15000)) << program.output().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(RunnerProcessTest, TheMainWindowsCloseHidesItAndTheConversationStays) {
    QProcess trayer;
    startTrayer(trayer);
    useChatApp();
    Program program(m_dir.path(), env(QStringLiteral("one-chat")));
    const auto window = mainWindow();
    ASSERT_TRUE(window) << program.output().constData();
    // The conversation's shell copies the main window's application object.
    EXPECT_EQ(program.waitForLine("shell", 30000), "shell cupertino") << program.output().constData();
    ASSERT_EQ(program.waitForLine("opened", 30000), "opened windows 1 2") << program.output().constData();
    ASSERT_TRUE(findWindow([](const XWindow& w) { return w.viewable && w.name == "Chat 42"; }));

    // With a notification area the close button only hides the main window:
    // no close protocol runs and the conversation goes on.
    const bool hidden = requestMainWindowClose([&] { return waitUntilGone(isMainWindow); });
    EXPECT_TRUE(hidden);
    // A close protocol would print its steps at once.
    EXPECT_TRUE(program.waitForLine("tsl", 800).isEmpty()) << program.output().constData();
    EXPECT_TRUE(findWindow([](const XWindow& w) { return w.viewable && w.name == "Chat 42"; }, 300));
    EXPECT_TRUE(program.running());
    stopTrayer(trayer);
}

TEST_F(RunnerProcessTest, ASecondStartShowsTheFirstAndEnds) {
    Program first(m_dir.path(), env(QStringLiteral("hide")));
    ASSERT_FALSE(first.waitForLine("hidden").isEmpty()) << first.output().constData();
    ASSERT_FALSE(findWindow(isMainWindow, 300));

    Program second(m_dir.path(), env());
    ASSERT_TRUE(second.waitForExit(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.lines().isEmpty());  // it never ran the application
    EXPECT_FALSE(first.waitForLine("event show 0 -1").isEmpty());
    EXPECT_TRUE(mainWindow());
    EXPECT_TRUE(first.running());

    // A jump-list task chosen in a new start reaches the running application.
    Program task(m_dir.path(), env(), {QStringLiteral("--tsl-taskbar-menu=7")});
    ASSERT_TRUE(task.waitForExit(10000));
    EXPECT_EQ(task.exitCode(), 0);
    EXPECT_TRUE(task.lines().isEmpty());
    EXPECT_FALSE(first.waitForLine("event taskbarMenuItemSelected -1 7").isEmpty()) << first.output().constData();
}

TEST_F(RunnerProcessTest, OfSixStartsAtTheSameMomentExactlyOneStays) {
    // The starts race to become the first; a few rounds give a race lost the
    // wrong way room to show.
    constexpr int kRounds = 4;
    constexpr int kStarts = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Program>> programs;
        for (int i = 0; i < kStarts; ++i) programs.push_back(std::make_unique<Program>(m_dir.path(), env()));
        const auto running = [&programs] {
            return std::count_if(programs.begin(), programs.end(), [](const auto& p) { return p->running(); });
        };

        // Every start but one hands over to the first and ends; two starts
        // that both became the first would both stay.
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return running() <= 1; }, std::chrono::seconds(20)));
        ASSERT_EQ(running(), 1);
        for (auto& program : programs) {
            if (program->running()) {
                EXPECT_FALSE(program->waitForLine("main").isEmpty()) << program->output().constData();
                program->terminate();
                ASSERT_TRUE(program->waitForExit());
                continue;
            }
            EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program->exitCode(), 0);
            EXPECT_TRUE(program->lines().isEmpty()) << program->output().constData();  // it never ran the application
        }
    }
}

TEST_F(RunnerProcessTest, TheProgramEndsWithTheCodeItsEventLoopEndedWith) {
    // Also with a secondary window on screen: its view goes while the
    // application object still stands.
    for (const char* scenario : {"exit-code", "exit-code-with-window"}) {
        SCOPED_TRACE(scenario);
        Program program(m_dir.path(), env(QString::fromLatin1(scenario)));
        ASSERT_FALSE(program.waitForLine("main").isEmpty()) << program.output().constData();
        ASSERT_TRUE(program.waitForExit(10000)) << program.output().constData();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.output().constData();
        EXPECT_EQ(program.exitCode(), 3);
    }
}

TEST_F(RunnerProcessTest, AStartThatFinishesAnUpdateWaitsForTheReplacedInstanceToEnd) {
    Program old(m_dir.path(), env(QStringLiteral("hide")));
    ASSERT_FALSE(old.waitForLine("hidden").isEmpty()) << old.output().constData();

    // Started by the old instance's updater: it neither hands over to the
    // old one nor ends, it waits.
    Program updated(m_dir.path(), env(QStringLiteral("hide")),
                    {QStringLiteral("--finish-update=") + QString::number(old.pid())});
    EXPECT_FALSE(updated.waitForExit(1500));
    EXPECT_TRUE(updated.lines().isEmpty());

    old.terminate();
    ASSERT_TRUE(old.waitForExit(5000));
    EXPECT_FALSE(updated.waitForLine("hidden").isEmpty()) << updated.output().constData();
    EXPECT_TRUE(updated.running());
}

TEST_F(RunnerProcessTest, ALinkGivenToASecondStartReachesTheRunningProgram) {
    // The application library with a scenario that prints every link it gets.
    const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
    QFile::remove(m_dir.filePath(QStringLiteral("data/app.so")));
    ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("test_data/links/app.so")),
                            m_dir.filePath(QStringLiteral("data/app.so"))));
    // Every service on a closed port of this machine (the fixture's hosts file).
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("QUORVEL_UPDATE_JSON_URL"), QStringLiteral("http://127.0.0.1:9/update.json"));
    Program first(m_dir.path(), e, {QStringLiteral("quorvel://meet/first")});
    EXPECT_EQ(first.waitForLine("initial", 30000), "initial NotificationType.meetingLink first")
        << first.output().constData();

    // As the desktop starts the program for a link while it runs.
    Program second(m_dir.path(), e, {QStringLiteral("quorvel://meet/abc%20def")});
    ASSERT_TRUE(second.waitForExit(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.lines().isEmpty());  // it never ran the application
    EXPECT_EQ(first.waitForLine("link"), "link NotificationType.meetingLink abc def") << first.output().constData();

    // A start without a link only shows the running program.
    Program third(m_dir.path(), e);
    ASSERT_TRUE(third.waitForExit(10000));
    EXPECT_TRUE(first.waitForLine("link", 1000).isEmpty());
    EXPECT_TRUE(first.running());
}

TEST_F(RunnerProcessTest, TheNotificationAreaKeepsTheProgramAndItsMenuQuits) {
    QProcess trayer;
    startTrayer(trayer);

    Program program(m_dir.path(), env());
    ASSERT_FALSE(program.waitForLine("main").isEmpty()) << program.output().constData();
    const auto icon = findWindow(isTrayIcon);
    ASSERT_TRUE(icon) << "no tray icon";

    const auto window = mainWindow();
    ASSERT_TRUE(window);
    const bool hidden = requestMainWindowClose([&] { return !program.waitForLine("event hide 0 -1").isEmpty(); });
    EXPECT_TRUE(hidden) << program.output().constData();
    EXPECT_FALSE(program.waitForExit(500)) << "the program stays in the notification area";
    EXPECT_FALSE(findWindow(isMainWindow, 300));

    // The icon's menu: "Quit Quorvel" is its last item.
    const QPoint at = icon->geometry.center();
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("3")});
    const auto menu = findWindow([&icon](const XWindow& w) {
        return w.viewable && w.wmClass.contains("Quorvel") && w.id != icon->id && w.geometry.height() > 30 &&
               w.geometry.height() < 200;
    });
    ASSERT_TRUE(menu) << "no tray menu";
    const QRect m = menu->geometry;
    xdotool({QStringLiteral("mousemove"), QString::number(m.center().x()), QString::number(m.bottom() - 12),
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(program.waitForExit(10000)) << program.output().constData();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    stopTrayer(trayer);
}

TEST_F(RunnerProcessTest, AMainWindowClosedAsSoonAsItShowsHidesIntoTheNotificationArea) {
    QProcess trayer;
    startTrayer(trayer);
    Program program(m_dir.path(), env());
    // Closed as soon as it is on screen, before its icon is due: the icon
    // comes at the close, and the window hides into it.
    ASSERT_TRUE(mainWindow()) << program.output().constData();
    const bool hidden = requestMainWindowClose([&] { return !program.waitForLine("event hide 0 -1").isEmpty(); });
    EXPECT_TRUE(hidden) << program.output().constData();
    EXPECT_FALSE(program.waitForExit(500)) << "the program stays in the notification area";
    EXPECT_TRUE(findWindow(isTrayIcon));
    stopTrayer(trayer);
}

TEST_F(RunnerProcessTest, ASecondaryWindowAppearsMovesResizesAndCloses) {
    QProcessEnvironment e = env(QStringLiteral("secondary"));
    e.insert(QStringLiteral("QUORVEL_SCREENSHOTS"), qEnvironmentVariable("QUORVEL_SCREENSHOTS"));
    Program program(m_dir.path(), e);
    ASSERT_FALSE(program.waitForLine("event viewCreated 1 7").isEmpty()) << program.output().constData();
    EXPECT_FALSE(program.waitForLine("event show 1 -1").isEmpty());
    const auto secondary = findWindow([](const XWindow& w) { return w.viewable && w.name == "Secondary"; });
    ASSERT_TRUE(secondary);
    EXPECT_EQ(secondary->geometry.size(), QSize(520, 320));
    EXPECT_FALSE(program.waitForLine("event move 1 -1").isEmpty());
    EXPECT_FALSE(program.waitForLine("event moved 1 -1").isEmpty());
    EXPECT_FALSE(program.waitForLine("event resize 1 -1").isEmpty());
    EXPECT_FALSE(program.waitForLine("event resized 1 -1").isEmpty());
    ASSERT_FALSE(program.waitForLine("screenshot").isEmpty());
    EXPECT_FALSE(program.waitForLine("event preconfirm-close 1 -1").isEmpty());
    EXPECT_FALSE(program.waitForLine("event confirm-close 1 -1").isEmpty());
    EXPECT_EQ(program.waitForLine("secondary-exists"), "secondary-exists 0");
    EXPECT_FALSE(findWindow([](const XWindow& w) { return w.viewable && w.name == "Secondary"; }, 300));
    EXPECT_TRUE(program.running());  // the main window still stands
    EXPECT_EQ(
        QFileInfo(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + QStringLiteral("/main_and_secondary.png")).size() > 0,
        !qEnvironmentVariableIsEmpty("QUORVEL_SCREENSHOTS"));
}

}  // namespace
}  // namespace runner_tests
