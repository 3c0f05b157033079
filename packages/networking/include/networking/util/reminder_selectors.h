#pragma once

#include <optional>

#include <QList>

#include "common/date_time.h"
#include "networking/view_models/view_models.h"

namespace networking {

// What a contact's relationship summary reads from its reminders. Pure
// functions; the reminders controller answers with them.

// The current recurring reminder: of those with a frequency, the one that
// starts first (of two at the same start, the later in the list).
std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders);
// Its place in `reminders`, -1 when none: for those that read a field or two
// of it without a copy.
qsizetype parentReminderIndex(const QList<ReminderViewModel>& reminders);

// Whether `start` lies at least one whole minute after `now`: the difference
// in microseconds divided by 60,000,000, the fraction dropped, is above 0.
bool isAtLeastAMinuteAhead(const common::DateTime& start, const common::DateTime& now);

// The first reminder in list order due at least a minute from now.
std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders,
                                                          const common::DateTime& now = common::DateTime::now());
// Its place in `reminders`, -1 when none.
qsizetype defaultParentReminderIndex(const QList<ReminderViewModel>& reminders, const common::DateTime& now);

// The earliest start, at least a minute ahead, of the occurrences and the
// one-time reminders (the recurring definitions left out).
std::optional<common::DateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders,
                                                        const common::DateTime& now = common::DateTime::now());

}  // namespace networking
