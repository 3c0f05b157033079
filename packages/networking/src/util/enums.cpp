/*
 * Converts the networking enums to lists, debug names, wire strings, translated texts and dates.
 * The text lookups use an enumerator's integer value as an index into a list written out here, so
 * the enumerators must count up from 0 without gaps and each list must keep their order. Inserting
 * or reordering an enumerator without changing its lists shifts the results silently. An index
 * outside a list gives "?" in the debug names and an empty string in the wire lookups.
 */
#include "networking/util/enums.h"

#include "shared/framework/translations.h"

namespace networking {

namespace {

// Casts each integer from 0 up to and including last. With year at 3, RecurrenceType yields four
// values: day, week, month and year.
template <class E>
QList<E> valuesUpTo(E last) {
    QList<E> values;
    for (int i = 0; i <= int(last); ++i) values.append(E(i));
    return values;
}

// Joins the type name and the enumerator name with a dot: RecurrenceType::month has index 2 and
// gives "RecurrenceType.month".
template <class E>
QString nameOf(E value, const char* enumName, std::initializer_list<const char*> names) {
    const int index = int(value);
    // Indexing through begin() has no bounds check of its own, so the range is tested first; a
    // number outside the list becomes "?".
    const char* name = index >= 0 && index < int(names.size()) ? names.begin()[index] : "?";
    return QString::fromLatin1(enumName) + u'.' + QString::fromLatin1(name);
}

// Turns the literals into a QStringList once, for the static list that each use of NETWORKING_WIRE
// keeps.
QStringList texts(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list.append(QString::fromLatin1(name));
    return list;
}

// Same lookup as nameOf(), but a number outside the list gives a null QString instead of a
// placeholder. The functions further down also use it to pick translation keys, not just wire
// strings.
template <class E>
QString wireOf(E value, std::initializer_list<const char*> wires) {
    const int index = int(value);
    return index >= 0 && index < int(wires.size()) ? QString::fromLatin1(wires.begin()[index]) : QString();
}

// The texts are made once; a value's text is a shared copy.
#define NETWORKING_WIRE(...)                               \
    static const QStringList wires = texts({__VA_ARGS__}); \
    return wires.value(int(value))

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. These are explicit specialisations, which have to stand in the namespace of their
// template and not in the unnamed one above.
#define NETWORKING_ENUM_VALUES(E, LAST)                        \
    template <>                                                \
    const QList<E>& allValues<E>() {                           \
        static const QList<E> values = valuesUpTo<E>(E::LAST); \
        return values;                                         \
    }
// #E turns the type's own identifier into the prefix, so renaming an enum also changes its debug
// text.
#define NETWORKING_ENUM_NAMES(E, ...)            \
    template <>                                  \
    QString textForm<E>(E value) {               \
        return nameOf(value, #E, {__VA_ARGS__}); \
    }

// The second argument must be the enum's last enumerator, since valuesUpTo() stops there. It
// matches the last name in the list for the same enum further down; a newly appended enumerator
// has to be added in both places.
NETWORKING_ENUM_VALUES(RecurrenceType, year)
NETWORKING_ENUM_VALUES(WeekDayType, sunday)
NETWORKING_ENUM_VALUES(ReminderStatusType, completed)
NETWORKING_ENUM_VALUES(InteractionType, inPerson)
NETWORKING_ENUM_VALUES(InteractionActionType, email)
NETWORKING_ENUM_VALUES(ContactedDateType, never)
NETWORKING_ENUM_VALUES(ConnectionType, opportunity)
NETWORKING_ENUM_VALUES(CrmOptionType, opportunity)
NETWORKING_ENUM_VALUES(AddressType, work)
NETWORKING_ENUM_VALUES(NotificationType, shareContact)
NETWORKING_ENUM_VALUES(NextReminderType, nextMonth)
NETWORKING_ENUM_VALUES(ReminderCategoryType, recent)
NETWORKING_ENUM_VALUES(ReminderType, custom)
NETWORKING_ENUM_VALUES(InteractionPageType, reminder)
NETWORKING_ENUM_VALUES(ContactActionType, crm)
NETWORKING_ENUM_VALUES(MenuItemType, email)
NETWORKING_ENUM_VALUES(HomeSectionType, none)
NETWORKING_ENUM_VALUES(SocialCardType, x)
NETWORKING_ENUM_VALUES(OptionProgressType, interactions)
NETWORKING_ENUM_VALUES(OnboardingStateType, addContact)

NETWORKING_ENUM_NAMES(RecurrenceType, "day", "week", "month", "year")
NETWORKING_ENUM_NAMES(WeekDayType, "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday")
NETWORKING_ENUM_NAMES(ReminderStatusType, "active", "missed", "canceled", "completed")
NETWORKING_ENUM_NAMES(InteractionType, "contacted", "emailed", "messaged", "called", "inPerson")
NETWORKING_ENUM_NAMES(InteractionActionType, "frequency", "nextReminder", "lastInteraction", "call", "text", "meet",
                      "email")
NETWORKING_ENUM_NAMES(ContactedDateType, "today", "yesterday", "aWeekAgo", "twoWeeksAgo", "custom", "never")
NETWORKING_ENUM_NAMES(ConnectionType, "lead", "contact", "opportunity")
NETWORKING_ENUM_NAMES(CrmOptionType, "lead", "opportunity")
NETWORKING_ENUM_NAMES(AddressType, "work")
NETWORKING_ENUM_NAMES(NotificationType, "none", "addContact", "remindContact", "sortContact", "shareContact")
NETWORKING_ENUM_NAMES(NextReminderType, "today", "tomorrow", "nextWeek", "nextMonth")
NETWORKING_ENUM_NAMES(ReminderCategoryType, "missed", "thisWeek", "upcoming", "recent")
NETWORKING_ENUM_NAMES(ReminderType, "custom")
NETWORKING_ENUM_NAMES(InteractionPageType, "interaction", "reminder")
NETWORKING_ENUM_NAMES(ContactActionType, "addContact", "details", "none", "crm")
NETWORKING_ENUM_NAMES(MenuItemType, "call", "markAsContacted", "setReminder", "message", "whatsApp", "dismiss",
                      "dismissAll", "editContact", "editGroup", "editReminder", "share", "remove", "addContact",
                      "manage", "internalRelationships", "scanCard", "email")
NETWORKING_ENUM_NAMES(HomeSectionType, "reminders", "relationships", "recent", "none")
NETWORKING_ENUM_NAMES(SocialCardType, "linkedin", "whatsapp", "telegram", "x")
NETWORKING_ENUM_NAMES(OptionProgressType, "recurrence", "weeklyToDos", "loosingTouch", "reminders", "interactions")
NETWORKING_ENUM_NAMES(OnboardingStateType, "home", "contacts", "reminders", "addContact")

#undef NETWORKING_ENUM_VALUES
#undef NETWORKING_ENUM_NAMES

QString wireValue(RecurrenceType value) { NETWORKING_WIRE("DAILY", "WEEKLY", "MONTHLY", "YEARLY"); }
// Each overload holds its own static list, and the macro reads the parameter by the name value, so
// that name has to stay. QStringList::value() returns an empty string for an index outside the
// list. Here monday is 0 and gives "MO", sunday is 6 and gives "SU".
QString wireValue(WeekDayType value) { NETWORKING_WIRE("MO", "TU", "WE", "TH", "FR", "SA", "SU"); }
QString wireValue(ReminderStatusType value) { NETWORKING_WIRE("active", "missed", "canceled", "completed"); }
// Wire strings differ from the enumerator names here: contacted is sent as "other", messaged as
// "text" and inPerson as "in_person".
QString wireValue(InteractionType value) { NETWORKING_WIRE("other", "email", "text", "call", "in_person"); }
// meet shares the wire string "in_person" with InteractionType::inPerson, although the two have
// different positions in their enums.
QString wireValue(InteractionActionType value) {
    NETWORKING_WIRE("frequency", "next_reminder", "last_interaction", "call", "text", "in_person", "email");
}
QString wireValue(ContactedDateType value) {
    NETWORKING_WIRE("today", "yesterday", "week_ago", "two_weeks_ago", "custom", "never");
}
QString wireValue(ConnectionType value) { NETWORKING_WIRE("lead", "contact", "opportunity"); }
// "opportunity" is index 1 here but index 2 in ConnectionType, so convert between the two enums by
// name, not by casting the number.
QString wireValue(CrmOptionType value) { NETWORKING_WIRE("lead", "opportunity"); }
QString wireValue(AddressType value) { NETWORKING_WIRE("work"); }
// remindContact goes out as "upcoming_reminder"; the others are their names in snake case.
QString wireValue(NotificationType value) {
    NETWORKING_WIRE("none", "add_contact", "upcoming_reminder", "sort_contact", "share_contact");
}

// Despite the name, the result is the translated text and not the key.
QString textKey(RecurrenceType type) { return shared::tr(wireOf(type, {"day", "week", "month", "year"})); }

// Gives the translated phrase for a repetition. Daily has a single phrase, so the interval plays
// no part there; the other types go through the plural lookup.
QString getRecurrenceFreq(RecurrenceType type, qint64 interval) {
    if (type == RecurrenceType::day) return shared::tr(QStringLiteral("daily"));
    // The first entry only holds the place of day, which has already returned, so that week at
    // index 1 lands on "every_weeks".
    const QString key = wireOf(type, {"", "every_weeks", "every_months", "every_years"});
    // Intervals 0 and 1 are both passed as count 0, which selects one common form. week with 1
    // asks for "every_weeks" with 0, week with 3 asks for it with 3.
    return shared::plural(key, interval == 0 || interval == 1 ? 0 : interval);
}

QString titleKey(ContactedDateType type) {
    return shared::tr(
        wireOf(type, {"today", "yesterday", "contacted_week_ago", "contacted_two_weeks_ago", "custom", "never"}));
}

// Works out the date meant by a choice, counted back from now in local time. never has no date and
// gives nullopt, so callers must check before using the result.
std::optional<common::DateTime> getDateTime(ContactedDateType type, const common::DateTime& now) {
    const common::DateTime local = now.toLocal();
    const auto daysBefore = [&local](int days) {
        // Only the day field is lowered and the clock time is kept, so this steps by calendar days
        // and not by blocks of 24 hours. On the 3rd, going back 7 passes -4 as the day; turning
        // that into a date in the previous month is left to DateTime::local().
        return common::DateTime::local(local.year(), local.month(), local.day() - days, local.hour(), local.minute(),
                                       local.second(), local.millisecond(), local.microsecond());
    };
    switch (type) {
        case ContactedDateType::today:
        // custom starts from the current moment, just like today.
        case ContactedDateType::custom: return local;
        case ContactedDateType::yesterday: return daysBefore(1);
        case ContactedDateType::aWeekAgo: return daysBefore(7);
        case ContactedDateType::twoWeeksAgo: return daysBefore(14);
        case ContactedDateType::never: return std::nullopt;
    }
    return std::nullopt;
}

QString titleKey(InteractionType type) {
    return shared::tr(wireOf(type, {"contacted", "emailed", "messaged", "called", "met_in_person"}));
}

// Unlike the other two titleKey() overloads, this one returns the raw key, so the caller has to
// translate it.
QString titleKey(ReminderCategoryType type) { return wireOf(type, {"missed", "this_week", "upcoming", "recent"}); }

#undef NETWORKING_WIRE

}  // namespace networking
