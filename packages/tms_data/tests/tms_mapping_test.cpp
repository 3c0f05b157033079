/*
 * Feeds hand-written JSON through the record readers and the toEntity mappers and compares the
 * resulting domain entities, without a server or repository. The cases separate values that are
 * tolerated from those that are refused: a null or missing optional field takes a default and an
 * unreadable date becomes empty, while a value of the wrong JSON type, or a task without an id,
 * throws.
 */
#include <gtest/gtest.h>

#include "common/json.h"
#include "tms_data/dto/tms_mappers.h"
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/task_priority_level.h"

using common::DateTime;
using common::Json;
using namespace tms_data;
using namespace tms_domain;

namespace {
// Runs reading and mapping in one go, so an exception from either step reaches the caller, which
// the EXPECT_THROW checks rely on.
TaskEntity task(const char* json) { return toEntity(TaskApiDto::fromJson(common::parseJson(json))); }
ProjectEntity project(const Json& json) { return toEntity(ProjectApiDto::fromJson(json)); }
}  // namespace

TEST(TmsDates, ZonesBecomeLocalAndTextsWithoutOneStayLocal) {
    // A text with a zone names an instant and is then shown in local time: 10:00+02:00 is 08:00
    // UTC. A text without one is already local. The expected values go through toLocal() so that
    // the table holds in whatever time zone the machine uses.
    const struct {
        std::optional<QString> text;
        std::optional<DateTime> date;
    } cases[] = {
        {"2025-03-07", DateTime::local(2025, 3, 7)},
        {"2025-03-07T10:00:00Z", DateTime::utc(2025, 3, 7, 10).toLocal()},
        {"2025-03-07T10:00:00+02:00", DateTime::utc(2025, 3, 7, 8).toLocal()},
        {"2025-03-07T10:00:00", DateTime::local(2025, 3, 7, 10)},
        {"soon", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)").toStdString());
        const auto date = tmsDateFrom(c.text);
        EXPECT_EQ(date, c.date);
        // Texts that carried a zone must also come out marked as local; the check is skipped where
        // no date was read.
        if (date) EXPECT_FALSE(date->isUtc());
    }
}

TEST(TmsMapping, AProjectTakesDefaultsRoundsItsProgressAndReadsItsOwner) {
    const ProjectEntity full = project({{"id", 3.7},
                                        {"name", "Site"},
                                        {"key", "ST"},
                                        {"icon", {{"name", nullptr}, {"color", "#f00"}}},
                                        {"owner", {{"id", 2}, {"sso_id", "sso-2"}, {"full_name", "Lee Moran"}}},
                                        {"start_date", "2025-03-07"},
                                        {"completed_at", "2025-03-07T10:00:00Z"},
                                        {"due_date", "not a date"},
                                        {"tasks_total", 12.9},
                                        {"progress_pct", 33.5},
                                        {"web_url", "https://tms.quorvel.test/p/3"}});
    // Integer fields drop the fraction, so 3.7 gives 3 and the 12.9 tasks below give 12; only the
    // progress is rounded, 33.5 to 34.
    EXPECT_EQ(full.id, 3);
    // A null name inside a present icon becomes an empty text; the icon itself is kept.
    EXPECT_EQ(full.icon, (ProjectIconEntity{"", "#f00"}));
    EXPECT_EQ(full.owner, (TmsUserEntity{2, "sso-2", "Lee Moran", std::nullopt, std::nullopt}));
    EXPECT_EQ(full.startDate, DateTime::local(2025, 3, 7));
    EXPECT_EQ(full.completedAt, DateTime::utc(2025, 3, 7, 10).toLocal());
    // An unreadable date empties this one field and does not fail the project.
    EXPECT_EQ(full.dueDate, std::nullopt);
    EXPECT_EQ(full.tasksTotal, 12);
    EXPECT_EQ(full.progressPct, 34);

    const ProjectEntity bare = project({{"id", 4}, {"name", nullptr}, {"progress_pct", nullptr}});
    // Comparing with an entity that has only its id set proves that an explicit null gives the
    // same result as the default, for the name and the progress alike.
    EXPECT_EQ(bare, (ProjectEntity{.id = 4}));

    // Halves are rounded away from zero, so -2.5 gives -3 and not -2.
    for (const auto& [sent, rounded] : {std::pair{33.4, 33}, {-2.5, -3}, {99.5, 100}})
        EXPECT_EQ(project({{"id", 1}, {"progress_pct", sent}}).progressPct, rounded) << sent;
}

TEST(TmsMapping, AUserWithNullsKeepsOnlyItsIdAndAnEmptyName) {
    const auto user = toEntity(TmsUserApiDto::fromJson(
        {{"id", 5}, {"sso_id", nullptr}, {"full_name", nullptr}, {"email", nullptr}, {"photo", nullptr}}));
    // The name is the one text that turns into "" here; the other nulls stay absent.
    EXPECT_EQ(user, (TmsUserEntity{5, std::nullopt, "", std::nullopt, std::nullopt}));
    // A null email is accepted, but a number in its place is an error and is not converted to
    // text.
    EXPECT_THROW(TmsUserApiDto::fromJson({{"id", 5}, {"email", 7}}), common::TypeError);
}

TEST(TmsMapping, AStatusFallsBackToItsStateAndIsDoneByExactGroup) {
    // The state stands in only when the group is null, so "Done" wins over the state "done" and,
    // compared with its case, does not count as done. The closed flag alone is enough without a
    // group, and an empty color is read as no color.
    const struct {
        const char* json;
        std::optional<QString> stateGroup;
        std::optional<QString> color;
        bool isDone;
    } cases[] = {
        {R"({"id":1,"state_group":null,"state":"done"})", "done", std::nullopt, true},
        {R"({"id":1,"state_group":"Done","state":"done"})", "Done", std::nullopt, false},
        {R"({"id":1,"state_group":"closed","color":""})", "closed", std::nullopt, true},
        {R"({"id":1,"is_closed":true,"color":"#0a0"})", std::nullopt, "#0a0", true},
        {R"({"id":1})", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto status = toEntity(TaskStatusApiDto::fromJson(common::parseJson(c.json)));
        EXPECT_EQ(status.stateGroup, c.stateGroup);
        EXPECT_EQ(status.color, c.color);
        EXPECT_EQ(status.isDone(), c.isDone);
    }
}

TEST(TmsMapping, ATaskTakesDefaultsAndItsCompletionFromTimeFlagOrStatus) {
    const TaskEntity bare = task(R"({"id": 8})");
    EXPECT_EQ(bare, (TaskEntity{.id = 8}));

    // A readable completion time, a true flag or a done status each completes the task. A null
    // flag leaves the decision to the status, here through its "closed" group. The text "later" is
    // no time, so it neither fills completedAt nor completes the task.
    const struct {
        const char* json;
        bool isCompleted;
        bool hasCompletedAt;
    } completion[] = {
        {R"({"id":1,"completed":"2025-03-07T10:00:00Z"})", true, true},
        {R"({"id":1,"has_completed":true})", true, false},
        {R"({"id":1,"has_completed":null,"status":{"id":2,"is_closed":false,"state_group":"closed"}})", true, false},
        {R"({"id":1,"completed":"later","has_completed":false})", false, false},
        {R"({"id":1,"has_completed":false,"status":{"id":2,"state":"started"}})", false, false},
    };
    for (const auto& c : completion) {
        SCOPED_TRACE(c.json);
        const TaskEntity t = task(c.json);
        EXPECT_EQ(t.isCompleted, c.isCompleted);
        EXPECT_EQ(t.completedAt.has_value(), c.hasCompletedAt);
    }

    const TaskEntity full = task(R"({"id":9,"key":"ST-9","subject":"Ship","project":null,
        "project_info":{"id":7,"key":"ST","name":null},"type":{"id":3,"name":"Bug","icon":{"name":"bug"}},
        "assignees":[{"id":2,"full_name":"Lee"},{"id":1}],"author":{"id":1},"priority":"whenever",
        "tracked_minutes":90.9,"subtask_count":null,"is_blocked":true,"due_date":"2025-03-07",
        "created":"2025-03-01T08:00:00+01:00"})");
    EXPECT_EQ(full.key, "ST-9");
    EXPECT_EQ(full.title, "Ship");
    // With "project" null, the id is taken from the project_info block.
    EXPECT_EQ(full.projectId, 7);
    EXPECT_EQ(full.project, (TaskProjectEntity{7, "ST", ""}));
    // The nested icon is reduced to its name.
    EXPECT_EQ(full.type, (TaskTypeEntity{3, "Bug", "bug"}));
    // Must stop the test on a mismatch, because the next lines index into the list.
    ASSERT_EQ(full.assignees.size(), 2);
    EXPECT_EQ(full.assignees[0].fullName, "Lee");
    EXPECT_EQ(full.assignees[1].id, 1);
    EXPECT_EQ(full.author->id, 1);
    // The priority is carried over as sent, even when it names none of the known levels.
    EXPECT_EQ(full.priority, "whenever");
    EXPECT_EQ(full.trackedMinutes, 90);
    EXPECT_EQ(full.subtaskCount, 0);
    EXPECT_TRUE(full.isBlocked);
    EXPECT_EQ(full.dueDate, DateTime::local(2025, 3, 7));
    // 08:00 at +01:00 is 07:00 UTC.
    EXPECT_EQ(full.createdAt, DateTime::utc(2025, 3, 1, 7).toLocal());

    // When both are present, the plain project id wins over the one in project_info.
    EXPECT_EQ(task(R"({"id":1,"project":4,"project_info":{"id":7}})").projectId, 4);
    EXPECT_THROW(task(R"({"id":1,"status":3})"), common::TypeError);
    // The id has no default, unlike the other fields left out by the {"id": 8} task above.
    EXPECT_THROW(task(R"({"subject":"no id"})"), common::TypeError);
}

TEST(TmsMapping, PriorityLevelsAreFoundByTheirExactWireText) {
    // Matching is case-sensitive: "high" is found and "High" is not. Unknown, empty and absent
    // texts give no level and do not throw.
    const struct {
        std::optional<QString> text;
        std::optional<TaskPriorityLevel> level;
    } cases[] = {
        {"urgent", TaskPriorityLevel::urgent},
        {"high", TaskPriorityLevel::high},
        {"normal", TaskPriorityLevel::normal},
        {"low", TaskPriorityLevel::low},
        {"High", std::nullopt},
        {"medium", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taskPriorityLevelFromValue(c.text), c.level) << c.text.value_or("(none)").toStdString();
    // The enumerators end in an underscore because public and private are C++ keywords; the wire
    // texts have none.
    EXPECT_EQ(wireText(ProjectVisibility::public_), "public");
    EXPECT_EQ(wireText(ProjectVisibility::private_), "private");
}
