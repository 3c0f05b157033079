// The CRM's records: 10,000 tasks with every nested record read and mapped
// to entities (aim: at most twice a bare parse of the same text) and written
// (aim: at most 1.5 times a bare dump of the same document); 2,000 custom
// field definitions read, deduplicated and sorted (aim 10 ms); and the
// lenient date reader (aim: a million texts a second).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSet>

#include "crm_data/crm_values.h"
#include "crm_data/models/task_api_dto.h"
#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"
#include "testing/benchmark_main.h"

namespace {

using common::Json;

Json person(const char* id, const char* name) {
    return {{"id", id},
            {"name", name},
            {"first_name", "Ana"},
            {"last_name", "Petrescu"},
            {"email", "demo@quorvel.test"},
            {"photo", {{"file", "https://cdn.quorvel.test/p/ana.png"}}}};
}

Json taskJson(qint64 id) {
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

const QByteArray& tasksText() {
    static const QByteArray text = [] {
        Json results = Json::array();
        for (qint64 id = 1; id <= 10'000; ++id) results.push_back(taskJson(id));
        return QByteArray::fromStdString(results.dump());
    }();
    return text;
}

void BM_TasksBareParse(benchmark::State& state) {
    const QByteArray& text = tasksText();
    for (auto _ : state) {
        Json parsed = Json::parse(text.constBegin(), text.constEnd());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_TasksBareParse)->Unit(benchmark::kMillisecond);

void BM_TasksReadAndMapped(benchmark::State& state) {
    const QByteArray& text = tasksText();
    for (auto _ : state) {
        const Json parsed = common::parseJson(text);
        QList<crm_domain::TaskEntity> tasks;
        tasks.reserve(qsizetype(parsed.size()));
        for (const Json& item : parsed) tasks.append(crm_data::TaskApiDto::fromJson(item).toEntity());
        benchmark::DoNotOptimize(tasks);
    }
}
BENCHMARK(BM_TasksReadAndMapped)->Unit(benchmark::kMillisecond);

void BM_TasksBareDump(benchmark::State& state) {
    const Json parsed = common::parseJson(tasksText());
    for (auto _ : state) {
        std::string text = parsed.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TasksBareDump)->Unit(benchmark::kMillisecond);

void BM_TasksWritten(benchmark::State& state) {
    QList<crm_data::TaskApiDto> tasks;
    for (const Json& item : common::parseJson(tasksText())) tasks.append(crm_data::TaskApiDto::fromJson(item));
    for (auto _ : state) {
        Json out = Json::array();
        for (const auto& task : tasks) out.push_back(task.toJson());
        std::string text = out.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TasksWritten)->Unit(benchmark::kMillisecond);

// Ten pages of 200 definitions, every tenth one on two pages.
void BM_FieldDefinitionsReadDeduplicatedSorted(benchmark::State& state) {
    QList<Json> pages;
    for (int p = 0; p < 10; ++p) {
        Json results = Json::array();
        for (int i = 0; i < 200; ++i) {
            const qint64 id = p * 200 + i - (i % 10 == 0 && p > 0 ? 200 : 0);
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
        pages.append(Json{{"next", p < 9 ? Json("next") : Json(nullptr)}, {"results", results}});
    }
    for (auto _ : state) {
        QList<crm_domain::CrmCustomFieldEntity> fields;
        QSet<qint64> seen;
        for (const Json& page : pages) crm_data::collectCustomFields(page["results"], fields, seen);
        crm_data::sortCustomFields(fields);
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_FieldDefinitionsReadDeduplicatedSorted)->Unit(benchmark::kMillisecond);

void BM_LenientDate(benchmark::State& state) {
    const Json texts[] = {Json("2025-03-05T10:20:30Z"), Json("2025-03-05"), Json("2025-03-05T10:20:30.123456+02:00"),
                          Json("not a date")};
    size_t i = 0;
    for (auto _ : state) {
        auto read = crm_data::lenientDate(texts[i++ % 4]);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LenientDate);

void BM_LenientDateOfOneForm(benchmark::State& state) {
    const Json texts[] = {Json("2025-03-05T10:20:30Z"), Json("2025-03-05"), Json("2025-03-05T10:20:30.123456+02:00"),
                          Json("not a date")};
    const Json& text = texts[state.range(0)];
    for (auto _ : state) {
        auto read = crm_data::lenientDate(text);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_LenientDateOfOneForm)->DenseRange(0, 3);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
