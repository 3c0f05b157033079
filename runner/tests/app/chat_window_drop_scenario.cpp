/*
 * Opens a conversation in a window of its own through the chat menu, then watches that window
 * while another process drags files onto it. Up to the opening the code acts with mouse clicks;
 * after that it only reads the page and prints what changed. The text from pendingLine is both the
 * line printed and the value compared to notice a change.
 */
#include "chat_window_drop_scenario.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include "conversation/controllers/messages_controller.h"
#include "shared/desktop/desktop_windows.h"

namespace runner_scenarios {

namespace {

// The page of the conversation's own chat window, once it has loaded.
conversation::MessagesPage* chatWindowPage() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (auto* page : top->findChildren<conversation::MessagesPage*>()) {
            // The same conversation may also be open in the main window, so pages that are not in
            // a chat window are passed over.
            if (!page->isVisible() || !shared::DesktopWindows::isChatWindow(page)) continue;
            if (page->controller()->conversation.value() && !page->controller()->isLoading.value()) return page;
        }
    }
    return nullptr;
}

// Gives "scenario: pending 0" for an empty composer and, for one file, a line such as "scenario:
// pending 1 a.txt=/tmp/a.txt".
QString pendingLine(const conversation::MessagesPage& page) {
    const auto documents = page.controller()->attachments.pendingDocuments.value();
    QString line = QStringLiteral("scenario: pending %1").arg(documents.size());
    for (const auto& document : documents) line += u' ' + document.name + u'=' + document.path;
    return line;
}

}  // namespace

// The steps are taken by value, so the coroutine keeps its own copy through its long waits.
QCoro::Task<> dropOnChatWindow(QPointer<conversation::MessagesPage> pane, ScenarioSteps steps) {
    if (!pane) co_return;
    // The chat menu from the header's "more", and its "open_in_new_window",
    // chosen with the mouse.
    QPointer<QWidget> more = pane->headerButton(QStringLiteral("more"));
    if (!co_await steps.until([&] { return more && more->isVisible() && more->isEnabled(); }, 10000)) {
        steps.say(QStringLiteral("scenario: no chat menu"));
        co_return;
    }
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    QPointer<QMenu> menu;
    QElapsedTimer shown;
    if (!co_await steps.until(
            [&] {
                // A closed pane ends the wait at once instead of after 10 seconds; the test of the
                // menu after the wait then turns this into a failure.
                if (!pane) return true;
                if (!menu) menu = pane->findChild<QMenu*>(QStringLiteral("chatMenu"));
                if (!menu || !menu->isVisible()) return false;
                // The clock starts at the first check that finds the menu visible, not at the
                // click.
                if (!shown.isValid()) shown.start();
                return shown.elapsed() > 300;  // past the menu's opening
            },
            10000) ||
        !menu) {
        steps.say(QStringLiteral("scenario: no chat menu"));
        co_return;
    }
    QAction* open = menu->findChild<QAction*>(QStringLiteral("open_in_new_window"));
    if (!open) {
        steps.say(QStringLiteral("scenario: no open_in_new_window"));
        co_return;
    }
    // A menu's entries are not widgets, so the click goes to the menu at the entry's rectangle.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());

    QPointer<conversation::MessagesPage> page;
    if (!co_await steps.until([&] { return (page = chatWindowPage()) != nullptr; }, 20000) || !page) {
        steps.say(QStringLiteral("scenario: no chat window"));
        co_return;
    }
    // Global coordinates, since the process that drags has no access to the page's own.
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
    steps.say(QStringLiteral("scenario: chat window %1 %2 %3 %4")
                  .arg(area.x())
                  .arg(area.y())
                  .arg(area.width())
                  .arg(area.height()));
    steps.say(pendingLine(*page));

    // What the drags of the other process do to the window's page, until the
    // program quits.
    bool dragging = false;
    bool photographed = false;
    QString pending = pendingLine(*page);
    // Runs until the page is gone or nothing has changed for 120 seconds.
    while (page) {
        const bool changed = co_await steps.until(
            [&] { return !page || page->draggingFiles() != dragging || pendingLine(*page) != pending; }, 120000);
        if (!changed || !page) break;
        if (page->draggingFiles() != dragging) {
            dragging = page->draggingFiles();
            steps.say(dragging ? QStringLiteral("scenario: dragging") : QStringLiteral("scenario: drag ended"));
            const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
            if (dragging && !photographed && !folder.isEmpty()) {
                photographed = true;
                QDir().mkpath(folder);
                page->window()->grab().save(folder + QStringLiteral("/chat_window_drop_overlay.png"));
            }
        }
        // Not an "else": a drop can end the drag and add files between two checks, and then both
        // lines are printed, the drag's first.
        if (pendingLine(*page) != pending) {
            pending = pendingLine(*page);
            steps.say(pending);
        }
    }
}

}  // namespace runner_scenarios
