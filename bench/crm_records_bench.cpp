// The CRM's records: 10,000 tasks with every nested record read and mapped
// to entities (aim: at most twice a bare parse of the same text) and written
// (aim: at most 1.5 times a bare dump of the same document); 2,000 custom
// field definitions read, deduplicated and sorted (aim 10 ms); and the
// lenient date reader (aim: a million texts a second). The opportunities:
// 10,000 list rows, and 10,000 contact and lead rows through the directory
// reader, read and mapped (aim: at most twice a bare parse), and one
// opportunity with 500 custom-field values (aim 2 ms). The meetings: 2,000
// in ten pages from a local fake server through the range use case (aim
// 150 ms, the mapping 10 ms of it); the activity feed: 10,000 entries read
// and mapped (aim: at most twice a bare parse); a page of 1,000 messages
// of a conversation, each with a picture, read and mapped (aim: at most
// twice a bare parse).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSet>

#include "common/http/network_util.h"
#include "common/record_json.h"
#include "crm_data/crm_values.h"
#include "crm_data/models/crm_activity_api_dto.h"
#include "crm_data/models/crm_message_api_dto.h"
#include "crm_data/models/crm_opportunity_api_dto.h"
#include "crm_data/models/task_api_dto.h"
#include "crm_data/modules/contacts/crm_contact_parser.h"
#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"
#include "crm_data/modules/meetings/crm_meetings_repository_impl.h"
#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"

namespace {

using common::Json;

// Only `id` and `name` vary. The first and last name, email and photo stay the same whatever
// `name` says, so two persons made here can be told apart by those two fields alone.
Json person(const char* id, const char* name) {
    // The JSON library makes an object of a braced list only when each entry is a pair that starts
    // with a string. A single entry of another shape would turn the whole list into an array.
    return {{"id", id},
            {"name", name},
            {"first_name", "Ana"},
            {"last_name", "Petrescu"},
            {"email", "demo@quorvel.test"},
            {"photo", {{"file", "https://cdn.quorvel.test/p/ana.png"}}}};
}

// The id decides which optional parts a task has, so the list mixes filled and null fields. Id 12
// has both a completion result and a completion time, id 4 only the time, id 3 only the result,
// and id 5 neither. The dates come with no fraction, with three and with six digits, and one has
// an offset instead of Z. The last checklist item has no `is_completed` at all, so the reader also
// meets an absent key.
Json taskJson(qint64 id) {
    // Both sides of each choice between null and text are wrapped in `Json`. A bare `nullptr`
    // beside a string literal would become a null `const char*`, and building a string from that
    // is undefined.
    return {
        {"id", id},
        {"title", "Call back about the renewal " + std::to_string(id)},
        {"description", "Ask about the second site and the print run."},
        {"comment", nullptr},
        {"completion_result", id % 3 ? Json(nullptr) : Json("  Agreed on a call  ")},
        {"start_date", "2025-03-05T09:00:00Z"},
        {"deadline", "2025-03-07T15:30:00.123456+02:00"},
        {"completed_at", id % 4 ? Json(nullptr) : Json("2025-03-06T16:45:12.345Z")},
        {"type", {{"id", 2}, {"name", "Call"}, {"icon", {{"name", "phone"}, {"color", "#3366FF"}}}}},
        {"status", {{"id", 3}, {"name", "Open"}, {"code", "open"}, {"color", "#00AA00"}}},
        {"priority", {{"id", 1}, {"name", "High"}, {"code", "high"}, {"color", "#C9372C"}}},
        {"owner", person("sso-demo-1", "Ana Petrescu")},
        {"created_by", person("sso-demo-2", "Lee Moran")},
        {"modified_by", person("sso-demo-1", "Ana Petrescu")},
        {"lead", {{"id", id % 90 + 1}, {"name", "Inbound lead"}}},
        {"opportunity",
         {{"id", id % 120 + 1}, {"name", "Northwind renewal"}, {"value", "1500.00"}, {"currency", {{"symbol", "€"}}}}},
        {"contact",
         {{"id", 5},
          {"first_name", "Mara"},
          {"last_name", "Ionescu"},
          {"email", "mara@example.test"},
          {"job_title", "CTO"}}},
        {"company", {{"id", 6}, {"name", "Northwind Studio"}}},
        {"pipeline_context",
         {{"pipeline", {{"id", 10}, {"name", "New business"}}}, {"stage", {{"id", 102}, {"name", "Proposal"}}}}},
        {"checklist_items", Json::array({{{"id", 1}, {"name", "Send the offer"}, {"is_completed", true}},
                                         {{"id", 2}, {"name", "Book the call"}, {"is_completed", false}},
                                         {{"id", 3}, {"name", "Write notes"}}})},
        {"checklist_progress", {{"completed", 1}, {"total", 3}}},
        {"attachments_count", 2},
        {"comments_count", 4},
        {"is_reminder", id % 2 == 0},
        {"created_at", "2025-02-10T08:15:00Z"},
        {"modified_at", "2025-02-11T10:00:00.123456Z"}};
}

// The text is built on the first call and kept for the life of the program, so the task benchmarks
// work from the same bytes and the reference they hold stays valid. It is a bare array with no
// page object around it, which is why readers can loop over the parsed value directly.
const QByteArray& tasksText() {
    static const QByteArray text = [] {
        // The whole tree is built and then dumped once, so the cost falls on the first benchmark
        // that asks for the text, ahead of its timed loop.
        Json results = Json::array();
        for (qint64 id = 1; id <= 10'000; ++id) results.push_back(taskJson(id));
        return QByteArray::fromStdString(results.dump());
    }();
    return text;
}

void BM_TasksBareParse(benchmark::State& state) {
    // Fetched before the loop, so building the text is never counted as parsing.
    const QByteArray& text = tasksText();
    for (auto _ : state) {
        // Parses straight from the byte array's own range, with no copy into a string first. The
        // tree is also destroyed inside the loop, so freeing it is part of the time, as it is in
        // the benchmark that maps.
        Json parsed = Json::parse(text.constBegin(), text.constEnd());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_TasksBareParse)->Unit(benchmark::kMillisecond);

// Each run does the parse again and then takes each item through its dto to an entity. Dividing
// this time by that of the bare parse gives the ratio to watch, which holds only while both use
// `tasksText()`.
void BM_TasksReadAndMapped(benchmark::State& state) {
    const QByteArray& text = tasksText();
    for (auto _ : state) {
        const Json parsed = common::parseJson(text);
        QList<crm_domain::TaskEntity> tasks;
        // The top level is the array itself, so its size is the number of tasks. Reserving keeps
        // the regrowth of the list out of the measurement.
        tasks.reserve(qsizetype(parsed.size()));
        for (const Json& item : parsed) tasks.append(crm_data::TaskApiDto::fromJson(item).toEntity());
        benchmark::DoNotOptimize(tasks);
    }
}
BENCHMARK(BM_TasksReadAndMapped)->Unit(benchmark::kMillisecond);

void BM_TasksBareDump(benchmark::State& state) {
    // Parsed once outside the loop, so only the dump is timed. This is the baseline for both ways
    // of writing the tasks.
    const Json parsed = common::parseJson(tasksText());
    for (auto _ : state) {
        std::string text = parsed.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TasksBareDump)->Unit(benchmark::kMillisecond);

// Written straight as text by the records' own writer.
void BM_TasksWritten(benchmark::State& state) {
    QList<crm_data::TaskApiDto> tasks;
    // The dtos are read ahead of the timed loop, so the runs below count writing alone.
    for (const Json& item : common::parseJson(tasksText())) tasks.append(crm_data::TaskApiDto::fromJson(item));
    for (auto _ : state) {
        // A new string for each run starts without a buffer, so the growth of the text is paid
        // every time, just as `dump()` pays it for the string it returns.
        std::string text;
        common::JsonTextWriter::write(text, tasks);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TasksWritten)->Unit(benchmark::kMillisecond);

// The same through the JSON tree, for comparison.
void BM_TasksWrittenThroughTheTree(benchmark::State& state) {
    QList<crm_data::TaskApiDto> tasks;
    // The same dtos as in the direct writer's benchmark, so the two times differ only by the way
    // the text is made.
    for (const Json& item : common::parseJson(tasksText())) tasks.append(crm_data::TaskApiDto::fromJson(item));
    for (auto _ : state) {
        // The tree is built, dumped and freed within each run, so the time holds the price of the
        // extra step between dto and text.
        Json out = Json::array();
        for (const auto& task : tasks) out.push_back(task.toJson());
        std::string text = out.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TasksWrittenThroughTheTree)->Unit(benchmark::kMillisecond);

// Ten pages of 200 definitions, every tenth one on two pages.
void BM_FieldDefinitionsReadDeduplicatedSorted(benchmark::State& state) {
    QList<Json> pages;
    for (int p = 0; p < 10; ++p) {
        Json results = Json::array();
        for (int i = 0; i < 200; ++i) {
            // From the second page on, every tenth id is moved back by 200. With p = 1 and i = 10
            // the id is 210 - 200 = 10, which page 0 holds too; with p = 2 and i = 10 it is 410 -
            // 200 = 210, a number that page 1 left out.
            const qint64 id = p * 200 + i - (i % 10 == 0 && p > 0 ? 200 : 0);
            // The definitions vary in form on purpose of the data: names are padded with spaces,
            // `type` is a plain text or an object with a `value`, the group's order is a number
            // written as text, and the second option has a `label` where the first has a `value`.
            // Field orders run from 0 to 30, so many definitions share one and the sort meets
            // ties.
            results.push_back(
                {{"id", id},
                 {"code", "field_" + std::to_string(id)},
                 {"key_en", "  Field " + std::to_string(id) + " "},
                 {"key_ro", "Câmp"},
                 {"type", i % 3 ? Json("text") : Json({{"value", "select"}})},
                 {"group", {{"id", id % 7}, {"name", "Group"}, {"order", std::to_string(id % 7)}}},
                 {"order", double(id % 31)},
                 {"is_active", true},
                 {"deleted_at", nullptr},
                 {"options", Json::array({{{"code", "a"}, {"value", "A"}}, {{"code", "b"}, {"label", "B"}}})}});
        }
        // `next` is there for the shape of a page. The timed loop walks the list of pages and
        // reads only `results`.
        pages.append(Json{{"next", p < 9 ? Json("next") : Json(nullptr)}, {"results", results}});
    }
    for (auto _ : state) {
        // Both the list and the set start empty in every run and are then handed to all ten pages,
        // so an id from one page can be recognised on a later one. Moving them out of the loop
        // would carry one run's ids into the next.
        QList<crm_domain::CrmCustomFieldEntity> fields;
        QSet<qint64> seen;
        // `page` is const, and looking up a missing key with `[]` on a const JSON value is
        // undefined, so each page built above must have `results`.
        for (const Json& page : pages) crm_data::collectCustomFields(page["results"], fields, seen);
        // Sorting waits until the last page is in, because the order runs across pages and not
        // within each one.
        crm_data::sortCustomFields(fields);
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_FieldDefinitionsReadDeduplicatedSorted)->Unit(benchmark::kMillisecond);

void BM_LenientDate(benchmark::State& state) {
    // A time in UTC, a day without a time, a time with a fraction and an offset, and a text that
    // is no date, so the failing path is measured too.
    const Json texts[] = {Json("2025-03-05T10:20:30Z"), Json("2025-03-05"), Json("2025-03-05T10:20:30.123456+02:00"),
                          Json("not a date")};
    size_t i = 0;
    for (auto _ : state) {
        // One text a run, taken in turn, so the result is an average over the four forms. A fifth
        // text would be left out until the 4 here is raised.
        auto read = crm_data::lenientDate(texts[i++ % 4]);
        benchmark::DoNotOptimize(read);
    }
    // One run reads one text, so the run count is the item count and the report shows texts per
    // second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LenientDate);

// Times each form by itself, since the average over all four can hide one slow form. The argument
// is the index into `texts`, in the same order as in the mixed benchmark.
void BM_LenientDateOfOneForm(benchmark::State& state) {
    const Json texts[] = {Json("2025-03-05T10:20:30Z"), Json("2025-03-05"), Json("2025-03-05T10:20:30.123456+02:00"),
                          Json("not a date")};
    // `range(0)` is the first argument of the benchmark, not a range of texts. It must stay below
    // the number of entries above.
    const Json& text = texts[state.range(0)];
    for (auto _ : state) {
        auto read = crm_data::lenientDate(text);
        benchmark::DoNotOptimize(read);
    }
}
// `DenseRange` includes both ends, so this registers four runs, for indexes 0, 1, 2 and 3.
BENCHMARK(BM_LenientDateOfOneForm)->DenseRange(0, 3);

// A text of `count` items made by `item`, and a bare parse of it.
template <class Item>
QByteArray listText(qint64 count, Item item) {
    // `item` is called with 1 up to `count`, never 0, so rows that depend on the id's remainder
    // are spread the same way in every text of that length.
    Json results = Json::array();
    for (qint64 id = 1; id <= count; ++id) results.push_back(item(id));
    // The rows are wrapped as one page of a paged answer. `count` matches the rows present, and
    // `next` is always 2, so a reader finds a further page announced that no benchmark here asks
    // for.
    return QByteArray::fromStdString(Json{{"count", count}, {"next", 2}, {"results", results}}.dump());
}

// `value` is a number written as text, and `lead` is a bare id and not an object: null for three
// rows in four, and 704 for row 4. A reader that expected a nested lead as in the tasks would meet
// another shape here.
Json opportunityRow(qint64 id) {
    return {{"id", id},
            {"name", "Website relaunch " + std::to_string(id)},
            {"opportunity_number", "OPP-" + std::to_string(id)},
            {"value", "1500.00"},
            {"currency", {{"symbol", "€"}, {"code", "EUR"}}},
            {"contact", {{"id", 5}, {"first_name", "Mara"}, {"last_name", "Ionescu"}}},
            {"company", {{"id", 6}, {"name", "Northwind Studio"}}},
            {"lead", id % 4 ? Json(nullptr) : Json(700 + id)},
            {"status", {{"id", 101}, {"name", "Qualified"}, {"pipeline", {{"id", 10}}}}},
            {"owner", person("sso-demo-1", "Ana Petrescu")},
            {"probability", 40},
            {"state", "open"},
            {"outcome_key", nullptr},
            {"stage_entered_at", "2025-03-05T10:00:00Z"},
            {"status_since", "2025-03-05T10:00:00Z"},
            {"close_date", nullptr},
            {"created_at", "2025-02-10T08:15:00Z"},
            {"modified_at", "2025-02-11T10:00:00.123456Z"}};
}

// The primary phone number stands second, so choosing by the `is_primary` flag and taking the
// first one give different answers.
Json contactRow(qint64 id) {
    return {{"id", id},
            {"first_name", "Mara"},
            {"last_name", "Ionescu " + std::to_string(id)},
            {"job_title", "CTO"},
            {"email", "mara@example.test"},
            {"avatar_url", nullptr},
            {"is_client", id % 2 == 0},
            {"company", {{"id", 6}, {"name", "Northwind Studio"}}},
            {"phone_numbers", Json::array({{{"id", 1}, {"number", "+40 721 123 456"}, {"is_primary", false}},
                                           {{"id", 2}, {"number", "+40 721 555 014"}, {"is_primary", true}}})}};
}

// Every third lead has no name, and the lead's own email and phone are null in all of them, while
// the nested contact carries both. The contact is a complete `contactRow`, so changing that
// function also changes the size and cost of the lead rows.
Json leadRow(qint64 id) {
    return {{"id", id},
            {"name", id % 3 ? Json("Fair lead " + std::to_string(id)) : Json(nullptr)},
            {"status", {{"id", 1}, {"name", "New"}, {"color", "#22AA66"}}},
            {"contact", contactRow(id)},
            {"company", {{"id", 6}, {"name", "Northwind Studio"}}},
            {"email", nullptr},
            {"phone_number", nullptr},
            {"owner", {{"name", "Ana Petrescu"}}},
            {"source", {{"id", 1}, {"name", "Website"}}},
            {"created_at", "2025-02-10T08:15:00Z"}};
}

// The shared baseline: parse, keep the result alive, free it. The text is made by the caller
// before the loop starts, and a temporary passed in lives until this function returns.
void bareParse(benchmark::State& state, const QByteArray& text) {
    for (auto _ : state) {
        Json parsed = Json::parse(text.constBegin(), text.constEnd());
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_OpportunityRowsBareParse(benchmark::State& state) { bareParse(state, listText(10'000, opportunityRow)); }
BENCHMARK(BM_OpportunityRowsBareParse)->Unit(benchmark::kMillisecond);

void BM_OpportunityRowsReadAndMapped(benchmark::State& state) {
    // Must be made with the same count and row function as the bare parse above, or the ratio of
    // the two compares different texts.
    const QByteArray text = listText(10'000, opportunityRow);
    for (auto _ : state) {
        auto page = crm_data::CrmOpportunitiesPageApiDto::fromJson(common::parseJson(text)).toEntity();
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_OpportunityRowsReadAndMapped)->Unit(benchmark::kMillisecond);

// Parses both texts in each run, because the benchmark it is measured against reads both lists in
// one run as well.
void BM_ContactAndLeadRowsBareParse(benchmark::State& state) {
    const QByteArray contacts = listText(10'000, contactRow);
    const QByteArray leads = listText(10'000, leadRow);
    for (auto _ : state) {
        Json a = Json::parse(contacts.constBegin(), contacts.constEnd());
        Json b = Json::parse(leads.constBegin(), leads.constEnd());
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_ContactAndLeadRowsBareParse)->Unit(benchmark::kMillisecond);

void BM_ContactAndLeadRowsReadAndMapped(benchmark::State& state) {
    using crm_data::CrmContactParser;
    const QByteArray contacts = listText(10'000, contactRow);
    const QByteArray leads = listText(10'000, leadRow);
    for (auto _ : state) {
        // One page reader serves both lists: the template argument names the entity, and the
        // function passed in turns a single row into it.
        auto a = CrmContactParser::page<crm_domain::CrmContactListItemEntity>(common::parseJson(contacts),
                                                                              &CrmContactParser::listItem);
        auto b = CrmContactParser::page<crm_domain::CrmLeadListItemEntity>(common::parseJson(leads),
                                                                           &CrmContactParser::lead);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_ContactAndLeadRowsReadAndMapped)->Unit(benchmark::kMillisecond);

// Builds one opportunity whose custom fields are all in a single group. Every third field,
// starting with 0, is a boolean holding `true`, which makes 167 of the 500; the other 333 hold
// texts such as "value 1". Each has two values, so 1,000 values are read per run.
void BM_OpportunityWith500FieldValues(benchmark::State& state) {
    Json items = Json::array();
    for (int i = 0; i < 500; ++i)
        items.push_back({{"field_id", i},
                         {"field_type", i % 3 ? "text" : "boolean"},
                         {"field_key_en", "Field " + std::to_string(i)},
                         {"field_key_ro", "Câmp " + std::to_string(i)},
                         {"values", Json::array({{{"value", i % 3 ? Json("value " + std::to_string(i)) : Json(true)}},
                                                 {{"label", "Second"}, {"value", "b"}}})}});
    const Json answer = {
        {"id", 17},
        {"name", "Northwind renewal"},
        {"status", {{"id", 5}, {"name", "Proposal"}, {"pipeline", {{"id", 10}, {"name", "New"}}}}},
        {"custom_field_values",
         {{"groups", Json::array({{{"name", "All"}, {"items", items}}})}, {"ungrouped", Json::array()}}}};
    for (auto _ : state) {
        // The answer is already a tree, so the time covers the walk through groups, items and
        // values and leaves out parsing the text.
        auto detail = crm_data::CrmOpportunityDetailParser::detail(answer);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_OpportunityWith500FieldValues)->Unit(benchmark::kMillisecond);

// Every ninth meeting is canceled. The meeting link is present even when `is_online_meeting` is
// false, and the attendee's name is empty instead of absent, so a reader has to tell these cases
// apart by more than whether the key exists.
Json meetingJson(qint64 id) {
    return {{"id", id},
            {"title", "Client visit " + std::to_string(id)},
            {"body", "Bring the print samples."},
            {"location", "Northwind Studio, room 2"},
            {"starts_at", "2025-03-05T09:00:00Z"},
            {"ends_at", "2025-03-05T09:45:00.123456Z"},
            {"is_all_day", false},
            {"status", id % 9 ? "scheduled" : "canceled"},
            {"is_online_meeting", id % 2 == 0},
            {"online_meeting_url", "https://meet.quorvel.test/" + std::to_string(id)},
            {"attendees", Json::array({{{"name", ""}, {"email", "mara@example.test"}, {"contact", 501}}})},
            {"participants",
             Json::array({{{"user", {{"id", "sso-demo-1"}, {"name", "Ana Petrescu"}}}, {"response", "accepted"}}})},
            {"organizer", {{"id", "sso-demo-1"}, {"name", "Ana Petrescu"}, {"email", "demo@quorvel.test"}}},
            {"host", nullptr},
            {"cancel_comment", nullptr},
            {"can_edit", true},
            {"can_cancel", true}};
}

// Ten pages of 200 from a server on 127.0.0.1.
void BM_MeetingsOfARangeInTenPages(benchmark::State& state) {
    // Declared first, so it is destroyed last and outlives the client and the use case that talk
    // to it.
    testing_support::FakeHttpServer server;
    QList<testing_support::FakeReply> pages;
    for (int p = 1; p <= 10; ++p) {
        Json results = Json::array();
        // Page 1 has ids 1000 to 1199 and page 2 starts at 2000. As 200 is less than the step of
        // 1000, no id occurs twice and all 2,000 meetings are distinct.
        for (int i = 0; i < 200; ++i) results.push_back(meetingJson(p * 1000 + i));
        // Pages 1 to 9 name the page after them and page 10 has null, which marks the end of the
        // range.
        pages.append(testing_support::FakeReply::json(
            200, Json{{"count", 2000}, {"next", p < 10 ? Json(p + 1) : Json(nullptr)}, {"results", results}}));
    }
    // The client gets an empty list of interceptors, so none adds to the time of a request.
    const auto client = common::NetworkUtil::buildDio(
        [](const common::HttpClientPtr&) { return QList<common::InterceptorPtr>{}; }, server.baseUrl());
    // The use case runs over the real repository and service, so a run takes in the requests, the
    // parsing and the mapping, and not only the loop over pages.
    crm_domain::GetCrmMeetingsUseCase range(std::make_shared<crm_data::CrmMeetingsRepositoryImpl>(
        std::make_shared<crm_data::CrmMeetingsApiService>(client)));
    // The month contains 5 March 2025, the day on which every meeting made above takes place.
    const crm_domain::GetCrmMeetingsUseCaseParams month{common::DateTime::utc(2025, 3, 1),
                                                        common::DateTime::utc(2025, 3, 31), std::nullopt};
    for (auto _ : state) {
        // The ten replies are set up again for each run, since each run reads the range from its
        // first page. This happens inside the loop and is part of the time.
        server.onSequence("GET", "/meetings", pages);
        auto meetings = testing_support::await(range.call(month));
        // `isLeft()` is tested first, so `right()` is read only from a success. The count catches
        // a run that stopped early, which would otherwise look fast. `SkipWithError` does not
        // leave the body; the loop ends when it next asks for a run.
        if (meetings.isLeft() || meetings.right().size() != 2000) state.SkipWithError("the range did not read");
        benchmark::DoNotOptimize(meetings);
    }
}
BENCHMARK(BM_MeetingsOfARangeInTenPages)->Unit(benchmark::kMillisecond);

// Maps the same number of meetings as the range benchmark but from one ready tree, so the
// difference between the two is mostly requests and parsing.
void BM_MeetingsMapped(benchmark::State& state) {
    Json results = Json::array();
    for (int i = 0; i < 2000; ++i) results.push_back(meetingJson(i));
    const Json page = {{"count", 2000}, {"next", nullptr}, {"results", results}};
    for (auto _ : state) {
        auto mapped = crm_data::CrmMeetingsPageApiDto::fromJson(page).toEntity();
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(BM_MeetingsMapped)->Unit(benchmark::kMillisecond);

// Two entries in three have a null comment, and every fiftieth is hidden, which makes 200 of the
// 10,000. The Russian description is empty while the other languages are filled, so empty text and
// null both occur.
Json feedEntry(qint64 id) {
    return {{"id", id},
            {"category", "chat"},
            {"type", "message"},
            {"action", "created"},
            {"channel", "whatsapp"},
            {"description", "Answered on WhatsApp"},
            {"description_en", "Answered on WhatsApp"},
            {"description_ro", "A răspuns pe WhatsApp"},
            {"description_ru", ""},
            {"description_it", "Ha risposto su WhatsApp"},
            {"comment", id % 3 ? Json(nullptr) : Json("Follow up")},
            {"is_system", false},
            {"is_hidden", id % 50 == 0},
            {"deleted_at", nullptr},
            {"created_at", "2025-03-05T10:00:00.123456Z"},
            {"created_by", {{"id", "sso-demo-1"}, {"name", "Ana Petrescu"}, {"photo", {{"file", "https://p/a.png"}}}}},
            {"record", {{"kind", "opportunity"}, {"id", 101}, {"name", "Northwind renewal"}}}};
}

// The page is put together by hand because it has no `count`, which `listText` would add.
void BM_FeedBareParse(benchmark::State& state) {
    Json results = Json::array();
    for (qint64 id = 1; id <= 10'000; ++id) results.push_back(feedEntry(id));
    bareParse(state, QByteArray::fromStdString(Json{{"next", 2}, {"results", results}}.dump()));
}
BENCHMARK(BM_FeedBareParse)->Unit(benchmark::kMillisecond);

void BM_FeedReadAndMapped(benchmark::State& state) {
    Json results = Json::array();
    for (qint64 id = 1; id <= 10'000; ++id) results.push_back(feedEntry(id));
    // This has to stay the same text as in the bare parse of the feed. A field or a row changed in
    // only one of them would shift the ratio without any change in the reader.
    const QByteArray text = QByteArray::fromStdString(Json{{"next", 2}, {"results", results}}.dump());
    for (auto _ : state) {
        auto page = crm_data::CrmActivityPageApiDto::fromJson(common::parseJson(text)).toEntity();
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_FeedReadAndMapped)->Unit(benchmark::kMillisecond);

// Odd ids are outbound and even ones inbound, and every fifth is sent by automation. The author's
// name and the picture's title have spaces around them, and the size is written as a
// floating-point number, so the reader also has to handle values that are not in their final form.
Json messageJson(qint64 id) {
    return {{"id", id},
            {"direction", id % 2 ? "outbound" : "inbound"},
            {"author", "sso-demo-1"},
            {"author_name", " Ana Petrescu "},
            {"sent_by_automation", id % 5 == 0},
            {"text", "The offer for the spring run, as promised " + std::to_string(id)},
            {"type", "image"},
            {"attachment",
             {{"title", " shelf.jpg "},
              {"type", "image"},
              {"file", "https://files.quorvel.test/crm/" + std::to_string(id) + "/shelf.jpg"},
              {"download_url", "https://files.quorvel.test/crm/" + std::to_string(id) + "/download"},
              {"preview",
               {{"width", 1280},
                {"height", 960},
                {"thumb_url", "https://files.quorvel.test/t.jpg"},
                {"display_url", "https://files.quorvel.test/d.jpg"},
                {"full_url", "https://files.quorvel.test/f.jpg"}}},
              {"metadata", {{"_content_type", "image/jpeg"}, {"_size", 284211.0}}}}},
            {"status", "delivered"},
            {"error_message", nullptr},
            {"is_deleted", false},
            {"read_at", "2025-03-05T10:02:00Z"},
            {"edited_at", nullptr},
            {"created_at", "2025-03-05T10:00:00.123456Z"}};
}

// Here `next` is a whole address with the page number in its query, unlike the other lists, where
// it is the number itself.
QByteArray messagesPage() {
    Json results = Json::array();
    for (qint64 id = 1; id <= 1000; ++id) results.push_back(messageJson(id));
    return QByteArray::fromStdString(Json{
        {"next", "https://crm.quorvel.test/crm/integrations/widget/messages?identity=c1&page=2"},
        {"results", results}}.dump());
}

void BM_MessagesBareParse(benchmark::State& state) { bareParse(state, messagesPage()); }
BENCHMARK(BM_MessagesBareParse)->Unit(benchmark::kMillisecond);

// A page of 1,000 messages, each with a picture: read and mapped.
void BM_MessagesReadAndMapped(benchmark::State& state) {
    // Made once before the loop by the function that also feeds the bare parse, so both see
    // identical bytes.
    const QByteArray text = messagesPage();
    for (auto _ : state) {
        auto page = crm_data::CrmMessagesPageApiDto::fromJson(common::parseJson(text)).toEntity();
        // Expects the 2 to have been taken out of the address in `next`. The check keeps a page
        // that was read only in part from passing as a fast result.
        if (page.messages.size() != 1000 || page.next != 2) state.SkipWithError("the page did not read");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_MessagesReadAndMapped)->Unit(benchmark::kMillisecond);

}  // namespace

// A `QCoreApplication` is enough because nothing here draws. It still has to exist, as the
// meetings benchmark waits on network replies that need Qt's event loop.
int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
