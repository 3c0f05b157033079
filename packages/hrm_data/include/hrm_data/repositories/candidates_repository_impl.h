#pragma once

#include <memory>

#include "hrm_data/api/candidates_api_service.h"
#include "hrm_domain/repositories/candidates_repository.h"

namespace hrm_data {

class CandidatesRepositoryImpl : public hrm_domain::CandidatesRepository {
public:
    explicit CandidatesRepositoryImpl(std::shared_ptr<CandidatesApiService> api) : m_api(std::move(api)) {}

    // An answer that is not a JSON object is an OtherFailure holding it, and
    // is not logged.
    QCoro::Task<common::Result<hrm_domain::HrmCandidateEntity>> getCandidate(qint64 candidateId) override;
    QCoro::Task<common::Result<common::Unit>> advanceApplication(qint64 applicationId) override;
    // Sends "refusal_reason" always (null without a reason) and "comment"
    // trimmed, only when it is not blank.
    QCoro::Task<common::Result<common::Unit>> refuseApplication(qint64 applicationId,
                                                                std::optional<qint64> refusalReasonId,
                                                                QString comment) override;

    static common::Json refuseBody(std::optional<qint64> refusalReasonId, const QString& comment);

private:
    // Runs a call whose answer is not looked at: any 2xx answer is success.
    QCoro::Task<common::Result<common::Unit>> _send(QString name, std::function<QCoro::Task<common::Json>()> call);

    std::shared_ptr<CandidatesApiService> m_api;
};

}  // namespace hrm_data
