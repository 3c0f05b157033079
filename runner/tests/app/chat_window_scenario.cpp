// Built into a copy of the application library for the tests of real
// processes: once the application has started it opens a conversation window
// through the desktop window helpers, photographs the screen, closes the window
// again and prints each step on standard output.
#include <cstdio>
#include <stdexcept>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include "shared/desktop/desktop_windows.h"
#include "shared/framework/navigator.h"  // makeNavigatorKey needs the whole class

namespace {

void say(const QByteArray& line) {
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray ids() {
    QByteArray text;
    for (qint64 id : shared::DesktopWindows::system().allWindowViewIds()) text += ' ' + QByteArray::number(id);
    return text;
}

QCoro::Task<> openAndCloseChat() {
    QTimer pause;
    pause.setSingleShot(true);
    // The program calls the application's entry when it is ready; until then
    // the window system is not there.
    for (bool ready = false; !ready;) {
        pause.start(100);
        co_await pause;
        try {
            shared::WindowHandle* main = shared::DesktopWindows::system().main();
            ready = main && main->isVisible();
        } catch (const std::logic_error&) {
        }
    }
    pause.start(500);
    co_await pause;  // the main window's first frames
    QPointer<QLabel> content;
    co_await shared::DesktopWindows::openChat(
        [&content] {
            auto* label = new QLabel(QStringLiteral("Conversation 42"));
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("background:#E0E7FF;color:#1E1B4B;font-size:24px;"));
            content = label;
            return label;
        },
        QStringLiteral("42"), QStringLiteral("Chat 42"));
    const auto id = shared::DesktopWindows::windowIdOf(QStringLiteral("chat:42"));
    say("opened " + QByteArray::number(id.value_or(-1)) + " windows" + ids());
    pause.start(800);
    co_await pause;
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!folder.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/chat_window.png"));
    say("screenshot");
    if (!content) {
        say("no-content");
        co_return;
    }
    co_await shared::DesktopWindows::close(content);
    say("closed windows" + ids());
}

// Runs once the library is loaded and the event loop turns.
const bool g_scheduled = [] {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { openAndCloseChat(); });
    return true;
}();

}  // namespace
