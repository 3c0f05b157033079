/*
 * Passes a page number to the shared projects repository and returns its result unchanged.
 * Default-made parameters ask for page 1, which is the repository's first page; any other number
 * is handed on as given.
 */
#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/projects_repository.h"

namespace tms_domain {

struct GetProjectsUseCaseParams {
    qint64 page = 1;
};

// One page of projects.
class GetProjectsUseCase : public common::UseCase<ProjectsPageEntity, GetProjectsUseCaseParams> {
public:
    explicit GetProjectsUseCase(std::shared_ptr<ProjectsRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<ProjectsPageEntity>> call(GetProjectsUseCaseParams params) override {
        return m_repository->getProjects(params.page);
    }

private:
    std::shared_ptr<ProjectsRepository> m_repository;
};

}  // namespace tms_domain
