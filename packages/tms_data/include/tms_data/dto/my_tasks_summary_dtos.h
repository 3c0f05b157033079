#pragma once

#include <optional>

#include <QString>

#include "common/json.h"

// Wire records of the signed-in user's task summary, read as tms_user_dtos.h says.
namespace tms_data {

struct MyTasksTabsApiDto {
    std::optional<qint64> assigned;
    std::optional<qint64> created;
    std::optional<qint64> watching;
    std::optional<qint64> done;

    static MyTasksTabsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const MyTasksTabsApiDto&) const = default;
    QString toString() const;
};

// One count block; every block has the same keys, and the summary's mapping
// says which of them it reads.
struct MyTasksCountApiDto {
    std::optional<qint64> count;
    std::optional<qint64> oldestDays;
    std::optional<qint64> runningTimers;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<qint64> deltaVsLastWeek;

    static MyTasksCountApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const MyTasksCountApiDto&) const = default;
    QString toString() const;
};

struct MyTasksSummaryApiDto {
    std::optional<QString> webUrl;
    std::optional<QString> today;
    std::optional<MyTasksTabsApiDto> tabs;
    std::optional<MyTasksCountApiDto> overdue;
    std::optional<MyTasksCountApiDto> dueToday;
    std::optional<MyTasksCountApiDto> dueThisWeek;
    std::optional<MyTasksCountApiDto> doneThisWeek;
    std::optional<MyTasksCountApiDto> scheduled;
    std::optional<MyTasksCountApiDto> highPriority;
    std::optional<MyTasksCountApiDto> noDate;

    static MyTasksSummaryApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const MyTasksSummaryApiDto&) const = default;
    QString toString() const;
};

}  // namespace tms_data
