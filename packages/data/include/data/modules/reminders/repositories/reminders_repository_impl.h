/*
 * Carries out the domain's reminder operations through one shared API service, which is the only
 * thing an object of this class holds. Each operation is a coroutine that gives a Result, so a
 * caller learns the outcome by awaiting the task and then checking which case it got.
 */
#pragma once

#include <memory>

#include "data/modules/reminders/api/reminder_api_service.h"
#include "domain/modules/reminders/repositories/reminders_repository.h"

namespace data {

// Remote only: nothing is stored. Only a failed creation is logged
// ("addReminder impl ").
class RemindersRepositoryImpl : public domain::RemindersRepository {
public:
    explicit RemindersRepositoryImpl(std::shared_ptr<ReminderApiService> api) : m_api(std::move(api)) {}

    // Arguments come in by value, here and below, so that they live in the coroutine's frame; a
    // reference could dangle after the first suspension.
    QCoro::Task<common::Result<QList<domain::ReminderEntity>>> getReminders(domain::ReminderFilter filter) override;
    QCoro::Task<common::Result<domain::ReminderEntity>> addReminder(domain::ReminderEntity reminder) override;
    QCoro::Task<common::Result<domain::ReminderEntity>> updateReminder(qint64 reminderId, common::DateTime start,
                                                                       std::optional<QString> message) override;
    QCoro::Task<common::Result<domain::ReminderEntity>> updateRecurrence(qint64 reminderId,
                                                                         domain::ReminderEntity reminder) override;
    QCoro::Task<common::Result<common::Unit>> dismissReminder(qint64 reminderId) override;

private:
    std::shared_ptr<ReminderApiService> m_api;
};

}  // namespace data
