/*
 * Loads reminders in three date categories as well as recent contacts, and joins the reminders
 * with the user's network into contact lists. loadCategory keeps its raw answer in m_answers and
 * fills the category's list through mappedAnswer; followTheNetwork maps the kept answers again
 * when the network changes. Loads take a number from m_started, by which an overtaken answer is
 * recognised and dropped, and reset raises those numbers to drop what is still running. The
 * methods that change a reminder report through callbacks and do not reload the lists themselves.
 */
#include "networking/controllers/reminders_controller.h"

#include <QHash>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/util/model_mapping.h"
#include "networking/util/reminder_selectors.h"
#include "networking/util/view_item_mapping.h"
#include "shared/framework/infinite_page_loader.h"

namespace networking {

namespace {

// Shared by the three category loads, which may overlap; each takes its own hold on it and
// releases that hold when its answer arrives.
const QString kGetReminders = QStringLiteral("getReminders");

QList<ReminderViewItem> itemsOf(const QList<domain::ReminderEntity>& reminders) {
    QList<ReminderViewItem> items;
    items.reserve(reminders.size());
    for (const auto& reminder : reminders)
        items.append(ReminderItemExtension::modelToItem(ReminderModelExtension::entityToModel(reminder)));
    return items;
}

}  // namespace

RemindersController::RemindersController(QObject* parent) : BaseGetXController(parent) {}

// The four loads are detached and run side by side: none waits for another, and a failure in one
// does not stop the rest.
void RemindersController::getReminders() {
    getRecentReminders();
    getMissedReminders();
    getUpcomingReminders();
    getThisWeekReminders();
}

void RemindersController::getMissedReminders() { common::detach(loadCategory(missed), QStringLiteral("missed")); }
void RemindersController::getUpcomingReminders() {
    common::detach(loadCategory(upcoming), QStringLiteral("upcoming reminders"));
}
void RemindersController::getThisWeekReminders() {
    common::detach(loadCategory(thisWeek), QStringLiteral("this week's reminders"));
}
void RemindersController::getRecentReminders(std::optional<QString> searchItem) {
    common::detach(loadRecent(std::move(searchItem)), QStringLiteral("recent contacts"));
}

QCoro::Task<> RemindersController::loadCategory(Load load) {
    auto alive = common::guard(this);
    // Taken before the first wait. If one load gets 4 and another of the same category gets 5
    // meanwhile, the first finds 5 on its return and drops its answer. Categories count
    // separately, so they do not cancel each other.
    const quint64 started = ++m_started[load];
    // The day is taken in local time, so near midnight the categories follow the user's date and
    // not the UTC one.
    const QDate today = now().toLocal().date();
    const QString todayText = shared::DateFormatUtils::formatReminderDateTime(today);
    m_holds.hold(kGetReminders);
    // Only a starting value for the variable; each branch of the switch overwrites it.
    common::Result<QList<domain::ReminderEntity>> result = common::makeFailure<common::OtherFailure>(QString());
    switch (load) {
        case missed:
            result = co_await getUseCase<domain::GetMissedRemindersUseCase>()->call(
                {todayText, wireValue(ReminderStatusType::missed)});
            break;
        case upcoming: result = co_await getUseCase<domain::GetUpcomingRemindersUseCase>()->call({todayText}); break;
        // Handles thisWeek, asking for the span from today to seven days on: on 10 May, the dates
        // 10 May and 17 May are sent.
        default:
            result = co_await getUseCase<domain::GetWeekRemindersUseCase>()->call(
                {todayText, shared::DateFormatUtils::formatReminderDateTime(today.addDays(7))});
            break;
    }
    if (!alive) co_return;
    // Released before the checks below, so that an overtaken or failed load gives up its hold too.
    m_holds.release(kGetReminders);
    // A load started later is the one whose answer counts.
    if (started != m_started[load]) co_return;
    // A failure is reported, while the category's last answer and its list stay as they were.
    if (result.isLeft()) {
        handleResponse(result.left(), true);
        co_return;
    }
    // Kept as reminders, before the join with contacts, so that it can be joined again with a
    // network that arrives later.
    m_answers[load] = itemsOf(result.right());
    followTheNetwork();
    shared::RxList<ContactViewItem>& list = categoryList(load);
    list.assignAll(mappedAnswer(load));
    list.refresh();
}

// Meant for the three reminder categories: anything but missed and upcoming gets the list of
// thisWeek, so recent must not be passed.
shared::RxList<ContactViewItem>& RemindersController::categoryList(Load load) {
    return load == missed ? missedReminders : (load == upcoming ? upcomingReminders : thisWeekReminders);
}

// The missed category keeps reminders of status missed, the two others those of status active.
// Without an answer the result is empty.
QList<ContactViewItem> RemindersController::mappedAnswer(Load load) const {
    const ReminderStatusType status = load == missed ? ReminderStatusType::missed : ReminderStatusType::active;
    return mapContactsReminders(contactsController().myNetworkingModels.value(),
                                m_answers[load].value_or(QList<ReminderViewItem>()), status, now());
}

void RemindersController::followTheNetwork() {
    // Called after each successful load, but one subscription is enough, as its callback goes
    // through all three categories. After reset() the next load attaches it again.
    if (m_networkSubscription.isActive()) return;
    // The service's answer may come before the network is loaded (at start-up
    // both are asked for at once): the categories map their last answers
    // again whenever the network changes, so that no reminder stays hidden.
    m_networkSubscription = contactsController().myNetworkingModels.listen(
        [this](const QList<ContactViewModel>&) {
            for (const Load load : {missed, upcoming, thisWeek})
                if (m_answers[load]) categoryList(load).assignAll(mappedAnswer(load));
        },
        this);
}

// An absent searchItem fills recentReminders; a present one, even an empty string, sends the
// answer to the search controller's results. Both forms share one counter, so the later call wins
// whichever form it has.
QCoro::Task<> RemindersController::loadRecent(std::optional<QString> searchItem) {
    auto alive = common::guard(this);
    const quint64 started = ++m_started[recent];
    const QString id = QStringLiteral("getContacts");
    addPendingIds({id});
    const auto result = co_await getUseCase<domain::GetRecentContactsUseCase>()->call({searchItem});
    if (!alive) co_return;
    removePendingIds({id});
    // Unlike in loadCategory, a failure ends here without being reported through handleResponse.
    if (started != m_started[recent] || result.isLeft()) co_return;
    QList<ContactViewItem> items;
    // One moment serves the whole list, so all its items are measured against the same time.
    const common::DateTime moment = now();
    for (const auto& contact : result.right())
        items.append(ContactEntityExtension::entityToViewItem(contact, {}, moment));
    if (searchItem) {
        searchContactsController().searchResults.assignAll(std::move(items));
        searchContactsController().searchResults.refresh();
    } else {
        recentReminders.assignAll(std::move(items));
        recentReminders.refresh();
    }
}

// Returns a reference to the live list, whose content changes with the next load; copy it to keep
// a snapshot. Recent leaves the switch by break and shares the final return with any unlisted
// value.
const QList<ContactViewItem>& RemindersController::getRemindersType(ReminderCategoryType type) const {
    switch (type) {
        case ReminderCategoryType::missed: return missedReminders.value();
        case ReminderCategoryType::upcoming: return upcomingReminders.value();
        case ReminderCategoryType::thisWeek: return thisWeekReminders.value();
        case ReminderCategoryType::recent: break;
    }
    return recentReminders.value();
}

// Goes through the contacts, so the result has their order and at most one reminder for each
// entry. With contacts 8, 3 and 5, an active reminder 11 for contact 3 and a missed one 12 for
// contact 8, status active gives just contact 3 with reminderId 11.
QList<ContactViewItem> RemindersController::mapContactsReminders(const QList<ContactViewModel>& contacts,
                                                                 const QList<ReminderViewItem>& reminders,
                                                                 ReminderStatusType status,
                                                                 const common::DateTime& now) {
    // The pointers refer into reminders and are used only during this call. When a contact has
    // several reminders of the status, the last one in the list wins.
    QHash<qint64, const ReminderViewItem*> byContact;
    for (const ReminderViewItem& reminder : reminders)
        if (reminder.statusType == status) byContact.insert(reminder.contact, &reminder);
    QList<ContactViewItem> out;
    for (const ContactViewModel& contact : contacts) {
        if (!contact.id) continue;
        // An id missing from the hash gives a null pointer, which marks a contact without a
        // matching reminder.
        const ReminderViewItem* reminder = byContact.value(*contact.id);
        if (!reminder) continue;
        // The contact as its list shows it, carrying the reminder's id and status.
        ContactViewItem item = ContactViewItemExtension::modelToViewItem(contact, now);
        item.reminderId = reminder->id;
        item.reminderStatus = reminder->statusType;
        out.append(std::move(item));
    }
    return out;
}

// onAdded runs only on success and receives the entity from the answer, not the one that was sent.
void RemindersController::addReminder(domain::ReminderEntity reminder,
                                      std::function<void(const domain::ReminderEntity&)> onAdded) {
    launchUseCase<domain::ReminderEntity, domain::ReminderEntity>(
        getUseCase<domain::AddReminderUseCase>(), std::move(reminder), {QStringLiteral("addReminder")},
        [onAdded = std::move(onAdded)](const common::Result<domain::ReminderEntity>& result) {
            if (result.isRight() && onAdded) onAdded(result.right());
        });
}

// Here the callback hears of failure too: it gets true with the updated reminder, or false with
// nullopt.
void RemindersController::updateRecurrence(std::function<void(bool, std::optional<ReminderViewModel>)> onDone,
                                           qint64 reminderId, domain::ReminderEntity reminder) {
    launchUseCase<domain::ReminderEntity, domain::UpdateRecurrenceUseCaseParams>(
        getUseCase<domain::UpdateRecurrenceUseCase>(), {reminderId, std::move(reminder)},
        {QStringLiteral("updateRecurrence")},
        [onDone = std::move(onDone)](const common::Result<domain::ReminderEntity>& result) {
            if (!onDone) return;
            if (result.isRight())
                onDone(true, ReminderModelExtension::entityToModel(result.right()));
            else
                onDone(false, std::nullopt);
        });
}

// Sends no pending id. When the answer carries no id, onUpdated receives the reminderId the caller
// passed in.
void RemindersController::updateReminder(const common::DateTime& start, std::function<void(qint64)> onUpdated,
                                         qint64 reminderId, std::optional<QString> message) {
    launchUseCase<domain::ReminderEntity, domain::UpdateReminderParams>(
        getUseCase<domain::UpdateReminderUseCase>(), {reminderId, std::move(message), start}, {},
        [onUpdated = std::move(onUpdated), reminderId](const common::Result<domain::ReminderEntity>& result) {
            if (result.isRight() && onUpdated) onUpdated(result.right().id.value_or(reminderId));
        });
}

void RemindersController::dismissReminder(std::function<void()> onDone, qint64 reminderId) {
    launchUseCase<common::Unit, domain::DismissReminderUseCaseParams>(
        getUseCase<domain::DismissReminderUseCase>(), {reminderId}, {QStringLiteral("dismissReminder")},
        [onDone = std::move(onDone)](const common::Result<common::Unit>& result) {
            if (result.isRight() && onDone) onDone();
        });
}

// Records a call made at this moment, dated today. The callback captures nothing and only logs a
// success, so it does not depend on the controller still being there.
void RemindersController::customMarkContacted(qint64 contactId) {
    domain::AddInteractionParams params{contactId, wireValue(InteractionType::called), now(),
                                        wireValue(ContactedDateType::today), std::nullopt};
    launchUseCase<domain::InteractionEntity, domain::AddInteractionParams>(
        getUseCase<domain::AddInteractionUseCase>(), std::move(params), {QStringLiteral("addInteraction")},
        [](const common::Result<domain::InteractionEntity>& result) {
            if (result.isRight()) common::consoleLog(QStringLiteral("success ") + result.right().toString());
        });
}

std::optional<ReminderViewModel> RemindersController::getParentReminder(
    const QList<ReminderViewModel>& reminders) const {
    // The namespace is spelled out because a plain call would find this member first and recurse;
    // the wrappers below do the same.
    return networking::getParentReminder(reminders);
}

std::optional<ReminderViewModel> RemindersController::getDefaultParentReminder(
    const QList<ReminderViewModel>& reminders) const {
    return networking::getDefaultParentReminder(reminders, now());
}

std::optional<common::DateTime> RemindersController::getNextReminderDateTime(
    const QList<ReminderViewModel>& reminders) const {
    return networking::getNextReminderDateTime(reminders, now());
}

QString RemindersController::getRecurrenceFreq(RecurrenceType type, qint64 interval) {
    return networking::getRecurrenceFreq(type, interval);
}

void RemindersController::reset() {
    // Raised, not set to zero: after a return to zero, a running load that holds 3 would match
    // again as soon as a third new load had started.
    for (quint64& started : m_started) ++started;
    m_networkSubscription.cancel();
    // Dropped with the subscription, so that a network followed later cannot bring these reminders
    // back.
    m_answers = {};
    m_holds.clear();
    missedReminders.clear();
    upcomingReminders.clear();
    thisWeekReminders.clear();
    recentReminders.clear();
}

}  // namespace networking
