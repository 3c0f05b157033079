#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/candidates_repository.h"

namespace hrm_domain {

// Moves an application on to the next stage of its hiring flow.
class AdvanceApplicationUseCase : public common::UseCase<common::Unit, qint64> {
public:
    explicit AdvanceApplicationUseCase(std::shared_ptr<CandidatesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(qint64 applicationId) override {
        return m_repository->advanceApplication(applicationId);
    }

private:
    std::shared_ptr<CandidatesRepository> m_repository;
};

}  // namespace hrm_domain
