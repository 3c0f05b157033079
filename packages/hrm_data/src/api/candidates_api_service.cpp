/*
 * Builds the candidate and application requests on m_client, with the id placed in the path, and
 * moves the JSON body out of the response. Making sense of that body, or ignoring it, is left to
 * the caller.
 */
#include "hrm_data/api/candidates_api_service.h"

namespace hrm_data {

QCoro::Task<common::Json> CandidatesApiService::getCandidate(qint64 id) {
    auto response = co_await m_client->get(QStringLiteral("candidates/%1").arg(id));
    co_return std::move(response.data);
}

QCoro::Task<common::Json> CandidatesApiService::advanceApplication(qint64 id) {
    auto response = co_await m_client->post(QStringLiteral("applications/%1/advance").arg(id));
    co_return std::move(response.data);
}

QCoro::Task<common::Json> CandidatesApiService::refuseApplication(qint64 id, common::Json body) {
    auto response = co_await m_client->post(QStringLiteral("applications/%1/refuse").arg(id), std::move(body));
    co_return std::move(response.data);
}

}  // namespace hrm_data
