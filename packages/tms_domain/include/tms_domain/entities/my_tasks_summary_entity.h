#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace tms_domain {

// The signed-in user's task counts: the tabs and the smart lists, with a few
// companion figures. Counts the service leaves out are 0.
struct MyTasksSummaryEntity {
    std::optional<QString> webUrl;
    std::optional<common::DateTime> today;
    qint64 assigned = 0;
    qint64 created = 0;
    qint64 watching = 0;
    qint64 done = 0;
    qint64 overdue = 0;
    std::optional<qint64> overdueOldestDays;
    qint64 dueToday = 0;
    qint64 runningTimers = 0;
    qint64 dueThisWeek = 0;
    std::optional<common::DateTime> dueThisWeekFrom;
    std::optional<common::DateTime> dueThisWeekTo;
    qint64 doneThisWeek = 0;
    qint64 doneDeltaVsLastWeek = 0;  // may be negative
    qint64 scheduled = 0;
    qint64 highPriority = 0;
    qint64 noDate = 0;

    bool operator==(const MyTasksSummaryEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
