/*
 * Pins down the text, equality and hashes of the task records, the choice of the next hiring
 * stage, and the key parsing and names of options. The text and hash tests share sampleTask, so a
 * change to that task also changes the expected text. The other tests run through tables of cases,
 * one row at a time.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "hrm_domain/entities/hrm_candidate_entity.h"
#include "hrm_domain/entities/hrm_option_entity.h"
#include "hrm_domain/entities/tasks_page_entity.h"

using common::DateTime;
using namespace hrm_domain;

namespace {

// Fills some optional fields and leaves others, such as description and createdBy, unset, so the
// text test meets both real values and null.
TaskEntity sampleTask() {
    TaskEntity task;
    task.id = 12;
    task.title = "Phone screen";
    task.status = "in_progress";
    task.type = TaskTypeEntity{4, "Interview"};
    task.owner = TaskOwnerEntity{"sso-demo-1", "Ana Petrescu", "https://i.test/ana.png"};
    task.candidate = TaskCandidateEntity{7, "Mara Ionescu"};
    task.priority = TaskPriorityEntity{2, "High", "#C9372C"};
    task.deadline = DateTime::utc(2025, 3, 7, 9, 30);
    task.remind = true;
    return task;
}

TEST(HrmRecords, TheTaskFamilyListsEveryFieldInOrder) {
    // The count of 31 beside a single task shows that count is printed as stored, not taken from
    // the length of the list.
    const TasksPageEntity page{31, 3, std::nullopt, {sampleTask()}};
    EXPECT_EQ(page.toString().toStdString(),
              "TasksPageEntity(count: 31, next: 3, previous: null, tasks: [TaskEntity(id: 12, title: Phone screen, "
              "description: null, comment: null, status: in_progress, type: TaskTypeEntity(id: 4, name: Interview), "
              "owner: TaskOwnerEntity(id: sso-demo-1, name: Ana Petrescu, photo: https://i.test/ana.png), "
              "createdBy: null, candidate: TaskCandidateEntity(id: 7, name: Mara Ionescu), "
              "priority: TaskPriorityEntity(id: 2, name: High, color: #C9372C), "
              "deadline: 2025-03-07T09:30:00.000Z, completedAt: null, remind: true, createdAt: null, "
              "modifiedAt: null)])");
}

TEST(HrmRecords, TheTaskFamilyHashesAgreeWithEquality) {
    const TaskEntity task = sampleTask();
    // Built by a second call, so equality and hash have to agree on content rather than on one
    // shared object.
    TaskEntity same = sampleTask();
    EXPECT_EQ(task, same);
    EXPECT_EQ(qHash(task), qHash(same));

    // Each change of a nested field tells the records apart.
    QList<TaskEntity> changed(6, task);
    // The six copies start out equal to task and each gets one change, so a field that equality or
    // the hash ignored would show up on its own.
    changed[0].owner->photo.reset();
    changed[1].priority->color = "#0F7B5F";
    changed[2].candidate->id = 8;
    // Only the local or UTC form of the deadline is meant to differ here, and that alone must make
    // the tasks unequal.
    changed[3].deadline = changed[3].deadline->toLocal();
    changed[4].remind = false;
    // The type stays present with an empty name, which differs from having no type.
    changed[5].type->name = "";
    QSet<size_t> hashes{qHash(task)};
    for (const TaskEntity& other : changed) {
        EXPECT_NE(task, other);
        hashes.insert(qHash(other));
    }
    // Six changed tasks and the original must give seven distinct hashes; one collision would
    // leave the set at six or fewer.
    EXPECT_EQ(hashes.size(), changed.size() + 1);

    const TasksPageEntity page{1, std::nullopt, std::nullopt, {task}};
    EXPECT_EQ(qHash(page), qHash(TasksPageEntity{1, std::nullopt, std::nullopt, {same}}));
    // The outer parentheses keep the commas within the braces from being read as separators of
    // macro arguments.
    EXPECT_NE(page, (TasksPageEntity{1, 2, std::nullopt, {task}}));
}

TEST(HrmRecords, TheNextStageFollowsTheCurrentOneInTheListedOrder) {
    const HrmLabelEntity applied{11, "Applied", "#2F6FED"};
    const HrmLabelEntity screen{12, "Screen", std::nullopt};
    const HrmLabelEntity offer{13, "Offer", std::nullopt};
    // Each row pairs a stage list and a current id with the label expected next; an absent next
    // covers the last stage, an unknown id and an empty list alike.
    const struct {
        const char* name;
        QList<HrmLabelEntity> stages;
        std::optional<qint64> current;
        std::optional<HrmLabelEntity> next;
    } cases[] = {
        {"first of three", {applied, screen, offer}, 11, screen},
        {"middle of three", {applied, screen, offer}, 12, offer},
        {"last of three", {applied, screen, offer}, 13, std::nullopt},
        {"no current stage", {applied, screen, offer}, std::nullopt, std::nullopt},
        {"a current stage that is not listed", {applied, screen, offer}, 99, std::nullopt},
        {"a flow without stages", {}, 11, std::nullopt},
        {"the first of two equal ids counts", {applied, applied, offer}, 11, applied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HrmApplicationEntity application;
        application.stages = c.stages;
        application.currentStageId = c.current;
        // Whole labels are compared, so the name and colour have to come from the following stage
        // along with its id.
        EXPECT_EQ(application.nextStage(), c.next);
    }
}

TEST(HrmRecords, AnOptionsIntIdIsItsKeyReadAsADecimalInteger) {
    // The row "0" expects a real zero, which keeps a valid key apart from a failed read, and "-3"
    // shows that a sign is accepted.
    const struct {
        const char* key;
        std::optional<qint64> intId;
    } cases[] = {
        {"12", 12},
        {"0", 0},
        {"-3", -3},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"0x1F", std::nullopt},
        {"1.5", std::nullopt},
        {"sso-demo-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ((HrmOptionEntity{c.key, "Label"}.intId()), c.intId);
    }
}

TEST(HrmRecords, OptionKindsNameTheirTypeAndValue) {
    const std::pair<HrmOptionKind, const char*> cases[] = {
        {HrmOptionKind::users, "HrmOptionKind.users"},
        {HrmOptionKind::taskTypes, "HrmOptionKind.taskTypes"},
        {HrmOptionKind::priorities, "HrmOptionKind.priorities"},
        {HrmOptionKind::refusalReasons, "HrmOptionKind.refusalReasons"},
    };
    // Converting the left side to std::string makes this compare characters, not the addresses of
    // two C strings.
    for (const auto& [kind, text] : cases) EXPECT_EQ(toString(kind).toStdString(), text);
}

}  // namespace
