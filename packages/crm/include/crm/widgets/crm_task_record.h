#pragma once

#include <optional>

#include <QString>

#include "crm_domain/modules/tasks/entities/task_entity.h"

namespace crm {

// The record a task is about, as one line: the first linked record with a
// name, in the order deal, lead, contact, company ("Deal · Roof repair"),
// its name's runs of white space made one blank and trimmed; none without.
std::optional<QString> recordLabel(const crm_domain::TaskEntity& task);

}  // namespace crm
