/*
 * Walks one person's path through the home tab with synthetic clicks, wheel turns and key presses,
 * and reports what each step showed as a printed line. Every stage starts from the home page, so
 * whatever it opens is closed again before the next one. Pages can go away during any co_await,
 * which is why they are held in QPointers and tested again after the waits. A missing progress
 * page, menu or form ends the run early, while a page that fails to close is only reported.
 */
#include "home_scenario.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/home/home_page.h"
#include "networking/pages/home/home_sections.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/progress/user_progress_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/pages/relationships/reminders/category_reminders_list_widget.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace runner_scenarios {

namespace {

// Searches the descendants of every top-level window, so a T that is itself a top-level window is
// not found. Widgets squeezed to height 0 count as not shown. The search doesn't stop at a hit:
// with several matches the last one visited wins.
template <class T>
T* shownHere() {
    T* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible() && w->height() > 0) found = w;
    return found;
}

// One notch away from the user: 120 in the angle delta is Qt's value for a single wheel step, and
// a positive y scrolls up. sendEvent delivers at once, so the effect can be read as soon as this
// returns.
void turnWheel(QWidget* viewport) {
    const QPointF at(viewport->width() / 2.0, 20);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Closes the top sheet or page with Escape, as a person does: the key goes
// in through the window, to whatever has the focus there.
QCoro::Task<bool> escapeFrom(ScenarioSteps& steps, QPointer<QWidget> shown) {
    // A page that is already gone counts as closed.
    if (!shown) co_return true;
    if (QWindow* window = shown->window()->windowHandle()) QTest::keyClick(window, Qt::Key_Escape);
    co_return co_await steps.until([&] { return !shown || !shown->isVisible(); }, 10000);
}

}  // namespace

QCoro::Task<> visitTheHomeTab(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    if (!page) co_return;
    QPointer<networking::HomePage> home = page->homePage();
    // A null home never meets this condition, so it ends in the placeholder message as well.
    if (!co_await steps.until([&] { return home && !home->showsPlaceholder() && home->remindersSection(); }, 20000)) {
        steps.say(QStringLiteral("scenario: networking home stays a placeholder"));
        co_return;
    }
    networking::CategoryRemindersListWidget* missed = home->remindersSection()->listAt(0);
    // The `!home` test ends the wait early instead of reading through a page that has gone. The
    // result is not checked: with no missed reminder the run goes on and reports 0.
    co_await steps.until([&] { return !home || missed->model()->rowCount() > 0; }, 15000);
    co_await steps.until([&] { return !home || home->progressStrip()->cards().size() == 4; }, 15000);
    if (!home) co_return;
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("home_loaded"));
    steps.say(QStringLiteral("scenario: networking home %1 cards, %2 missed")
                  .arg(home->progressStrip()->cards().size())
                  .arg(missed->model()->rowCount()));

    // The first missed reminder's contact, from its row.
    if (missed->model()->rowCount() > 0) {
        // Taken before the click, so the text no longer depends on the row or the model.
        const QString name = missed->model()->at(0).getFullName();
        QListView* rows = missed->listView();
        // Item views receive mouse events on their viewport, and visualRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(missed->model()->index(0)).center());
        QPointer<networking::RelationshipPage> relationship;
        if (co_await steps.until([&] { return (relationship = shownHere<networking::RelationshipPage>()) != nullptr; },
                                 10000)) {
            // Only the first word of the name has to appear in the label: for "Ada Lovelace" the
            // wait looks for "Ada".
            co_await steps.until(
                [&] {
                    // The page's frame, and its name with it, comes with the contact's details.
                    return !relationship || (relationship->nameLabel() &&
                                             relationship->nameLabel()->text().contains(name.section(' ', 0, 0)));
                },
                10000);
            saveScenarioShot(QStringLiteral("networking"), QStringLiteral("home_relationship"));
            steps.say(QStringLiteral("scenario: networking home opened ") + name);
            if (!co_await escapeFrom(steps, QPointer<QWidget>(relationship.data())))
                steps.say(QStringLiteral("scenario: networking home relationship stays"));
        } else {
            steps.say(QStringLiteral("scenario: networking home opened nothing"));
        }
    }
    if (!home) co_return;

    // The wheel at the top pulls the list down; the indicator ends at once.
    shared::SmartRefresher* refresher = home->refresher();
    // The list has to stand at its top, or the notches would merely scroll it up instead of
    // pulling it.
    home->homeList()->verticalScrollBar()->setValue(0);
    for (int notch = 0; notch < 3; ++notch) turnWheel(home->homeList()->viewport());
    // Read with no co_await since the wheel events, so the event loop has had no turn in which to
    // move the refresher on from armed.
    const bool pulled = refresher->headerStatus() == shared::RefreshStatus::armed;
    const bool ended =
        co_await steps.until([&] { return !home || refresher->headerStatus() == shared::RefreshStatus::idle; }, 10000);
    if (!home) co_return;
    // Both flags are needed: idle alone would also hold for a pull that never armed the refresher.
    steps.say(
        pulled && ended
            ? QStringLiteral("scenario: networking home refreshed, %1 cards").arg(home->progressStrip()->cards().size())
            : QStringLiteral("scenario: networking home did not refresh"));

    // A progress card opens the progress page.
    const QList<networking::ProgressCardWidget*> cards = home->progressStrip()->cards();
    if (cards.isEmpty()) co_return;
    // The click goes to the middle of the card's parent widget, not to the card itself.
    QWidget* tap = cards.first()->parentWidget();
    QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
    QPointer<networking::UserProgressPage> progress;
    if (!co_await steps.until([&] { return (progress = shownHere<networking::UserProgressPage>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking progress did not open"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("progress"));
    const int charts = (progress->remindersChart() ? 1 : 0) + (progress->interactionsChart() ? 1 : 0);
    steps.say(QStringLiteral("scenario: networking progress %1 charts").arg(charts));
    // Looked up by object name. Without such a widget nothing is clicked, and the wait below runs
    // out and reports that the page stays.
    QWidget* back = progress->findChild<QWidget*>(QStringLiteral("progressBack"));
    if (back) QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    if (!co_await steps.until([&] { return !progress || !progress->isVisible(); }, 10000))
        steps.say(QStringLiteral("scenario: networking progress stays"));
    if (!home) co_return;

    // The add card's button, its menu's first entry: the add-contact form, left with "cancel".
    shared::ButtonWidget* add = home->relationships()->addCard()->button();
    // Brings the button into the visible part of the list, then lets the scrolling come to rest,
    // so that the click lands on it.
    home->homeList()->ensureWidgetVisible(add);
    co_await steps.until(windowsAtRest, 5000);
    clickMiddle(add);
    QPointer<networking::SimpleMenuPopupWidget> menu;
    // The rows are read only after the menu was found, thanks to the order of the `||`. A menu
    // without rows is treated like one that did not open, which keeps `first()` below valid.
    if (!co_await steps.until([&] { return (menu = shownHere<networking::SimpleMenuPopupWidget>()) != nullptr; },
                              10000) ||
        menu->rows().isEmpty()) {
        steps.say(QStringLiteral("scenario: networking home add menu did not open"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    if (!menu) co_return;
    clickMiddle(menu->rows().first());
    QPointer<networking::AddContactPage> form;
    if (!co_await steps.until([&] { return (form = shownHere<networking::AddContactPage>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: networking home add card opened nothing"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    if (!form) co_return;
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("home_add_contact"));
    steps.say(QStringLiteral("scenario: networking home add card opened ") + form->title()->text());
    clickMiddle(form->buttons()->cancelButton());
    if (!co_await steps.until([&] { return !form || !form->isVisible(); }, 10000))
        steps.say(QStringLiteral("scenario: networking home contact form stays"));
}

}  // namespace runner_scenarios
