#pragma once

#include <array>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/stream.h"
#include "domain/modules/reminders/entities/reminder_entity.h"
#include "networking/controllers/pending_holds.h"
#include "networking/util/enums.h"
#include "networking/view_items/view_items.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The relationship manager's reminders: the contacts of the home page's
// reminder categories (missed, this week, upcoming) and the recent contacts,
// each loaded from the service whenever it is asked for; adding, moving,
// re-planning and dismissing one reminder; and what a contact's summary reads
// from its reminders. A category's last answer is mapped again whenever the
// user's network changes. Constructing it loads nothing.
class RemindersController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;

    explicit RemindersController(QObject* parent = nullptr);

    // Each contact once, carrying the id and status of its reminder there.
    shared::RxList<ContactViewItem> missedReminders;
    shared::RxList<ContactViewItem> upcomingReminders;
    shared::RxList<ContactViewItem> thisWeekReminders;
    shared::RxList<ContactViewItem> recentReminders;

    // Where "now" comes from (the local time, unless replaced).
    void setClock(Clock clock) { m_now = clock ? std::move(clock) : Clock(common::DateTime::now); }
    common::DateTime now() const { return m_now(); }

    // Starts the recent, missed, upcoming and this week's loads, in this
    // order, without waiting for any. The category loads share the pending id
    // "getReminders", which stays until the last of them has answered.
    void getReminders();
    void getMissedReminders();
    void getUpcomingReminders();
    void getThisWeekReminders();
    // The recent contacts, or with a search text the contact search's
    // results; failures are not shown.
    void getRecentReminders(std::optional<QString> searchItem = std::nullopt);
    // The category's current list.
    const QList<ContactViewItem>& getRemindersType(ReminderCategoryType type) const;

    // The contacts, in their order, that have a reminder of `status` among
    // `reminders`, each once with the last such reminder; the others dropped.
    static QList<ContactViewItem> mapContactsReminders(const QList<ContactViewModel>& contacts,
                                                       const QList<ReminderViewItem>& reminders,
                                                       ReminderStatusType status,
                                                       const common::DateTime& now = common::DateTime::now());

    // The reminder under "addReminder"; `onAdded` only on success.
    void addReminder(domain::ReminderEntity reminder, std::function<void(const domain::ReminderEntity&)> onAdded);
    // A recurring reminder's new rule under "updateRecurrence"; `onDone` with
    // true and the updated reminder, or false and none.
    void updateRecurrence(std::function<void(bool, std::optional<ReminderViewModel>)> onDone, qint64 reminderId,
                          domain::ReminderEntity reminder);
    // A reminder's new start and note; `onUpdated` with its id on success.
    void updateReminder(const common::DateTime& start, std::function<void(qint64)> onUpdated, qint64 reminderId,
                        std::optional<QString> message = std::nullopt);
    // Dismisses the reminder under "dismissReminder"; `onDone` on success.
    void dismissReminder(std::function<void()> onDone, qint64 reminderId);
    // Logs a call with the contact now, under "addInteraction".
    void customMarkContacted(qint64 contactId);

    // What a contact's summary reads from its reminders.
    std::optional<ReminderViewModel> getParentReminder(const QList<ReminderViewModel>& reminders) const;
    std::optional<ReminderViewModel> getDefaultParentReminder(const QList<ReminderViewModel>& reminders) const;
    std::optional<common::DateTime> getNextReminderDateTime(const QList<ReminderViewModel>& reminders) const;
    static QString getRecurrenceFreq(RecurrenceType type, qint64 interval);

    // Back to the constructed state, at sign-out and when the organisation changes.
    void reset();

private:
    enum Load { missed, upcoming, thisWeek, recent, loads };
    // Runs one category load; only the answer of the last one started is kept.
    QCoro::Task<> loadCategory(Load load);
    QCoro::Task<> loadRecent(std::optional<QString> searchItem);
    shared::RxList<ContactViewItem>& categoryList(Load load);
    // The category's last answer against the network as it is now.
    QList<ContactViewItem> mappedAnswer(Load load) const;
    void followTheNetwork();

    Clock m_now = common::DateTime::now;
    PendingHolds m_holds{*this};
    std::array<quint64, loads> m_started{};
    std::array<std::optional<QList<ReminderViewItem>>, loads> m_answers{};
    common::Subscription m_networkSubscription;
};

}  // namespace networking
