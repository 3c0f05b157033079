#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "networking/util/enums.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/view_items.h"

namespace networking {

// The device's phone-call states and the permissions to follow them. The
// desktop has neither: it never reports a call and refuses the permissions,
// so a call placed here is never marked as contacted by itself.
class PhoneCallStates : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The notification and phone permissions, asked together; whether both are granted.
    virtual QCoro::Task<bool> requestCallPermissions();

signals:
    // A call ended; `number` as the device reports it.
    void callEnded(const QString& number);
};

// The actions on one contact that the contact menus end in. One object is
// made for one action and then dropped; the pop-ups it opens call back
// through the actions handed in.
class MethodUtils {
public:
    static constexpr int kCallDelayMs = 2000;
    static constexpr int kAfterMenuMs = 300;

    std::optional<QString> phoneNumber;
    std::optional<ContactViewItem> contact;
    std::function<void()> onSave;
    std::optional<qint64> customReminderId;
    std::optional<ReminderViewItem> reminderViewItem;
    QPointer<QWidget> context;  // where snack bars are shown

    // An e-mail to the contact from a chosen template ("none": an empty one);
    // "no_email_warning" without an address.
    void applyTemplate();
    // The contact's connections map, after the current frame.
    void internalRelationships();
    // One contact from the device's address book, asking for the permission first.
    QCoro::Task<> manageContacts();
    // Asks, then deletes the contact and closes what is on top.
    void removeContact();
    // The contact's QR picture in the share dialog.
    void shareContact();
    void editReminder();
    void editContact();
    void dismissReminder();
    void setReminder();
    void markAsContacted();
    // The call permissions, then, 2 s later whatever they answered, a "tel"
    // address with the number as given.
    QCoro::Task<> callUser();
    QCoro::Task<> requestPermission();
    // Marks the contact once its next call to the contact's phone ends; the
    // subscription ends with that call.
    void subscriptionPhoneCallStateChange();

    // The reminder dismiss acts on: the menu's reminder, else the contact's.
    std::optional<qint64> reminderToDismiss() const;
    // The recurrence editor's item for a recurring reminder's parent: day and
    // every 1 for what the parent lacks, the week days only when it names some.
    static RecurrenceViewItem initReminder(const ReminderViewItem& parent);

    // Where call states come from (the desktop's, which reports none, unless replaced).
    static void setPhoneCallStates(std::shared_ptr<PhoneCallStates> states);
    static PhoneCallStates& phoneCallStates();
    // What marks a contact as contacted after its call (contact id).
    static void setMarkContacted(std::function<void(qint64)> mark);

private:
    bool hasId() const { return contact && contact->id.has_value(); }
    bool hasUsableId() const { return hasId() && *contact->id != 0; }
};

// What the rows of the contact action menu run.
struct MenuActionArgs {
    std::optional<ContactViewItem> contact;
    std::optional<qint64> customReminderId;
    std::function<void()> onSave;
    std::optional<ReminderViewItem> reminderViewItem;
    QPointer<QWidget> menu;  // the open menu, closed first
};

struct MapMenuItemTypeIcon {
    // The entry's action: closes the menu, then, 300 ms later, acts through MethodUtils.
    static std::function<void(std::optional<QString> phoneNumber, MenuActionArgs args)> function(MenuItemType type);

private:
    static void act(MenuItemType type, std::optional<QString> phoneNumber, MenuActionArgs args,
                    QPointer<QWidget> where);
};

}  // namespace networking
