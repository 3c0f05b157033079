#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace hrm_domain {

// A recruiting task to create for a candidate.
struct HrmNewTask {
    QString title;  // trimmed
    qint64 typeId = 0;
    qint64 candidateId = 0;
    QString description;  // as typed; may be blank
    std::optional<QString> ownerKey;
    std::optional<qint64> priorityId;
    std::optional<common::DateTime> deadline;

    bool operator==(const HrmNewTask&) const = default;
};

}  // namespace hrm_domain
