/*
 * Checks the records that stand between the server's JSON and the domain entities, without a
 * server or a client. JSON goes through fromJson into a DTO and from there through toEntity into
 * an entity, and the tests fix which odd values are tolerated, which are dropped and which throw
 * common::TypeError. Task pages are strict, so one bad task rejects the page, while dropdown pages
 * quietly skip entries without a usable key or label. For tasks and options the way back through
 * toJson is checked as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/json.h"
#include "hrm_data/dto/hrm_mappers.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using namespace hrm_data;
using namespace hrm_domain;

namespace {

// Starts from a small valid task and lays the given fields over it: a known key is replaced, a new
// one is added at the end. A row can so break one field and leave the rest valid.
Json task(Json fields) {
    Json t = {{"id", 12}, {"title", "Phone screen"}, {"status", "todo"}};
    for (auto& [key, value] : fields.items()) t[key] = value;
    return t;
}

// The values around the results are fixed and valid, so a rejected page can only be due to its
// tasks. The first row expects these same numbers.
Json pageOf(Json results) {
    return {{"count", 31}, {"next", 3}, {"previous", nullptr}, {"results", std::move(results)}};
}

// The page read and converted, or none when the reader rejects it.
std::optional<TasksPageEntity> readPage(const Json& json) {
    // Only a TypeError counts as a rejection. Any other exception leaves this function and fails
    // the test.
    try {
        return toEntity(TasksPageApiDto::fromJson(json));
    } catch (const common::TypeError&) {
        return std::nullopt;
    }
}

}  // namespace

// Rows without a check must be rejected. Two of them put a valid task before the bad entry, which
// shows that the good one is not returned on its own.
TEST(HrmWireRecords, TaskPagesAreReadStrictlyAndOneBadTaskFailsThePage) {
    const struct {
        const char* name;
        Json page;
        std::function<void(const TasksPageEntity&)> check;  // none: the page is rejected
    } cases[] = {
        {"next 3, previous null", pageOf(Json::array()),
         [](const TasksPageEntity& p) {
             EXPECT_EQ(p.count, 31);
             EXPECT_EQ(p.next, 3);
             EXPECT_EQ(p.previous, std::nullopt);
             EXPECT_TRUE(p.tasks.isEmpty());
         }},
        {"nothing but an object", Json::object(),
         [](const TasksPageEntity& p) {
             // Missing keys are no error: count becomes 0, both page numbers are absent and the
             // list is empty. The same keys with a value of the wrong type reject the page further
             // down.
             EXPECT_EQ(p, (TasksPageEntity{0, std::nullopt, std::nullopt, {}}));
         }},
        {"page numbers as other numbers keep their integer part", Json{{"next", 4.0}, {"previous", 2.9}},
         [](const TasksPageEntity& p) {
             EXPECT_EQ(p.next, 4);
             // The fraction is cut off and not rounded, so 2.9 gives 2.
             EXPECT_EQ(p.previous, 2);
         }},
        {"a task without title and status", pageOf(Json::array({Json{{"id", 5}}})),
         [](const TasksPageEntity& p) {
             ASSERT_EQ(p.tasks.size(), 1);
             // A missing title or status reads as an empty text, whereas a missing id rejects the
             // page.
             EXPECT_EQ(p.tasks[0].title, "");
             EXPECT_EQ(p.tasks[0].status, "");
             EXPECT_FALSE(p.tasks[0].remind);
             EXPECT_EQ(p.tasks[0].owner, std::nullopt);
         }},
        {"an owner whose photo is an object with a file",
         pageOf(
             Json::array({task({{"owner", {{"id", "sso-demo-1"}, {"name", "Ana"}, {"photo", {{"file", "a.png"}}}}}})})),
         [](const TasksPageEntity& p) {
             EXPECT_EQ(p.tasks[0].owner, (TaskOwnerEntity{"sso-demo-1", "Ana", "a.png"}));
         }},
        {"an owner whose photo object has no file",
         pageOf(Json::array({task({{"owner", {{"id", "x"}, {"photo", {{"url", "a.png"}}}}}})})),
         [](const TasksPageEntity& p) {
             // An object without a file counts as no photo, and the missing name becomes an empty
             // text. A file that is a number is rejected instead.
             EXPECT_EQ(p.tasks[0].owner, (TaskOwnerEntity{"x", "", std::nullopt}));
         }},
        {"next as an address", Json{{"next", "https://hr.test/tasks?page=3"}}, nullptr},
        {"previous as a text", Json{{"previous", "1"}}, nullptr},
        {"count as a text", Json{{"count", "31"}}, nullptr},
        {"results as an object", Json{{"results", Json::object()}}, nullptr},
        {"a result that is not an object", pageOf(Json::array({task({}), 5})), nullptr},
        {"a task without id", pageOf(Json::array({Json{{"title", "x"}}})), nullptr},
        {"a task with a text id", pageOf(Json::array({task({{"id", "12"}})})), nullptr},
        {"an owner with a numeric id", pageOf(Json::array({task({}), task({{"owner", {{"id", 5}}}})})), nullptr},
        {"an owner photo file that is a number",
         pageOf(Json::array({task({{"owner", {{"id", "x"}, {"photo", {{"file", 3}}}}}})})), nullptr},
        {"a type that is a text", pageOf(Json::array({task({{"type", "Interview"}})})), nullptr},
        {"a priority without id", pageOf(Json::array({task({{"priority", {{"name", "High"}}}})})), nullptr},
        {"remind as a number", pageOf(Json::array({task({{"remind", 1}})})), nullptr},
        {"a deadline as a number", pageOf(Json::array({task({{"deadline", 20250307}})})), nullptr},
        {"a title as a list", pageOf(Json::array({task({{"title", Json::array()}})})), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = readPage(c.page);
        if (!c.check) {
            // The message may dereference the page, because GoogleTest evaluates it only when the
            // check fails, which is when there is a page.
            EXPECT_FALSE(page.has_value()) << page->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(page.has_value());
        c.check(*page);
    }
}

TEST(HrmWireRecords, ATaskCarriesItsFieldsWithLocalTimes) {
    // Makes the expected local hours independent of the machine. All the dates below fall in early
    // March, when Bucharest is at UTC+2.
    const testing_support::TimeZoneScope zone("Europe/Bucharest");
    // Its keys stand in the order in which the record writes them, since the written text is
    // compared further down. The two owners show both photo forms, a flat text and an object with
    // a file.
    const Json full = {{"id", 12},
                       {"account", "acme"},
                       {"title", "Phone screen"},
                       {"repeated", 0},
                       {"description", "Ask about notice"},
                       {"comment", nullptr},
                       {"type", {{"id", 4}, {"name", "Interview"}}},
                       {"status", "in_progress"},
                       {"owner", {{"id", "sso-demo-1"}, {"name", "Ana Petrescu"}, {"photo", "ana.png"}}},
                       {"candidate", {{"id", 7}, {"name", "Mara Ionescu"}}},
                       {"priority", {{"id", 2}, {"name", "High"}, {"color", "#C9372C"}}},
                       {"deadline", "2025-03-07T09:30:00Z"},
                       {"completed_at", "not a time"},
                       {"email_recipient", "hr@acme.test"},
                       {"waiting_count", 1},
                       {"remind", true},
                       {"calendar_task_id", 55},
                       {"created_by", {{"id", "sso-demo-2"}, {"name", nullptr}, {"photo", {{"file", "lee.png"}}}}},
                       {"created_at", "2025-03-01T08:00:00+02:00"},
                       {"modified_at", "2025-03-02T10:15:00"}};

    const TaskApiDto dto = TaskApiDto::fromJson(full);
    const TaskEntity entity = toEntity(dto);

    EXPECT_EQ(entity.id, 12);
    EXPECT_EQ(entity.title, "Phone screen");
    EXPECT_EQ(entity.description, "Ask about notice");
    EXPECT_EQ(entity.comment, std::nullopt);
    EXPECT_EQ(entity.status, "in_progress");
    EXPECT_EQ(entity.type, (TaskTypeEntity{4, "Interview"}));
    EXPECT_EQ(entity.owner, (TaskOwnerEntity{"sso-demo-1", "Ana Petrescu", "ana.png"}));
    // The null name becomes an empty text, and the photo is taken out of its object.
    EXPECT_EQ(entity.createdBy, (TaskOwnerEntity{"sso-demo-2", "", "lee.png"}));
    EXPECT_EQ(entity.candidate, (TaskCandidateEntity{7, "Mara Ionescu"}));
    EXPECT_EQ(entity.priority, (TaskPriorityEntity{2, "High", "#C9372C"}));
    ASSERT_TRUE(entity.deadline);
    EXPECT_FALSE(entity.deadline->isUtc());
    // 09:30 UTC is 11:30 in Bucharest.
    EXPECT_EQ(entity.deadline->hour(), 11);
    EXPECT_EQ(entity.deadline->toUtc(), DateTime::utc(2025, 3, 7, 9, 30));
    // A text that is no time gives no value and does not fail the task; a deadline that is a
    // number does reject the page.
    EXPECT_EQ(entity.completedAt, std::nullopt);
    EXPECT_TRUE(entity.remind);
    // The offset is honoured: 08:00 at +02:00 is 06:00 UTC, then turned into local time.
    EXPECT_EQ(entity.createdAt, DateTime::utc(2025, 3, 1, 6).toLocal());
    // A time without an offset is taken as local and keeps its 10:15.
    EXPECT_EQ(entity.modifiedAt, DateTime::local(2025, 3, 2, 10, 15));

    // The writer gives back every key in the record's order, the owner's
    // photo as the flat text it read.
    Json expected = full;
    expected["created_by"]["photo"] = "lee.png";
    // The DTO keeps what the entity loses: "not a time" and the null name come back unchanged.
    // Comparing the dumped texts checks the key order as well.
    EXPECT_EQ(dto.toJson().dump(), expected.dump());
    // Works although the photo is now a flat text, because the reader accepts both forms.
    EXPECT_EQ(TaskApiDto::fromJson(dto.toJson()), dto);
    EXPECT_TRUE(dto.toString().startsWith(QStringLiteral("TaskApiDto(id: 12, account: acme, title: Phone screen")));
    EXPECT_EQ(qHash(dto), qHash(TaskApiDto::fromJson(full)));
    EXPECT_EQ(TaskOwnerApiDto::fromJson(full["owner"]).toJson().dump(), full["owner"].dump());
    EXPECT_EQ(TaskPriorityApiDto::fromJson(full["priority"]).toJson().dump(), full["priority"].dump());
}

// An entry needs a key that is not null and a label that is not blank, or it is skipped without
// failing the page. Labels are trimmed and keys are not: the number 3 becomes the text "3", and "
// sso-demo-1" keeps its leading blank.
TEST(HrmWireRecords, OptionsKeepTheEntriesWithALabelAndAKey) {
    const struct {
        const char* name;
        Json results;
        QList<HrmOptionEntity> options;
    } cases[] = {
        {"a numeric key and a label in blanks, a null key, a blank label",
         Json::array({Json{{"key", 3}, {"label", "  High  "}}, Json{{"key", nullptr}, {"label", "None"}},
                      Json{{"key", 4}, {"label", "   "}}}),
         {{"3", "High"}}},
        {"text keys untrimmed, duplicates kept, a missing label",
         Json::array({Json{{"key", " sso-demo-1"}, {"label", "Ana"}}, Json{{"key", " sso-demo-1"}, {"label", "Ana"}},
                      Json{{"key", "sso-demo-2"}}}),
         {{" sso-demo-1", "Ana"}, {" sso-demo-1", "Ana"}}},
        {"a missing key", Json::array({Json{{"label", "Ghost"}}}), {}},
        {"no results", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Null stands for a page that lacks the results key altogether, which gives an empty list.
        const Json page = c.results.is_null() ? Json::object() : Json{{"results", c.results}};
        EXPECT_EQ(toEntity(DropdownPageApiDto::fromJson(page)), c.options);
    }

    // The key is held as it came, and records with equal keys are equal.
    const Json entry = {{"key", Json{{"a", 1}}}, {"label", "x"}};
    EXPECT_EQ(DropdownApiDto::fromJson(entry).toJson().dump(), entry.dump());
    EXPECT_EQ(qHash(DropdownApiDto::fromJson(entry)), qHash(DropdownApiDto::fromJson(entry)));
    EXPECT_NE(DropdownApiDto::fromJson(entry), DropdownApiDto::fromJson({{"key", 1}, {"label", "x"}}));

    // Here the shape itself is wrong: an entry that is no object, a label that is a number,
    // results that are a text, and a page that is null. A missing label only drops its entry, but
    // a label of another type throws.
    for (const Json& bad : {Json{{"results", Json::array({1})}}, Json{{"results", Json::array({Json{{"label", 2}}})}},
                            Json{{"results", "x"}}, Json(nullptr)}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(DropdownPageApiDto::fromJson(bad), common::TypeError);
    }
}
