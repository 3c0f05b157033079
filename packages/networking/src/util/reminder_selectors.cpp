#include "networking/util/reminder_selectors.h"

#include <algorithm>

namespace networking {

std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders) {
    const ReminderViewModel* parent = nullptr;
    for (const ReminderViewModel& reminder : reminders) {
        if (!reminder.repetitionFreq) continue;
        // `<=`: of two at the same start the later one wins.
        if (!parent || reminder.dateStart.microsecondsSinceEpoch() <= parent->dateStart.microsecondsSinceEpoch())
            parent = &reminder;
    }
    return parent ? std::optional(*parent) : std::nullopt;
}

bool isAtLeastAMinuteAhead(const common::DateTime& start, const common::DateTime& now) {
    return start.differenceInMicroseconds(now) / 60'000'000 > 0;
}

std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders,
                                                          const common::DateTime& now) {
    for (const ReminderViewModel& reminder : reminders)
        if (isAtLeastAMinuteAhead(reminder.dateStart, now)) return reminder;
    return std::nullopt;
}

std::optional<common::DateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders,
                                                        const common::DateTime& now) {
    QList<common::DateTime> starts;
    for (const ReminderViewModel& reminder : reminders)
        if (reminder.parentReminder || !reminder.repetitionFreq) starts.append(reminder.dateStart);
    std::stable_sort(starts.begin(), starts.end(),
                     [](const common::DateTime& a, const common::DateTime& b) { return a.isBefore(b); });
    for (const common::DateTime& start : starts)
        if (isAtLeastAMinuteAhead(start, now)) return start;
    return std::nullopt;
}

}  // namespace networking
