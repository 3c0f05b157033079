/*
 * Puts thin callable objects over one RemindersRepository. A caller fills a parameter record, the
 * use case moves its fields into a single repository call, and the repository's task is returned
 * as it is, so a failure arrives unchanged. The list use cases all go through getReminders and
 * differ in the filter they build. That filter is filled by position: lower bound, upper bound,
 * the flag that keeps recurring reminders out, then the status. Swapping the two bounds would
 * still compile, since both are optional texts.
 */
#pragma once

#include "common/use_case.h"
#include "domain/modules/reminders/repositories/reminders_repository.h"

// The reminder lists of the home page (this week, upcoming and missed, none
// of them recurring), and creating, rescheduling, re-planning and
// dismissing one reminder.
namespace domain {

struct GetWeekRemindersParams {
    QString startAfter;
    QString startBefore;
};

struct GetUpcomingRemindersParams {
    QString startAfter;
};

struct GetMissedRemindersParams {
    QString startBefore;
    QString status;
};

// An unset message and an empty one are different values here, while the start always has to be
// given.
struct UpdateReminderParams {
    qint64 reminderId = 0;
    std::optional<QString> message;
    common::DateTime start;
};

struct UpdateRecurrenceUseCaseParams {
    qint64 reminderId = 0;
    ReminderEntity reminder;
};

struct DismissReminderUseCaseParams {
    qint64 reminderId = 0;
};

using ReminderList = QList<ReminderEntity>;

class GetRemindersUseCase : public common::UseCaseNoParams<ReminderList>,
                            common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // No filter value is given, so neither the time bounds nor the status and recurrence choices
    // of the other lists are applied here.
    QCoro::Task<common::Result<ReminderList>> call() override { return m_repository->getReminders({}); }
};

class GetWeekRemindersUseCase : public common::UseCase<ReminderList, GetWeekRemindersParams>,
                                common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderList>> call(GetWeekRemindersParams params) override {
        // Both bounds are set and the status is left open. The bounds are passed on as text
        // without a check, so the caller decides how long the week is.
        return m_repository->getReminders(
            {std::move(params.startAfter), std::move(params.startBefore), false, std::nullopt});
    }
};

class GetUpcomingRemindersUseCase : public common::UseCase<ReminderList, GetUpcomingRemindersParams>,
                                    common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderList>> call(GetUpcomingRemindersParams params) override {
        // There is no upper bound, and the status is fixed here rather than taken from the caller.
        return m_repository->getReminders(
            {std::move(params.startAfter), std::nullopt, false, QStringLiteral("active")});
    }
};

class GetMissedRemindersUseCase : public common::UseCase<ReminderList, GetMissedRemindersParams>,
                                  common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderList>> call(GetMissedRemindersParams params) override {
        // The mirror of the upcoming list: just an upper bound, with the status chosen by the
        // caller.
        return m_repository->getReminders(
            {std::nullopt, std::move(params.startBefore), false, std::move(params.status)});
    }
};

class AddReminderUseCase : public common::UseCase<ReminderEntity, ReminderEntity>,
                           common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderEntity>> call(ReminderEntity reminder) override {
        return m_repository->addReminder(std::move(reminder));
    }
};

class UpdateReminderUseCase : public common::UseCase<ReminderEntity, UpdateReminderParams>,
                              common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderEntity>> call(UpdateReminderParams params) override {
        // The start comes before the message in this call, the reverse of their order in
        // UpdateReminderParams.
        return m_repository->updateReminder(params.reminderId, params.start, std::move(params.message));
    }
};

class UpdateRecurrenceUseCase : public common::UseCase<ReminderEntity, UpdateRecurrenceUseCaseParams>,
                                common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<ReminderEntity>> call(UpdateRecurrenceUseCaseParams params) override {
        // The id travels beside the record and is not compared with anything inside it here.
        return m_repository->updateRecurrence(params.reminderId, std::move(params.reminder));
    }
};

class DismissReminderUseCase : public common::UseCase<common::Unit, DismissReminderUseCaseParams>,
                               common::RepositoryHolder<RemindersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<common::Unit>> call(DismissReminderUseCaseParams params) override {
        return m_repository->dismissReminder(params.reminderId);
    }
};

}  // namespace domain
