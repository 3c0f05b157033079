/*
 * Packs the three arguments of a refusal into one value, since a use case's call takes a single
 * parameter, and unpacks them for the repository, whose task is returned unchanged.
 */
#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/candidates_repository.h"

namespace hrm_domain {

struct RefuseApplicationUseCaseParams {
    qint64 applicationId = 0;
    // None reaches the repository as none; the use case does not insist on a reason.
    std::optional<qint64> refusalReasonId;
    QString comment;  // as typed; may be blank
};

// Refuses an application with a reason and a comment.
class RefuseApplicationUseCase : public common::UseCase<common::Unit, RefuseApplicationUseCaseParams> {
public:
    explicit RefuseApplicationUseCase(std::shared_ptr<CandidatesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(RefuseApplicationUseCaseParams params) override {
        return m_repository->refuseApplication(params.applicationId, params.refusalReasonId, std::move(params.comment));
    }

private:
    std::shared_ptr<CandidatesRepository> m_repository;
};

}  // namespace hrm_domain
