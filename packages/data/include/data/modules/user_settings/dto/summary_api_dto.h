#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"

// The home summary as the relationship service counts it. Counters missing
// or null read as 0; a value of another type fails the read.
namespace data {

struct RelationshipSummaryApiDto {
    qint64 allRelationships = 0;     // "all"
    qint64 remindersEveryYear = 0;   // "every_year"
    qint64 remindersEveryMonth = 0;  // "every_month"
    qint64 remindersEveryWeek = 0;   // "every_week"
    qint64 remindersEveryDay = 0;    // "every_day"

    static RelationshipSummaryApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const RelationshipSummaryApiDto&) const = default;
    QString toString() const;
};

// One bar of a chart; "value" is required.
struct ActivitySummaryOptionApiDto {
    std::optional<QString> label;
    qint64 optionValue = 0;  // "value"

    static ActivitySummaryOptionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ActivitySummaryOptionApiDto&) const = default;
    QString toString() const;
};

// A week's activity; its bars ("data") are required.
struct ActivitySummaryApiDto {
    qint64 completedRemindersWeek = 0;           // "completed_this_week"
    qint64 purposeReminders = 0;                 // "week_objective"
    qint64 maxValue = 0;                         // "maxY"
    QList<ActivitySummaryOptionApiDto> options;  // "data"

    static ActivitySummaryApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ActivitySummaryApiDto&) const = default;
    QString toString() const;
};

struct SummaryApiDto {
    qint64 allRelationships = 0;          // "all_relationships"
    qint64 lastWeekRelationships = 0;     // "relationships_last_week"
    qint64 contactedRelationships = 0;    // "marked_as_contacted"
    qint64 activeReminders = 0;           // "active_reminders"
    qint64 doneReminders = 0;             // "reminders_done_last_week"
    qint64 completedRemindersWeek = 0;    // "sum_reminders_week"
    qint64 losingTouchRelationships = 0;  // "losing_touch"
    std::optional<RelationshipSummaryApiDto> relationships;
    std::optional<ActivitySummaryApiDto> reminders;
    std::optional<ActivitySummaryApiDto> interactions;

    static SummaryApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SummaryApiDto&) const = default;
    QString toString() const;
};

namespace SummaryApiToEntity {
domain::SummaryEntity apiToEntity(const SummaryApiDto& dto);
}
namespace RelationshipSummaryApiToEntity {
domain::RelationshipsSummaryEntity apiToEntity(const RelationshipSummaryApiDto& dto);
}
namespace ActivitySummaryApiToEntity {
domain::ActivitySummaryEntity apiToEntity(const ActivitySummaryApiDto& dto);
}
namespace ActivitySummaryOptionApiToEntity {
// No label is the empty label key.
domain::ActivitySummaryOptionEntity apiToEntity(const ActivitySummaryOptionApiDto& dto);
}  // namespace ActivitySummaryOptionApiToEntity

}  // namespace data
