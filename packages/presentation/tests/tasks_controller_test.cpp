// The shared task controller and the project-list controller against a fake
// task service: paging, single flight, counts, keys, the service's site,
// search and grouping, the rows made of task records, and the updates they hear.
#include <gtest/gtest.h>

#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;
using testing_support::await;

// Answers page N of `pages` pages of one item each; `failOn` answers 500.
void servePages(testing_support::FakeHttpServer& server, const QString& path, int pages, std::function<Json(int)> item,
                int failOn = 0) {
    server.on("GET", path, [=](const testing_support::RecordedRequest& request) {
        const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
        if (page == failOn) return FakeReply::json(500, Json{{"detail", "Down"}});
        return FakeReply::json(200, pageJson(Json::array({item(page)}), page < pages));
    });
}

TaskRow created(const QString& title, std::optional<qint64> dueInDays, TaskPriority priority = TaskPriority::normal) {
    TaskViewItem item;
    item.key = QStringLiteral("T-") + title;
    item.title = title;
    item.priority = priority;
    if (dueInDays) item.dueDate = QDateTime(TaskClock::today().addDays(*dueInDays), QTime(0, 0));
    return makeTaskRow(item);
}

QStringList titles(const QList<TaskRow>& rows) {
    QStringList out;
    for (const TaskRow& row : rows) out << row->title;
    return out;
}

using TaskControllerTest = TasksTest;

TEST_F(TaskControllerTest, ProjectListsAreReadPageByPageUpToTwentyAndShownInOneStep) {
    const struct {
        const char* name;
        int pages;
        int shown;
        int requested;
    } cases[] = {
        {"the twentieth page is the last", 20, 20, 20},
        {"more than twenty pages", 25, 20, 20},
        {"three pages", 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        servePages(server, kProjects, c.pages,
                   [](int page) { return projectJson(page, QStringLiteral("List %1").arg(page)); });
        TaskController controller;
        int changes = 0;
        auto sub = controller.projects.listen([&](const auto&) { ++changes; });
        await(controller.loadProjects());
        EXPECT_EQ(controller.projects.size(), c.shown);
        EXPECT_EQ(changes, 1) << "the screens never see a partial list";
        EXPECT_EQ(requestsTo(kProjects), c.requested);
        EXPECT_FALSE(controller.loadingProjects.value());
    }
}

TEST_F(TaskControllerTest, AFailedPageKeepsTheListsShownAndOneRunAtATime) {
    servePages(server, kProjects, 2, [](int page) { return projectJson(page, QStringLiteral("First %1").arg(page)); });
    TaskController controller;
    await(controller.loadProjects());
    ASSERT_EQ(controller.projects.size(), 2);

    servePages(
        server, kProjects, 5, [](int page) { return projectJson(10 + page, QStringLiteral("Second")); }, 3);
    server.clearRequests();
    await(controller.loadProjects());
    EXPECT_EQ(controller.projects.value().first().name, "First 1") << "a failure on page 3 keeps the earlier lists";
    EXPECT_EQ(requestsTo(kProjects), 3);
    EXPECT_FALSE(controller.loadingProjects.value());

    // A second call while a run waits for the service returns at once.
    server.clearRequests();
    server.on("GET", kProjects,
              FakeReply::json(200, pageJson(Json::array({projectJson(1, "Slow")}), false))
                  .after(std::chrono::milliseconds(150)));
    auto first = controller.loadProjects();
    EXPECT_TRUE(controller.loadingProjects.value());
    await(controller.loadProjects());
    await(std::move(first));
    EXPECT_EQ(requestsTo(kProjects), 1);
    EXPECT_EQ(controller.projects.value().first().name, "Slow");
}

TEST_F(TaskControllerTest, WithoutTheTaskApplicationNothingIsAskedAndOnlyCreatedTasksCount) {
    server.on("GET", kProjects, FakeReply::json(200, pageJson(Json::array({projectJson(1, "A")}), false)));
    server.on("GET", kSummary, FakeReply::json(200, Json{{"due_today", Json{{"count", 4}}}}));
    TaskController controller;
    await(controller.reload());
    ASSERT_EQ(controller.projects.size(), 1);
    ASSERT_TRUE(controller.summary.value());

    setTaskApplication(false);
    server.clearRequests();
    await(controller.reload());
    EXPECT_TRUE(controller.projects.isEmpty());
    EXPECT_FALSE(controller.summary.value());
    EXPECT_EQ(server.requests().size(), 0);
    controller.addTask(created("Call the bank", 0));
    EXPECT_EQ(controller.countOf(TaskSmartList::today), 1);
    EXPECT_EQ(controller.countOf(TaskSmartList::all), 1);
    EXPECT_FALSE(controller.tmsWebUrl());
}

TEST_F(TaskControllerTest, ChangingTheApplicationsReloadsListsAndSummary) {
    server.on("GET", kProjects, FakeReply::json(200, pageJson(Json::array({projectJson(1, "A")}), false)));
    auto* controller = shared::Controllers::put(std::make_unique<TaskController>());
    // The first summary too has come, so that its request is not counted with the reload's.
    ASSERT_TRUE(waitFor([&] { return controller->projects.size() == 1 && controller->summary.value().has_value(); }));
    setTaskApplication(false);
    ASSERT_TRUE(waitFor([&] { return controller->projects.isEmpty(); }));
    server.clearRequests();
    setTaskApplication(true);
    EXPECT_TRUE(waitFor([&] { return controller->projects.size() == 1 && requestsTo(kSummary) == 1; }));
    EXPECT_EQ(TaskController::findShared(), controller);
    shared::Controllers::remove<TaskController>();
    testing_support::flushEvents();
    EXPECT_EQ(TaskController::findShared(), nullptr) << "the lookup never throws";
}

TEST_F(TaskControllerTest, TileCountsAddTheSummaryToTheCreatedTasksOfEachList) {
    server.on("GET", kSummary,
              FakeReply::json(200, Json{{"due_today", Json{{"count", 3}}},
                                        {"scheduled", Json{{"count", 5}}},
                                        {"tabs", Json{{"assigned", 11}}},
                                        {"high_priority", Json{{"count", 2}}},
                                        {"overdue", Json{{"count", 1}}},
                                        {"no_date", Json{{"count", 4}}}}));
    TaskController controller;
    await(controller.loadSummary());
    controller.addTask(created("Today", 0, TaskPriority::high));
    controller.addTask(created("Tomorrow", 1));
    controller.addTask(created("Yesterday", -1));
    controller.addTask(created("Someday", std::nullopt));
    const struct {
        TaskSmartList list;
        qint64 count;
    } expected[] = {{TaskSmartList::today, 3 + 1},   {TaskSmartList::scheduled, 5 + 1},
                    {TaskSmartList::all, 11 + 4},    {TaskSmartList::highPriority, 2 + 1},
                    {TaskSmartList::overdue, 1 + 1}, {TaskSmartList::noDate, 4 + 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(toString(e.list).toStdString());
        EXPECT_EQ(controller.countOf(e.list), e.count);
    }
    // A list's page shows only the created tasks.
    EXPECT_EQ(titles(controller.smartList(TaskSmartList::today)), QStringList{"Today"});
}

TEST_F(TaskControllerTest, NewTasksGoFirstAndTheNextKeyCountsEveryCreatedTask) {
    TaskController controller;
    EXPECT_EQ(controller.nextTaskKey(), "T-4810");
    controller.addTask(created("First", 1));
    controller.addTask(created("Second", 1));
    EXPECT_EQ(titles(controller.tasks.value()), (QStringList{"Second", "First"}));
    EXPECT_EQ(controller.nextTaskKey(), "T-4812");
    controller.search.set(QStringLiteral("nothing like it"));
    EXPECT_EQ(controller.nextTaskKey(), "T-4812") << "hidden tasks count too";

    // A created list goes first; none reloads the lists.
    controller.projects.assignAll({tms_domain::ProjectEntity{.id = 1, .name = QStringLiteral("Old")}});
    controller.addProject(tms_domain::ProjectEntity{.id = 2, .name = QStringLiteral("New")});
    EXPECT_EQ(controller.projects.value().first().name, "New");
    server.on("GET", kProjects, FakeReply::json(200, pageJson(Json::array({projectJson(9, "Reloaded")}), false)));
    controller.addProject(std::nullopt);
    EXPECT_TRUE(waitFor([&] { return controller.projects.size() == 1; }));
}

TEST_F(TaskControllerTest, TheServiceSiteIsTheFirstAddressWithTextBeforeProjects) {
    const struct {
        const char* name;
        QList<std::optional<QString>> addresses;
        std::optional<QString> site;
    } cases[] = {
        {"one project",
         {QStringLiteral("https://tasks.example/org/projects/4/")},
         QStringLiteral("https://tasks.example/org")},
        {"the first without text is skipped",
         {QStringLiteral("/projects/1/"), std::nullopt, QStringLiteral("https://t.example/projects/2/")},
         QStringLiteral("https://t.example")},
        {"no project address", {std::nullopt, QStringLiteral("https://t.example/lists/2/")}, std::nullopt},
        {"no projects", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskController controller;
        QList<tms_domain::ProjectEntity> projects;
        for (const auto& address : c.addresses) projects << tms_domain::ProjectEntity{.webUrl = address};
        controller.projects.assignAll(projects);
        EXPECT_EQ(controller.tmsWebUrl(), c.site);
    }
}

TEST_F(TaskControllerTest, SearchMatchesTitlesInAnyCaseAndListsGroupByPeriod) {
    TaskController controller;
    controller.addTask(created("Plan the party", std::nullopt));
    controller.addTask(created("Book the hall", 3));
    controller.addTask(created("Pay the hall", -2));
    controller.addTask(created("Call the caterer", 0));
    controller.addTask(created("Hall keys", 0));
    EXPECT_EQ(titles(controller.visibleTasks()),
              (QStringList{"Pay the hall", "Hall keys", "Call the caterer", "Book the hall", "Plan the party"}));
    const struct {
        const char* search;
        QStringList shown;
    } cases[] = {
        {"   ", {"Pay the hall", "Hall keys", "Call the caterer", "Book the hall", "Plan the party"}},
        {"HALL", {"Pay the hall", "Hall keys", "Book the hall"}},
        {" caterer ", {"Call the caterer"}},
        {"T-Plan", {}},  // the key is not searched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        controller.search.set(QString::fromLatin1(c.search));
        EXPECT_EQ(titles(controller.visibleTasks()), c.shown);
    }
    controller.search.set(QStringLiteral("hall"));
    EXPECT_EQ(titles(controller.smartList(TaskSmartList::today)), QStringList{"Hall keys"});
}

// ---- the project-list controller ------------------------------------------

using TaskListControllerTest = TasksTest;

TEST_F(TaskListControllerTest, TasksAreReadUpToTwentyPagesWithoutTheCompletedOnesAndGroupedByPeriod) {
    const struct {
        const char* name;
        int pages;
        int shown;
    } cases[] = {{"twenty pages", 20, 20}, {"more than twenty", 22, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        servePages(server, kTasks, c.pages,
                   [](int page) { return taskJson(page, QStringLiteral("Task %1").arg(page)); });
        TaskListController controller(5);
        await(controller.load());
        EXPECT_EQ(controller.tasks.size(), c.shown);
        EXPECT_EQ(requestsTo(kTasks), 20);
        EXPECT_EQ(server.requestsTo(kTasks).first().query.queryItemValue("project"), "5");
    }

    const QString day = today().toString(Qt::ISODate);
    server.on(
        "GET", kTasks,
        FakeReply::json(
            200,
            pageJson(
                Json::array({
                    taskJson(1, "Later", {{"due_date", today().addDays(4).toString(Qt::ISODate).toStdString()}}),
                    taskJson(2, "Done", {{"has_completed", true}}),
                    taskJson(3, "No date"),
                    taskJson(4, "Overdue", {{"due_date", today().addDays(-3).toString(Qt::ISODate).toStdString()}}),
                    taskJson(5, "Today", {{"due_date", day.toStdString()}}),
                }),
                false)));
    TaskListController controller(5);
    await(controller.load());
    EXPECT_EQ(titles(controller.tasks.value()), (QStringList{"Overdue", "Today", "Later", "No date"}));
}

TEST_F(TaskListControllerTest, AFailureOnPageThreeKeepsTheRowsAndLoadsRunOneAtATime) {
    servePages(server, kTasks, 2, [](int page) { return taskJson(page, QStringLiteral("Kept %1").arg(page)); });
    TaskListController controller(5);
    await(controller.load());
    ASSERT_EQ(controller.tasks.size(), 2);
    servePages(
        server, kTasks, 6, [](int page) { return taskJson(page, QStringLiteral("New")); }, 3);
    await(controller.load());
    EXPECT_EQ(titles(controller.tasks.value()), (QStringList{"Kept 1", "Kept 2"}));
    EXPECT_FALSE(controller.loading.value());

    server.clearRequests();
    server.on("GET", kTasks,
              FakeReply::json(200, pageJson(Json::array(), false)).after(std::chrono::milliseconds(100)));
    auto first = controller.load();
    await(controller.load());
    await(std::move(first));
    EXPECT_EQ(requestsTo(kTasks), 1);
}

TEST_F(TaskListControllerTest, RowsOfTaskRecords) {
    const QString tomorrow = today().addDays(1).toString(Qt::ISODate);
    const QString yesterday = today().addDays(-1).toString(Qt::ISODate);
    const struct {
        const char* name;
        Json fields;
        QString key;
        QString subtitle;
        TaskStatus status;
        TaskPriority priority;
        bool hasDueTime;
        bool urgent;
        TaskPeriod period;
    } cases[] = {
        {"urgent tomorrow",
         {{"priority", "urgent"}, {"due_date", tomorrow.toStdString()}},
         "T-1",
         "T-1 · To do",
         TaskStatus::todo,
         TaskPriority::high,
         false,
         true,
         TaskPeriod::next},
        {"low yesterday",
         {{"priority", "low"}, {"due_date", yesterday.toStdString()}},
         "T-1",
         "T-1 · To do",
         TaskStatus::todo,
         TaskPriority::low,
         false,
         true,
         TaskPeriod::overdue},
        {"no key",
         {{"key", ""}, {"status", statusJson(2, "Doing", "in_progress")}},
         "TMS-1",
         "Doing",
         TaskStatus::inProgress,
         TaskPriority::normal,
         false,
         false,
         TaskPeriod::noDate},
        {"in review at 09:00",
         {{"status", statusJson(3, "Check", "review")},
          {"due_date", (tomorrow + QStringLiteral("T09:00:00")).toStdString()},
          {"priority", "high"}},
         "T-1",
         "T-1 · Check",
         TaskStatus::inReview,
         TaskPriority::high,
         true,
         false,
         TaskPeriod::next},
        {"at midnight",
         {{"due_date", (tomorrow + QStringLiteral("T00:00:00")).toStdString()}, {"status", nullptr}},
         "T-1",
         "T-1",
         TaskStatus::todo,
         TaskPriority::normal,
         false,
         false,
         TaskPeriod::next},
        {"started, unknown priority",
         {{"status", statusJson(4, "", "started")}, {"priority", "someday"}},
         "T-1",
         "T-1",
         TaskStatus::inProgress,
         TaskPriority::normal,
         false,
         false,
         TaskPeriod::noDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", kTasks, FakeReply::json(200, pageJson(Json::array({taskJson(1, "A task", c.fields)}), false)));
        TaskListController controller(5);
        await(controller.load());
        ASSERT_EQ(controller.tasks.size(), 1);
        const TaskViewItem& row = *controller.tasks.at(0);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.subtitle, c.subtitle);
        EXPECT_EQ(row.source, TaskSource::project);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.priority, c.priority);
        EXPECT_EQ(row.hasDueTime, c.hasDueTime);
        EXPECT_EQ(row.isUrgent, c.urgent);
        EXPECT_EQ(row.period(), c.period);
        ASSERT_TRUE(row.tmsTask);
        EXPECT_EQ(row.tmsTask->id, 1);
    }
}

TEST_F(TaskListControllerTest, AStoredChangeReplacesItsRowInPlaceOrRemovesItWithoutRegrouping) {
    server.on(
        "GET", kTasks,
        FakeReply::json(
            200, pageJson(Json::array({taskJson(1, "One", {{"due_date", today().toString(Qt::ISODate).toStdString()}}),
                                       taskJson(2, "Two"), taskJson(3, "Three")}),
                          false)));
    auto* controller = shared::Controllers::put(std::make_unique<TaskListController>(5), QStringLiteral("list"));
    ASSERT_TRUE(waitFor([&] { return controller->tasks.size() == 3; }));
    const TaskRow untouched = controller->tasks.at(2);

    tms_domain::TaskEntity moved = *controller->tasks.at(0)->tmsTask;
    moved.title = QStringLiteral("One, renamed");
    moved.dueDate.reset();  // now without a date: it stays where it was
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), moved));
    ASSERT_TRUE(waitFor([&] { return controller->tasks.at(0)->title == "One, renamed"; }));
    EXPECT_EQ(controller->tasks.at(2), untouched) << "other rows are the same objects";

    tms_domain::TaskEntity other = moved;
    other.id = 99;
    other.title = QStringLiteral("Elsewhere");
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), other));
    shared::rootPersistentController().addNewEvent(
        shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), QString("2")));
    tms_domain::TaskEntity done = *controller->tasks.at(1)->tmsTask;
    done.isCompleted = true;
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), done));
    ASSERT_TRUE(waitFor([&] { return controller->tasks.size() == 2; }));
    EXPECT_EQ(titles(controller->tasks.value()), (QStringList{"One, renamed", "Three"}));
}

TEST_F(TaskListControllerTest, TheColourComesFromTheSharedControllersList) {
    TaskListController controller(7);
    EXPECT_EQ(controller.color(), QColor::fromRgba(0xFF0F766E)) << "no shared controller";
    auto* shared = shared::Controllers::put(std::make_unique<TaskController>());
    shared->projects.assignAll({tms_domain::ProjectEntity{.id = 7, .color = QStringLiteral("red")}});
    EXPECT_EQ(controller.color(), QColor::fromRgba(0xFFF5222D));
    shared->projects.assignAll({tms_domain::ProjectEntity{.id = 8, .color = QStringLiteral("red")}});
    EXPECT_EQ(controller.color(), QColor::fromRgba(0xFF0F766E)) << "a list the controller does not hold";
}

}  // namespace
}  // namespace tasks_test
