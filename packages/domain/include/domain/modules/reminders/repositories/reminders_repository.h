#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "domain/modules/reminders/entities/reminder_entity.h"

namespace domain {

// Which reminders a list asks for; every part is optional. The dates are
// local calendar dates "yyyy-MM-dd".
struct ReminderFilter {
    std::optional<QString> dateStartAfter;
    std::optional<QString> dateStartBefore;
    std::optional<bool> isRecurring;
    std::optional<QString> status;
};

// Reminders live on the service only: every list is fetched anew.
class RemindersRepository {
public:
    virtual ~RemindersRepository() = default;
    // The first page only: at most 100 reminders.
    virtual QCoro::Task<common::Result<QList<ReminderEntity>>> getReminders(ReminderFilter filter) = 0;
    virtual QCoro::Task<common::Result<ReminderEntity>> addReminder(ReminderEntity reminder) = 0;
    virtual QCoro::Task<common::Result<ReminderEntity>> updateReminder(qint64 reminderId, common::DateTime start,
                                                                       std::optional<QString> message) = 0;
    virtual QCoro::Task<common::Result<ReminderEntity>> updateRecurrence(qint64 reminderId,
                                                                         ReminderEntity reminder) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> dismissReminder(qint64 reminderId) = 0;
};

}  // namespace domain
