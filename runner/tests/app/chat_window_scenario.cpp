// Built into a copy of the application library for the tests of real
// processes: once the application has started it opens a conversation window
// through the desktop window helpers, photographs the screen, closes the window
// again and prints each step on standard output. With the scenario "two-chats"
// it opens two conversation windows, prints the close steps of the window
// system and leaves the closing to the test; with "one-chat" it opens one.
#include <cstdio>
#include <stdexcept>

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "shared/desktop/desktop_windows.h"
#include "shared/framework/navigator.h"  // makeNavigatorKey needs the whole class
#include "tessival/app_shell.h"
#include "tessival/tsl_log.h"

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

QLabel* chatContent(const QString& id) {
    auto* label = new QLabel(QStringLiteral("Conversation ") + id);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background:#E0E7FF;color:#1E1B4B;font-size:24px;"));
    return label;
}

// Waits until the program has called the application's entry and the main
// window shows; until then the window system is not there.
QCoro::Task<> mainWindowShown() {
    QTimer pause;
    pause.setSingleShot(true);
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
}

// The close steps and disposals of the window system, one line each.
void printCloseSteps(const tessival::TslLog::Entry& entry) {
    if (entry.scope != QLatin1String("close")) return;
    if (entry.message != QLatin1String("last close step") && entry.message != QLatin1String("first close step")) return;
    say("tsl " + entry.message.toUtf8() + ' ' +
        QByteArray::number(entry.fields.value(QStringLiteral("realId")).toLongLong()));
}

// The kind of application object that frames `content`.
QByteArray shellOf(const QWidget* content) {
    for (const QWidget* w = content; w; w = w->parentWidget()) {
        if (const auto* app = qobject_cast<const tessival::AppEntry*>(w))
            return app->kind() == tessival::AppEntryKind::cupertino ? "cupertino" : "other";
    }
    return "none";
}

QCoro::Task<> openChats(QStringList keys) {
    co_await mainWindowShown();
    QPointer<QLabel> first;
    for (const QString& id : keys) {
        co_await shared::DesktopWindows::openChat(
            [id, &first] {
                QLabel* content = chatContent(id);
                if (!first) first = content;
                return content;
            },
            id, QStringLiteral("Chat ") + id);
    }
    say("shell " + shellOf(first));
    tessival::TslLog::instance().setSink(&printCloseSteps);
    tessival::TslLog::instance().configure({true});
    say("opened windows" + ids());
}

QCoro::Task<> openAndCloseChat() {
    co_await mainWindowShown();
    QTimer pause;
    pause.setSingleShot(true);
    QPointer<QLabel> content;
    co_await shared::DesktopWindows::openChat(
        [&content] {
            content = chatContent(QStringLiteral("42"));
            return content.data();
        },
        QStringLiteral("42"), QStringLiteral("Chat 42"));
    const auto id = shared::DesktopWindows::windowIdOf(QStringLiteral("chat:42"));
    say("opened " + QByteArray::number(id.value_or(-1)) + " windows" + ids());
    pause.start(800);
    co_await pause;
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/chat_window.png"));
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
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const QString scenario = qEnvironmentVariable("QUORVEL_TEST_SCENARIO");
        if (scenario == QLatin1String("two-chats"))
            openChats({QStringLiteral("42"), QStringLiteral("43")});
        else if (scenario == QLatin1String("one-chat"))
            openChats({QStringLiteral("42")});
        else
            openAndCloseChat();
    });
    return true;
}();

}  // namespace
