/*
 * Works the CRM's task board by mouse and keyboard: one card is dragged to "Done", the next is
 * opened, given another priority and a subtask, and completed. Then the board is closed and opened
 * anew to see whether both changes last. Waits between the steps let the event loop run, and
 * results are mostly read from the board's controller instead of from the screen. The two tasks
 * are kept as copies from the start, because their ids are what finds them again in the second
 * board. Each part needs the column position the one before it left.
 */
#include "crm_tasks_scenario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "crm/pages/crm_main_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/pages/tasks/crm_tasks_page.h"
#include "crm/pages/tasks/task_detail/crm_task_detail.h"
#include "crm/widgets/crm_bottom_nav.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"

namespace runner_scenarios {

namespace {

void shoot(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

// A click on the page's back button (of its header, or of its top bar).
void back(QWidget* page) {
    // A null page is accepted, so callers can pass a pointer that a wait may have cleared.
    if (!page) return;
    // The click goes to the first descendant of the header, or to the header itself when it has
    // none.
    if (QWidget* header = page->findChild<QWidget*>(QStringLiteral("miniAppBack")))
        QTest::mouseClick(header->findChildren<QWidget*>().value(0, header), Qt::LeftButton);
    else if (auto* bar = page->findChild<shared::AppNavBarBackButton*>())
        QTest::mouseClick(bar->findChildren<QWidget*>().value(0, bar), Qt::LeftButton);
}

// Asks for more than one column as well as the end of loading, since a board that has just
// appeared may not have built its columns yet.
bool loaded(const QPointer<crm::CrmTasksPage>& board) {
    return board && board->isVisible() && !board->controller()->loading.value() && board->columns().size() > 1;
}

// The key of the column that holds the task now. A null board or an unknown id gives a null
// string, which equals no column's key, so callers can compare without a check.
QString keyOf(const QPointer<crm::CrmTasksPage>& board, qint64 id) {
    const auto found = board ? board->controller()->find(id) : std::nullopt;
    return found ? found->column.key : QString();
}

}  // namespace

QCoro::Task<> useCrmTasks(ScenarioSteps steps, QPointer<crm::CrmMainPage> page) {
    if (!page) co_return;
    // Used for both openings of the board. This lambda is a coroutine that reaches `page` and
    // `steps` through its captures, so the lambda object has to outlive the task; it does, as a
    // local of the function that awaits it.
    const auto openBoard = [&]() -> QCoro::Task<QPointer<crm::CrmTasksPage>> {
        QPointer<crm::CrmTasksPage> board;
        QTest::mouseClick(page->bottomNav(), Qt::LeftButton, {},
                          page->bottomNav()->cellRect(crm::CrmTabItem::more).center());
        co_await steps.until([&] { return page && page->current() == crm::CrmTabItem::more; }, 5000);
        co_await steps.until(windowsAtRest, 5000);
        auto* more = qobject_cast<crm::CrmMorePage*>(page->tabPage(crm::CrmTabItem::more));
        if (QWidget* row = more ? more->row(QStringLiteral("Tasks")) : nullptr)
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // The assignment in the argument keeps the page found by the last poll, so `board` is null
        // when none is shown.
        co_await steps.until([&] { return loaded(board = shownWidget<crm::CrmTasksPage>()); }, 20000);
        co_await steps.until(windowsAtRest, 5000);
        co_return board;
    };
    QPointer<crm::CrmTasksPage> board = co_await openBoard();
    if (!board) {
        steps.say(QStringLiteral("scenario: crm task board missing"));
        co_return;
    }
    shoot(QStringLiteral("tasks_board"));
    steps.say(
        QStringLiteral("scenario: crm task board %1, %2 columns").arg(board->subtitle()).arg(board->columns().size()));

    // A long press on the first card of "To do", along the board to "Done".
    crm::CrmTaskColumn* todo = board->column(QStringLiteral("1"));
    QListView* cards = todo->list();
    // A copy, because row 0 holds another task once this card has moved, and the id is needed
    // until the end.
    const crm_domain::TaskEntity dragged = todo->model()->at(0);
    QWidget* window = board->window();
    // Pressed and not released: the button stays down until the drop, and the wait below ends when
    // the board reports a dragged card.
    QTest::mousePress(cards->viewport(), Qt::LeftButton, {}, cards->visualRect(cards->model()->index(0, 0)).center());
    co_await steps.until([&] { return board && board->dragged().has_value(); }, 3000);
    // The position of "Done" among the columns, with which the loop below compares the board's
    // index: as the third column it is 2.
    const int doneIndex = int(board->columns().indexOf(board->column(QStringLiteral("3"))));
    // Eight pixels from the right edge at half height: (392, 400) in a window of 400 by 800.
    // Holding the card there makes the board turn.
    const QPoint edge(window->width() - 8, window->height() / 2);
    // Stops as soon as "Done" is reached, and after eight turns at the latest, so a board that
    // does not turn cannot hold the scenario for ever.
    for (int turn = 0; board && board->index() < doneIndex && turn < 8; ++turn) {
        // Shifts by one pixel every other turn, so each move differs from the one before: x is
        // 392, then 391, then 392.
        QTest::mouseMove(window, edge - QPoint(turn % 2, 0));
        // Expects one column per turn from index 0: turn 0 waits for index 1, turn 1 for index 2.
        co_await steps.until([&] { return !board || board->index() > turn; }, 1500);
        co_await steps.until([] { return false; }, 800);  // the pause after a turn
    }
    crm::CrmTaskColumn* done = board ? board->column(QStringLiteral("3")) : nullptr;
    if (!board || !done) co_return;
    // Moves and the release are sent to the window, so the column's centre is converted to its
    // coordinates: a column of 300 by 600 at (50, 100) gives (200, 400).
    const QPoint drop = done->mapTo(window, QPoint(done->width() / 2, done->height() / 2));
    QTest::mouseMove(window, drop);
    // Taken before the release, while the card is still being dragged.
    shoot(QStringLiteral("tasks_drag"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    co_await steps.until([&] { return keyOf(board, dragged.id) == QLatin1String("3"); }, 5000);
    steps.say(QStringLiteral("scenario: crm task dragged %1 to Done %2")
                  .arg(dragged.title,
                       keyOf(board, dragged.id) == QLatin1String("3") ? QStringLiteral("yes") : QStringLiteral("no")));
    // The condition is never true, so this is a plain pause of half a second.
    co_await steps.until([] { return false; }, 500);

    // Back to "To do" by the strip; the next card opens its detail.
    if (board && board->strip() && !board->strip()->segments().isEmpty())
        QTest::mouseClick(board->strip()->segments()[0], Qt::LeftButton);
    // Both the board's index and the pager's page must be back at 0, since the click below is
    // aimed at a card in the first column.
    co_await steps.until([&] { return board && board->index() == 0 && board->pager()->currentPage() == 0; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    // With the dragged card gone from the column, entry 0 is now the one that followed it.
    todo = board->column(QStringLiteral("1"));
    const crm_domain::TaskEntity opened = todo->model()->at(0);
    cards = todo->list();
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->visualRect(cards->model()->index(0, 0)).center());
    QPointer<crm::CrmTaskDetail> detail;
    co_await steps.until(
        [&] {
            // The detail may show before its task is fully loaded, so the wait also asks for the
            // id to have left the loading set.
            detail = shownWidget<crm::CrmTaskDetail>();
            return detail && !board->controller()->loadingTaskIds.value().contains(opened.id);
        },
        10000);
    if (!detail) {
        steps.say(QStringLiteral("scenario: crm task detail missing"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("task_detail"));

    // Another priority from its menu.
    const QString before = detail->priorityText()->text();
    QTest::mouseClick(detail->priorityValue(), Qt::LeftButton, {}, detail->priorityValue()->rect().center());
    QPointer<QMenu> menu;
    // The menu is not a child that can be asked for here; it is found as the application's active
    // popup.
    co_await steps.until([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                         3000);
    // Stays empty when no menu opens, and the summary line then has a blank priority.
    QString chosen;
    if (menu) {
        // "High" when it is another, else the first other one.
        for (QAction* action : menu->actions())
            if (action->text() != before && (chosen.isEmpty() || action->text() == QLatin1String("High")))
                chosen = action->text();
        // One Down per action up to the chosen one, then Return. With Low, Medium and High and
        // Medium set, "High" is chosen and takes three presses. This counts on Down visiting each
        // action, so a separator or a disabled entry before the chosen one would throw the count
        // off.
        for (QAction* action : menu->actions()) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (action->text() == chosen) break;
        }
        QTest::keyClick(menu, Qt::Key_Return);
    }
    // Tests the opened task as the board's controller holds it at that moment. It is false when
    // the board or the task is gone, so it can be polled freely.
    const auto saved = [&](const std::function<bool(const crm_domain::TaskEntity&)>& holds) {
        const auto found = board ? board->controller()->find(opened.id) : std::nullopt;
        return found && holds(found->task);
    };
    co_await steps.until([&] { return saved([&](const auto& t) { return t.priority && t.priority->name == chosen; }); },
                         5000);

    // A subtask, typed and saved with Enter.
    QTest::mouseClick(detail->addSubtaskRow(), Qt::LeftButton, {}, detail->addSubtaskRow()->rect().center());
    // The field has to be ready for typing before the keys are sent, and its focus is the sign of
    // that.
    co_await steps.until([&] { return detail && detail->subtaskField()->hasFocus(); }, 3000);
    QTest::keyClicks(detail->subtaskField(), QStringLiteral("Send the signed copy"));
    QTest::keyClick(detail->subtaskField(), Qt::Key_Return);
    co_await steps.until(
        [&] {
            // The name alone is not enough: the last entry must also carry a positive id.
            return saved([](const auto& t) {
                return !t.checklist.isEmpty() && t.checklist.last().name == "Send the signed copy" &&
                       t.checklist.last().id > 0;
            });
        },
        5000);

    // Completed, saved as its status.
    QTest::mouseClick(detail->completeButton(), Qt::LeftButton);
    // Two places have to agree: the task's column on the board and the footer of the detail.
    co_await steps.until([&] { return keyOf(board, opened.id) == QLatin1String("3") && detail->showsDoneFooter(); },
                         5000);
    co_await steps.until([] { return false; }, 800);
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("task_done"));
    steps.say(QStringLiteral("scenario: crm task completed %1 %2, priority %3, subtask %4")
                  .arg(opened.title, detail->showsDoneFooter() ? QStringLiteral("yes") : QStringLiteral("no"), chosen,
                       saved([](const auto& t) { return !t.checklist.isEmpty() && t.checklist.last().id > 0; })
                           ? QStringLiteral("saved")
                           : QStringLiteral("not saved")));

    // Closed, and the board opened again from the service.
    back(detail);
    // The detail has to be gone before the board's own back button is pressed below.
    co_await steps.until([&] { return !detail; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    back(board);
    co_await steps.until([&] { return !board; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    // A new page, since the wait above saw the old one destroyed; its tasks are therefore not left
    // over from the first board's widgets.
    QPointer<crm::CrmTasksPage> again = co_await openBoard();
    const auto bothDone = [&] {
        return keyOf(again, dragged.id) == QLatin1String("3") && keyOf(again, opened.id) == QLatin1String("3");
    };
    // The outcome is not checked here, as the line below evaluates the same condition again and
    // prints yes or no.
    co_await steps.until(bothDone, 10000);
    // Looked up on the new board, so the printed priority is the one that was loaded again;
    // without a task or priority it is empty.
    const auto found = again ? again->controller()->find(opened.id) : std::nullopt;
    steps.say(QStringLiteral("scenario: crm task reloaded both in Done %1, priority %2")
                  .arg(bothDone() ? QStringLiteral("yes") : QStringLiteral("no"),
                       found && found->task.priority ? found->task.priority->name : QString()));
    shoot(QStringLiteral("tasks_again"));
    // Closes the second board too, so the main page is not left with it open when the scenario
    // ends.
    back(again);
    co_await steps.until(windowsAtRest, 5000);
}

}  // namespace runner_scenarios
