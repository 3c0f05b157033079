/*
 * Sets up a tasks repository over the fixture's `parts` and builds the JSON of a task board for a
 * test. registerIn() puts the repository in the locator under its domain interface, patches()
 * looks up afterwards what the server recorded, and board() is put together from column() and
 * task().
 */
#pragma once

#include <memory>

#include "common/json.h"
#include "common/service_locator.h"
#include "crm_data/modules/tasks/tasks_repository_impl.h"
#include "crm_fixture.h"

// The CRM tasks repository of the data package's fixture, registered in the
// locator, and the wire forms of the task board.
namespace crm_screens {

using common::Json;

struct CrmTasksServer : CrmFixture {
    void registerIn(common::ServiceLocator& locator) {
        locator.registerSingleton<crm_domain::TasksRepository>(std::make_shared<crm_data::TasksRepositoryImpl>(
            std::make_shared<crm_data::TasksApiService>(crm_data::CrmDataModule::getCrmDio(parts))));
    }
    // The path names one task: patches(11) looks at requests to "/crm/tasks/11", skips those of
    // another method and keeps the recorded order of the rest.
    QList<testing_support::RecordedRequest> patches(qint64 id) const {
        QList<testing_support::RecordedRequest> out;
        for (const auto& r : server.requestsTo(QStringLiteral("/crm/tasks/%1").arg(id)))
            if (r.method == "PATCH") out << r;
        return out;
    }

    static Json status(qint64 id, const char* name, const char* code = nullptr) {
        // The "code" key is written even without a code; wrapping nullptr in Json gives a JSON
        // null instead of passing on a null char pointer.
        return {{"id", id}, {"name", name}, {"code", code ? Json(code) : Json(nullptr)}, {"color", "#2563EB"}};
    }
    static Json task(qint64 id, const char* title, std::optional<qint64> statusId = std::nullopt) {
        Json t = {{"id", id}, {"title", title}};
        // Without a status id the "status" key is absent, not null.
        if (statusId) t["status"] = {{"id", *statusId}, {"name", "s"}};
        return t;
    }
    static Json column(const char* key, const char* label, Json cards, const char* code = nullptr,
                       bool hasMore = false) {
        return {{"key", key},
                {"label", label},
                {"code", code ? Json(code) : Json(nullptr)},
                {"color", "#16A34A"},
                {"cards", std::move(cards)},
                {"has_more", hasMore}};
    }
    // "To do" (1: tasks 11 and 12), "Doing" (2: task 21), "Done" (3, coded "done": task 31).
    static Json board() {
        // A column's key is the text of the status id its tasks carry: column "2" holds task 21,
        // whose status id is 2.
        return {
            {"columns", Json::array({column("1", "To do", Json::array({task(11, "Call Ana", 1), task(12, "Plan", 1)})),
                                     column("2", "Doing", Json::array({task(21, "Write offer", 2)})),
                                     column("3", "Done", Json::array({task(31, "Filed", 3)}), "done")})}};
    }
};

}  // namespace crm_screens
