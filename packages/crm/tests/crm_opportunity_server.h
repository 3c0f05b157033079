/*
 * Registers the data sources of the opportunity page on top of the inherited pipeline server, and
 * builds the JSON answers that tests hand to it. A test calls registerAll on its locator, then
 * composes replies from the static builders, nesting one inside another: a stageRef goes into a
 * deal, a group into a definition, and a list of definitions or rows into its envelope. The
 * builders keep no state, so each call returns a fresh value the test may change without touching
 * another.
 */
#pragma once

#include <memory>

#include "common/json.h"
#include "common/service_locator.h"
#include "crm_data/modules/meetings/crm_meetings_repository_impl.h"
#include "crm_data/modules/tasks/tasks_repository_impl.h"
#include "crm_pipeline_server.h"

// One opportunity on the fake server: every repository the opportunity page
// reads (the record, the pipelines, the custom fields, the option lists, the
// tasks, the meetings and the products) on real clients, and the wire forms
// of what it answers.
namespace crm_screens {

struct CrmOpportunityServer : CrmPipelineServer {
    // registerIn goes first and the page's own repositories are added after it. Tasks and meetings
    // get real repository and service objects over a client made from the same inherited parts, so
    // their answers pass through the real parsing instead of a stub.
    void registerAll(common::ServiceLocator& locator) {
        registerIn(locator);
        locator.registerSingleton<crm_domain::CrmFilterOptionsRepository>(CrmFixture::options);
        locator.registerSingleton<crm_domain::CrmCustomFieldsRepository>(fields);
        locator.registerSingleton<crm_domain::TasksRepository>(std::make_shared<crm_data::TasksRepositoryImpl>(
            std::make_shared<crm_data::TasksApiService>(crm_data::CrmDataModule::getCrmDio(parts))));
        locator.registerSingleton<crm_domain::CrmMeetingsRepository>(
            std::make_shared<crm_data::CrmMeetingsRepositoryImpl>(
                std::make_shared<crm_data::CrmMeetingsApiService>(crm_data::CrmDataModule::getCrmDio(parts))));
    }

    // The stage of `stageId` with its pipeline, as a record names it.
    static Json stageRef(qint64 stageId, const char* name, qint64 pipeline, const char* pipelineName,
                         const char* kind = "OPEN") {
        // The kind marks the stage as open or closed, whatever its name says. Pass "WON" for a
        // closed one; the colour is the same for all stages.
        return {{"id", stageId},
                {"name", name},
                {"color", "#3366FF"},
                {"kind", kind},
                {"pipeline", {{"id", pipeline}, {"name", pipelineName}}}};
    }
    // Deal 7 in "New business" at "Proposal", with every detail field.
    static Json deal(Json stage = stageRef(102, "Proposal", 10, "New business")) {
        // The field types differ on purpose of the wire form: value is text ("1234.5") while
        // probability is a number, the owner's id is text while the contact's is a number, and the
        // phone number is too large for 32 bits. Json::array states that braces hold a list, since
        // bare name and value pairs become an object here.
        return {
            {"id", 7},
            {"name", "Northwind renewal"},
            {"opportunity_number", "OPP-7"},
            {"value", "1234.5"},
            {"currency", {{"symbol", "€"}, {"code", "EUR"}}},
            {"status", stage},
            {"status_since", "2024-03-01T10:00:00Z"},
            {"probability", 37.5},
            {"owner", {{"id", "42"}, {"name", "Ana Petrescu"}, {"photo", nullptr}}},
            {"source", {{"id", 1}, {"name", "Website"}}},
            {"notes", "Call after the fair"},
            {"phone_number", 40721000007},
            {"reason", nullptr},
            {"close_comment", nullptr},
            {"close_date", "2024-06-30"},
            {"is_tender", false},
            {"created_at", "2024-02-01T09:30:00Z"},
            {"tags", Json::array({{{"id", 1}, {"name", "VIP"}, {"color", "#C9372C"}}})},
            {"contact",
             {{"id", 501}, {"first_name", "Mara"}, {"last_name", "Ionescu"}, {"email", "mara@example.test"}}},
            {"company", {{"id", 601}, {"name", "Northwind Studio"}}},
            {"custom_field_values",
             {{"groups", Json::array({{{"name", "Commercial"},
                                       {"items", Json::array({{{"field_id", 403},
                                                               {"field_type", "money"},
                                                               {"field_key_en", "Contract value"},
                                                               {"values", Json::array({{{"value", "1200"}}})}}})}}})},
              {"ungrouped", Json::array({{{"field_id", 404},
                                          {"field_type", "text"},
                                          {"field_key_en", "Ticket"},
                                          {"values", Json::array({{{"value", "T-9"}}})}}})}}}};
    }
    static Json definition(qint64 id, const char* type, const char* label, Json group = nullptr) {
        // The code follows from the id, so field 403 gets "f403". A null group, the default,
        // leaves the field ungrouped.
        return {{"id", id}, {"code", "f" + std::to_string(id)}, {"key_en", label}, {"type", type}, {"group", group}};
    }
    static Json group(qint64 id, const char* name) { return {{"id", id}, {"name", name}, {"order", id}}; }
    static Json definitions(Json list) { return {{"fields", {{"pipeline", std::move(list)}}}}; }
    static Json optionList(Json list) {
        // Braced values are evaluated from left to right, so the size is read before the list is
        // moved away. Keep count ahead of results.
        return {{"count", list.size()}, {"next", nullptr}, {"results", std::move(list)}};
    }
    // With both defaults the task is open and has no due date. Pass completed as a time to make it
    // done.
    static Json task(qint64 id, const char* title, Json deadline = nullptr, Json completed = nullptr) {
        return {{"id", id},
                {"title", title},
                {"deadline", std::move(deadline)},
                {"completed_at", std::move(completed)},
                {"owner", {{"id", "42"}, {"name", "Ana Petrescu"}}}};
    }
    static Json meeting(qint64 id, const char* title, const char* start, const char* end,
                        const char* status = "scheduled") {
        return {{"id", id},       {"title", title},   {"starts_at", start},
                {"ends_at", end}, {"status", status}, {"location", "Office"}};
    }
    static Json product(qint64 id, const char* name, double quantity, double price, Json currency) {
        // One id serves both the line and the product inside it, so tests need a different id for
        // each line they want to tell apart.
        return {{"id", id},
                {"product", {{"id", id}, {"name", name}}},
                {"quantity", quantity},
                {"unit_price", price},
                {"currency", std::move(currency)}};
    }
    static Json page(Json results) {
        return {{"count", results.size()}, {"next", nullptr}, {"results", std::move(results)}};
    }
};

}  // namespace crm_screens
