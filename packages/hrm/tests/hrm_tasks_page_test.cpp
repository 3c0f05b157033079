// The recruiting task list as a person uses it: offscreen, real clicks and
// keys, on repositories whose answers the test gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include "hrm/pages/hrm_candidate_page.h"
#include "hrm/pages/hrm_main_page.h"
#include "hrm/pages/hrm_task_filter_bar.h"
#include "hrm/pages/hrm_tasks_page.h"
#include "hrm/routing/hrm_app_router.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/sheets/hrm_task_filters_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "hrm_screen_fixture.h"
#include "shared/popups/date_sheet.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "testing/key_walk.h"

using namespace hrm;
using namespace hrm_domain;
using namespace hrm_fakes;
using namespace hrm_screens;

namespace {

// A task with nearly every part of a row filled in, for tests that look at the layout. The
// candidate is 17 whatever the task's id, which the test of opening a row relies on.
TaskEntity richTask(qint64 id) {
    TaskEntity t = taskOf(id, QStringLiteral("Phone screen with Mara Ionescu"));
    t.description = QStringLiteral("Notes are in the candidate's file.");
    t.status = QStringLiteral("in_progress");
    t.type = TaskTypeEntity{1, QStringLiteral("Interview")};
    t.priority = TaskPriorityEntity{2, QStringLiteral("Medium"), std::nullopt};
    t.candidate = TaskCandidateEntity{17, QStringLiteral("Mara Ionescu")};
    t.owner = TaskOwnerEntity{QStringLiteral("sso-demo-1"), QStringLiteral("Ana Petrescu"), std::nullopt};
    t.createdBy = TaskOwnerEntity{QStringLiteral("sso-demo-2"), QStringLiteral("Lee Moran"), std::nullopt};
    // Three days back from now, so the deadline has passed whenever the test runs. A fixed date
    // would do for that too, but its distance from today would keep growing.
    t.deadline = common::DateTime::now().addSeconds(-3 * 86400);
    t.createdAt = common::DateTime::local(2025, 3, 4, 9, 30);
    return t;
}

// Varies the rows by id so that one page shows several kinds: multiples of 3 have no candidate and
// multiples of 4 are completed. Of the ids 1 to 6, tasks 3 and 6 lack a candidate and task 4 is
// done; id 12 would be both.
TasksPageEntity richPage(QList<qint64> ids, qint64 count, std::optional<qint64> next) {
    TasksPageEntity page = pageOf(ids, count, next);
    for (TaskEntity& t : page.tasks) {
        const qint64 id = t.id;
        t = richTask(id);
        t.title += QStringLiteral(" #%1").arg(id);
        if (id % 3 == 0) t.candidate.reset();
        if (id % 4 == 0) t.completedAt = common::DateTime::now();
    }
    return page;
}

class HrmTasksPageTest : public HrmScreenTest {
protected:
    // Opens the page and returns with its first request still unanswered. The wait is for exactly
    // one page request, so a test that opens the page more than once has to empty tasks->pages in
    // between.
    HrmTasksPage* openTasks(Layout layout = kNarrow) {
        openWindow(layout);
        HrmAppRouter::openTasksPage();
        settle();
        auto* page = findShown<HrmTasksPage>();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void; a
        // caller can therefore get null.
        EXPECT_NE(page, nullptr);
        waitUntil([&] { return tasks->pages.size() == 1; });
        return page;
    }
    // Opens the page and answers its first load, so a test starts from a listed page, with
    // pages[1] as the next request.
    HrmTasksPage* openedWith(const TasksPageEntity& first, Layout layout = kNarrow) {
        HrmTasksPage* page = openTasks(layout);
        tasks->pages.last()->succeed(first);
        waitUntil([&] { return !page->controller()->loading.value(); });
        settle();
        return page;
    }
    // The picker that is open, once its options are in.
    HrmOptionSheet* openPicker() {
        // settle() waits for animations, not for a loader, so callers whose options are loaded
        // also wait for isLoaded() before they use the rows.
        settle();
        auto* sheet = findShown<HrmOptionSheet>();
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }
    // Finds the row by its label and clicks its centre, in the viewport's coordinates. It returns
    // right after the click, because a pick closes the sheet and its rows must not be read again.
    void pickRow(HrmOptionSheet* sheet, const QString& label) {
        for (int i = 0; i < sheet->rows().size(); ++i) {
            if (sheet->rows()[i].label != label) continue;
            click(sheet->list()->viewport(), sheet->rowRect(i).center());
            settle();
            return;
        }
        // Records the failure without stopping the test, so a missing label is named even if a
        // later wait fails as well.
        ADD_FAILURE() << "no row " << label.toStdString();
    }
};

TEST_F(HrmTasksPageTest, StatesFollowTheListInTheirOrder) {
    HrmTasksPage* page = openTasks();
    HrmTasksController* c = page->controller();
    EXPECT_EQ(page->header()->subtitleLabel()->text(), "HRM tasks");
    EXPECT_EQ(page->shownState(), "progress");
    EXPECT_TRUE(page->progress()->isVisible());

    // A failed first load: the error card, kept during "Try again" until the answer.
    tasks->pages[0]->fail();
    waitUntil([&] { return page->shownState() == "error"; });
    EXPECT_TRUE(page->errorCard()->isVisible());
    look(QStringLiteral("tasks_error_narrow"));
    click(page->tryAgainButton());
    waitUntil([&] { return tasks->pages.size() == 2; });
    // Loading and failed hold at the same time here, and the error card wins over the progress
    // indicator.
    EXPECT_TRUE(c->loading.value());
    EXPECT_TRUE(page->errorCard()->isVisible());
    EXPECT_FALSE(page->progress()->isVisible());

    // Rows replace it; the subtitle counts what the service reports.
    tasks->pages[1]->succeed(richPage({1, 2, 3}, 25, 2));
    waitUntil([&] { return page->shownState() == "list"; });
    // The subtitle shows the reported total of 25, not the 3 rows listed so far.
    EXPECT_EQ(page->header()->subtitleLabel()->text(), "25 tasks");
    EXPECT_EQ(page->list()->taskModel()->rowCount(), 3);

    // A filter change empties the list: the progress indicator until its answer.
    c->setFilters([&] { c->completed.set(true); });
    settle();
    EXPECT_EQ(page->shownState(), "progress");
    EXPECT_TRUE(page->progress()->isVisible());
    tasks->pages[2]->succeed(pageOf({}, 0, std::nullopt));
    // An empty answer leads to "filtered" while a filter is set and to "empty" when none is, so
    // each card can offer what fits.
    waitUntil([&] { return page->shownState() == "filtered"; });
    EXPECT_TRUE(page->filteredCard()->isVisible());
    EXPECT_EQ(page->header()->subtitleLabel()->text(), "0 tasks");
    look(QStringLiteral("tasks_filtered_narrow"));

    // "Clear filters" asks again without filters: the plain empty card.
    click(page->clearFiltersButton());
    waitUntil([&] { return tasks->pages.size() == 4; });
    EXPECT_EQ(tasks->pages[3]->asked.filter, HrmTasksFilter{});
    tasks->pages[3]->succeed(pageOf({5}, 1, std::nullopt));
    waitUntil([&] { return page->shownState() == "list"; });
    // A total of 1 takes the singular form.
    EXPECT_EQ(page->header()->subtitleLabel()->text(), "1 task");
    // The callback changes nothing, but setFilters() still empties the list and reloads, which is
    // how the page gets from one row to the empty card.
    c->setFilters([] {});
    tasks->pages[4]->succeed(pageOf({}, 0, std::nullopt));
    waitUntil([&] { return page->shownState() == "empty"; });
    EXPECT_TRUE(page->emptyCard()->isVisible());
    EXPECT_FALSE(page->filteredCard()->isVisible());
    look(QStringLiteral("tasks_empty_narrow"));

    // The empty state pulls down too.
    pullDown(page->stateRefresher()->list()->viewport());
    // The sixth request: the first load, the retry, the completed filter, the clearing, the reload
    // without a change and now the pull.
    waitUntil([&] { return tasks->pages.size() == 6; });
    EXPECT_EQ(page->stateRefresher()->headerStatus(), shared::RefreshStatus::refreshing);
    tasks->pages[5]->fail();
    // A failed refresh must also end the header's refreshing state, or the indicator would stay on
    // the empty page.
    waitUntil([&] { return page->stateRefresher()->headerStatus() == shared::RefreshStatus::idle; });
}

TEST_F(HrmTasksPageTest, PullDownReloadsAndTheFooterShowsEachResultOfTheNextPage) {
    HrmTasksPage* page = openedWith(richPage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 25, 2));
    shared::SmartRefresher* refresher = page->listRefresher();
    QScrollBar* bar = page->list()->verticalScrollBar();

    pullDown(page->list()->viewport());
    waitUntil([&] { return tasks->pages.size() == 2; });
    // A refresh asks for the first page again, without a number, although page 2 is the next one.
    EXPECT_EQ(tasks->pages[1]->asked.page, std::nullopt);
    EXPECT_EQ(refresher->headerStatus(), shared::RefreshStatus::refreshing);
    tasks->pages[1]->succeed(richPage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 25, 2));
    waitUntil([&] { return refresher->headerStatus() == shared::RefreshStatus::idle; });

    // The end of the list asks for the next page; a failure says so.
    bar->setValue(bar->maximum());
    // Moving the scroll bar to its end is enough to ask for the next page; nothing is clicked.
    waitUntil([&] { return tasks->pages.size() == 3; });
    EXPECT_EQ(tasks->pages[2]->asked.page, 2);
    tasks->pages[2]->fail();
    waitUntil([&] { return refresher->footerStatus() == shared::LoadStatus::failed; });
    // Turning the wheel on at the end asks for the same page again.
    for (int turn = 0; turn < 4 && tasks->pages.size() == 3; ++turn) {
        // How many turns it takes is left open, up to four. The loop stops as soon as the request
        // is out, so that further turns cannot blur the count.
        testing_support::turnWheel(page->list()->viewport(), -120);
        testing_support::flushEvents();
    }
    // Fatal, because pages[3] is read next and would not exist if the wheel had asked for nothing.
    ASSERT_EQ(tasks->pages.size(), 4u);
    EXPECT_EQ(tasks->pages[3]->asked.page, 2);
    tasks->pages[3]->succeed(richPage({11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 25, 3));
    waitUntil([&] { return refresher->footerStatus() == shared::LoadStatus::idle; });
    // Ten rows from the refresh and ten new ones from page 2.
    EXPECT_EQ(page->list()->taskModel()->rowCount(), 20);

    bar->setValue(bar->maximum());
    waitUntil([&] { return tasks->pages.size() == 5; });
    tasks->pages[4]->succeed(richPage({21, 22, 23, 24, 25}, 25, std::nullopt));
    waitUntil([&] { return page->list()->taskModel()->rowCount() == 25; });
    settle();
    // The 25 rows made the list longer, so the end has moved and has to be reached again before
    // the footer can say that nothing follows.
    bar->setValue(bar->maximum());
    waitUntil([&] { return refresher->footerStatus() == shared::LoadStatus::noMore; });
    // The five are the first load, the refresh, page 2 twice and page 3. Reaching the end after
    // the last page adds none.
    EXPECT_EQ(tasks->pages.size(), 5u);
}

TEST_F(HrmTasksPageTest, TheFilterBarLabelsFollowTheFilters) {
    HrmTasksPage* page = openedWith(richPage({1}, 1, std::nullopt));
    HrmTasksController* c = page->controller();
    HrmTaskFilterBar* bar = page->filterBar();
    const HrmOptionEntity ana{QStringLiteral("sso-demo-1"), QStringLiteral("Ana Petrescu")};
    const HrmOptionEntity interview{QStringLiteral("1"), QStringLiteral("Interview")};
    // The expected texts for a set of values. The number on the filters chip leaves out the status
    // and the assignee, which have chips of their own, so "to do and Ana" still reads "Filters".
    const struct {
        const char* name;
        std::function<void()> set;
        const char* status;
        const char* assignee;
        const char* filters;
        bool clear;
    } cases[] = {
        {"nothing", [] {}, "Status", "Assigned to", "Filters", false},
        {"done", [&] { c->completed.set(true); }, "Done", "Assigned to", "Filters", true},
        {"to do and Ana",
         [&] {
             c->completed.set(false);
             c->assignee.set(ana);
         },
         "To Do", "Ana Petrescu", "Filters", true},
        {"a deadline end only", [&] { c->deadlineTo.set(QDate(2025, 5, 1)); }, "Status", "Assigned to", "Filters · 1",
         true},
        {"a range counts once",
         [&] {
             c->deadlineFrom.set(QDate(2025, 4, 1));
             c->deadlineTo.set(QDate(2025, 5, 1));
         },
         "Status", "Assigned to", "Filters · 1", true},
        {"all four",
         [&] {
             c->author.set(ana);
             c->deadlineFrom.set(QDate(2025, 4, 1));
             c->taskType.set(interview);
             // The interview option serves as the priority too: the label needs only the number of
             // choices, not their meaning.
             c->priority.set(interview);
         },
         "Status", "Assigned to", "Filters · 4", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c->clearFilters();
        // The requests made by the clearing and the setting stay unanswered. The labels follow the
        // controller's values and do not wait for the list.
        c->setFilters(k.set);
        settle();
        EXPECT_EQ(bar->statusChip()->label(), k.status);
        // A chip is active exactly when its label differs from the default text.
        EXPECT_EQ(bar->statusChip()->isActive(), QString(k.status) != "Status");
        EXPECT_EQ(bar->assigneeChip()->label(), k.assignee);
        EXPECT_EQ(bar->filtersChip()->label(), k.filters);
        EXPECT_EQ(bar->filtersChip()->isActive(), QString(k.filters) != "Filters");
        EXPECT_EQ(bar->clearChip()->isVisible(), k.clear);
    }
    // "Clear" clears them all and reloads.
    const auto asked = tasks->pages.size();
    // The count is read just before the click and not written as a number, because the loop above
    // has added requests with each case.
    click(bar->clearChip());
    waitUntil([&] { return tasks->pages.size() == asked + 1; });
    EXPECT_EQ(tasks->pages.last()->asked.filter, HrmTasksFilter{});
    EXPECT_FALSE(bar->clearChip()->isVisible());
}

TEST_F(HrmTasksPageTest, TheStatusAndAssigneePickersReloadOnEveryPick) {
    HrmTasksPage* page = openedWith(richPage({1}, 1, std::nullopt));
    HrmTaskFilterBar* bar = page->filterBar();

    click(bar->statusChip());
    HrmOptionSheet* status = openPicker();
    ASSERT_NE(status, nullptr);
    // The status picker has no search field, while the assignee picker below has one.
    EXPECT_EQ(status->searchField(), nullptr);
    QStringList labels;
    for (const auto& row : status->rows()) labels << row.label;
    EXPECT_EQ(labels, (QStringList{"Any", "To Do", "Done"}));
    // Without a completed filter, "Any" is the current choice.
    EXPECT_TRUE(status->rows()[0].selected);
    look(QStringLiteral("status_picker_narrow"));
    pickRow(status, QStringLiteral("Done"));
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_EQ(tasks->pages[1]->asked.filter.completed, true);
    EXPECT_EQ(bar->statusChip()->label(), "Done");

    // The same pick again reloads again; "Any" takes the filter away.
    click(bar->statusChip());
    status = openPicker();
    EXPECT_TRUE(status->rows()[2].selected);
    pickRow(status, QStringLiteral("Done"));
    // The value was already "Done", so the third request comes from the pick itself and not from a
    // changed value.
    waitUntil([&] { return tasks->pages.size() == 3; });
    click(bar->statusChip());
    pickRow(openPicker(), QStringLiteral("Any"));
    waitUntil([&] { return tasks->pages.size() == 4; });
    // "Any" leaves the filter unset, which is different from `false`, the value for "To Do".
    EXPECT_EQ(tasks->pages[3]->asked.filter.completed, std::nullopt);

    // The assignee picker searches the people, loaded once.
    click(bar->assigneeChip());
    HrmOptionSheet* people = openPicker();
    ASSERT_NE(people->searchField(), nullptr);
    // The people are asked for when the picker opens, not when the page does.
    waitUntil([&] { return tasks->options.size() == 1; });
    EXPECT_EQ(tasks->options[0]->asked, HrmOptionKind::users);
    tasks->options[0]->succeed({{"sso-demo-1", "Ana Petrescu"}, {"sso-demo-2", "Lee Moran"}});
    waitUntil([&] { return people->isLoaded(); });
    pickRow(people, QStringLiteral("Lee Moran"));
    waitUntil([&] { return tasks->pages.size() == 5; });
    EXPECT_EQ(tasks->pages[4]->asked.filter.ownerKey, "sso-demo-2");
    EXPECT_EQ(bar->assigneeChip()->label(), "Lee Moran");
    // Dismissed with Escape: nothing changes.
    click(bar->assigneeChip());
    people = openPicker();
    EXPECT_TRUE(people->isLoaded());  // from the controller's cache
    EXPECT_EQ(tasks->options.size(), 1u);
    // The key goes to the widget two levels above the sheet, which closes it. The tests here
    // dismiss sheets this way, so a change in that nesting would break them together.
    QTest::keyClick(people->parentWidget()->parentWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(findShown<HrmOptionSheet>(), nullptr);
    // Still five page requests, so dismissing neither picked nor reloaded.
    EXPECT_EQ(tasks->pages.size(), 5u);
}

// From 900 px the page sits beside the rail: its error and empty states and
// a picker over it look as they do on a phone.
TEST_F(HrmTasksPageTest, TheStatesAndAPickerAtDesktopWidth) {
    HrmTasksPage* page = openTasks(kWide);
    tasks->pages[0]->fail();
    waitUntil([&] { return page->shownState() == "error"; });
    EXPECT_TRUE(page->errorCard()->isVisible());
    look(QStringLiteral("tasks_error_wide"));
    click(page->tryAgainButton());
    waitUntil([&] { return tasks->pages.size() == 2; });
    // The retry succeeds with an empty page and no filters are set, so the page goes straight from
    // the error card to the empty one.
    tasks->pages[1]->succeed(pageOf({}, 0, std::nullopt));
    waitUntil([&] { return page->shownState() == "empty"; });
    EXPECT_TRUE(page->emptyCard()->isVisible());
    look(QStringLiteral("tasks_empty_wide"));

    // Gives its list at once and does not use the fake repository, so the picker can be shown
    // without the page's filter bar. It captures nothing, so the coroutine does not depend on the
    // lambda object.
    const HrmOptionLoader loader = []() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
        co_return QList<HrmOptionEntity>{{"sso-demo-1", "Ana Petrescu"}, {"sso-demo-2", "Lee Moran"}};
    };
    // The loader is taken by value, so the coroutine keeps its own copy while it is suspended in
    // show().
    const auto pick = [](HrmOptionLoader l) -> QCoro::Task<> {
        co_await HrmOptionSheet::show(std::move(l), QStringLiteral("sso-demo-2"), QStringLiteral("Assigned to"));
    };
    QCoro::Task<> picking = pick(loader);
    HrmOptionSheet* sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    waitUntil([&] { return sheet->isLoaded(); });
    EXPECT_EQ(sheet->rows().size(), 3) << "\"Any\" and the two people";
    look(QStringLiteral("picker_wide"));
    QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
    // Waits for the coroutine to finish after the dismissal, so it does not outlive the test that
    // started it.
    testing_support::await(std::move(picking));
}

// The keys: without a search field they start on the current option, the
// arrows move (stopping at the ends) with the ring on the row, Space picks;
// with one, typing comes first and Down enters the rows, Enter picks.
TEST_F(HrmTasksPageTest, TheOptionPickerAnswersTheArrowKeys) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout);
        // A widget reports keyboard focus only in an active window, and the checks below rely on
        // hasFocus() and focusWidget().
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
        const HrmOptionLoader loader = []() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            co_return QList<HrmOptionEntity>{
                {"sso-demo-1", "Ana Petrescu"}, {"sso-demo-2", "Lee Moran"}, {"sso-demo-3", "Maria Leone"}};
        };
        // `done` is separate from `pick` because a dismissed picker ends with an empty pick, which
        // would look the same as one still open.
        struct Picked {
            bool done = false;
            std::optional<HrmOptionPick> pick;
        };
        // The result goes into a shared object because the returned task is not kept: the
        // coroutine runs on by itself and `done` tells when it has ended. Its parameters are taken
        // by value so that they last as long as it does.
        const auto run = [](HrmOptionLoader l, bool searchable, std::shared_ptr<Picked> into) -> QCoro::Task<> {
            into->pick = co_await HrmOptionSheet::show(std::move(l), QStringLiteral("sso-demo-2"),
                                                       QStringLiteral("Assigned to"), searchable);
            into->done = true;
        };
        auto first = std::make_shared<Picked>();
        run(loader, false, first);
        HrmOptionSheet* sheet = openPicker();
        ASSERT_NE(sheet, nullptr);
        // Both are needed: the rows exist once the options are in, and the keys reach the list
        // once it has the focus.
        waitUntil([&] { return sheet->isLoaded() && sheet->list()->hasFocus(); });
        EXPECT_EQ(sheet->list()->currentIndex().row(), 2) << "on Lee Moran, the current one";
        // Taken while row 2 is current, to compare with the same row after the walk has left it.
        const QImage onLee = sheet->list()->viewport()->grab(sheet->rowRect(2)).toImage();
        // The rows are Any, Ana, Lee and Maria, 0 to 3. From Lee the walk goes to the last row and
        // stays there, then up to the first and stays there, and ends on row 1, Ana, which Space
        // then picks.
        testing_support::expectKeyWalk({{Qt::Key_Down, 3},
                                        {Qt::Key_Down, 3},
                                        {Qt::Key_Up, 2},
                                        {Qt::Key_Up, 1},
                                        {Qt::Key_Up, 0},
                                        {Qt::Key_Up, 0},
                                        {Qt::Key_Down, 1}},
                                       [&] { return sheet->list()->currentIndex().row(); });
        EXPECT_NE(sheet->list()->viewport()->grab(sheet->rowRect(2)).toImage(), onLee) << "the ring went along";
        look(QStringLiteral("picker_keys_") + layout.name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        waitUntil([&] { return first->done; });
        // Two levels of optional: the outer one is empty when the picker was dismissed, the inner
        // one when "Any" was picked.
        ASSERT_TRUE(first->pick && first->pick->option);
        EXPECT_EQ(first->pick->option->label, "Ana Petrescu");
        settle();

        auto second = std::make_shared<Picked>();
        run(loader, true, second);
        sheet = openPicker();
        ASSERT_NE(sheet, nullptr);
        waitUntil([&] { return sheet->isLoaded(); });
        sheet->searchField()->input()->setFocus();
        typeText(sheet->searchField()->input(), QStringLiteral("le"));
        EXPECT_EQ(sheet->searchField()->input()->text(), "le") << "the letters stay the field's";
        QTest::keyClick(sheet->searchField()->input(), Qt::Key_Down);
        EXPECT_TRUE(sheet->list()->hasFocus());
        // Searching "le" leaves Lee Moran and Maria Leone and hides "Any", so the first Down lands
        // on Lee at row 0 and the second on Maria, whom Enter picks.
        EXPECT_EQ(sheet->list()->currentIndex().row(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        waitUntil([&] { return second->done; });
        ASSERT_TRUE(second->pick && second->pick->option);
        EXPECT_EQ(second->pick->option->label, "Maria Leone");
        settle();
    }
}

TEST_F(HrmTasksPageTest, TheOptionPickerSearchesLoadsAgainAndDropsLateAnswers) {
    openWindow();
    // The completer for the latest ask. The test completes it when it wants the picker to get its
    // answer, which may be after the picker has closed.
    std::shared_ptr<common::Completer<std::optional<QList<HrmOptionEntity>>>> answer;
    int asked = 0;
    const HrmOptionLoader loader = [&]() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
        ++asked;
        answer = std::make_shared<common::Completer<std::optional<QList<HrmOptionEntity>>>>();
        // The coroutine holds its own reference while it waits, because the next ask replaces
        // `answer` and would otherwise destroy the completer being awaited.
        auto keep = answer;
        co_return co_await keep->future();
    };
    struct Picked {
        bool done = false;
        std::optional<HrmOptionPick> pick;
    };
    auto picked = std::make_shared<Picked>();
    // The task is not kept here either, so the parameters are copies owned by the coroutine. `key`
    // is the option marked as current, and an unset key marks "Any".
    const auto run = [](HrmOptionLoader l, std::optional<QString> key, std::shared_ptr<Picked> into) -> QCoro::Task<> {
        into->pick = co_await HrmOptionSheet::show(std::move(l), std::move(key), QStringLiteral("Assigned to"));
        into->done = true;
    };
    run(loader, QStringLiteral("sso-demo-2"), picked);
    HrmOptionSheet* sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->progress()->isVisible());

    // A failure offers a retry, which asks again.
    answer->complete(std::nullopt);
    waitUntil([&] { return sheet->hasFailed(); });
    settle();
    EXPECT_TRUE(sheet->errorText()->isVisible());
    EXPECT_EQ(sheet->errorText()->text(), "Couldn't load the list");
    look(QStringLiteral("picker_failed_narrow"));
    click(sheet->retryButton());
    // The click calls the loader at once, and the progress indicator is back before the answer.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(sheet->progress()->isVisible());
    answer->complete(QList<HrmOptionEntity>{
        {"sso-demo-1", "Ana Petrescu"}, {"sso-demo-2", "Lee Moran"}, {"sso-demo-3", "Maria Leone"}});
    waitUntil([&] { return sheet->isLoaded(); });
    settle();
    look(QStringLiteral("picker_narrow"));

    // Lists the labels with a star after the selected one. It refers to the variable `sheet`, so
    // it reads whichever picker was assigned last, including the second one below.
    const auto shownLabels = [&] {
        QStringList labels;
        for (const auto& row : sheet->rows()) labels << row.label + (row.selected ? "*" : "");
        return labels;
    };
    EXPECT_EQ(shownLabels(), (QStringList{"Any", "Ana Petrescu", "Lee Moran*", "Maria Leone"}));
    QLineEdit* search = sheet->searchField()->input();
    const struct {
        const char* typed;
        QStringList rows;
        bool nothing;
    } cases[] = {
        {"  LE ", {"Lee Moran*", "Maria Leone"}, false},
        {"moran", {"Lee Moran*"}, false},
        {"zz", {}, true},
    };
    // Matching ignores blanks around the text and upper or lower case: "  LE " finds Lee and
    // Leone. "Any" is left out while there is a search, so a search that finds nobody leaves no
    // rows at all.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        search->clear();
        typeText(search, QString::fromUtf8(k.typed));
        EXPECT_EQ(shownLabels(), k.rows);
        EXPECT_EQ(sheet->nothingMatches()->isVisible(), k.nothing);
    }
    EXPECT_EQ(sheet->nothingMatches()->text(), "Nothing matches “zz”");
    // The clear button brings "Any" back.
    click(sheet->searchField()->clearButton());
    EXPECT_EQ(shownLabels().first(), "Any");
    pickRow(sheet, QStringLiteral("Any"));
    waitUntil([&] { return picked->done; });
    // A pick of "Any" gives a filled result without an option, so the caller can tell it from a
    // dismissal, which gives no result.
    ASSERT_TRUE(picked->pick);
    EXPECT_EQ(picked->pick->option, std::nullopt);

    // An empty list without search: "Any" and the line with nothing quoted.
    auto second = std::make_shared<Picked>();
    run(loader, std::nullopt, second);
    sheet = openPicker();
    answer->complete(QList<HrmOptionEntity>{});
    waitUntil([&] { return sheet->isLoaded(); });
    // "Any" does not come from the loader, so it is there even for an empty list, and it is
    // selected because no key was given.
    EXPECT_EQ(shownLabels(), QStringList{"Any*"});
    EXPECT_TRUE(sheet->nothingMatches()->isVisible());
    EXPECT_EQ(sheet->nothingMatches()->text(), "Nothing matches “”");
    QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
    waitUntil([&] { return second->done; });
    EXPECT_FALSE(second->pick);

    // An answer after the picker closed is dropped.
    auto third = std::make_shared<Picked>();
    run(loader, std::nullopt, third);
    sheet = openPicker();
    QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
    waitUntil([&] { return third->done; });
    // `answer` still holds the third picker's completer, so this completes an ask whose picker is
    // gone.
    answer->complete(QList<HrmOptionEntity>{{"1", "Late"}});
    testing_support::flushEvents();
    EXPECT_FALSE(third->pick);
}

TEST_F(HrmTasksPageTest, TheFiltersSheetAppliesResetsAndKeepsTheRangeInOrder) {
    HrmTasksPage* page = openedWith(richPage({1}, 1, std::nullopt));
    HrmTasksController* c = page->controller();
    const HrmOptionEntity lee{QStringLiteral("sso-demo-2"), QStringLiteral("Lee Moran")};
    // The sheet opens on the controller's values, so an author and an end date are set first; the
    // start date stays unset to show the placeholder.
    c->setFilters([&] {
        c->author.set(lee);
        c->deadlineTo.set(QDate::currentDate().addDays(3));
    });
    waitUntil([&] { return tasks->pages.size() == 2; });
    tasks->pages[1]->succeed(richPage({1}, 1, std::nullopt));
    settle();

    click(page->filterBar()->filtersChip());
    settle();
    auto* sheet = findShown<HrmTaskFiltersSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->authorField()->shownText(), "Lee Moran");
    EXPECT_EQ(sheet->fromField()->shownText(), "Any");
    EXPECT_TRUE(sheet->fromField()->showsPlaceholder());
    EXPECT_EQ(sheet->toField()->shownText(), QDate::currentDate().addDays(3).toString("dd.MM.yyyy"));
    look(QStringLiteral("filters_sheet_narrow"));

    // Its clear button empties one field and leaves the sheet open.
    click(sheet->authorField()->clearButton());
    settle();
    // The same object as before, so the sheet stayed open and was not closed and opened anew.
    EXPECT_EQ(findShown<HrmTaskFiltersSheet>(), sheet);
    EXPECT_EQ(sheet->authorField()->shownText(), "Any");
    // Edits go to the sheet's draft. The controller's values change only through Apply or Reset.
    EXPECT_EQ(sheet->draft().author, std::nullopt);

    // A start after the end moves the end to it, in the date sheet.
    click(sheet->fromField()->box());
    settle();
    auto* days = findShown<shared::DateSheet>();
    ASSERT_NE(days, nullptr);
    const QDate today = QDate::currentDate();
    // The bounds are whole years around today and both are included: in 2025 the days from 1
    // January 2020 to 1 January 2030 can be picked.
    expectPickableDays(days, QDate(today.year() - 5, 1, 1), QDate(today.year() + 5, 1, 1));
    // Keeps the tapped day within the current month, whatever day the test runs on. On 10 June
    // this is 15 June; on 28 June, five days on would be July, so today is taken.
    const QDate later = today.addDays(5).month() == today.month() ? today.addDays(5) : today;
    days->tap(later);
    settle();
    EXPECT_EQ(sheet->draft().deadlineFrom, later);
    // With a start five days ahead, the end moves from three days ahead to five. With today as the
    // start, the end already lies after it and stays.
    EXPECT_EQ(sheet->draft().deadlineTo, std::max(later, today.addDays(3)));

    // Dismissed: the list's filters stay as they were.
    QTest::keyClick(sheet->parentWidget()->parentWidget(), Qt::Key_Escape);
    settle();
    // The draft had lost its author and gained a start date; the controller shows neither, and no
    // request was sent.
    EXPECT_EQ(c->author.value(), lee);
    EXPECT_EQ(tasks->pages.size(), 2u);

    // Apply passes the edits on.
    click(page->filterBar()->filtersChip());
    settle();
    sheet = findShown<HrmTaskFiltersSheet>();
    click(sheet->authorField()->clearButton());
    click(sheet->applyButton());
    waitUntil([&] { return tasks->pages.size() == 3; });
    EXPECT_EQ(c->author.value(), std::nullopt);
    // The end is three days ahead again, because the reopened sheet began from the controller's
    // values and not from the dismissed draft.
    EXPECT_EQ(c->deadlineTo.value(), today.addDays(3));

    // Reset gives the empty set, and reloads, even when nothing was set.
    for (int round = 0; round < 2; ++round) {
        click(page->filterBar()->filtersChip());
        settle();
        sheet = findShown<HrmTaskFiltersSheet>();
        ASSERT_NE(sheet, nullptr);
        click(sheet->resetButton());
        // The first round clears the end date and makes the fourth request. The second resets a
        // set that is already empty and still makes the fifth.
        waitUntil([&] { return tasks->pages.size() == qsizetype(4 + round); });
        EXPECT_FALSE(c->hasFilters());
        settle();
    }
}

TEST(HrmTaskFiltersDraftTest, TheTwoEndsKeepTheirOrder) {
    const QDate d1(2025, 4, 1), d2(2025, 4, 10), d3(2025, 4, 20);
    // Each case sets one end, the start if `start` is true, in a draft that may already hold both.
    // The day just chosen wins and the other end is moved to it if they would cross: start d3 on
    // d1 to d2 gives d3 to d3, and end d1 on d2 to d3 gives d1 to d1. An end that is unset stays
    // unset.
    const struct {
        const char* name;
        std::optional<QDate> from, to;
        bool start;
        QDate day;
        std::optional<QDate> wantFrom, wantTo;
    } cases[] = {
        {"start before the end", d1, d3, true, d2, d2, d3},
        {"start after the end", d1, d2, true, d3, d3, d3},
        {"end after the start", d1, d2, false, d3, d1, d3},
        {"end before the start", d2, d3, false, d1, d1, d1},
        {"start alone", std::nullopt, std::nullopt, true, d2, d2, std::nullopt},
        {"end alone", std::nullopt, std::nullopt, false, d2, std::nullopt, d2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        HrmTaskFiltersDraft draft{std::nullopt, k.from, k.to, std::nullopt, std::nullopt};
        // Called on the class with a plain draft, so this test needs no window and no fixture.
        HrmTaskFiltersSheet::setDeadlineEnd(draft, k.start, k.day);
        EXPECT_EQ(draft.deadlineFrom, k.wantFrom);
        EXPECT_EQ(draft.deadlineTo, k.wantTo);
    }
}

TEST_F(HrmTasksPageTest, RowsOpenTheirCandidateAndOthersIgnoreClicks) {
    TasksPageEntity page1 = richPage({1, 3}, 2, std::nullopt);  // 3 has no candidate
    HrmTasksPage* page = openedWith(page1);
    HrmTaskListView* list = page->list();
    // Kept for comparison: a click that opens a page raises the depth by one.
    const int depth = m_navigator->depth();
    // Row 1 is task 3, the one without a candidate, so neither the depth nor the shown page may
    // change.
    click(list->viewport(), list->rowRect(1).center());
    settle();
    EXPECT_EQ(m_navigator->depth(), depth);
    EXPECT_EQ(findShown<HrmCandidatePage>(), nullptr);
    // The row of a task about candidate 17 opens that candidate's page.
    click(list->viewport(), list->rowRect(0).center());
    settle();
    EXPECT_EQ(m_navigator->depth(), depth + 1);
    auto* candidate = findShown<HrmCandidatePage>();
    ASSERT_NE(candidate, nullptr);
    // The candidate's id, 17, and not the id of the clicked task, which is 1.
    EXPECT_EQ(candidate->id, 17);
    waitUntil([&] { return candidates->loads.size() == 1; });
    EXPECT_EQ(candidates->loads[0]->asked, 17);
}

TEST_F(HrmTasksPageTest, TheListIsTidyInBothLayouts) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        HrmTasksPage* page = openedWith(richPage({1, 2, 3, 4, 5, 6}, 25, 2), layout);
        EXPECT_EQ(page->shownState(), "list");
        look(QStringLiteral("tasks_list_") + layout.name);
        click(page->filterBar()->filtersChip());
        look(QStringLiteral("filters_sheet_") + layout.name);
        QTest::keyClick(findShown<HrmTaskFiltersSheet>()->parentWidget()->parentWidget(), Qt::Key_Escape);
        settle();
        click(page->filterBar()->statusChip());
        look(QStringLiteral("status_picker_") + layout.name);
        QTest::keyClick(findShown<HrmOptionSheet>()->parentWidget()->parentWidget(), Qt::Key_Escape);
        settle();
        // Closes the tasks page, so that the next layout starts without this one's page on the
        // navigator.
        m_navigator->pop();
        settle();
        // Ends the requests that are still open before the list is emptied. The emptying is needed
        // because openTasks() waits for exactly one page request in the next layout.
        tasks->failUnanswered();
        tasks->pages.clear();
    }
}

TEST_F(HrmTasksPageTest, TheMainPageOpensTheTasksAndBackReturns) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout);
        HrmAppModule module;
        module.open();
        // Opening twice stacks a second main page and does not reuse the first, as the route names
        // show. One is popped, which leaves a single main page for the rest of the round.
        module.open();
        settle();
        EXPECT_EQ(m_navigator->routeNames(), (QStringList{"HrmMainPage", "HrmMainPage"}));
        m_navigator->pop();
        settle();
        auto* main = findShown<HrmMainPage>();
        ASSERT_NE(main, nullptr);
        look(QStringLiteral("main_") + layout.name);
        click(main->tasksCard());
        settle();
        auto* tasksPage = findShown<HrmTasksPage>();
        ASSERT_NE(tasksPage, nullptr);
        EXPECT_EQ(m_navigator->depth(), 2);
        // The header's back button closes the list.
        auto* back = tasksPage->header()->findChild<shared::AppNavBarBackButton*>();
        ASSERT_NE(back, nullptr);
        // The click goes to the button's focus proxy, the inner widget that stands for it, and not
        // to the button widget itself.
        click(back->focusProxy());
        settle();
        EXPECT_EQ(m_navigator->depth(), 1);
        // The same object as before, so going back uncovers the main page and does not build a new
        // one.
        EXPECT_EQ(findShown<HrmMainPage>(), main);
        m_navigator->pop();
        settle();
        // The tasks page asked for its first load and this test never answers it, so it is failed
        // here before the next layout begins.
        tasks->failUnanswered();
        tasks->pages.clear();
    }
}

}  // namespace
