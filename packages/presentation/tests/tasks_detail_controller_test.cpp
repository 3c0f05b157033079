// The task detail controller against a fake task service: changes shown at
// once, stored with one PATCH each, put back field by field on failure (also
// while another change runs), announced once per stored change; the
// statuses, the activity and its days.
#include <gtest/gtest.h>

#include "presentation/tasks/task_detail_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;
using testing_support::await;
using tms_domain::TaskEntity;
using tms_domain::TaskPriorityLevel;
using tms_domain::TaskStatusEntity;
using tms_domain::TmsUserEntity;

// This is the status of record(), so setting it again is the "nothing changes" case.
const TaskStatusEntity kTodo{.id = 1,
                             .name = QStringLiteral("To do"),
                             .state = QStringLiteral("unstarted"),
                             .stateGroup = QStringLiteral("unstarted")};
const TaskStatusEntity kDoing{.id = 2,
                              .name = QStringLiteral("Doing"),
                              .state = QStringLiteral("started"),
                              .stateGroup = QStringLiteral("started")};
// The id 5 has to match the one that stored() answers as done, and the last value marks the status
// as a completed one.
const TaskStatusEntity kDone{
    5, QStringLiteral("Done"), QStringLiteral("done"), QStringLiteral("done"), std::nullopt, 5, true};

// The fixture collects the announced tasks, and its helpers build a record and the service's
// answer to a PATCH. Most tests make their controller as a local variable from rowOf(record()) and
// register the PATCH answer themselves.
class DetailControllerTest : public TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        // The listener is in place before a test makes its controller, so no announcement can be
        // missed.
        m_events = shared::rootPersistentController().events().listen([this](const shared::EventViewModel& e) {
            if (e.name == QLatin1String("tmsTaskUpdated")) {
                // The pointer form of any_cast gives null for another type of data, where the
                // value form would throw.
                if (const auto* task = std::any_cast<TaskEntity>(&e.data)) posted << *task;
            }
        });
    }

    // A row of the task service with the given record.
    static TaskRow rowOf(const TaskEntity& task) { return makeTaskRow(TaskListController::fromTms(task)); }

    // The tests rely on these starting values: status 1, priority "normal", and the assignees 10
    // and 11 in that order. No times are set, so a test that needs them adds its own.
    static TaskEntity record() {
        TaskEntity task;
        task.id = 1;
        task.key = QStringLiteral("T-1");
        task.title = QStringLiteral("Write the notes");
        task.status = kTodo;
        task.priority = QStringLiteral("normal");
        task.assignees = {TmsUserEntity{.id = 10, .fullName = QStringLiteral("Ana Petrescu")},
                          TmsUserEntity{.id = 11, .fullName = QStringLiteral("Lee Moran")}};
        return task;
    }

    // The stored task the service answers a PATCH with: the body's fields on `base`.
    static Json stored(const Json& body, const Json& base = taskJson(1, "Write the notes")) {
        // Fields that the body does not mention keep the values of the base task, so the answer to
        // a priority change carries the base status and not one set by an earlier PATCH.
        Json task = base;
        if (body.contains("status")) {
            // Only id 5 is answered as done and completed. Another id comes back as "Doing",
            // including the id of kTodo.
            const qint64 id = body["status"].get<qint64>();
            task["status"] = id == 5 ? statusJson(5, "Done", "done", true) : statusJson(id, "Doing", "started");
            task["has_completed"] = id == 5;
        }
        if (body.contains("priority")) task["priority"] = body["priority"];
        if (body.contains("assignees")) {
            Json people = Json::array();
            // Only ids are sent, so the names have to be made up here. They differ from the names
            // a test picks.
            for (const auto& id : body["assignees"]) people.push_back(userJson(id.get<qint64>(), "Someone"));
            task["assignees"] = people;
        }
        return task;
    }

    // Declared before the subscription and therefore destroyed after it, so the list outlives the
    // subscription whose handler appends to it.
    QList<TaskEntity> posted;
    common::Subscription m_events;
};

TEST_F(DetailControllerTest, AStatusChangeIsShownAtOnceStoredAndAnnouncedOnce) {
    // The 50 ms delay keeps the answer away while the immediate change is checked.
    server.on("PATCH", taskPath(1), [](const testing_support::RecordedRequest& r) {
        return FakeReply::json(200, stored(r.json())).after(std::chrono::milliseconds(50));
    });
    TaskDetailController controller(rowOf(record()));
    auto change = controller.setStatus(kDone);
    // Shown before the service answers: done, completed now.
    ASSERT_TRUE(controller.tmsTask());
    // No events have been processed since the call, so these values can come only from the
    // controller itself.
    EXPECT_EQ(controller.tmsTask()->status->id, 5);
    EXPECT_TRUE(controller.tmsTask()->isCompleted);
    // The stamp is compared exactly, which works because it is taken from the app's clock and not
    // from the system's.
    EXPECT_EQ(controller.tmsTask()->completedAt, common::DateTime::fromQDateTime(TaskClock::now()));
    EXPECT_TRUE(await(std::move(change)));
    const auto requests = server.requestsTo(taskPath(1));
    ASSERT_EQ(requests.size(), 1);
    // Only the status is sent. The completion and its time, which the controller also shows, are
    // left to the service.
    EXPECT_EQ(requests.first().json(), (Json{{"status", 5}}));
    EXPECT_EQ(controller.tmsTask()->status->name, "Done") << "the stored task";
    // Announcements are delivered through the event loop, so the events are flushed before the
    // list is read.
    testing_support::flushEvents();
    ASSERT_EQ(posted.size(), 1);
    // The announced task is the same as the one the controller now shows, which is the stored one.
    EXPECT_EQ(posted.first(), *controller.tmsTask());
}

TEST_F(DetailControllerTest, NothingIsSentWhenNothingChanges) {
    TaskDetailController controller(rowOf(record()));
    EXPECT_TRUE(await(controller.setStatus(kTodo)));
    EXPECT_TRUE(await(controller.setPriority(TaskPriorityLevel::normal)));
    // The record has 10 and then 11. The assignees are compared as a set of ids, so the reversed
    // order does not count as a change, and the missing names do not matter.
    EXPECT_TRUE(await(controller.setAssignees({TmsUserEntity{.id = 11}, TmsUserEntity{.id = 10}})))
        << "the same people in another order";
    testing_support::flushEvents();
    EXPECT_EQ(requestsTo(taskPath(1)), 0);
    EXPECT_TRUE(posted.isEmpty());

    // A created task has no record: nothing to change, nothing loaded.
    TaskViewItem local;
    local.key = QStringLiteral("T-4810");
    // This controller is put into the registry, as in the test of the statuses, where that leads
    // to a load. Only so does the check for zero requests say something about loading.
    auto* readOnly = shared::Controllers::put(std::make_unique<TaskDetailController>(makeTaskRow(local)), "local");
    EXPECT_FALSE(readOnly->canEdit());
    // The result is true although nothing was done: it means that nothing failed, not that
    // something was stored.
    EXPECT_TRUE(await(readOnly->setStatus(kDone)));
    EXPECT_TRUE(await(readOnly->setPriority(TaskPriorityLevel::high)));
    EXPECT_TRUE(await(readOnly->setAssignees({})));
    EXPECT_TRUE(readOnly->activity().isEmpty());
    testing_support::flushEvents();
    EXPECT_EQ(server.requests().size(), 0) << "no statuses are read for it either";
}

TEST_F(DetailControllerTest, CompletionFollowsTheStatus) {
    // Every PATCH fails here, so each case shows first the immediate change and then the way back.
    // The delay keeps the two apart.
    server.on("PATCH", taskPath(1),
              FakeReply::json(500, Json{{"detail", "Down"}}).after(std::chrono::milliseconds(30)));
    const common::DateTime earlier = common::DateTime::local(2025, 3, 1, 9, 0);
    // The second case starts from an open task that already has a completion time. Completing it
    // must keep that time, while the first case, without one, gets the current time.
    const struct {
        const char* name;
        TaskStatusEntity from;
        std::optional<common::DateTime> completedAt;
        TaskStatusEntity to;
        bool completed;
        std::optional<common::DateTime> shownCompletedAt;
    } cases[] = {
        {"done stamps now", kTodo, std::nullopt, kDone, true, common::DateTime::fromQDateTime(TaskClock::now())},
        {"done keeps a stamp", kTodo, earlier, kDone, true, earlier},
        {"not done clears it", kDone, earlier, kDoing, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskEntity task = record();
        task.status = c.from;
        task.completedAt = c.completedAt;
        // The flag is derived from the status, so the starting record is consistent and the
        // comparison at the end is with a sound task.
        task.isCompleted = c.from.isDone();
        TaskDetailController controller(rowOf(task));
        auto change = controller.setStatus(c.to);
        EXPECT_EQ(controller.tmsTask()->isCompleted, c.completed);
        EXPECT_EQ(controller.tmsTask()->completedAt, c.shownCompletedAt);
        EXPECT_FALSE(await(std::move(change)));
        // The whole record is compared, so the completion flag and its time must be restored along
        // with the status.
        EXPECT_EQ(*controller.tmsTask(), task) << "a failure shows the task as it was";
    }
    testing_support::flushEvents();
    // Three changes failed, and none of them may be announced.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(DetailControllerTest, AFailedChangePutsBackOnlyItsOwnFieldsWhileAnotherChangeIsStored) {
    // The status change fails late; the priority change is stored at once.
    server.on("PATCH", taskPath(1), [](const testing_support::RecordedRequest& r) {
        // The body tells the two changes apart: a status fails after 150 ms, and another field is
        // stored without delay.
        const Json body = r.json();
        if (body.contains("status"))
            return FakeReply::json(503, Json{{"detail", "Busy"}}).after(std::chrono::milliseconds(150));
        return FakeReply::json(200, stored(body));
    });
    TaskDetailController controller(rowOf(record()));
    // The change is started but not awaited, so the priority below is sent and stored while this
    // one is still running.
    auto status = controller.setStatus(kDone);
    EXPECT_TRUE(await(controller.setPriority(TaskPriorityLevel::low)));
    EXPECT_EQ(controller.tmsTask()->priority, "low");
    EXPECT_FALSE(await(std::move(status)));
    EXPECT_EQ(controller.tmsTask()->status->id, kTodo.id) << "the status goes back";
    EXPECT_FALSE(controller.tmsTask()->isCompleted);
    // Going back to a copy of the whole task taken before the status change would bring "normal"
    // back here, although the service has stored "low".
    EXPECT_EQ(controller.tmsTask()->priority, "low") << "the stored priority stays";
    testing_support::flushEvents();
    ASSERT_EQ(posted.size(), 1) << "one event per stored change";
    EXPECT_EQ(posted.first().priority, "low");
}

TEST_F(DetailControllerTest, AFailureKeepsALaterChangeThatIsStillRunning) {
    server.on("PATCH", taskPath(1), [](const testing_support::RecordedRequest& r) {
        const Json body = r.json();
        // The priority is refused at once, while the assignees take 150 ms, so the failure arrives
        // in the middle of the other change.
        if (body.contains("priority")) return FakeReply::json(400, Json{{"priority", {"No"}}});
        return FakeReply::json(200, stored(body)).after(std::chrono::milliseconds(150));
    });
    TaskDetailController controller(rowOf(record()));
    auto assignees = controller.setAssignees({TmsUserEntity{.id = 12, .fullName = QStringLiteral("Ida")}});
    EXPECT_FALSE(await(controller.setPriority(TaskPriorityLevel::urgent)));
    // The priority goes back to the value it had before its own change.
    EXPECT_EQ(controller.tmsTask()->priority, "normal");
    ASSERT_EQ(controller.tmsTask()->assignees.size(), 1) << "the running change still shows";
    // The unstored assignee must survive the rollback of the priority. Restoring the whole task
    // could bring back 10 and 11.
    EXPECT_EQ(controller.tmsTask()->assignees.first().id, 12);
    EXPECT_TRUE(await(std::move(assignees)));
    // The assignees were set first, so theirs is the first of the two requests.
    EXPECT_EQ(server.requestsTo(taskPath(1)).first().json(), (Json{{"assignees", {12}}}));
    testing_support::flushEvents();
    // Two changes were made and one was stored, hence one announcement.
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(DetailControllerTest, AddedAssigneesAreSentAsTheWholeListInThePickedOrder) {
    server.on("PATCH", taskPath(1),
              [](const testing_support::RecordedRequest& r) { return FakeReply::json(200, stored(r.json())); });
    TaskDetailController controller(rowOf(record()));
    EXPECT_TRUE(
        await(controller.setAssignees({TmsUserEntity{.id = 12}, TmsUserEntity{.id = 10}, TmsUserEntity{.id = 11}})));
    // The body holds the complete list and not just the added 12, in the order the people were
    // picked and without sorting.
    EXPECT_EQ(server.requestsTo(taskPath(1)).first().json(), (Json{{"assignees", {12, 10, 11}}}));

    // An answer without a task keeps the optimistic one, and counts as stored.
    server.on("PATCH", taskPath(1), FakeReply::json(200, Json::array()));
    EXPECT_TRUE(await(controller.setPriority(TaskPriorityLevel::high)));
    EXPECT_EQ(controller.tmsTask()->priority, "high");
    testing_support::flushEvents();
    // The change whose answer held no task is announced as well: one event for the assignees and
    // one for the priority.
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(DetailControllerTest, StatusesAreLoadedOnceInPositionOrder) {
    // The service sends "Done" before "To do", so the check of the first entry fails if the order
    // of the answer is kept.
    server.on("GET", kStatuses,
              FakeReply::json(
                  200, pageJson(Json::array({statusJson(5, "Done", "done", true), statusJson(1, "To do", "unstarted")}),
                                false)));
    // The load comes from putting the controller into the registry, so this test does not use a
    // local variable as most others do.
    auto* controller = shared::Controllers::put(std::make_unique<TaskDetailController>(rowOf(record())), "detail");
    ASSERT_TRUE(waitFor([&] { return controller->statuses.size() == 2; }));
    EXPECT_EQ(controller->statuses.at(0).name, "To do");
    EXPECT_EQ(requestsTo(kStatuses), 1);
}

TEST_F(DetailControllerTest, ActivityComesFromTheRecordsTimes) {
    const TmsUserEntity author{.id = 1, .fullName = QStringLiteral("Ana")};
    const TmsUserEntity modifier{.id = 2, .fullName = QStringLiteral("Lee")};
    const common::DateTime created = common::DateTime::local(2025, 3, 10, 9, 0, 0);
    // A change within the first minute counts as part of creating the task: 59 seconds give one
    // entry, 120 seconds give two, with the change first. The change is credited to the modifier
    // (id 2), or to the author (id 1) when no modifier is known. A missing creation time still
    // leaves the change.
    const struct {
        const char* name;
        std::optional<common::DateTime> created;
        std::optional<common::DateTime> modified;
        std::optional<TmsUserEntity> modifier;
        QList<TaskActivityKind> kinds;
        std::optional<qint64> changedBy;
    } cases[] = {
        {"modified within the minute", created, created.addSeconds(59), modifier, {TaskActivityKind::created}, {}},
        {"modified two minutes later",
         created,
         created.addSeconds(120),
         modifier,
         {TaskActivityKind::changed, TaskActivityKind::created},
         2},
        {"without a modifier the author",
         created,
         created.addSeconds(600),
         std::nullopt,
         {TaskActivityKind::changed, TaskActivityKind::created},
         1},
        {"no creation time", std::nullopt, created, modifier, {TaskActivityKind::changed}, 2},
        {"no times", std::nullopt, std::nullopt, modifier, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskEntity task = record();
        task.author = author;
        task.modifier = c.modifier;
        task.createdAt = c.created;
        task.modifiedAt = c.modified;
        // A new controller per case also starts with its initial filter, as the filter is changed
        // further down.
        TaskDetailController controller(rowOf(task));
        QList<TaskActivityKind> kinds;
        for (const auto& entry : controller.activity()) kinds << entry.kind;
        EXPECT_EQ(kinds, c.kinds);
        // The expected person is optional because first() must not be called on an empty list, as
        // in the case without times.
        if (c.changedBy) EXPECT_EQ(controller.activity().first().actor->id, *c.changedBy);
        controller.filter.set(TaskActivityFilter::comments);
        // Creation and change are not comments, so this filter leaves no entries and therefore no
        // day groups.
        EXPECT_TRUE(controller.activityByDay(QStringLiteral("en")).isEmpty());
        controller.filter.set(TaskActivityFilter::changes);
        // The creation entry passes the filter for changes too, so the number is the same as with
        // the initial filter.
        EXPECT_EQ(controller.activity().size(), c.kinds.size());
    }
}

TEST_F(DetailControllerTest, ActivityDaysAreLabelledTodayYesterdayOrByDate) {
    setNow(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    // In the first case 15 minutes lie between the two times, but midnight does as well, so there
    // are two groups with the newer day first. In the second case both times are on one day and
    // give a single label with the date.
    const struct {
        const char* name;
        common::DateTime created;
        common::DateTime modified;
        QStringList labels;
    } cases[] = {
        {"today and yesterday",
         common::DateTime::local(2025, 3, 11, 23, 50),
         common::DateTime::local(2025, 3, 12, 0, 5),
         {"Today", "Yesterday"}},
        {"three days ago",
         common::DateTime::local(2025, 3, 9, 8, 0),
         common::DateTime::local(2025, 3, 9, 18, 0),
         {"9 March 2025"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskEntity task = record();
        task.createdAt = c.created;
        task.modifiedAt = c.modified;
        TaskDetailController controller(rowOf(task));
        QStringList labels;
        for (const auto& group : controller.activityByDay(QStringLiteral("en"))) labels << group.label;
        EXPECT_EQ(labels, c.labels);
    }
    // Both times are on 9 March and ten hours apart, which gives a creation and a change on the
    // same day.
    TaskEntity task = record();
    task.createdAt = common::DateTime::local(2025, 3, 9, 8, 0);
    task.modifiedAt = common::DateTime::local(2025, 3, 9, 18, 0);
    TaskDetailController controller(rowOf(task));
    // The language is passed with the call and is not kept by the controller, so one controller
    // can label the same day in German and in English.
    EXPECT_EQ(controller.activityByDay(QStringLiteral("de")).first().label, "9 März 2025");
    EXPECT_EQ(controller.activityByDay(QStringLiteral("en")).first().items.size(), 2) << "one day, one group";
}

}  // namespace
}  // namespace tasks_test
