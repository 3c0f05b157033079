#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// The entries of the new-relationship page, in the order it shows them.
enum class NewRelationshipEntry { card, recurrency, reminder, groups, notes };

// The state of the new-relationship page of one contact just created: its
// card, the recurring reminder, a one-time reminder, its groups and its
// general notes. The two reminders are stored by their own sheets; saving
// stores the notes and the groups on the contact.
class AddNewRelationshipController : public shared::BaseGetXController {
    Q_OBJECT
public:
    // The ids that keep the page busy while any of them is pending, app-wide.
    static const QStringList kBusyIds;

    explicit AddNewRelationshipController(QObject* parent = nullptr);

    shared::Rx<std::optional<ContactViewItem>> contact;
    // Empty until the contact has been loaded.
    shared::Rx<QList<NewRelationshipEntry>> items;
    CurrentUserItem card;
    RecurrencyReminderViewItem recurrencyItem;
    SetReminderViewItem reminderItem;
    GroupSelectViewItem groupsItem;
    shared::EditTextViewItem notesItem;
    shared::Rx<bool> isLoading{false};

    // Loads the contact, then `initItems`; a failed load leaves the page empty.
    void getContactDetails(qint64 contactId, bool inPageUpdate = false, std::function<void()> onSuccess = {});
    // Fills the fields from `loaded`. Without `inPageUpdate` the contact's
    // own groups replace the selection; with it the selection stays.
    void initItems(const ContactViewItem& loaded, bool inPageUpdate, std::function<void()> onSuccess);
    // A confirmed recurring reminder: the contact is loaded again, keeping
    // the groups chosen on the page.
    void setRecurrency(const RecurrencyReminderViewItem& item);
    // Both rules run: a recurring reminder chosen ("select_an_option") and a
    // group selected ("field_required").
    bool validateFields();
    // Stores the notes ("" when empty) and the groups, nothing else, under
    // "updateContact"; the selection becomes the contact's groups at once.
    // `onSuccess` with the updated contact.
    void addEditRelationship(const ContactViewItem& relationship,
                             std::function<void(const std::optional<ContactViewItem>&)> onSuccess);
    // Validates, then `addEditRelationship`.
    void saveRelationship(std::function<void(const std::optional<ContactViewItem>&)> onDone);

    // The field a tutorial step of `entry` points at, and its text; none for
    // an entry without a step.
    QString externalKeyOf(NewRelationshipEntry entry) const;
    std::optional<OnboardingConfigItem> onboardingOf(NewRelationshipEntry entry) const;

    void onClose() override;

private:
    quint64 m_loadSerial = 0;
    common::Subscription m_pendingSubscription;
};

}  // namespace networking
