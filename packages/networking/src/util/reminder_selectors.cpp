#include "networking/util/reminder_selectors.h"

namespace networking {

namespace {

std::optional<ReminderViewModel> reminderAt(const QList<ReminderViewModel>& reminders, qsizetype index) {
    return index >= 0 ? std::optional(reminders.at(index)) : std::nullopt;
}

}  // namespace

qsizetype parentReminderIndex(const QList<ReminderViewModel>& reminders) {
    qsizetype parent = -1;
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const ReminderViewModel& reminder = reminders.at(i);
        if (!reminder.repetitionFreq) continue;
        // `<=`: of two at the same start the later one wins.
        if (parent < 0 ||
            reminder.dateStart.microsecondsSinceEpoch() <= reminders.at(parent).dateStart.microsecondsSinceEpoch())
            parent = i;
    }
    return parent;
}

std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders) {
    return reminderAt(reminders, parentReminderIndex(reminders));
}

bool isAtLeastAMinuteAhead(const common::DateTime& start, const common::DateTime& now) {
    return start.differenceInMicroseconds(now) / 60'000'000 > 0;
}

qsizetype defaultParentReminderIndex(const QList<ReminderViewModel>& reminders, const common::DateTime& now) {
    for (qsizetype i = 0; i < reminders.size(); ++i)
        if (isAtLeastAMinuteAhead(reminders.at(i).dateStart, now)) return i;
    return -1;
}

std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders,
                                                          const common::DateTime& now) {
    return reminderAt(reminders, defaultParentReminderIndex(reminders, now));
}

std::optional<common::DateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders,
                                                        const common::DateTime& now) {
    // Being a minute ahead only grows with the start, so the earliest start
    // that is one is the first of those in start order; of equal starts the
    // first in the list, as a stable sort would leave it.
    const common::DateTime* next = nullptr;
    for (const ReminderViewModel& reminder : reminders) {
        if (!reminder.parentReminder && reminder.repetitionFreq) continue;
        if (!isAtLeastAMinuteAhead(reminder.dateStart, now)) continue;
        if (!next || reminder.dateStart.isBefore(*next)) next = &reminder.dateStart;
    }
    return next ? std::optional(*next) : std::nullopt;
}

}  // namespace networking
