#pragma once

#include <optional>

#include <QDate>
#include <QString>

namespace hrm_domain {

// The query of the recruiting task list; an absent field does not filter.
struct HrmTasksFilter {
    std::optional<bool> completed;  // true: done tasks, false: tasks still to do
    std::optional<QString> ownerKey;
    std::optional<QString> createdByKey;
    std::optional<QDate> deadlineFrom;
    std::optional<QDate> deadlineTo;
    std::optional<qint64> typeId;
    std::optional<qint64> priorityId;
    std::optional<qint64> candidateId;
    std::optional<QString> search;  // never empty

    bool operator==(const HrmTasksFilter&) const = default;
};

}  // namespace hrm_domain
