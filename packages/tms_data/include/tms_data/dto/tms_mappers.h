#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "tms_data/dto/my_tasks_summary_dtos.h"
#include "tms_data/dto/project_dtos.h"
#include "tms_data/dto/task_dtos.h"
#include "tms_domain/entities/my_tasks_summary_entity.h"
#include "tms_domain/entities/projects_page_entity.h"
#include "tms_domain/entities/task_status_entity.h"
#include "tms_domain/entities/tasks_page_entity.h"
#include "tms_domain/entities/users_page_entity.h"

namespace tms_data {

// A date or date and time of the task service: a time with "Z" or an offset
// becomes local time, a date alone or a time without a zone is local as it
// is; a missing or unreadable text gives none.
std::optional<common::DateTime> tmsDateFrom(const std::optional<QString>& text);

tms_domain::TmsUserEntity toEntity(const TmsUserApiDto& dto);
tms_domain::UsersPageEntity toEntity(const UsersPageApiDto& dto);
tms_domain::ProjectIconEntity toEntity(const ProjectIconApiDto& dto);
tms_domain::ProjectEntity toEntity(const ProjectApiDto& dto);
tms_domain::ProjectsPageEntity toEntity(const ProjectsPageApiDto& dto);
tms_domain::TaskStatusEntity toEntity(const TaskStatusApiDto& dto);
tms_domain::TaskTypeEntity toEntity(const TaskTypeApiDto& dto);
tms_domain::TaskProjectEntity toEntity(const TaskProjectApiDto& dto);
tms_domain::TaskEntity toEntity(const TaskApiDto& dto);
tms_domain::TasksPageEntity toEntity(const TasksPageApiDto& dto);
tms_domain::MyTasksSummaryEntity toEntity(const MyTasksSummaryApiDto& dto);

}  // namespace tms_data
