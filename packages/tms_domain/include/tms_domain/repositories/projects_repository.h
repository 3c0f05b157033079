#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/projects_page_entity.h"

namespace tms_domain {

// The task service's projects. Failures come back as values.
class ProjectsRepository {
public:
    virtual ~ProjectsRepository() = default;

    // One page of projects; the first page is 1.
    virtual QCoro::Task<common::Result<ProjectsPageEntity>> getProjects(qint64 page) = 0;
    // The stored project, or none when the answer carries no readable project.
    virtual QCoro::Task<common::Result<std::optional<ProjectEntity>>> createProject(NewProject project) = 0;
};

}  // namespace tms_domain
