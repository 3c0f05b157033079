#include "networking/view_items/form_items.h"

#include <QLocale>

#include "shared/framework/translations.h"

namespace networking {

RecurrenceItemViewItem::RecurrenceItemViewItem(RecurrenceType type) : recurrenceType(type) {
    field.value = RecurrenceType::day;
    field.text = QStringLiteral("DAILY");
    field.hintKey = QStringLiteral("DAILY");
}

void RecurrenceItemViewItem::setData(RecurrenceType type) {
    field.value = type;
    field.errorMessageKey.reset();
    field.text = textKey(type);
}

RecurrenceNumberViewItem::RecurrenceNumberViewItem(qint64 interval_) : interval(interval_) {
    field.value = 1;
    field.hintKey = QStringLiteral("1");
}

void RecurrenceNumberViewItem::initData(qint64 n) {
    field.value = n;
    field.text = QString::number(n);
    field.errorMessageKey.reset();
}

WeekDayViewItem::WeekDayViewItem() {
    for (WeekDayType day : allValues<WeekDayType>())
        days.append({day, wireValue(day), QLocale().dayName(int(day) + 1), false});
}

RecurrenceViewItem RecurrenceViewItem::ofRule(qint64 reminderId, std::optional<common::DateTime> start,
                                              std::optional<RecurrenceType> frequency, std::optional<qint64> interval,
                                              const QList<QString>& specificDays) {
    RecurrenceViewItem item;
    item.reminderId = reminderId;
    if (start) item.dateStart = *start;
    item.frequency = RecurrenceItemViewItem(frequency.value_or(RecurrenceType::day));
    item.interval = RecurrenceNumberViewItem(interval.value_or(1));
    if (specificDays.isEmpty()) {
        item.weekDays.days.clear();
    } else {
        for (WeekDayEntry& day : item.weekDays.days) day.isSelected = specificDays.contains(day.code);
    }
    return item;
}

void SectionHeaderViewItem::initItem(const QString& text) {
    actionText = text;
    hideAction = text.isEmpty();
}

SummaryStatisticsViewItem EntityViewItemExtension::entityToItem(const domain::SummaryEntity& entity) {
    SummaryStatisticsViewItem item;
    item.allRelationships = entity.allRelationships;
    item.lastWeekRelationships = entity.lastWeekRelationships;
    item.contactedRelationships = entity.contactedRelationships;
    item.activeReminders = entity.activeReminders;
    item.doneReminders = entity.doneReminders;
    return item;
}

namespace {

OptionProgressViewItem option(double value, QString labelKey, std::optional<QColor> color, OptionProgressType type) {
    OptionProgressViewItem item;
    item.value = value;
    item.labelKey = std::move(labelKey);
    item.color = std::move(color);
    item.progressType = type;
    return item;
}

ProgressSummaryViewItem progressOf(const QString& titleKey, const std::optional<domain::ActivitySummaryEntity>& summary,
                                   OptionProgressType type, const QString& weekText) {
    ProgressSummaryViewItem item;
    item.titleKey = titleKey;
    item.weekText = weekText;
    if (summary) {
        item.maxValue = double(summary->maxValue);
        item.options = ActivityOptionsExtension::optionList(*summary, type);
    }
    return item;
}

}  // namespace

SummaryActivityViewItem EntityViewItemExtension::entityToActivityItem(const domain::SummaryEntity& entity,
                                                                      const common::DateTime& now) {
    SummaryActivityViewItem item;
    if (entity.relationships) {
        const auto& r = *entity.relationships;
        RelationshipsSummaryViewItem relationships;
        relationships.allRelationships = r.allRelationships;
        relationships.remindersEveryYear = r.remindersEveryYear;
        relationships.remindersEveryMonth = r.remindersEveryMonth;
        relationships.remindersEveryWeek = r.remindersEveryWeek;
        relationships.remindersEveryDay = r.remindersEveryDay;
        item.relationships = relationships;
    }
    item.completedRemindersWeek = entity.completedRemindersWeek;
    item.losingTouchRelationships = entity.losingTouchRelationships;
    const QString week = DateTimeParser::getWeekDateTime(now);
    item.interactions =
        progressOf(QStringLiteral("interactions"), entity.interactions, OptionProgressType::interactions, week);
    item.reminders = progressOf(QStringLiteral("reminders"), entity.reminders, OptionProgressType::reminders, week);
    return item;
}

QList<OptionProgressViewItem> ActivityOptionsExtension::optionList(const domain::ActivitySummaryEntity& entity,
                                                                   OptionProgressType type) {
    QList<OptionProgressViewItem> options;
    for (const auto& entry : entity.options)
        options.append(option(double(entry.optionValue), entry.labelKey, std::nullopt, type));
    return options;
}

QList<OptionProgressViewItem> RelationshipsSummaryMapper::toProgressItems(const RelationshipsSummaryViewItem& item) {
    const auto row = [](qint64 count, const char* key, std::optional<QColor> color) {
        return option(double(count), QString::fromLatin1(key), std::move(color), OptionProgressType::recurrence);
    };
    return {row(item.allRelationships, "relationships", std::nullopt),
            row(item.remindersEveryYear, "every_year", QColor(0x05, 0x4C, 0x47)),
            row(item.remindersEveryMonth, "every_month", QColor(0x0F, 0x76, 0x6E)),
            row(item.remindersEveryWeek, "every_week", QColor(0x11, 0x5E, 0x59)),
            row(item.remindersEveryDay, "daily", QColor(0x14, 0x3E, 0x38))};
}

namespace {

common::DateTime shiftDays(const common::DateTime& now, int days) {
    const common::DateTime local = now.toLocal();
    return common::DateTime::local(local.year(), local.month(), local.day() + days, local.hour(), local.minute(),
                                   local.second(), local.millisecond(), local.microsecond());
}

}  // namespace

common::DateTime DateTimeParser::findFirstDateOfTheWeek(const common::DateTime& now) {
    return shiftDays(now, -(now.toLocal().weekday() - 1));
}

common::DateTime DateTimeParser::findLastDateOfTheWeek(const common::DateTime& now) {
    return shiftDays(now, 7 - now.toLocal().weekday());
}

QString DateTimeParser::getWeekDateTime(const common::DateTime& now) {
    const common::DateTime first = findFirstDateOfTheWeek(now);
    const common::DateTime last = findLastDateOfTheWeek(now);
    const QLocale locale;
    const auto dayMonth = [&locale](const common::DateTime& d) {
        return QString::number(d.day()) + u' ' + locale.toString(d.date(), QStringLiteral("MMM"));
    };
    return dayMonth(first) + QStringLiteral(" - ") + dayMonth(last) + QStringLiteral(", ") +
           QString::number(last.year());
}

void NotificationFilterListViewItem::initData() {
    filters.clear();
    for (NotificationType type : allValues<NotificationType>()) {
        NotificationFilterViewItem filter;
        filter.isSelected = type == NotificationType::none;
        filter.type = type;
        filters.append(filter);
    }
}

}  // namespace networking
