#pragma once

#include <memory>

#include "common/json.h"
#include "common/service_locator.h"
#include "crm_fixture.h"

// The CRM's lifecycle and opportunity repositories of the data package's
// fixture, registered in the locator, and the wire forms of the pipelines and
// rows the pipeline screens read.
namespace crm_screens {

using common::Json;

struct CrmPipelineServer : CrmFixture {
    // Registers the two repositories; the use cases are the domain's own.
    void registerIn(common::ServiceLocator& locator) {
        locator.registerSingleton<crm_domain::CrmLifecycleRepository>(lifecycle);
        locator.registerSingleton<crm_domain::CrmOpportunitiesRepository>(
            std::make_shared<crm_data::CrmOpportunitiesRepositoryImpl>(
                std::make_shared<crm_data::CrmOpportunitiesApiService>(crm_data::CrmDataModule::getCrmDio(parts))));
    }

    QList<testing_support::RecordedRequest> listRequests() const {
        return server.requestsTo(QStringLiteral("/crm/opportunities"));
    }

    static Json stage(qint64 id, const char* name, const char* kind = "OPEN") {
        return {
            {"id", id},          {"name", name}, {"kind", kind}, {"probability", "25"}, {"order", std::to_string(id)},
            {"color", "#3366FF"}};
    }
    // Sales with "New business" (10: stages 101-103 and the lost 105) and
    // "Renewals" (11, asks a reason for its lost stage 113), and the leads
    // domain with its pipeline 13.
    static Json domains() {
        return Json::array(
            {{{"id", 1},
              {"key", "sales"},
              {"label", "Sales"},
              {"record_name", "Opportunity"},
              {"record_name_plural", "Opportunities"},
              {"position", 1},
              {"pipelines",
               Json::array({{{"id", 10},
                             {"name", "New business"},
                             {"is_default", true},
                             {"stages", Json::array({stage(101, "Qualified"), stage(102, "Proposal"),
                                                     stage(103, "Negotiation"), stage(105, "Lost", "LOST")})}},
                            {{"id", 11},
                             {"name", "Renewals"},
                             {"requires_outcome_reason", true},
                             {"stages", Json::array({stage(111, "Up for renewal"), stage(113, "Churned", "LOST")})}}})},
              {"engagement_types", Json::array({{{"system_kind", "DEAL"}}})}},
             {{"id", 3},
              {"key", "leads"},
              {"label", "Leads"},
              {"record_name", "Lead"},
              {"record_name_plural", "Leads"},
              {"position", 2},
              {"pipelines",
               Json::array({{{"id", 13}, {"name", "Inbound"}, {"stages", Json::array({stage(131, "New")})}}})},
              {"engagement_types", Json::array({{{"system_kind", "LEAD"}}})}}});
    }
    static Json row(qint64 id, const char* name, qint64 stage, qint64 pipeline = 10) {
        return {{"id", id},
                {"name", name},
                {"opportunity_number", "OPP-" + std::to_string(id)},
                {"value", "1000.00"},
                {"status", {{"id", stage}, {"pipeline", {{"id", pipeline}}}}},
                {"status_since", "2024-03-01T10:00:00Z"}};
    }
    static Json page(const Json& rows, qint64 count, std::optional<qint64> next = std::nullopt) {
        return {{"count", count}, {"next", next ? Json(*next) : Json(nullptr)}, {"results", rows}};
    }
};

}  // namespace crm_screens
