#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "hrm_data/dto/dropdown_dtos.h"
#include "hrm_data/dto/task_dtos.h"
#include "hrm_domain/entities/hrm_option_entity.h"
#include "hrm_domain/entities/tasks_page_entity.h"

namespace hrm_data {

// An ISO-8601 text of the HR service as a local date-time; none when the
// text is missing or does not read.
std::optional<common::DateTime> hrmDateFrom(const std::optional<QString>& text);

hrm_domain::TaskTypeEntity toEntity(const TaskTypeApiDto& dto);
hrm_domain::TaskOwnerEntity toEntity(const TaskOwnerApiDto& dto);
hrm_domain::TaskCandidateEntity toEntity(const TaskCandidateApiDto& dto);
hrm_domain::TaskPriorityEntity toEntity(const TaskPriorityApiDto& dto);
hrm_domain::TaskEntity toEntity(const TaskApiDto& dto);
hrm_domain::TasksPageEntity toEntity(const TasksPageApiDto& dto);
// The options with a label that is not blank and a key that is not null, in
// order: a text key as it is, any other key as its text form; labels trimmed.
QList<hrm_domain::HrmOptionEntity> toEntity(const DropdownPageApiDto& dto);

}  // namespace hrm_data
