#pragma once

#include <memory>

#include "tms_data/api/projects_api_service.h"
#include "tms_domain/repositories/projects_repository.h"

namespace tms_data {

class ProjectsRepositoryImpl : public tms_domain::ProjectsRepository {
public:
    explicit ProjectsRepositoryImpl(std::shared_ptr<ProjectsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<tms_domain::ProjectsPageEntity>> getProjects(qint64 page) override;
    QCoro::Task<common::Result<std::optional<tms_domain::ProjectEntity>>> createProject(
        tms_domain::NewProject project) override;

    // The body of a new project: trimmed name and upper-cased key always, the
    // description only when not blank, days and budget only when given, then
    // the visibility.
    static common::Json newProjectBody(const tms_domain::NewProject& project);
    // "2025-03-07": the date's own fields, the year padded to four digits.
    static QString dayText(const QDate& date);

private:
    std::shared_ptr<ProjectsApiService> m_api;
};

}  // namespace tms_data
