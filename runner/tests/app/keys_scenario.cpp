/*
 * Plays one long session against the live widgets from a coroutine: it looks a widget up on
 * screen, sends it a mouse or key event, then polls with steps.until before it goes on. The stages
 * depend on their order, since each starts from the window width, section and open dialogs that
 * the one before left behind. Widgets needed after a co_await are held in QPointer, because the
 * event loop runs meanwhile and may delete them. Results come out as printed lines and numbered
 * screenshots.
 */
#include "keys_scenario.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <optional>
#include <utility>

#include "conversation/list/conversation_list_model.h"
#include "conversation_screens/list/conversations_list_widget.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "presentation/settings/super_settings_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace runner_scenarios {

namespace {

void shootKeys(const QString& what) { saveScenarioShot(QStringLiteral("keys"), what); }

// A key as a person presses it: to whatever has the keyboard focus.
bool press(Qt::Key key) {
    // There is no focus widget while no window of the application is active. False then means that
    // no key was sent at all, not that a key was ignored.
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return false;
    QTest::keyClick(focused, key);
    return true;
}

// The settings dialog from the rail's account button, once it has settled.
QCoro::Task<QPointer<presentation::SuperSettingsPage>> openSettings(ScenarioSteps& steps) {
    QPointer<presentation::DesktopShell> shell = shownWidget<presentation::DesktopShell>();
    QPointer<presentation::SuperSettingsPage> page;
    if (!shell) co_return page;
    // A condition that is never true turns until into a plain pause of the given length. The shell
    // is tested again afterwards, as it may have been deleted during the pause.
    co_await steps.until([] { return false; }, 450);  // clear of the previous press's burst
    if (shell) QTest::mouseClick(shell->rail()->accountButton(), Qt::LeftButton);
    // The lookup is stored from inside the condition, so the result of until can be dropped: after
    // a timeout page is still null, which is what the callers test for.
    co_await steps.until([&] { return (page = shownWidget<presentation::SuperSettingsPage>()) != nullptr; }, 10000);
    co_await steps.until([] { return false; }, 400);
    co_return page;
}

// The conversation list a person sees now.
conversation::ConversationsListWidget* shownList() {
    // isVisible stays true for a list that another page covers, so the visible region must be
    // non-empty as well. The object name tells this list from others of the same class.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* list : top->findChildren<conversation::ConversationsListWidget*>())
            if (list->isVisible() && list->objectName() == QStringLiteral("conversationsList") &&
                !list->visibleRegion().isEmpty())
                return list;
    return nullptr;
}

// A conversation's page pushed over the workspace, as the phone layout opens one.
conversation::MessagesPage* pushedChat() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* page : top->findChildren<conversation::MessagesPage*>())
            if (page->isVisible() && !page->params().embedded) return page;
    return nullptr;
}

// Compares in the window's own coordinates, edges included: in a window 420 wide, a widget at x 0
// passes with width 420 and fails with 421.
bool inside(const QWidget* widget) {
    const QWidget* window = widget->window();
    return window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

}  // namespace

QCoro::Task<> useKeysAndSizes(ScenarioSteps steps) {
    QPointer<presentation::DesktopShell> shell;
    if (!co_await steps.until([&] { return (shell = shownWidget<presentation::DesktopShell>()) != nullptr; }, 15000))
        co_return;
    // Leaving the shell on tasks gives the later "desktop again" line something to show: the
    // section has to survive the narrow layout.
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::tasks), Qt::LeftButton);
    QPointer<presentation::SuperSettingsPage> settings = co_await openSettings(steps);
    if (!settings) {
        steps.say(QStringLiteral("scenario: keys no settings"));
        co_return;
    }
    QTest::mouseClick(settings->row(shared::SettingType::changeLanguage), Qt::LeftButton);
    QPointer<shared::LanguageSheet> sheet;
    if (!co_await steps.until([&] { return (sheet = shownWidget<shared::LanguageSheet>()) != nullptr; }, 10000))
        co_return;
    co_await steps.until([] { return false; }, 400);
    shootKeys(QStringLiteral("1_language_sheet"));
    if (!press(Qt::Key_Escape)) steps.say(QStringLiteral("scenario: keys nothing has the focus"));
    // A sheet that was deleted and one that was only hidden both count as closed. On a timeout the
    // line is simply not printed and the scenario goes on.
    if (co_await steps.until([&] { return !sheet || !sheet->isVisible(); }, 5000))
        steps.say(QStringLiteral("scenario: keys escape closed the language sheet"));
    co_await steps.until([] { return false; }, 400);
    // Nothing here moves the focus back into the settings: the second Escape goes wherever the
    // focus landed when the sheet went.
    if (!press(Qt::Key_Escape)) steps.say(QStringLiteral("scenario: keys nothing has the focus"));
    if (co_await steps.until([&] { return !settings || !settings->isVisible(); }, 5000))
        steps.say(QStringLiteral("scenario: keys escape closed the settings"));

    settings = co_await openSettings(steps);
    if (!settings) co_return;
    // Taken while the dialog is open, because the later resizes need the window after the dialog
    // has closed.
    QPointer<QWidget> window = settings->window();
    // The program's window keeps a desktop minimum; the scenario lifts it to
    // try the phone width, as a tester's window manager may.
    window->setMinimumSize(0, 0);
    window->resize(420, window->height());
    if (co_await steps.until([&] { return settings && window->width() == 420 && inside(settings); }, 5000)) {
        co_await steps.until([] { return false; }, 400);
        shootKeys(QStringLiteral("2_narrow_settings"));
        steps.say(QStringLiteral("scenario: keys narrow settings inside %1").arg(settings->width()));
    }
    press(Qt::Key_Escape);
    if (co_await steps.until([&] { return !settings || !settings->isVisible(); }, 5000))
        steps.say(QStringLiteral("scenario: keys escape closed the narrow settings"));
    co_await steps.until([] { return false; }, 400);
    shootKeys(QStringLiteral("3_phone"));
    // The shell is looked up again after widening instead of trusting the earlier pointer, since
    // the change of layout may have replaced it.
    if (window) window->resize(1600, window->height());
    if (!co_await steps.until([&] { return (shell = shownWidget<presentation::DesktopShell>()) != nullptr; }, 5000))
        co_return;
    co_await steps.until([] { return false; }, 400);
    shootKeys(QStringLiteral("4_desktop_again"));
    steps.say(QStringLiteral("scenario: keys desktop again on %1")
                  .arg(presentation::RailTile::labelKey(shell->effectiveSection())));

    // A conversation opened at phone width shows in the chat pane, beside
    // the rail, once the window is wide again.
    if (!window) co_return;
    window->resize(420, window->height());
    QPointer<presentation::MainIncludedPage> main;
    if (!co_await steps.until(
            [&] {
                return (main = shownWidget<presentation::MainIncludedPage>()) && main->bottomBar() &&
                       main->bottomBar()->isVisible();
            },
            5000))
        co_return;
    co_await steps.until([] { return false; }, 600);  // clear of the bar's tab change
    QTest::mouseClick(main->bottomBar()->tabs().first(), Qt::LeftButton);
    QPointer<conversation::ConversationsListWidget> list;
    // At least one row is required, because the click below aims at row 0 and an empty list has no
    // rectangle for it.
    if (!co_await steps.until([&] { return (list = shownList()) && list->rows()->size() > 0; }, 10000)) co_return;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->rows()->index(0)).center());
    if (!co_await steps.until([&] { return pushedChat() != nullptr; }, 10000)) co_return;
    co_await steps.until([] { return false; }, 500);
    shootKeys(QStringLiteral("5_phone_chat"));
    window->resize(1600, window->height());
    // All three must hold at once: the shell is back, the pushed page is gone and the section has
    // moved from tasks to chat. A timeout skips only the report.
    if (co_await steps.until(
            [&] {
                shell = shownWidget<presentation::DesktopShell>();
                return shell && !pushedChat() && shell->effectiveSection() == presentation::DesktopSection::chat;
            },
            10000)) {
        co_await steps.until([] { return false; }, 600);
        shootKeys(QStringLiteral("6_chat_beside_the_rail"));
        steps.say(QStringLiteral("scenario: keys phone chat beside the rail %1")
                      .arg(shell->rail()->isVisible() ? QStringLiteral("yes") : QStringLiteral("no")));
    }

    // Tab walks the chat pane as drawn: from the header into the message
    // list, where a message becomes current, then on to the composer.
    QPointer<conversation::MessagesPage> pane;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* page : top->findChildren<conversation::MessagesPage*>())
            if (page->isVisible() && page->params().embedded) pane = page;
    if (!pane || !pane->chat()) co_return;
    // The conversation's history comes after the pane: a person waits for
    // the messages before walking into them.
    if (!co_await steps.until([&] { return !pane || !pane->chat()->visibleRowIds().isEmpty(); }, 20000) || !pane) {
        // Reached after 20 seconds without a visible row, or when the pane was deleted, which ends
        // the wait early.
        steps.say(QStringLiteral("scenario: keys the chat shows no messages"));
        co_return;
    }
    // Without an active window there is no focus widget, and the first Tab below would end the
    // scenario.
    pane->window()->activateWindow();
    co_await steps.until([&] { return pane && pane->window()->isActiveWindow(); }, 5000);
    if (!pane) co_return;
    pane->setFocus(Qt::TabFocusReason);
    bool message = false;
    bool composer = false;
    // Where the focus is: a widget, and inside the message list the message.
    const auto focusNow = [&] {
        // Both halves are needed: moving between messages leaves the focus on the same chat widget
        // and changes only the rectangle, so comparing widgets alone would miss the step.
        return std::pair{QPointer<QWidget>(QApplication::focusWidget()),
                         pane && pane->chat() ? pane->chat()->focusedStopRect() : std::nullopt};
    };
    // At most 60 Tabs, each waiting up to a second, so a focus that circles without reaching the
    // composer still ends the loop.
    for (int i = 0; i < 60 && pane && !composer; ++i) {
        const auto before = focusNow();
        if (!press(Qt::Key_Tab)) {
            steps.say(QStringLiteral("scenario: keys nothing has the focus"));
            co_return;
        }
        // Until the focus has moved on (it may stay where it is).
        co_await steps.until([&] { return !pane || focusNow() != before; }, 1000);
        if (!pane) co_return;
        QWidget* focused = QApplication::focusWidget();
        if (focused == pane->chat() && pane->chat()->focusedStopRect() && !message) {
            message = true;
            shootKeys(QStringLiteral("7_current_message"));
        }
        // The composer counts only after a message was reached, and only when the focus is on a
        // widget within it, as isAncestorOf is false for the composer itself.
        composer = message && pane->composer() && pane->composer()->isAncestorOf(focused);
    }
    steps.say(QStringLiteral("scenario: keys tab reached a message %1, then the composer %2")
                  .arg(message ? QStringLiteral("yes") : QStringLiteral("no"),
                       composer ? QStringLiteral("yes") : QStringLiteral("no")));
}

}  // namespace runner_scenarios
