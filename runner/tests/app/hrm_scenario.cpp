/*
 * Plays a recruiter's session by mouse and keyboard: from the HR main page to the task list,
 * through its filter and down to its end, then into two candidates' pages. The steps build on each
 * other: workCandidates gets the same list page with the assignee filter still set, and
 * openCandidate finds candidates only among the tasks loaded there. Each action is followed by a
 * wait for its visible result, and by a wait for animations to end before positions are used or
 * pictures taken. When an expected result fails to come, the run stops there.
 */
#include "hrm_scenario.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "hrm/pages/hrm_candidate_page.h"
#include "hrm/pages/hrm_candidate_sections.h"
#include "hrm/pages/hrm_candidate_tasks_tab.h"
#include "hrm/pages/hrm_main_page.h"
#include "hrm/pages/hrm_task_filter_bar.h"
#include "hrm/pages/hrm_tasks_page.h"
#include "hrm/sheets/hrm_candidate_sheets.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_pipeline_view.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/view_models.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace runner_scenarios {

namespace {

// Returns the first visible match among the descendants of the top-level windows, or null. Because
// the first one wins, a page of the same type that is still closing could be returned in place of
// a new one, so callers wait for the old one to hide.
template <class T>
T* shownHrm() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// Whether the windows are still: no slide, fade or sheet animation that
// ends runs in them (a turning progress indicator never ends).
bool hrmSettled() {
    // A loop count of -1 means endless in Qt, so a running spinner with -1 is passed over while a
    // running slide with 1 makes this false. Only animations parented somewhere below a top-level
    // window are seen.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* animation : top->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return false;
    return true;
}

// Does nothing unless the environment variable names a folder. The widest visible top-level window
// is taken, the first one on a tie, so a narrower popup is not chosen over the main window.
// "tasks" ends up as sign_in_e2e_hrm_tasks.png.
void shootHrm(const QString& what) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    if (window) window->grab().save(folder + QStringLiteral("/sign_in_e2e_hrm_") + what + QStringLiteral(".png"));
}

// Empty when no bar or no card is up, so comparing it with an expected message simply fails.
QString shownSnack() {
    auto* bar = shared::TopSnackBar::current();
    return bar && bar->card() ? bar->card()->message() : QString();
}

// A press on the picker's row of `label` once its options are in.
QCoro::Task<bool> pickOption(ScenarioSteps& steps, const QString& label) {
    QPointer<hrm::HrmOptionSheet> picker;
    if (!co_await steps.until([&] { return (picker = shownHrm<hrm::HrmOptionSheet>()) && picker->isLoaded(); }, 10000))
        co_return false;
    // The sheet must stop moving before a row's position is used for the click.
    co_await steps.until(hrmSettled, 5000);
    if (!picker) co_return false;
    for (int i = 0; i < picker->rows().size(); ++i) {
        // Labels must match exactly, and the first match is pressed. If none matches, the function
        // returns false and leaves the sheet open.
        if (picker->rows()[i].label != label) continue;
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->rowRect(i).center());
        // Success means that the sheet has closed, not merely that the row was pressed.
        co_return co_await steps.until([&] { return !picker || !picker->isVisible(); }, 5000);
    }
    co_return false;
}

// From the task list, the page of the candidate of the first task about
// them: a click on that row, then the candidate's first answer.
QCoro::Task<QPointer<hrm::HrmCandidatePage>> openCandidate(ScenarioSteps& steps, QPointer<hrm::HrmTasksPage> list,
                                                           qint64 candidateId) {
    if (!list) co_return QPointer<hrm::HrmCandidatePage>();
    const auto& tasks = list->controller()->tasks.value();
    int row = -1;
    // Stops at the first match and passes over tasks without a candidate. With tasks about nobody,
    // 18 and 17, looking for 17 gives row 2. The index in the task list is then used as the
    // model's row.
    for (int i = 0; i < tasks.size() && row < 0; ++i)
        if (tasks[i].candidate && tasks[i].candidate->id == candidateId) row = i;
    if (row < 0) co_return QPointer<hrm::HrmCandidatePage>();
    hrm::HrmTaskListView* view = list->list();
    // The row's rectangle is asked for only after the scroll has settled, since scrolling moves
    // it.
    view->scrollTo(view->taskModel()->index(row), QAbstractItemView::PositionAtCenter);
    co_await steps.until(hrmSettled, 2000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(row).center());
    QPointer<hrm::HrmCandidatePage> page;
    // The page is looked up afresh at each check. The id test keeps another candidate's page from
    // passing, and the task test holds the wait until the tab's tasks have finished loading as
    // well.
    co_await steps.until(
        [&] {
            page = shownHrm<hrm::HrmCandidatePage>();
            return page && page->id == candidateId && page->shownState() == QLatin1String("candidate") &&
                   page->hasTasks() && !page->tasks()->loading.value();
        },
        15000);
    co_await steps.until(hrmSettled, 5000);
    co_return page;
}

// The candidate page's back button, as a person presses it.
QCoro::Task<> leave(ScenarioSteps& steps, QPointer<hrm::HrmCandidatePage> page) {
    if (!page) co_return;
    // A button that hands its focus to an inner widget is pressed on that widget. With no back
    // button in the header nothing is pressed and the wait below runs out.
    if (auto* back = page->header()->findChild<shared::AppNavBarBackButton*>())
        QTest::mouseClick(back->focusProxy() ? back->focusProxy() : back, Qt::LeftButton);
    // The list must be uncovered again before the next row is clicked, hence the wait for the page
    // to hide and for the animations to end.
    co_await steps.until([&] { return !page || !page->isVisible(); }, 5000);
    co_await steps.until(hrmSettled, 5000);
}

// The current stage's name of the candidate's application.
QString stageOf(const hrm::HrmCandidatePage* page) {
    // A negative current index means no stage and gives an empty string; index 2 gives the third
    // stage's name. The page must not be null.
    const hrm::HrmPipelineView* pipeline = page->application()->pipeline();
    return pipeline->current() < 0 ? QString() : pipeline->stages()[pipeline->current()].name;
}

// Opens Mara's page from the list and moves her on; opens Radu's, refuses
// him, and adds him a task that then shows in his tab.
QCoro::Task<> workCandidates(ScenarioSteps steps, QPointer<hrm::HrmTasksPage> list) {
    // 17 is found only if one of the tasks left by the assignee filter is about that candidate;
    // otherwise the page comes back null.
    QPointer<hrm::HrmCandidatePage> mara = co_await openCandidate(steps, list, 17);
    if (!mara) {
        steps.say(QStringLiteral("scenario: hrm no candidate page"));
        co_return;
    }
    shootHrm(QStringLiteral("candidate"));
    steps.say(QStringLiteral("scenario: hrm candidate %1 at %2")
                  .arg(mara->controller()->candidate.value()->fullName, stageOf(mara)));
    // Remembered before the press, because the promotion is recognised by the stage name changing.
    // The controller must also have stopped being busy, so the name is not accepted while the
    // request still runs.
    const QString before = stageOf(mara);
    QTest::mouseClick(mara->application()->promoteButton(), Qt::LeftButton);
    if (!co_await steps.until([&] { return mara && !mara->controller()->busy.value() && stageOf(mara) != before; },
                              15000)) {
        steps.say(QStringLiteral("scenario: hrm not promoted"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: hrm promoted to %1").arg(stageOf(mara)));
    co_await leave(steps, mara);

    QPointer<hrm::HrmCandidatePage> radu = co_await openCandidate(steps, list, 18);
    if (!radu) {
        steps.say(QStringLiteral("scenario: hrm no second candidate"));
        co_return;
    }
    // Copied now, for use in the messages and in the new task's title, which takes only the first
    // word: "Radu Example" would give "Call Radu back".
    const QString name = radu->controller()->candidate.value()->fullName;
    QTest::mouseClick(radu->application()->refuseButton(), Qt::LeftButton);
    QPointer<hrm::HrmRefuseSheet> refusal;
    co_await steps.until([&] { return (refusal = shownHrm<hrm::HrmRefuseSheet>()) != nullptr; }, 5000);
    co_await steps.until(hrmSettled, 5000);
    if (refusal) QTest::mouseClick(refusal->reasonField()->box(), Qt::LeftButton);
    // The reason box opens a picker on top of the refusal sheet. The sheet is tested after the
    // await, since it may have gone while the picker was being worked.
    if (!co_await pickOption(steps, QStringLiteral("Candidate withdrew")) || !refusal) {
        steps.say(QStringLiteral("scenario: hrm no refusal reason"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    refusal->commentField()->input()->setFocus();
    QTest::keyClicks(refusal->commentField()->input(), QStringLiteral("Took another offer"));
    shootHrm(QStringLiteral("refuse_sheet"));
    QTest::mouseClick(refusal->refuseButton(), Qt::LeftButton);
    // Two signs must hold at the same check: the snack bar's message and the chip on the page
    // itself, which shows that the page took on the new state.
    if (!co_await steps.until(
            [&] {
                return radu && shownSnack() == QLatin1String("Candidate refused") &&
                       radu->identity()->statusChip()->chip().label == QLatin1String("Refused");
            },
            15000)) {
        steps.say(QStringLiteral("scenario: hrm not refused"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("refused"));
    steps.say(QStringLiteral("scenario: hrm refused %1").arg(name));

    // A task for him, which then shows in his tab.
    const QString title = QStringLiteral("Call %1 back").arg(name.section(u' ', 0, 0));
    hrm::HrmCandidateTasksTab* tab = radu->tasksTab();
    // The button may lie below the visible part of the page, where a person could not press it.
    radu->scrollArea()->ensureWidgetVisible(tab->addButton());
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    QPointer<hrm::HrmNewTaskSheet> sheet;
    co_await steps.until([&] { return (sheet = shownHrm<hrm::HrmNewTaskSheet>()) != nullptr; }, 5000);
    co_await steps.until(hrmSettled, 5000);
    if (!sheet) co_return;
    sheet->titleField()->input()->setFocus();
    QTest::keyClicks(sheet->titleField()->input(), title);
    QTest::mouseClick(sheet->typeField()->box(), Qt::LeftButton);
    // Same pattern as the refusal reason: the type is chosen in a picker, and the sheet is tested
    // again once that has closed.
    if (!co_await pickOption(steps, QStringLiteral("Phone screen")) || !sheet) {
        steps.say(QStringLiteral("scenario: hrm no task type"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("new_task_sheet"));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    // Looks for the new title in the tab's own tasks. While they are loading the answer is false,
    // so a list about to be replaced is not judged.
    const auto listed = [&] {
        if (!radu || !radu->hasTasks() || radu->tasks()->loading.value()) return false;
        for (const auto& task : radu->tasks()->tasks.value())
            if (task.title == title) return true;
        return false;
    };
    if (!co_await steps.until([&] { return listed() && shownSnack() == QLatin1String("Task added"); }, 15000)) {
        steps.say(QStringLiteral("scenario: hrm task not added"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    radu->scrollArea()->ensureWidgetVisible(tab->list());
    co_await steps.until(hrmSettled, 2000);
    shootHrm(QStringLiteral("task_added"));
    steps.say(QStringLiteral("scenario: hrm task added %1 in %2").arg(title, radu->tabs()->label(0)));
}

}  // namespace

// Takes its steps by value, so the coroutine keeps its own copy across every wait; the helpers it
// awaits borrow a copy by reference.
QCoro::Task<> useHrm(ScenarioSteps steps) {
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openHrm"));
    QPointer<hrm::HrmMainPage> main;
    if (!co_await steps.until([&] { return (main = shownHrm<hrm::HrmMainPage>()) != nullptr; }, 15000)) {
        steps.say(QStringLiteral("scenario: hrm no main page"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("main"));
    steps.say(QStringLiteral("scenario: hrm main page"));
    if (main) QTest::mouseClick(main->tasksCard(), Qt::LeftButton);

    QPointer<hrm::HrmTasksPage> page;
    // Captures the pointer by reference, so it follows whichever page is found later, and gives 0
    // while there is none. In the wait below the assignment stands left of `&&`, so the count is
    // read from the page just found.
    const auto rows = [&] { return page ? page->list()->taskModel()->rowCount() : 0; };
    if (!co_await steps.until([&] { return (page = shownHrm<hrm::HrmTasksPage>()) != nullptr && rows() > 0; }, 15000)) {
        steps.say(QStringLiteral("scenario: hrm no tasks"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("tasks"));
    // -1 stands for a total that is not known, or for a page that has gone.
    steps.say(QStringLiteral("scenario: hrm tasks shown %1 of %2")
                  .arg(rows())
                  .arg(page ? page->controller()->total.value().value_or(-1) : -1));

    // The assignee picker: the second person of the list.
    if (page) QTest::mouseClick(page->filterBar()->assigneeChip(), Qt::LeftButton);
    QPointer<hrm::HrmOptionSheet> picker;
    // More than two rows are required because the row at index 2 is the one read and pressed
    // below.
    if (!co_await steps.until(
            [&] {
                return (picker = shownHrm<hrm::HrmOptionSheet>()) && picker->isLoaded() && picker->rows().size() > 2;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: hrm no people"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("picker"));
    if (!picker) co_return;
    // Copied before the click, which closes the picker; the filter check and the message still
    // need the name.
    const QString person = picker->rows()[2].label;
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->rowRect(2).center());
    // An empty list is refused first, since the loop would find nothing wrong in it. One task
    // without an owner, or with another one, is enough to fail. The assignee must be set too, so a
    // list that happened to hold only this person's tasks beforehand does not pass.
    const auto ownedByPerson = [&] {
        if (!page || rows() == 0 || page->controller()->loading.value()) return false;
        for (const auto& task : page->controller()->tasks.value())
            if (!task.owner || task.owner->name != person) return false;
        return page->controller()->assignee.value().has_value();
    };
    if (!co_await steps.until(ownedByPerson, 10000)) {
        steps.say(QStringLiteral("scenario: hrm not filtered"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: hrm filtered by %1 %2").arg(person).arg(rows()));

    // Down the list to its last page.
    const auto atEnd = [&] {
        // A page that has gone ends the wait at once instead of using it up.
        if (!page) return true;
        QScrollBar* bar = page->list()->verticalScrollBar();
        // Repeated at every check, because the maximum grows as further pages are added. With 20
        // of 45 tasks loaded the wait goes on; it ends at 45 of 45 with no next page and no
        // loading footer. An unknown total becomes -1, which no row count equals.
        bar->setValue(bar->maximum());
        return !page->controller()->nextPage() &&
               page->listRefresher()->footerStatus() != shared::LoadStatus::loading &&
               rows() == page->controller()->total.value().value_or(-1);
    };
    if (!co_await steps.until(atEnd, 20000)) {
        steps.say(QStringLiteral("scenario: hrm no last page"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("last_page"));
    steps.say(QStringLiteral("scenario: hrm last page %1 tasks").arg(rows()));

    // Runs last because it needs the whole filtered list loaded: a candidate's task on a page not
    // yet fetched would not be found.
    co_await workCandidates(steps, page);
}

}  // namespace runner_scenarios
