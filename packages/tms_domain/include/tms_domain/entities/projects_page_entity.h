/*
 * Carries one page of projects with a count and a flag for more; equality includes the order of
 * the list.
 */
#pragma once

#include <QList>

#include "tms_domain/entities/project_entity.h"

namespace tms_domain {

struct ProjectsPageEntity {
    qint64 count = 0;
    bool hasMore = false;
    QList<ProjectEntity> projects;

    bool operator==(const ProjectsPageEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
