/*
 * Carries out the actions of the contact menus. MapMenuItemTypeIcon::function() returns a handler
 * that closes the menu, waits and then calls act(), which fills a local MethodUtils with the
 * menu's data and runs the chosen action. That object is gone once act() returns, while pop-ups,
 * controller replies and timers finish later, so their callbacks hold copies of ids, texts and
 * onSave, and a QPointer to the widget. The phone-call watcher and the function that marks a
 * contact are shared by the whole program and can be replaced through the static setters.
 */
#include "networking/util/method_utils.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

#include "code_scanner/share_utils.h"
#include "common/detach.h"
#include "common/logger.h"
#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace {
// Returns a reference to the pointer itself, so that the setter can swap the object. The default
// one is created on first use.
std::shared_ptr<PhoneCallStates>& installedCallStates() {
    static std::shared_ptr<PhoneCallStates> states = std::make_shared<PhoneCallStates>();
    return states;
}
// Starts out empty, so whoever calls the stored function has to test it first.
std::function<void(qint64)>& installedMarkContacted() {
    static std::function<void(qint64)> mark;
    return mark;
}
}  // namespace

// The base class refuses, so requestPermission() does not subscribe to call ends unless a subclass
// has been installed that grants it.
QCoro::Task<bool> PhoneCallStates::requestCallPermissions() { co_return false; }

void MethodUtils::setPhoneCallStates(std::shared_ptr<PhoneCallStates> states) {
    // Null puts a default object back instead of clearing the pointer, because phoneCallStates()
    // dereferences it without a check.
    installedCallStates() = states ? std::move(states) : std::make_shared<PhoneCallStates>();
}
// Do not keep this reference across setPhoneCallStates(): the replaced object is destroyed once
// nobody else holds it.
PhoneCallStates& MethodUtils::phoneCallStates() { return *installedCallStates(); }
void MethodUtils::setMarkContacted(std::function<void(qint64)> mark) { installedMarkContacted() = std::move(mark); }

// Offers the stored templates and an extra "none" entry, then opens an e-mail to the contact.
// Without an address it stops at a warning, before any menu is built.
void MethodUtils::applyTemplate() {
    if (!contact || !contact->email || contact->email->isEmpty()) {
        shared::AppRouter::showSnackBar(context, QStringLiteral("no_email_warning"), true);
        return;
    }
    QList<SimpleMenuItemViewItem> entries;
    for (const shared::TemplateViewItem& row : nomenclatureController().templates.value()) {
        SimpleMenuItemViewItem entry;
        entry.index = row.id;
        entry.title = row.titleKey;
        // The whole row travels with the entry, so the callback needs no second lookup, even if
        // the controller's list changes while the menu is open.
        entry.templateRow = row;
        entries << entry;
    }
    // This entry gets no templateRow, and that is what the callback recognises it by, not the
    // index 0.
    SimpleMenuItemViewItem none;
    none.index = 0;
    none.title = QStringLiteral("none");
    none.type = MenuItemType::remove;
    entries << none;
    const QString address = *contact->email;
    const QString receiver = contact->contactFullName.value_or(QString());
    AppPopup::openSimpleMenuPopupWidget(
        entries,
        [address, receiver](const SimpleMenuItemViewItem& entry) {
            // The sender is read when an entry is chosen, not when the menu opens; without a
            // signed-in core user it stays empty.
            std::optional<QString> sender;
            if (const auto& user = appUserController().user.value(); user && user->coreUser)
                sender = user->coreUser->fullName();
            // The pointer form of any_cast returns null instead of throwing when no template is
            // stored, so the "none" entry ends up in the plain e-mail below.
            if (const auto* row = std::any_cast<shared::TemplateViewItem>(&entry.templateRow))
                common::detach(shared::UrlLauncherUtils::sendEmail(address, row->subject, row->body, receiver, sender),
                               QStringLiteral("an e-mail from a template"));
            else
                common::detach(shared::UrlLauncherUtils::sendEmail(address), QStringLiteral("an e-mail"));
        },
        QStringLiteral("select_template"));
}

void MethodUtils::internalRelationships() {
    if (!hasId()) return;
    const qint64 id = *contact->id;
    // Opens the pop-up on the next pass of the event loop. The id is captured by value because
    // this object may no longer exist by then.
    QTimer::singleShot(0, [id] { AppPopup::openMapConnectionsPagePopUp(id); });
}

QCoro::Task<> MethodUtils::manageContacts() {
    // Copied before the first co_await: the coroutine can resume after the MethodUtils it was
    // started on has gone.
    const QPointer<QWidget> where = context;
    const ContactsPermission status = co_await contactsController().getContactsPermission();
    // The request is made only if the current status is denied, since && stops at the first false.
    // If the user then grants access, the condition is false and control goes on below the block.
    if (status == ContactsPermission::denied &&
        co_await contactsController().deviceContacts().requestPermission() == ContactsPermission::denied) {
        // Refused again: the application's settings page, which this desktop does not have.
        shared::AppRouter::showSnackBar(where, QStringLiteral("device_contacts_unavailable"), true);
        co_return;
    }
    // This desktop has no contact picker to open.
    common::consoleLog(QStringLiteral("Error picking contact: this desktop has no contact picker"));
    shared::AppRouter::showSnackBar(where, QStringLiteral("device_contacts_unavailable"), true);
}

// Works in three steps: the pop-up asks, its confirmation deletes the contact, and the deletion's
// callback closes the screen. Nothing is deleted before the confirmation.
void MethodUtils::removeContact() {
    if (!hasUsableId()) return;
    const qint64 id = *contact->id;
    const QPointer<QWidget> where = context;
    AppPopup::openMessagePopupWidget(new shared::VectorIconWidget(shared::AppIcons::closeCircleThin(
                                         {.color = relationship_colors::red, .width = shared::units::w(80)})),
                                     [id, where] {
                                         contactsController().deleteContact(id, [where] {
                                             // The reply may come after the widget has been
                                             // destroyed; the QPointer is then null and there is
                                             // nothing to close.
                                             if (where) shared::AppRouter::pop(where);
                                         });
                                     },
                                     QStringLiteral("delete_contact"), {.doubleButton = true});
}

// Fetches the contact's code as image bytes, shows it in a pop-up and shares that same image when
// the pop-up's callback runs.
void MethodUtils::shareContact() {
    if (!hasId()) return;
    // The space is added in any case, so an empty last name leaves it at the end of the caption.
    const QString caption = contact->firstName + u' ' + contact->lastName;
    const QPointer<QWidget> where = context;
    contactsController().getContactShareLink(
        [caption, where](std::optional<QByteArray> bytes, bool success) {
            // A failure or a reply without bytes ends here without a message.
            if (!success || !bytes) return;
            const QByteArray image = *bytes;
            AppPopup::openShareContact(image, [image, caption, where] {
                common::detach(code_scanner::ShareUtils::shareQrCode(image, caption, where),
                               QStringLiteral("share a contact's code"));
            });
        },
        *contact->id);
}

// Fills the recurrence editor's model from a stored series. Missing values fall back to a
// repetition every 1 day.
RecurrenceViewItem MethodUtils::initReminder(const ReminderViewItem& parent) {
    RecurrenceViewItem item;
    item.reminderId = parent.id;
    item.dateStart = parent.dateStart;
    const RecurrenceType frequency = parent.repetitionFreq.value_or(RecurrenceType::day);
    item.frequency = RecurrenceItemViewItem(frequency);
    item.frequency.setData(frequency);
    const qint64 interval = parent.repetitionInterval.value_or(1);
    item.interval = RecurrenceNumberViewItem(interval);
    item.interval.initData(interval);
    // No stored days empties the list of weekdays altogether, instead of leaving seven unselected
    // entries behind.
    if (parent.specificDays.isEmpty()) {
        item.weekDays.days.clear();
    } else {
        // Sets the flag on each entry, false included, so a selection from the default model does
        // not survive. With two stored codes, just the entries carrying those codes end up
        // selected.
        for (WeekDayEntry& day : item.weekDays.days) day.isSelected = parent.specificDays.contains(day.code);
    }
    return item;
}

// The recurrence editor, the calendar's reminder update, the contact form,
// the catch-up and the mark-as-contacted pop-ups come with the reminders.
void MethodUtils::editReminder() {
    // The saving callbacks below copy onSave instead of capturing this, since the editors stay
    // open longer than this object lives.
    if (!reminderViewItem) return;
    if (reminderViewItem->parentReminderItem) {
        // A series is edited in the recurrence editor.
        AppPopup::openCustomReminderPopupWidget(reminderViewItem->contact,
                                                initReminder(*reminderViewItem->parentReminderItem),
                                                [onSave = onSave](const ReminderViewModel&) {
                                                    if (onSave) onSave();
                                                });
        return;
    }
    // A one-off reminder is moved in the catch-up sheet.
    IntentViewItem intent;
    // The id of the existing reminder goes along here, while setReminder() leaves it unset for a
    // new one.
    intent.id = reminderViewItem->id;
    intent.date = reminderViewItem->dateStart;
    intent.pageType = InteractionPageType::reminder;
    intent.message = reminderViewItem->message.value_or(QString());
    intent.contactId = reminderViewItem->contact;
    AppPopup::newInteractionPopUpWidget(false, intent,
                                        [onSave = onSave](std::optional<QString>, std::optional<QString>,
                                                          std::optional<qint64>, const common::DateTime&) {
                                            if (onSave) onSave();
                                        });
}

void MethodUtils::editContact() {
    if (!contact || !contact->id) return;
    // Passes the id rather than the contact held here, together with onSave.
    AppPopup::openAddEditContactWidgetPopUp({.contactId = contact->id, .editMode = true, .onSave = onSave});
}

// An explicit customReminderId takes precedence over the contact's own reminder: with 7 there and
// 3 on the contact, the result is 7. Having neither gives nullopt.
std::optional<qint64> MethodUtils::reminderToDismiss() const {
    if (customReminderId) return customReminderId;
    return contact ? contact->reminderId : std::nullopt;
}

void MethodUtils::dismissReminder() {
    const std::optional<qint64> id = reminderToDismiss();
    if (!id) return;
    const QPointer<QWidget> where = context;
    // The snack bar and onSave wait for the controller's callback, so the caller refreshes after
    // the dismissal and not before it.
    remindersController().dismissReminder(
        [where, onSave = onSave] {
            shared::AppRouter::showSnackBar(where, QStringLiteral("success_dismiss"));
            if (onSave) onSave();
        },
        *id);
}

void MethodUtils::setReminder() {
    if (!hasId()) return;
    IntentViewItem intent;
    // The same sheet serves interactions and reminders; pageType selects the reminder page.
    intent.pageType = InteractionPageType::reminder;
    intent.contactId = *contact->id;
    AppPopup::newInteractionPopUpWidget(false, intent,
                                        [onSave = onSave](std::optional<QString>, std::optional<QString>,
                                                          std::optional<qint64>, const common::DateTime&) {
                                            if (onSave) onSave();
                                        });
}

void MethodUtils::markAsContacted() {
    if (!hasUsableId()) return;
    AppPopup::openMarkAsContactedPopUp(*contact->id, onSave);
}

// Asks for permission, pauses and then dials. The order matters: the subscription to the end of
// the call has to exist before the call starts. A refused permission does not stop the call; it
// just means that nobody listens for its end.
QCoro::Task<> MethodUtils::callUser() {
    if (!phoneNumber) co_return;
    // Copied up front, because the member may be gone after the pause.
    const QString number = *phoneNumber;
    co_await requestPermission();
    co_await QCoro::sleepFor(std::chrono::milliseconds(kCallDelayMs));
    co_await shared::UrlLauncherUtils::launchCall(number);
}

QCoro::Task<> MethodUtils::requestPermission() {
    // Holds the object by shared_ptr, so that it outlives the await even if setPhoneCallStates()
    // replaces it meanwhile.
    const std::shared_ptr<PhoneCallStates> states = installedCallStates();
    if (co_await states->requestCallPermissions()) subscriptionPhoneCallStateChange();
}

// Waits for the end of a call with this contact's number and then marks the contact through the
// installed function.
void MethodUtils::subscriptionPhoneCallStateChange() {
    if (!hasUsableId()) return;
    const qint64 id = *contact->id;
    const QString phone = contact->phone;
    PhoneCallStates* states = installedCallStates().get();
    // The handler has to disconnect itself, but the connection is known only after connect()
    // returns. It therefore captures a shared holder that is filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(states, &PhoneCallStates::callEnded, states, [connection, id, phone](const QString& number) {
            // The numbers are compared as exact text. The end of a different call is ignored and
            // leaves the subscription in place.
            if (number != phone) return;
            // Only the end of this call marks the contact: later calls subscribe anew.
            QObject::disconnect(*connection);
            // Marks the contact on the next pass of the event loop, after the signal has been
            // delivered. The function is looked up at that moment, so one installed during the
            // call is used, and an empty one is skipped.
            QTimer::singleShot(0, [id] {
                if (const auto& mark = installedMarkContacted()) mark(id);
            });
        });
}

// The returned handler stores just the type; number, contact and callbacks arrive with each use.
std::function<void(std::optional<QString>, MenuActionArgs)> MapMenuItemTypeIcon::function(MenuItemType type) {
    return [type](std::optional<QString> phoneNumber, MenuActionArgs args) {
        // The menu closes first; the snack bars then show over what it covered.
        QPointer<QWidget> where = args.menu ? args.menu->window() : nullptr;
        if (args.menu) shared::AppRouter::pop(args.menu);
        // What comes next opens once the menu's closing has ended (as the
        // contact screens wait between closing one pop-up and opening another).
        QTimer::singleShot(MethodUtils::kAfterMenuMs, [type, phoneNumber, args = std::move(args), where]() mutable {
            act(type, phoneNumber, std::move(args), where);
        });
    };
}

void MapMenuItemTypeIcon::act(MenuItemType type, std::optional<QString> phoneNumber, MenuActionArgs args,
                              QPointer<QWidget> where) {
    {
        // The number is copied, not moved, because the switch below still reads it for texts and
        // chats.
        MethodUtils actions{.phoneNumber = phoneNumber,
                            .contact = std::move(args.contact),
                            .onSave = std::move(args.onSave),
                            .customReminderId = args.customReminderId,
                            .reminderViewItem = std::move(args.reminderViewItem),
                            .context = where};
        const bool hasPhone = phoneNumber.has_value();
        // There is no default branch, so a compiler can warn when a new menu entry has no case.
        switch (type) {
            case MenuItemType::call:
                // Without a number the call entry does nothing, and the same goes for message and
                // whatsApp.
                if (hasPhone) common::detach(actions.callUser(), QStringLiteral("a call"));
                break;
            case MenuItemType::markAsContacted: actions.markAsContacted(); break;
            case MenuItemType::setReminder: actions.setReminder(); break;
            case MenuItemType::message:
                if (hasPhone)
                    common::detach(shared::UrlLauncherUtils::launchSMS(*phoneNumber), QStringLiteral("a text"));
                break;
            case MenuItemType::whatsApp:
                if (hasPhone)
                    common::detach(shared::UrlLauncherUtils::launchWhatsApp(*phoneNumber), QStringLiteral("a chat"));
                break;
            case MenuItemType::dismiss:
            case MenuItemType::dismissAll: actions.dismissReminder(); break;
            case MenuItemType::editContact: actions.editContact(); break;
            case MenuItemType::editReminder: actions.editReminder(); break;
            case MenuItemType::share: actions.shareContact(); break;
            case MenuItemType::remove: actions.removeContact(); break;
            // Opens the form without arguments, unlike editContact(), which passes an id and sets
            // editMode.
            case MenuItemType::addContact: AppPopup::openAddEditContactWidgetPopUp(); break;
            case MenuItemType::scanCard: AppPopup::openScanCardWidgetPopUp(); break;
            case MenuItemType::manage:
                common::detach(actions.manageContacts(), QStringLiteral("manage contacts"));
                break;
            case MenuItemType::internalRelationships: actions.internalRelationships(); break;
            case MenuItemType::email: actions.applyTemplate(); break;
            case MenuItemType::editGroup: break;
        }
    }
}

}  // namespace networking
