/*
 * Follows a task from JSON text to its transfer record, back to JSON and on to the domain entity.
 * Reading is strict about the kind of each value, writing gives back the full set of keys, and the
 * direct text writer must produce the same bytes as dumping the JSON tree. Trimming, fallback
 * names, default values and the change to local time happen later, in toEntity. One large task
 * text is shared by several tests, and small ones cover the counts, the defaults and the refusals.
 */
#include <gtest/gtest.h>

#include "common/record_json.h"
#include "crm_data/models/crm_filter_option_api_dto.h"
#include "crm_data/models/crm_lifecycle_api_dto.h"
#include "crm_data/models/crm_opportunity_api_dto.h"
#include "crm_data/models/task_api_dto.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::TaskApiDto;
using crm_domain::TaskEntity;

namespace {

// Used by the round trip, the text writer and the entity test, so a changed value here needs its
// expectations changed in each. It mixes ordinary values with awkward ones: an id of 12.0, an
// unreadable date, a blank name, progress without a total, a count of 3.7 and a key the record
// doesn't know.
const char* const kFullTask = R"({
    "id": 12.0, "title": "Call back", "description": "About the renewal", "comment": null,
    "completion_result": "  Agreed  ", "start_date": "2024-03-05T09:00:00Z", "deadline": "2024-03-06",
    "completed_at": "not a date",
    "type": {"id": 2, "name": "Call", "icon": {"name": "phone", "color": ""}},
    "status": {"id": 3, "name": "Open", "code": "open", "color": "#00AA00"},
    "priority": {"id": 1, "code": "high"},
    "owner": {"id": "sso-demo-1", "name": "   ", "first_name": "Ana", "photo": {"file": "https://x/a.png"}},
    "created_by": {"id": "sso-demo-2", "name": " Lee Moran "},
    "modified_by": {"id": "u3", "photo": null},
    "lead": {"id": 4, "name": "Lead"}, "opportunity": {"id": 101, "value": "1500.00", "currency": {"symbol": "€"}},
    "contact": {"id": 5, "last_name": "Ionescu", "job_title": "CTO"}, "company": {"id": 6},
    "pipeline_context": {"pipeline": {"id": 7, "name": "New business"}, "stage": null},
    "checklist_items": [{"id": 1, "name": "a", "is_completed": true}, {"id": 2, "is_completed": true}, {"id": 3}],
    "checklist_progress": {"completed": 5},
    "attachments_count": 2, "comments_count": 3.7, "is_reminder": true,
    "created_at": "2024-03-01T10:00:00+02:00", "modified_at": null, "unknown": "dropped"})";

TEST(CrmTaskRecord, ReadsWritesAndReadsAgainEveryKeyInOrder) {
    const TaskApiDto dto = TaskApiDto::fromJson(common::parseJson(kFullTask));
    const Json written = dto.toJson();
    // The order in which the record writes its keys. "unknown" is missing from it because the
    // record drops what it has no field for.
    const QStringList keys = {"id",
                              "title",
                              "description",
                              "comment",
                              "completion_result",
                              "start_date",
                              "deadline",
                              "completed_at",
                              "type",
                              "status",
                              "priority",
                              "owner",
                              "created_by",
                              "modified_by",
                              "lead",
                              "opportunity",
                              "contact",
                              "company",
                              "pipeline_context",
                              "checklist_items",
                              "checklist_progress",
                              "attachments_count",
                              "comments_count",
                              "is_reminder",
                              "created_at",
                              "modified_at"};
    QStringList writtenKeys;
    for (const auto& [key, value] : written.items()) writtenKeys << QString::fromStdString(key);
    EXPECT_EQ(writtenKeys, keys);
    // A whole number written as 12.0 is accepted as an id and goes out as 12.
    EXPECT_EQ(written["id"], 12);
    EXPECT_EQ(written["owner"]["id"], "sso-demo-1");
    // The empty colour survives the round trip; it becomes absent only in the entity.
    EXPECT_EQ(written["type"]["icon"].dump(), R"({"name":"phone","color":""})");
    // Nested records also write the keys that didn't come, as null.
    EXPECT_EQ(written["modified_by"].dump(),
              R"({"id":"u3","name":null,"first_name":null,"last_name":null,"email":null,"photo":null})");
    // Goes through text and the parser again, so that a value which changes its form when written
    // would be noticed.
    const TaskApiDto again = TaskApiDto::fromJson(common::parseJson(QByteArray::fromStdString(written.dump())));
    EXPECT_EQ(again, dto);
    // Equal records must have equal hashes, or lookups in hash containers would miss them.
    EXPECT_EQ(qHash(again), qHash(dto));
    EXPECT_EQ(again.toJson(), written);

    const Json bare = TaskApiDto::fromJson(Json{{"id", 1}}).toJson();
    // A task with nothing but an id still writes all 26 keys.
    ASSERT_EQ(bare.size(), 26u);
    for (const auto& [key, value] : bare.items())
        if (key != "id") EXPECT_TRUE(value.is_null()) << key;
}

// The text writer against the tree's dump, over records with odd values:
// escapes, letters beyond ASCII, empty and absent values, extreme numbers,
// JSON values of every kind.
TEST(CrmTaskRecord, TextWriterGivesTheTreesTextByteForByte) {
    // The second text has only absent fields. The third has both ends of the 64-bit range, control
    // characters including a zero inside the text, and an emoji written directly as well as by its
    // two surrogate escapes.
    const char* const tasks[] = {
        kFullTask,
        R"({"id": 1})",
        R"({"id": -9223372036854775808, "title": "", "description": "quote \" backslash \\ slash \/",
            "comment": "\b\f\n\r\t\u0001\u001f\u007f\u0000 end", "completion_result": "Câmp € 😀 \ud83d\ude00",
            "owner": {"id": ""}, "created_by": {"id": "\"", "photo": {"file": null}},
            "checklist_items": [], "checklist_progress": {}, "pipeline_context": {"pipeline": null, "stage": null},
            "attachments_count": 9223372036854775807, "comments_count": -0, "is_reminder": false,
            "type": {"id": 0, "icon": {}}, "opportunity": {"id": 3, "currency": {"symbol": "\u20ac"}}})",
    };
    for (const char* text : tasks) {
        const TaskApiDto task = TaskApiDto::fromJson(common::parseJson(text));
        std::string written;
        // The writer builds the text directly, without the tree, so its escaping, number format
        // and key order have to match dump() by themselves.
        task.writeJson(written);
        EXPECT_EQ(written, task.toJson().dump());
    }
    QList<TaskApiDto> list;
    for (const char* text : tasks) list.append(TaskApiDto::fromJson(common::parseJson(text)));
    std::string listText;
    // A list adds the brackets and commas, which the single records above don't exercise.
    common::JsonTextWriter::write(listText, list);
    Json tree = Json::array();
    for (const auto& task : list) tree.push_back(task.toJson());
    EXPECT_EQ(listText, tree.dump());

    // Records that carry JSON values as they came, and lists of records.
    const auto same = [](const auto& record) {
        std::string written;
        record.writeJson(written);
        EXPECT_EQ(written, record.toJson().dump());
    };
    // Nested lists inside lists, with orders and probabilities that came as text: "1e+21" must
    // stay that text and not be rewritten as a number.
    same(crm_data::CrmLifecycleDomainApiDto::fromJson(common::parseJson(R"({
        "id": 1, "key": "sales", "label": "Sales \u00e9", "enabled": true, "position": -2,
        "pipelines": [{"id": 10, "name": "New", "order": "1.5", "handoff_stage": 0, "stages": [
            {"id": 101, "name": "Won", "probability": "25.50", "order": "1e+21", "is_default": null},
            {"id": 102, "probability": "1e-7", "kind": "LOST\n"}]}],
        "engagement_types": [{"system_kind": "call"}, {}]})")));
    // The contact holds an arbitrary JSON value, here a list mixing kinds. Its numbers 1e-7 and
    // 1e21 test that the writer switches to exponents just as dump() does.
    same(crm_data::CrmOpportunitiesPageApiDto::fromJson(common::parseJson(R"({
        "count": 2, "next": 2, "previous": null, "results": [
        {"id": 17, "name": "Tab\there", "value": "1500.00", "currency": {"symbol": "€", "code": "EUR"},
         "contact": [1, 2.5, null, "x", {"a": 1e-7, "b": 1e21}], "company": 6, "lead": 700,
         "probability": 2.5, "state": "open",
         "status": {"id": 5, "pipeline": {"id": 10}}, "owner": {"id": "sso", "photo": {"file": "a"}}},
        {"id": 18, "probability": 1500.0}]})")));
    // The key is a number in one row and text in the other, and each must keep its kind.
    same(crm_data::CrmFilterOptionsPageApiDto::fromJson(
        common::parseJson(R"({"next": null, "results": [{"key": 1, "label": "\u0002"}, {"key": "a", "label": ""}]})")));
}

TEST(CrmTaskRecord, MapsToTheEntity) {
    // Set before toEntity is called, because the instants are turned into local time there.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const TaskEntity t = TaskApiDto::fromJson(common::parseJson(kFullTask)).toEntity();
    EXPECT_EQ(t.id, 12);
    EXPECT_EQ(t.completionResult, "Agreed");
    // 09:00 UTC is 11:00 in Bucharest, which is two hours ahead in early March.
    EXPECT_EQ(t.startDate, DateTime::utc(2024, 3, 5, 9).toLocal());
    // A deadline without a time is local midnight and is not shifted from UTC.
    EXPECT_EQ(t.deadline, DateTime::local(2024, 3, 6));
    // Text that is no date gives an absent value and does not fail the task.
    EXPECT_EQ(t.completedAt, std::nullopt);
    // The offset is applied first: 10:00+02:00 is 08:00 UTC.
    EXPECT_EQ(t.createdAt, DateTime::utc(2024, 3, 1, 8).toLocal());
    ASSERT_TRUE(t.type);
    EXPECT_EQ(t.type->iconName, "phone");
    // An empty colour counts as none.
    EXPECT_EQ(t.type->iconColor, std::nullopt);
    EXPECT_EQ(t.priority->name, "");
    // The name is only spaces, so the first name takes its place. The modifier below has no name
    // of any kind and ends with an empty one.
    EXPECT_EQ(t.owner->name, "Ana");
    EXPECT_EQ(t.owner->photoUrl, "https://x/a.png");
    EXPECT_EQ(t.createdBy->name, "Lee Moran");
    EXPECT_EQ(t.modifiedBy->name, "");
    EXPECT_EQ(t.modifiedBy->photoUrl, std::nullopt);
    EXPECT_EQ(t.opportunity->currency, "€");
    EXPECT_EQ(t.opportunity->value, "1500.00");
    // With just a last name, that is the whole name, with no space in front.
    EXPECT_EQ(t.contact->name, "Ionescu");
    EXPECT_EQ(t.company->name, "");
    EXPECT_EQ(t.pipeline->name, "New business");
    EXPECT_EQ(t.stage, std::nullopt);
    ASSERT_EQ(t.checklist.size(), 3);
    EXPECT_FALSE(t.checklist[2].isCompleted);
    // Taken as sent, though the list has three items and only two are completed. The done count
    // can therefore be larger than the total.
    EXPECT_EQ(t.checklistDone, 5);   // the count that came
    EXPECT_EQ(t.checklistTotal, 3);  // counted
    EXPECT_EQ(t.attachmentsCount, 2);
    // A fraction is cut off, not rounded.
    EXPECT_EQ(t.commentsCount, 3);
    EXPECT_TRUE(t.isReminder);
    // Checks only the start of the text. An absent value prints as null, and the completion result
    // appears trimmed.
    EXPECT_TRUE(
        t.toString().startsWith("TaskEntity(id: 12, title: Call back, description: About the renewal, "
                                "comment: null, completionResult: Agreed, "));
}

TEST(CrmTaskRecord, CountsAndDefaults) {
    // The two counts fall back separately: first the number in "checklist_progress", then a count
    // over the items, then 0. In the last case the total of 9 comes from the progress, while the 1
    // done is counted from the list.
    const struct {
        const char* text;
        qint64 done;
        qint64 total;
    } cases[] = {
        {R"({"id": 1})", 0, 0},
        {R"({"id": 1, "checklist_items": [{"id": 1, "is_completed": true}, {"id": 2, "is_completed": true}, {"id": 3}]})",
         2, 3},
        {R"({"id": 1, "checklist_progress": {"completed": 1, "total": 4}})", 1, 4},
        {R"({"id": 1, "checklist_progress": {"total": 9}, "checklist_items": [{"id": 1, "is_completed": true}]})", 1,
         9},
    };
    for (const auto& c : cases) {
        const TaskEntity t = TaskApiDto::fromJson(common::parseJson(c.text)).toEntity();
        EXPECT_EQ(t.checklistDone, c.done) << c.text;
        EXPECT_EQ(t.checklistTotal, c.total) << c.text;
    }
    // A completion result of spaces is absent, whereas an absent title becomes an empty string.
    const TaskEntity bare = TaskApiDto::fromJson(Json{{"id", 1}, {"completion_result", "   "}}).toEntity();
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.completionResult, std::nullopt);
    EXPECT_TRUE(bare.checklist.isEmpty());
    EXPECT_FALSE(bare.isReminder);
    // Comparing with an entity that sets only the id shows that the remaining fields all have
    // their defaults.
    EXPECT_EQ(bare, TaskEntity{.id = 1});
}

// One value of a wrong kind anywhere fails the whole task.
TEST(CrmTaskRecord, OneWrongKindFailsTheRead) {
    // Ids of tasks and statuses must be numbers, so "12" fails, while an owner's id must be text,
    // so 5 fails. Nothing is converted between kinds: an amount of 1500, a count of "2" and a flag
    // of 1 are refused too. An error inside a nested record or a list item is not contained there
    // but fails the task around it.
    const char* wrong[] = {
        R"({"title": "no id"})",
        R"({"id": "12"})",
        R"({"id": null})",
        R"({"id": 1, "status": {"name": "no id"}})",
        R"({"id": 1, "checklist_items": [{"name": "no id"}]})",
        R"({"id": 1, "checklist_items": [1]})",
        R"({"id": 1, "checklist_items": {"id": 1}})",
        R"({"id": 1, "owner": {"id": 5}})",
        R"({"id": 1, "opportunity": {"id": 2, "value": 1500}})",
        R"({"id": 1, "attachments_count": "2"})",
        R"({"id": 1, "is_reminder": 1})",
        R"({"id": 1, "type": "call"})",
        R"({"id": 1, "pipeline_context": {"stage": {"id": "x"}}})",
        R"([{"id": 1}])",
    };
    // EXPECT and not ASSERT, so that one accepted text doesn't hide the results for the others.
    for (const char* text : wrong)
        EXPECT_THROW(TaskApiDto::fromJson(common::parseJson(text)), common::TypeError) << text;
}

}  // namespace
