/*
 * Checks the wire records themselves, before any mapping to entities: JSON text is read into a
 * record, written out again and compared, and the record's printable form is compared too. A
 * shared template does the round trip for each record type, and the sample texts are nested into
 * one another, so a user or an icon is also tested inside the larger records.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tms_data/dto/my_tasks_summary_dtos.h"
#include "tms_data/dto/project_dtos.h"
#include "tms_data/dto/task_dtos.h"
#include "tms_data/dto/tms_user_dtos.h"

using common::Json;
using namespace tms_data;

namespace {

// What the record's writer makes of the JSON text read, and whether reading
// that back gives an equal record.
struct Written {
    std::string text;
    bool readsBackEqual = false;
};

// Needs T to have fromJson, toJson and operator==. The second reading starts from the dumped text
// and not from the Json value, so the equality covers what would really be sent.
template <class T>
Written written(const std::string& json) {
    const T record = T::fromJson(Json::parse(json));
    const Json out = record.toJson();
    return {out.dump(), T::fromJson(Json::parse(out.dump())) == record};
}

// The samples are compared character by character, so they must stay compact, hold each key the
// writer emits, nulls included, and keep the writer's order. A field added to a record has to be
// added here in the same place.
const std::string kUser =
    R"({"id":2,"sso_id":"sso-2","full_name":"Lee Moran","email":null,"photo":"https://i.test/lee.png"})";
const std::string kIcon = R"({"name":"folder","color":null})";
const std::string kStatus =
    R"({"id":5,"name":"Done","state":"done","state_group":null,"color":"#16a34a","position":5,"is_closed":true,)"
    R"("is_default":false})";
// Built from the strings above, which must be defined first: globals in one source file are
// initialised from top to bottom.
const std::string kTask =
    R"({"id":41,"key":"WEB-3","subject":"Review","description":null,"status":)" + kStatus +
    R"(,"type":{"id":1,"name":"Task","icon":)" + kIcon + R"(},"priority":"high","assignees":[)" + kUser +
    R"(],"author":)" + kUser +
    R"(,"modifier":null,"project":7,"project_info":{"id":7,"key":"WEB","name":"Website"},"start_date":null,)"
    R"("due_date":"2025-03-07","completed":"2025-03-07T16:00:00Z","has_completed":true,"is_blocked":false,)"
    R"("subtask_count":2,"subtask_done_count":1,"comment_count":0,"tracked_minutes":90,)"
    R"("created":"2025-02-15T09:00:00Z","modified":null,"web_url":"https://tms.test/t/41"})";
// The record keeps 33.5 as read; rounding to a whole percentage happens only in the mapping to an
// entity.
const std::string kProject =
    R"({"id":7,"name":"Website","key":"WEB","description":null,"status":"active","color":"#2563eb","icon":)" + kIcon +
    R"(,"owner":)" + kUser +
    R"(,"start_date":"2025-03-01","due_date":null,"completed_at":null,"archived_at":null,"tasks_total":12,)"
    R"("tasks_done":4,"progress_pct":33.5,"overdue":1,"people_count":3,"web_url":"https://tms.test/p/7"})";

TEST(TmsWireRecords, WritersPutEveryKeyInTheTablesOrderAndReadBackEqual) {
    // The pages carry "next" as text, false and null, and each must come back unchanged, not
    // turned into a flag. The statuses page has no count, unlike the other pages.
    const struct {
        const char* record;
        // Lets instantiations for different record types share one table, since their signature
        // does not mention T.
        std::function<Written(const std::string&)> write;
        std::string json;
    } cases[] = {
        {"user", written<TmsUserApiDto>, kUser},
        {"users page", written<UsersPageApiDto>, R"({"count":1,"next":"?page=2","results":[)" + kUser + "]}"},
        {"icon", written<ProjectIconApiDto>, kIcon},
        {"project", written<ProjectApiDto>, kProject},
        {"projects page", written<ProjectsPageApiDto>, R"({"count":null,"next":false,"results":[)" + kProject + "]}"},
        {"status", written<TaskStatusApiDto>, kStatus},
        {"task", written<TaskApiDto>, kTask},
        {"tasks page", written<TasksPageApiDto>, R"({"count":9,"next":null,"results":[)" + kTask + "]}"},
        {"statuses page", written<TaskStatusesPageApiDto>, R"({"next":"?page=2","results":[)" + kStatus + "]}"},
        {"summary", written<MyTasksSummaryApiDto>,
         R"({"web_url":"https://tms.test/my","today":"2025-03-07","tabs":{"assigned":7,"created":1,"watching":null,)"
         R"("done":2},"overdue":{"count":4,"oldest_days":12,"running_timers":null,"from":null,"to":null,)"
         R"("delta_vs_last_week":null},"due_today":null,"due_this_week":{"count":3,"oldest_days":null,)"
         R"("running_timers":null,"from":"2025-03-03","to":"2025-03-09","delta_vs_last_week":null},)"
         R"("done_this_week":null,"scheduled":null,"high_priority":null,"no_date":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const Written out = c.write(c.json);
        // Comparing texts and not parsed values is what makes a moved key fail.
        EXPECT_EQ(out.text, c.json);
        EXPECT_TRUE(out.readsBackEqual);
    }
}

TEST(TmsWireRecords, AbsentFieldsAreWrittenAsNull) {
    // Missing results are written as null, not as an empty list, so the record still tells
    // "absent" from "empty".
    EXPECT_EQ(written<TaskStatusesPageApiDto>("{}").text, R"({"next":null,"results":null})");
    EXPECT_EQ(written<ProjectIconApiDto>("{}").text, R"({"name":null,"color":null})");
    // The id is given because this record is read with one; only the other keys are left out.
    EXPECT_EQ(written<TaskTypeApiDto>(R"({"id":3})").text, R"({"id":3,"name":null,"icon":null})");
    // A missing block becomes a single null, not a block full of nulls.
    EXPECT_EQ(written<MyTasksSummaryApiDto>("{}").text,
              R"({"web_url":null,"today":null,"tabs":null,"overdue":null,"due_today":null,"due_this_week":null,)"
              R"("done_this_week":null,"scheduled":null,"high_priority":null,"no_date":null})");
    // The integer part is what was read, so that is what is written.
    EXPECT_EQ(written<TmsUserApiDto>(R"({"id":2.9})").text,
              R"({"id":2,"sso_id":null,"full_name":null,"email":null,"photo":null})");
}

TEST(TmsWireRecords, TextFormsNameTheRecordAndEveryField) {
    // Printed names follow the C++ fields, such as isClosed, and not the wire keys. Nested records
    // print their own form, lists stand in square brackets, absent fields show as null, and a date
    // stays the text that was read.
    const std::pair<QString, const char*> cases[] = {
        {TaskStatusesPageApiDto::fromJson(Json::parse(R"({"next":2,"results":[{"id":1,"position":3}]})")).toString(),
         "TaskStatusesPageApiDto(next: 2, results: [TaskStatusApiDto(id: 1, name: null, state: null, "
         "stateGroup: null, color: null, position: 3, isClosed: null, isDefault: null)])"},
        {MyTasksCountApiDto::fromJson(Json::parse(R"({"count":4,"from":"2025-03-03"})")).toString(),
         "MyTasksCountApiDto(count: 4, oldestDays: null, runningTimers: null, from: 2025-03-03, to: null, "
         "deltaVsLastWeek: null)"},
        {ProjectsPageApiDto::fromJson(Json::parse(R"({"results":[{"id":7,"progress_pct":33.5}]})")).toString(),
         "ProjectsPageApiDto(count: null, next: null, results: [ProjectApiDto(id: 7, name: null, key: null, "
         "description: null, status: null, color: null, icon: null, owner: null, startDate: null, dueDate: null, "
         "completedAt: null, archivedAt: null, tasksTotal: null, tasksDone: null, progressPct: 33.5, "
         "overdue: null, peopleCount: null, webUrl: null)])"},
        {TaskTypeApiDto::fromJson(Json::parse(R"({"id":1,"icon":{"name":"bug"}})")).toString(),
         "TaskTypeApiDto(id: 1, name: null, icon: ProjectIconApiDto(name: bug, color: null))"},
    };
    // Converted to std::string so that a mismatch is printed as readable text.
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);
}

}  // namespace
