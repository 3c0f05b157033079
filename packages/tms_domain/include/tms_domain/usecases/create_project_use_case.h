#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/projects_repository.h"

namespace tms_domain {

// Creates a project; gives the stored one when the service sends it back.
class CreateProjectUseCase : public common::UseCase<std::optional<ProjectEntity>, NewProject> {
public:
    explicit CreateProjectUseCase(std::shared_ptr<ProjectsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<std::optional<ProjectEntity>>> call(NewProject params) override {
        return m_repository->createProject(std::move(params));
    }

private:
    std::shared_ptr<ProjectsRepository> m_repository;
};

}  // namespace tms_domain
