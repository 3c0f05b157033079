/*
 * Hands a candidate id to the shared repository and returns the repository's task as it is, so a
 * failure reaches the awaiting caller as the same result value.
 */
#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/candidates_repository.h"

namespace hrm_domain {

// One candidate with its latest job application.
class GetCandidateUseCase : public common::UseCase<HrmCandidateEntity, qint64> {
public:
    explicit GetCandidateUseCase(std::shared_ptr<CandidatesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<HrmCandidateEntity>> call(qint64 candidateId) override {
        return m_repository->getCandidate(candidateId);
    }

private:
    std::shared_ptr<CandidatesRepository> m_repository;
};

}  // namespace hrm_domain
