#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "hrm_domain/entities/hrm_candidate_entity.h"

namespace hrm_domain {

// Candidates of the HR service and the hiring actions on their latest
// application. Failures come back as values.
class CandidatesRepository {
public:
    virtual ~CandidatesRepository() = default;

    virtual QCoro::Task<common::Result<HrmCandidateEntity>> getCandidate(qint64 candidateId) = 0;
    // Moves the application on to the next stage of its hiring flow.
    virtual QCoro::Task<common::Result<common::Unit>> advanceApplication(qint64 applicationId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> refuseApplication(qint64 applicationId,
                                                                        std::optional<qint64> refusalReasonId,
                                                                        QString comment) = 0;
};

}  // namespace hrm_domain
