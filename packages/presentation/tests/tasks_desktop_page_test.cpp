// The desktop tasks page driven with real clicks and keys: the selection,
// the search, the project lists' own controllers, and the 440-wide pane of
// the open task.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_create_sheet.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_list_controller.h"
#include "presentation/tasks/task_row_delegate.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;

// The order in SetUp matters: the answers are registered first, then the controller loads from
// them, and the page is built on a controller that has finished loading. A test that needs other
// answers replaces them and refreshes.
class DesktopTasksPageTest : public TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        server.on("GET", kProjects,
                  FakeReply::json(
                      200, pageJson(Json::array({projectJson(3, "Spring launch",
                                                             {{"tasks_total", 12},
                                                              {"tasks_done", 5},
                                                              {"color", "orange"},
                                                              {"icon", {{"name", "star"}, {"color", nullptr}}},
                                                              {"web_url", "https://tasks.example/org/projects/3/"}}),
                                                 projectJson(4, "Office move")}),
                                    false)));
        // The answer depends on the project in the query: project 3 has two tasks due today, and
        // another project gets the single undated task 41. The 60 ms delay leaves a moment in
        // which a list can be seen loading.
        server.on("GET", kTasks, [this](const testing_support::RecordedRequest& r) {
            const QString project = r.query.queryItemValue(QStringLiteral("project"));
            const std::string due = today().toString(Qt::ISODate).toStdString();
            const Json tasks = project == QLatin1String("3")
                                   ? Json::array({taskJson(31, "Publish the launch post",
                                                           {{"due_date", due + "T14:30:00"}, {"priority", "high"}}),
                                                  taskJson(32, "Brief the support team", {{"due_date", due}})})
                                   : Json::array({taskJson(41, "Book the movers")});
            return FakeReply::json(200, pageJson(tasks, false)).after(std::chrono::milliseconds(60));
        });
        // The registry takes over the controller, and the fixture keeps a plain pointer to it.
        controller = shared::Controllers::put(std::make_unique<TaskController>());
        // The page tests rely on both project rows, so SetUp waits for the two projects before
        // going on.
        ASSERT_TRUE(waitFor([&] { return controller->projects.size() == 2; }));
        // The lists' tasks are read for the smart lists; the tests count from here.
        ASSERT_TRUE(waitFor([&] { return controller->assignedLoaded.value(); }));
        // Without this the requests made while loading would be added to the counts that the tests
        // compare with 1 and 2.
        server.clearRequests();
        openWindow(kDesktopWidth, 820);
        // The callback uses page, which is assigned once the constructor has returned, so it must
        // not run during construction.
        page = new DesktopTasksPage(
            nullptr,
            [this](const TaskRow& task) {
                // Closing the pane comes through here as well, with a null row. That null is
                // recorded and passed on to setOpenTask, which collapses the pane.
                opened << task;
                page->setOpenTask(task);
            },
            m_navigator);
        page->setGeometry(m_navigator->rect());
        page->show();
        testing_support::flushEvents();
    }

    void type(const QString& text) {
        // The keys are added to what the field already holds, so a test that wants a fresh search
        // has to clear the field first.
        page->searchField()->setFocus();
        QTest::keyClicks(page->searchField(), text);
        testing_support::flushEvents();
    }

    // Clicks the row showing `key` in the list column.
    void clickRow(const QString& key) {
        // A row is not a widget of its own, so the click goes to the view's viewport at the middle
        // of the row's rectangle. A failed assertion leaves this helper but not the test that
        // called it.
        const QRect rect = page->rows()->rectOfKey(key);
        ASSERT_FALSE(rect.isEmpty()) << key.toStdString() << " is not shown";
        click(page->rows()->viewport(), rect.center());
        testing_support::flushEvents();
    }

    // The keys come from the model in row order, so comparing the list checks the order too, and
    // rows scrolled out of sight are included.
    QStringList shownKeys() const {
        QStringList keys;
        for (const TaskRow& row : page->rows()->rowsModel()->rows()) keys << row->key;
        return keys;
    }

    TaskController* controller = nullptr;
    // One test deletes the page itself and resets this to null.
    DesktopTasksPage* page = nullptr;
    // Holds one entry per call of the page's callback, with null for a close.
    QList<TaskRow> opened;
};

// Builds a row like that of a task created in the app: it has a key and a title but no record of
// the task service. The due date is counted in calendar days from the app's own clock, so 0 is
// today and 3 is three days ahead.
TaskRow localTask(const QString& key, const QString& title, qint64 dueInDays) {
    TaskViewItem item;
    item.key = key;
    item.title = title;
    item.subtitle = QStringLiteral("My tasks");
    item.dueDate = QDateTime(TaskClock::today().addDays(dueInDays), QTime(0, 0));
    return makeTaskRow(item);
}

TEST_F(DesktopTasksPageTest, TodayIsChosenFirstAndACardClickChoosesItsList) {
    controller->addTask(localTask("T-4810", "Water the plants", 0));
    controller->addTask(localTask("T-4811", "Pack for the trip", 3));
    EXPECT_TRUE(page->isCardSelected(TaskSmartList::today));
    EXPECT_EQ(page->columnTitle()->text(), "Today");
    EXPECT_EQ(page->columnTitle()->palette().color(QPalette::WindowText), QColor(0xFF4A86D9));
    // Tasks 31 and 32 of project 3 are due today as well but do not show, so the due date alone
    // does not bring a service task into a smart list. The column holds just the local task.
    EXPECT_EQ(shownKeys(), QStringList{"T-4810"});
    click(page->smartCard(TaskSmartList::scheduled));
    EXPECT_TRUE(page->isCardSelected(TaskSmartList::scheduled));
    EXPECT_FALSE(page->isCardSelected(TaskSmartList::today));
    // The task due in three days is scheduled, while the one due today is not: the two lists do
    // not overlap here.
    EXPECT_EQ(shownKeys(), QStringList{"T-4811"});
    // Neither local task is past due, which makes this the empty case: no rows, the empty text,
    // and no busy indicator.
    click(page->smartCard(TaskSmartList::overdue));
    EXPECT_TRUE(page->rows()->rowsModel()->rows().isEmpty());
    EXPECT_TRUE(page->columnEmpty()->isVisible()) << "a smart list never shows a busy indicator";
    EXPECT_FALSE(page->columnBusy()->isVisible());
}

// The smart lists show the user's open tasks of the lists: the column holds
// what the card counts, a new task shows in the list of its day with a word
// that it was added, and a finished task leaves its list and its count.
TEST_F(DesktopTasksPageTest, TheSmartListsShowTheUsersTasksAndTheirCountsFollowChanges) {
    // The smart lists pick the tasks assigned to the current user, so the user has to be set
    // before the refresh below reads the tasks again.
    users->currentUser.set(super_domain::CurrentUserEntity{
        .ssoId = QStringLiteral("sso-10"), .firstName = QStringLiteral("Ana"), .lastName = QStringLiteral("Petrescu")});
    const std::string due = today().toString(Qt::ISODate).toStdString();
    const std::string yesterday = today().addDays(-1).toString(Qt::ISODate).toStdString();
    const Json me = Json::array({userJson(10, "Ana Petrescu")});
    const Json other = Json::array({userJson(11, "Lee Moran")});
    // This replaces the fixture's answer. The strings and people are captured by copy, so the
    // handler does not depend on the locals of this test.
    server.on("GET", kTasks, [=](const testing_support::RecordedRequest& r) {
        const QString project = r.query.queryItemValue(QStringLiteral("project"));
        const QString pageNumber = r.query.queryItemValue(QStringLiteral("page"));
        Json tasks = Json::array();
        bool more = false;
        // Of the three tasks on the first page one may show: 32 belongs to someone else and 33 is
        // completed, which leaves 31.
        if (project == QLatin1String("3") && pageNumber == QLatin1String("1")) {
            tasks = Json::array(
                {taskJson(31, "Publish the launch post", {{"due_date", due}, {"assignees", me}}),
                 taskJson(32, "Brief the support team", {{"due_date", due}, {"assignees", other}}),
                 taskJson(33, "Done already", {{"due_date", due}, {"assignees", me}, {"has_completed", true}})});
            // Task 34 is on the second page, so the overdue list can hold it only if the loading
            // follows the pages to the end.
            more = true;
        } else if (project == QLatin1String("3")) {
            tasks = Json::array({taskJson(34, "Send the invoices", {{"due_date", yesterday}, {"assignees", me}})});
        } else {
            tasks = Json::array({taskJson(41, "Book the movers", {{"assignees", me}, {"priority", "high"}})});
        }
        return FakeReply::json(200, pageJson(tasks, more));
    });
    // The summary says 9 on purpose, while the list will hold one task. A card that took its
    // number from the summary would fail the count check below.
    server.on("GET", kSummary, FakeReply::json(200, Json{{"due_today", Json{{"count", 9}}}}));
    click(page->refreshButton());
    ASSERT_TRUE(waitFor([&] { return shownKeys() == QStringList{"T-31"}; })) << shownKeys().join(u',').toStdString();
    EXPECT_EQ(page->columnCount()->text(), "1");
    EXPECT_EQ(controller->countOf(TaskSmartList::today), 1) << "the count is what the list shows, not the summary";
    // The order in the "all" list is by due date with undated tasks last: 34 from yesterday, 31
    // from today, then 41. Task 41 is in two narrower lists, as it has no date and a high
    // priority. "Scheduled" is empty because neither yesterday nor today counts as scheduled.
    const struct {
        TaskSmartList list;
        QStringList keys;
    } lists[] = {{TaskSmartList::overdue, {"T-34"}},
                 {TaskSmartList::noDate, {"T-41"}},
                 {TaskSmartList::highPriority, {"T-41"}},
                 {TaskSmartList::all, {"T-34", "T-31", "T-41"}},
                 {TaskSmartList::scheduled, {}}};
    for (const auto& l : lists) {
        SCOPED_TRACE(toString(l.list).toStdString());
        click(page->smartCard(l.list));
        EXPECT_EQ(shownKeys(), l.keys);
        // The rows, the card's count and the number above the column must agree, so each is
        // compared with the same expected keys.
        EXPECT_EQ(controller->countOf(l.list), l.keys.size());
        EXPECT_EQ(page->columnCount()->text(), QString::number(l.keys.size()));
    }
    saveScreenshot(page, QStringLiteral("tasks_desktop_smart_all"));

    // Finished: it leaves its lists, and the counts agree with them.
    click(page->smartCard(TaskSmartList::today));
    // The assigned tasks are in the order 34, 31, 41, so index 1 should be task 31, and the next
    // line stops the test if it is not. The record is copied, so completing it below does not
    // change the controller's list directly.
    tms_domain::TaskEntity finished = *controller->assignedTasks.value().at(1)->tmsTask;
    ASSERT_EQ(finished.id, 31);
    finished.isCompleted = true;
    // Clearing here lets the last check count just the summary request that the event causes.
    server.clearRequests();
    // This is the event the detail controller posts after a stored change, with the whole task as
    // its data, so the page is driven as it would be by an edit in the pane.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), finished));
    ASSERT_TRUE(waitFor([&] { return shownKeys().isEmpty(); }));
    EXPECT_EQ(controller->countOf(TaskSmartList::today), 0);
    // Of the three tasks, 34 and 41 remain.
    EXPECT_EQ(controller->countOf(TaskSmartList::all), 2);
    EXPECT_EQ(page->columnCount()->text(), "0");
    EXPECT_TRUE(waitFor([&] { return requestsTo(kSummary) == 1; })) << "the summary is read again";
}

TEST_F(DesktopTasksPageTest, ANewTaskShowsInTheListOfItsDayWithAWordThatItWasAdded) {
    EXPECT_TRUE(page->isCardSelected(TaskSmartList::today));
    click(page->newTaskButton());
    presentation::TaskCreateSheet* sheet = nullptr;
    // The sheet may appear some time after the click, so the lambda looks for it repeatedly and
    // keeps the pointer once it is found.
    ASSERT_TRUE(waitFor([&] { return (sheet = shown<presentation::TaskCreateSheet>()) != nullptr; }));
    sheet->nameField()->setFocus();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Order the banners"));
    click(sheet->addButton());
    ASSERT_TRUE(waitFor([&] { return shownKeys().contains(QStringLiteral("T-4810")); }))
        << "the column moves to the list that holds the new task";
    // The new task is at the front of the controller's tasks.
    const TaskRow added = controller->tasks.value().first();
    // The test does not fix which list is chosen, just that the task belongs to it. Reading
    // smartList this way requires that the selection is a smart list and not a project.
    EXPECT_TRUE(taskSmartListMatches(*page->selection().smartList, *added));
    EXPECT_EQ(snackBarText(), "Task added");
    saveScreenshot(page, QStringLiteral("tasks_desktop_added"));
}

TEST_F(DesktopTasksPageTest, AProjectListShowsItsOpenTaskCountAndLoadsItsTasks) {
    auto* row = page->projectRow(3);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(page->myListsHead()->isVisible());
    EXPECT_EQ(row->accessibleName(), "Spring launch");
    click(row);
    EXPECT_TRUE(page->isProjectSelected(3));
    EXPECT_FALSE(page->isCardSelected(TaskSmartList::today));
    EXPECT_EQ(page->columnTitle()->text(), "Spring launch");
    // This has to be checked before the next wait: the answer is delayed by 60 ms, and once it has
    // arrived the busy indicator is gone.
    EXPECT_TRUE(page->columnBusy()->isVisible()) << "a list's tasks are loading";
    ASSERT_TRUE(waitFor([&] { return shownKeys().size() == 2; }));
    EXPECT_EQ(page->columnCount()->text(), "2");
    // The project's color is sent as the word "orange", and this is the shade the title shows for
    // it.
    EXPECT_EQ(page->columnTitle()->palette().color(QPalette::WindowText), QColor(0xFFFA8C16));
    EXPECT_TRUE(page->webLink()->isVisible());
    // The tasks are requested once for this list, although the smart lists had already read them
    // during SetUp.
    EXPECT_EQ(requestsTo(kTasks), 1);

    // Refreshing reloads only this list.
    click(page->refreshButton());
    // One request came from opening the list and one from the refresh, which makes two.
    EXPECT_TRUE(waitFor([&] { return requestsTo(kTasks) == 2; }));
}

TEST_F(DesktopTasksPageTest, TypingSearchesAndClearingReturnsToTheListLoadedAnew) {
    // The title starts with a capital "Launch" and the test types "launch", so a match shows that
    // the search ignores case.
    controller->addTask(localTask("T-4810", "Launch party snacks", 1));
    click(page->projectRow(3));
    ASSERT_TRUE(waitFor([&] { return shownKeys().size() == 2; }));
    type(QStringLiteral("launch"));
    EXPECT_EQ(controller->search.value(), "launch");
    EXPECT_EQ(page->columnTitle()->text(), "Search");
    // Task 31, "Publish the launch post", was on screen a moment ago and contains the word too,
    // but the result holds just the local task.
    EXPECT_EQ(shownKeys(), QStringList{"T-4810"});
    EXPECT_FALSE(page->isProjectSelected(3)) << "nothing shows as chosen while searching";
    EXPECT_TRUE(page->clearSearchButton()->isVisible());
    // The chosen project is kept while the search hides it, and this is what lets clearing the
    // search return to it.
    EXPECT_TRUE(page->selection().project) << "the selection stays";

    click(page->clearSearchButton());
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_TRUE(controller->search.value().isEmpty());
    EXPECT_TRUE(page->isProjectSelected(3));
    // The second request shows that the tasks are read again and not taken from the rows shown
    // before the search.
    EXPECT_TRUE(waitFor([&] { return requestsTo(kTasks) == 2 && shownKeys().size() == 2; }))
        << "the list comes back with a new controller";

    // Choosing another list clears a search first.
    type(QStringLiteral("snacks"));
    // Here the click both ends the search and changes the list, so the field must be empty without
    // the clear button being used.
    click(page->smartCard(TaskSmartList::all));
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_EQ(shownKeys(), QStringList{"T-4810"});
}

TEST_F(DesktopTasksPageTest, OpeningATaskTintsItsRowAndOpensThePaneClosingCollapsesIt) {
    click(page->projectRow(3));
    ASSERT_TRUE(waitFor([&] { return shownKeys().size() == 2; }));
    EXPECT_EQ(page->pane()->width(), 0);
    clickRow(QStringLiteral("T-31"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->key, "T-31");
    // The pane's width is animated, so it is measured after the animations have settled. Earlier
    // it could have a value between 0 and kPaneWidth.
    ASSERT_TRUE(testing_support::settleAnimations());
    EXPECT_EQ(page->pane()->width(), DesktopTasksPage::kPaneWidth);
    ASSERT_NE(page->detailPage(), nullptr);
    EXPECT_TRUE(page->detailPage()->embedded());
    EXPECT_EQ(page->detailPage()->keyLabel()->text(), "T-31");
    // The rows are in the order of the answer: 0 is T-31 and 1 is T-32.
    EXPECT_TRUE(page->rows()->rowsModel()->isOpen(0));
    EXPECT_FALSE(page->rows()->rowsModel()->isOpen(1));
    saveScreenshot(m_window.get(), QStringLiteral("tasks_desktop_open_task"));

    // Another row: a new detail page of its own.
    QPointer<TaskDetailPage> first = page->detailPage();
    clickRow(QStringLiteral("T-32"));
    testing_support::flushEvents();
    // Objects given to deleteLater() are not removed by ordinary event processing at this level,
    // so their delete events are sent explicitly. Without this the old page could still exist and
    // the QPointer would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // The pane shows the very row object that was handed to the callback, not a copy with the same
    // key.
    EXPECT_EQ(page->detailPage()->task(), opened.last());

    // The click goes to the widget that takes the focus for the close button.
    click(page->detailPage()->closeButton()->focusProxy());
    ASSERT_TRUE(testing_support::settleAnimations());
    // Closing is reported through the same callback as opening, with a null row.
    EXPECT_EQ(opened.last(), nullptr);
    EXPECT_EQ(page->pane()->width(), 0);
    EXPECT_FALSE(page->rows()->rowsModel()->isOpen(1));
}

TEST_F(DesktopTasksPageTest, ATaskNotInTheListOpensThePaneWithoutATint) {
    // The task is set directly and not by a click, so the callback does not run. T-9999 is in no
    // row, so there is nothing to tint, but the pane must open all the same.
    page->setOpenTask(localTask("T-9999", "Elsewhere", 0));
    ASSERT_TRUE(testing_support::settleAnimations());
    EXPECT_EQ(page->pane()->width(), DesktopTasksPage::kPaneWidth);
    for (int i = 0; i < page->rows()->rowsModel()->rowCount(); ++i) EXPECT_FALSE(page->rows()->rowsModel()->isOpen(i));
    EXPECT_EQ(page->detailPage()->openWebButton(), nullptr) << "a created task has no web page";
}

TEST_F(DesktopTasksPageTest, WithoutTheTaskApplicationOnlyTheSmartListsShow) {
    setTaskApplication(false);
    // The projects are emptied in response to the switch, so the test waits for that before it
    // looks at the widgets.
    ASSERT_TRUE(waitFor([&] { return controller->projects.isEmpty(); }));
    EXPECT_FALSE(page->myListsHead()->isVisible());
    // The missing lists are not reported as an empty list: the heading and the empty text are both
    // hidden.
    EXPECT_FALSE(page->projectsEmpty()->isVisible());
    EXPECT_FALSE(page->webLink()->isVisible());
    EXPECT_TRUE(page->smartCard(TaskSmartList::today)->isVisible());
}

TEST_F(DesktopTasksPageTest, TheSearchFieldIsClearedWhenThePageGoes) {
    type(QStringLiteral("abc"));
    EXPECT_EQ(controller->search.value(), "abc");
    // The controller holds the search text and outlives the page. If the page did not clear it on
    // the way out, the search would stay in force with no field showing it.
    delete page;
    // The fixture's pointer would otherwise refer to a deleted page.
    page = nullptr;
    EXPECT_TRUE(controller->search.value().isEmpty());
}

// A task service that fails shows its failure with "Try again", never the
// empty lists and counts of 0; "Try again" loads again once it answers.
TEST_F(TasksTest, AFailedLoadSaysSoWithTryAgainInsteadOfLookingEmpty) {
    // This test uses the base fixture because the failing answers have to be in place before the
    // controller is created. The desktop fixture would already have loaded its projects with
    // success.
    server.on("GET", kProjects, FakeReply::json(503, Json{{"detail", "unavailable"}}));
    server.on("GET", kSummary, FakeReply::json(503, Json{{"detail", "unavailable"}}));
    auto* controller = shared::Controllers::put(std::make_unique<TaskController>());
    openWindow(kDesktopWidth, 820);
    auto* page = new DesktopTasksPage(nullptr, {}, m_navigator);
    page->setGeometry(m_navigator->rect());
    page->show();
    // The projects and the summary fail through separate requests, so both flags are awaited
    // before the page is checked.
    ASSERT_TRUE(waitFor([&] { return controller->projectsFailed.value() && controller->summaryFailed.value(); }));
    testing_support::flushEvents();
    EXPECT_TRUE(page->projectsFailure()->isVisible());
    EXPECT_FALSE(page->projectsEmpty()->isVisible()) << "a failure is not an empty list";
    // The card exposes its count as a property. A dash stands for "not known", which 0 would hide.
    for (const TaskSmartList list : {TaskSmartList::today, TaskSmartList::all})
        EXPECT_EQ(page->smartCard(list)->property("countText").toString(), "–") << "no count of 0";
    EXPECT_TRUE(page->columnFailure()->isVisible());
    EXPECT_FALSE(page->columnEmpty()->isVisible());
    EXPECT_EQ(page->columnFailure()->findChild<QLabel*>("emptyDataText")->text(), "Tasks could not be loaded");
    saveScreenshot(m_window.get(), QStringLiteral("tasks_desktop_load_failed"));

    // The service is back: "Try again" loads the lists and the counts.
    server.on("GET", kProjects, FakeReply::json(200, pageJson(Json::array({projectJson(4, "Office move")}), false)));
    server.on("GET", kSummary, FakeReply::json(200, Json{{"due_today", {{"count", 2}}}}));
    // The tasks go on failing on purpose, so the project list and the counts can recover while the
    // tasks of a list still cannot be read.
    server.on("GET", kTasks, FakeReply::json(503, Json::object()));
    // The button is looked up inside the projects' own failure widget, since the column's failure
    // has a button of the same name.
    QWidget* retry = page->projectsFailure()->findChild<QWidget*>("tasksTryAgain");
    ASSERT_TRUE(retry && retry->isVisible());
    click(retry);
    ASSERT_TRUE(waitFor([&] { return controller->projects.size() == 1 && controller->summary.value(); }));
    testing_support::flushEvents();
    EXPECT_FALSE(page->projectsFailure()->isVisible());
    EXPECT_FALSE(page->columnFailure()->isVisible());
    // With the tasks still failing there is no list to count, so the card shows the 2 of the
    // summary. Once the tasks have been read, the length of the list is used instead, even where
    // the summary differs.
    EXPECT_EQ(page->smartCard(TaskSmartList::today)->property("countText").toString(), "2");

    // A list whose tasks fail says so too; its "Try again" asks again.
    click(page->projectRow(4));
    ASSERT_TRUE(waitFor([&] { return page->columnFailure()->isVisible(); }));
    EXPECT_FALSE(page->columnEmpty()->isVisible());
    // The good answer must be registered before the click, because the click sends the request at
    // once or soon after.
    server.on("GET", kTasks, FakeReply::json(200, pageJson(Json::array({taskJson(41, "Book the movers")}), false)));
    click(page->columnFailure()->findChild<QWidget*>("tasksTryAgain"));
    ASSERT_TRUE(waitFor([&] { return page->rows()->rowsModel()->rowCount() == 1; }));
    EXPECT_FALSE(page->columnFailure()->isVisible());
}

}  // namespace
}  // namespace tasks_test
