#pragma once

#include <optional>
#include <type_traits>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace networking {

// The relationship manager's choices. Those with a wire value carry the text
// the relationship service uses for them; a service text becomes a value by
// the first value, in declaration order, whose wire value equals it, and each
// use names its own default for no match.

enum class RecurrenceType { day, week, month, year };
enum class WeekDayType { monday, tuesday, wednesday, thursday, friday, saturday, sunday };
enum class ReminderStatusType { active, missed, canceled, completed };
enum class InteractionType { contacted, emailed, messaged, called, inPerson };
enum class InteractionActionType { frequency, nextReminder, lastInteraction, call, text, meet, email };
enum class ContactedDateType { today, yesterday, aWeekAgo, twoWeeksAgo, custom, never };
enum class ConnectionType { lead, contact, opportunity };
enum class CrmOptionType { lead, opportunity };
enum class AddressType { work };
enum class NotificationType { none, addContact, remindContact, sortContact, shareContact };

enum class NextReminderType { today, tomorrow, nextWeek, nextMonth };
enum class ReminderCategoryType { missed, thisWeek, upcoming, recent };
enum class ReminderType { custom };
enum class InteractionPageType { interaction, reminder };
enum class ContactActionType { addContact, details, none, crm };
enum class MenuItemType {
    call,
    markAsContacted,
    setReminder,
    message,
    whatsApp,
    dismiss,
    dismissAll,
    editContact,
    editGroup,
    editReminder,
    share,
    remove,
    addContact,
    manage,
    internalRelationships,
    scanCard,
    email
};
enum class HomeSectionType { reminders, relationships, recent, none };
enum class SocialCardType { linkedin, whatsapp, telegram, x };
enum class OptionProgressType { recurrence, weeklyToDos, loosingTouch, reminders, interactions };
enum class OnboardingStateType { home, contacts, reminders, addContact };

// Every value of an enum, in declaration order.
template <class E>
const QList<E>& allValues();

// The wire value of a value ("DAILY", "MO", "in_person", ...).
QString wireValue(RecurrenceType value);
QString wireValue(WeekDayType value);
QString wireValue(ReminderStatusType value);
QString wireValue(InteractionType value);
QString wireValue(InteractionActionType value);
QString wireValue(ContactedDateType value);
QString wireValue(ConnectionType value);
QString wireValue(CrmOptionType value);
QString wireValue(AddressType value);
QString wireValue(NotificationType value);

// The first value whose wire value equals `text`; none when none does.
template <class E>
std::optional<E> fromWire(const QString& text) {
    // The wire values are read once: the mappings call this for every row.
    static const QList<std::pair<QString, E>> wires = [] {
        QList<std::pair<QString, E>> all;
        for (E value : allValues<E>()) all.append({wireValue(value), value});
        return all;
    }();
    for (const auto& [wire, value] : wires)
        if (wire == text) return value;
    return std::nullopt;
}

// As fromWire, with the use's default for no match.
template <class E>
E fromWireOr(const std::optional<QString>& text, E fallback) {
    if (!text) return fallback;
    return fromWire<E>(*text).value_or(fallback);
}

// The text form: the enum's name, a point and the value's name
// ("RecurrenceType.day").
template <class E>
QString textForm(E value);

template <>
const QList<RecurrenceType>& allValues<RecurrenceType>();
template <>
QString textForm<RecurrenceType>(RecurrenceType value);
template <>
const QList<WeekDayType>& allValues<WeekDayType>();
template <>
QString textForm<WeekDayType>(WeekDayType value);
template <>
const QList<ReminderStatusType>& allValues<ReminderStatusType>();
template <>
QString textForm<ReminderStatusType>(ReminderStatusType value);
template <>
const QList<InteractionType>& allValues<InteractionType>();
template <>
QString textForm<InteractionType>(InteractionType value);
template <>
const QList<InteractionActionType>& allValues<InteractionActionType>();
template <>
QString textForm<InteractionActionType>(InteractionActionType value);
template <>
const QList<ContactedDateType>& allValues<ContactedDateType>();
template <>
QString textForm<ContactedDateType>(ContactedDateType value);
template <>
const QList<ConnectionType>& allValues<ConnectionType>();
template <>
QString textForm<ConnectionType>(ConnectionType value);
template <>
const QList<CrmOptionType>& allValues<CrmOptionType>();
template <>
QString textForm<CrmOptionType>(CrmOptionType value);
template <>
const QList<AddressType>& allValues<AddressType>();
template <>
QString textForm<AddressType>(AddressType value);
template <>
const QList<NotificationType>& allValues<NotificationType>();
template <>
QString textForm<NotificationType>(NotificationType value);
template <>
const QList<NextReminderType>& allValues<NextReminderType>();
template <>
QString textForm<NextReminderType>(NextReminderType value);
template <>
const QList<ReminderCategoryType>& allValues<ReminderCategoryType>();
template <>
QString textForm<ReminderCategoryType>(ReminderCategoryType value);
template <>
const QList<ReminderType>& allValues<ReminderType>();
template <>
QString textForm<ReminderType>(ReminderType value);
template <>
const QList<InteractionPageType>& allValues<InteractionPageType>();
template <>
QString textForm<InteractionPageType>(InteractionPageType value);
template <>
const QList<ContactActionType>& allValues<ContactActionType>();
template <>
QString textForm<ContactActionType>(ContactActionType value);
template <>
const QList<MenuItemType>& allValues<MenuItemType>();
template <>
QString textForm<MenuItemType>(MenuItemType value);
template <>
const QList<HomeSectionType>& allValues<HomeSectionType>();
template <>
QString textForm<HomeSectionType>(HomeSectionType value);
template <>
const QList<SocialCardType>& allValues<SocialCardType>();
template <>
QString textForm<SocialCardType>(SocialCardType value);
template <>
const QList<OptionProgressType>& allValues<OptionProgressType>();
template <>
QString textForm<OptionProgressType>(OptionProgressType value);
template <>
const QList<OnboardingStateType>& allValues<OnboardingStateType>();
template <>
QString textForm<OnboardingStateType>(OnboardingStateType value);

// The text form as records print their fields.
template <class E>
requires std::is_enum_v<E> QString toString(E value) { return textForm(value); }

// The translated unit of a frequency: "day", "week", "month" or "year".
QString textKey(RecurrenceType type);
// The frequency text: "daily" for a day; for the others the plural of
// "every_weeks", "every_months" or "every_years" with the count 0 when the
// interval is 0 or 1 (the files' zero form names a single unit), else the
// interval.
QString getRecurrenceFreq(RecurrenceType type, qint64 interval);

QString titleKey(ContactedDateType type);
// The moment a contacted-date choice stands for, from `now` (local): today and
// custom now itself, yesterday and one or two weeks ago the same time of day
// 1, 7 and 14 calendar days earlier; never none.
std::optional<common::DateTime> getDateTime(ContactedDateType type,
                                            const common::DateTime& now = common::DateTime::now());

QString titleKey(InteractionType type);
// The title key of a reminder tab ("missed", "this_week", "upcoming", "recent").
QString titleKey(ReminderCategoryType type);

}  // namespace networking
