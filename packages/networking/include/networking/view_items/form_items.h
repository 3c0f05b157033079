#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"
#include "networking/util/enums.h"
#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

namespace networking {

// The small records of the relationship forms, home sections, statistics
// and the notifications filter.

// The recurrence editor's frequency field: starts on a day, "DAILY".
struct RecurrenceItemViewItem : shared::BaseViewItem {
    RecurrenceType recurrenceType = RecurrenceType::day;
    shared::SelectableRoundedItemViewItem<RecurrenceType> field;

    explicit RecurrenceItemViewItem(RecurrenceType type = RecurrenceType::day);
    // The field holds `type`, shown by its translated unit, without error.
    void setData(RecurrenceType type);
};

// The recurrence editor's interval field: starts at 1.
struct RecurrenceNumberViewItem : shared::BaseViewItem {
    qint64 interval = 1;
    shared::SelectableRoundedItemViewItem<qint64> field;

    explicit RecurrenceNumberViewItem(qint64 interval = 1);
    // The field holds `n`, shown in decimal, without error.
    void initData(qint64 n);
};

struct WeekDayEntry {
    WeekDayType day = WeekDayType::monday;
    QString code;  // "MO"
    QString name;
    bool isSelected = false;
};

// The seven day choices of a weekly rule, Monday first.
struct WeekDayViewItem : shared::BaseViewItem {
    QList<WeekDayEntry> days;
    WeekDayViewItem();
};

struct RecurrenceViewItem : shared::BaseViewItem {
    qint64 reminderId = 0;       // 0 for a new rule
    common::DateTime dateStart;  // the epoch: none
    RecurrenceItemViewItem frequency;
    RecurrenceNumberViewItem interval;
    WeekDayViewItem weekDays;

    // The editor's input for a rule: daily and every 1 unless given; the
    // seven days with the rule's own selected, or no day list for a rule
    // without days.
    static RecurrenceViewItem ofRule(qint64 reminderId, std::optional<common::DateTime> start,
                                     std::optional<RecurrenceType> frequency, std::optional<qint64> interval,
                                     const QList<QString>& specificDays);
};

struct SectionHeaderViewItem : shared::BaseViewItem {
    QString titleKey;
    std::optional<shared::VectorIcon> actionIcon;
    HomeSectionType sectionType = HomeSectionType::none;
    bool lightAction = false;
    QString actionText;  // empty: "view_all"
    bool hideAction = false;
    bool hideAddMore = false;
    int tabIndex = 0;  // the reminders header's view-all opens this tab

    // The action reads `text`; an empty text hides it.
    void initItem(const QString& text);
};

struct ReminderCategoryViewItem : shared::BaseViewItem {
    QString titleKey;  // "missed", "this_week", "upcoming", "recent"
};

struct ListReminderCategoryViewItem : shared::BaseViewItem {
    QList<ReminderCategoryViewItem> categories;
};

struct ProgressCardViewItem : shared::BaseViewItem {
    QString titleKey;
    qint64 value = 0;
    std::optional<qint64> change;  // this week's increase
    std::optional<shared::VectorIcon> icon;
};

struct SummaryStatisticsViewItem : shared::BaseViewItem {
    qint64 allRelationships = 0;
    qint64 lastWeekRelationships = 0;
    qint64 contactedRelationships = 0;
    qint64 activeReminders = 0;
    qint64 doneReminders = 0;
};

struct RelationshipsSummaryViewItem : shared::BaseViewItem {
    qint64 allRelationships = 0;
    qint64 remindersEveryYear = 0;
    qint64 remindersEveryMonth = 0;
    qint64 remindersEveryWeek = 0;
    qint64 remindersEveryDay = 0;
};

struct OptionProgressViewItem : shared::BaseViewItem {
    double value = 0;
    QString labelKey;
    std::optional<QColor> color;
    OptionProgressType progressType = OptionProgressType::recurrence;
};

struct ProgressSummaryViewItem : shared::BaseViewItem {
    QString titleKey;  // "interactions" or "reminders"
    QString weekText;  // "9 Dec - 15 Dec, 2025"
    double maxValue = 0;
    QList<OptionProgressViewItem> options;
};

struct SummaryActivityViewItem : shared::BaseViewItem {
    std::optional<RelationshipsSummaryViewItem> relationships;
    qint64 completedRemindersWeek = 0;
    qint64 losingTouchRelationships = 0;
    ProgressSummaryViewItem reminders;
    ProgressSummaryViewItem interactions;
};

struct EntityViewItemExtension {
    static SummaryStatisticsViewItem entityToItem(const domain::SummaryEntity& entity);
    static SummaryActivityViewItem entityToActivityItem(const domain::SummaryEntity& entity,
                                                        const common::DateTime& now = common::DateTime::now());
};

struct ActivityOptionsExtension {
    static QList<OptionProgressViewItem> optionList(const domain::ActivitySummaryEntity& entity,
                                                    OptionProgressType type);
};

struct RelationshipsSummaryMapper {
    // Five recurrence items: all relationships, then every year, month, week, day.
    static QList<OptionProgressViewItem> toProgressItems(const RelationshipsSummaryViewItem& item);
};

// Weeks run Monday to Sunday in local time; the time of day stays.
struct DateTimeParser {
    static common::DateTime findFirstDateOfTheWeek(const common::DateTime& now = common::DateTime::now());
    static common::DateTime findLastDateOfTheWeek(const common::DateTime& now = common::DateTime::now());
    // "9 Dec - 15 Dec, 2025": the months in the current locale, the year the Sunday's.
    static QString getWeekDateTime(const common::DateTime& now = common::DateTime::now());
};

struct NotificationFilterViewItem : shared::BaseViewItem {
    bool isSelected = false;
    NotificationType type = NotificationType::none;
};

struct NotificationFilterListViewItem : shared::BaseViewItem {
    QList<NotificationFilterViewItem> filters;
    // One filter per kind in declaration order, only `none` selected.
    void initData();
};

struct EmptyDataViewItem : shared::BaseViewItem {
    QString textKey;  // "looks_like_nothing_here_yet"
};

}  // namespace networking
