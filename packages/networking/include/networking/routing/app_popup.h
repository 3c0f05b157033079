#pragma once

#include <functional>
#include <optional>

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "domain/modules/contacts/entities/contact_entity.h"
#include "networking/util/enums.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/countries/country_list.h"
#include "shared/popups/app_popup.h"

namespace networking {

// The named options of the relationship manager's sheets; the defaults are
// the frame's.
struct RelationshipSheetOptions {
    bool allowGradient = false;
    bool allowImplicitBack = true;           // the row's "cancel" closes the sheet
    std::optional<QMargins> contentPadding;  // none: 16 scaled left and right
    std::function<void()> onDetailsTap;      // the header's right button shows "more" and runs it
    std::function<void()> onRightButtonTap;  // shows the "cancel" / right-button row
    QStringList pendingIds;                  // the busy overlay covers the sheet while one is pending
    std::optional<QString> rightButtonText;  // none: "save"
    std::optional<QString> routeName;        // none: "route" and the epoch milliseconds
    bool showBack = false;
    bool showCancelButton = true;
    std::optional<QString> titleKey;
    QWidget* topWidget = nullptr;  // replaces the header
};

// The named values of the contact sheet: the contact to edit by id or the
// record to prefill, whether it edits, and whether it is the user's profile.
struct AddEditContactOptions {
    std::optional<qint64> contactId;
    std::optional<ContactViewItem> contactModel;
    bool editMode = false;
    std::function<void()> onSave;
    bool updateProfile = false;
};

// The named options of the group editor.
struct AddGroupOptions {
    bool editMode = false;
    // Receives a created group with its created sub-groups.
    std::function<void(const domain::GroupEntity&)> onActionedGroup;
    std::optional<qint64> parentId;
};

// The relationship manager's one place for opening pop-ups. No operation
// waits for its pop-up or hands back a value: results come through the
// actions passed in, and a content closes its own sheet when it is done.
class AppPopup {
public:
    // The sheet frame around `content`, shown through AppRouter::showSheet:
    // a dialog at most 460 wide over a barrier on desktop layouts, a bottom
    // sheet (dragged down to close when `enableDrag`) on phone layouts.
    // `showDivider` draws a line under the header. Returns at once.
    static void _openBottomSheet(QWidget* content, bool enableDrag, bool showDivider,
                                 RelationshipSheetOptions options = {});

    // The action a sheet's button runs on its content: `method` on the content
    // while it is shown, nothing once it is gone.
    template <class T>
    static std::function<void()> onState(QPointer<T> key, void (T::*method)()) {
        return [key, method] {
            if (T* state = key.data()) (state->*method)();
        };
    }

    // The framework's message card as a dialog; every value is passed on.
    static void openMessagePopupWidget(QWidget* icon, std::function<void()> onConfirm, const QString& titleKey,
                                       shared::MessagePopupOptions options = {});

    // A tour step's information card as a dialog without buttons, closed
    // by a tap beside it or Escape; `key` is set to the card, for the tour
    // to point at it.
    static void openInfoMessagePopupWidget(const QString& descriptionKey, QPointer<QWidget>& key, QWidget* image,
                                           const QString& titleKey);

    // The contact's connections map, titled with the text of
    // "internal_relationships", in the gradient frame, without cancel button.
    static void openMapConnectionsPagePopUp(qint64 contactId);
    // The card of one node of the connections map, as a dialog the barrier
    // (the secondary colour at half opacity) and Escape close.
    static void openConnectionDetailsPopUp(const NodeViewItem& node);
    // The contacts of a lead or an opportunity, titled "related_contacts",
    // without cancel button.
    static void openRelatedContactsPopupWidget(qint64 id, CrmOptionType kind);

    // The language choice with the interface language marked; its save hands
    // the chosen code (the marked one when none is chosen) to `onSave` and
    // closes it.
    static void openChangeLanguagePage(std::function<void(const QString& code)> onSave);

    // The contact action menu: one row per entry; each row acts on `contact`
    // and `phoneNumber` and hands `onSave` to the actions that change it.
    static void openMenuPopupWidget(QList<MenuItemType> items, std::optional<ContactViewItem> contact = std::nullopt,
                                    std::function<void()> onSave = {},
                                    std::optional<QString> phoneNumber = std::nullopt);
    // A titled choice; the chosen entry goes to `onChoose` once the sheet closed.
    static void openSimpleMenuPopupWidget(QList<SimpleMenuItemViewItem> items,
                                          std::function<void(const SimpleMenuItemViewItem&)> onChoose,
                                          const QString& titleKey);
    // The share dialog of a contact's QR picture.
    static void openShareContact(QByteArray image, std::function<void()> onShare);
    // The contacted-date choice under "select_date"; its save button hands
    // the chosen option and moment to `onSave` and closes it.
    static void openSelectContactedDatePopUp(std::function<void(ContactedDateType, const common::DateTime&)> onSave);
    // A CRM contact's leads with "add_to_contacts", titled with the
    // contact's full name, without close button.
    static void openCrmContactDetails(const ContactViewItem& contact);
    // The country chooser "select_country" with its close button; a tap on
    // a country hands it to `onPick`, and the save button runs `onSave` and
    // closes the chooser, also when no country was tapped.
    static void countriesPopUp(std::function<void(const shared::CountryViewItem&)> onPick,
                               std::function<void()> onSave);
    // The contact picker: all contacts from A to Z, or with `fromCrm` the CRM
    // import; titled `title` or "add_relationships".
    static void openContactsPopupWidget(bool fromCrm = false, std::optional<QString> title = std::nullopt);

    // The options of one reminder, without cancel button; `onChanged` runs
    // after an option changed it.
    static void openReminderMenuPopUpWidget(const ReminderViewItem& reminder, std::function<void()> onChanged);
    // Every reminder category, "your_reminder", opened on tab `index`.
    static void openViewAllReminders(std::optional<int> index = std::nullopt);
    // The recent contacts with their search, "recent_interactions".
    static void openViewRecentReminders();

    // The catch-up sheet, "new_interaction" or "set_reminder" by the intent's
    // mode, without cancel button in its header. Its save hands the
    // next-reminder text, the note, the record's id and the chosen moment to
    // `onSave` and closes the sheet.
    using IntentSave = std::function<void(std::optional<QString> text, std::optional<QString> note,
                                          std::optional<qint64> id, const common::DateTime& moment)>;
    static void newInteractionPopUpWidget(bool isEditing, const IntentViewItem& intent, IntentSave onSave);
    // The mark-as-contacted sheet, its header's button saving it; once saved
    // it closes and `onSave` runs.
    static void openMarkAsContactedPopUp(qint64 contactId, std::function<void()> onSave);
    // The recurrence editor, "reminder_freq", its header's button saving it;
    // a saved rule closes it and goes to `onSave`.
    static void openCustomReminderPopupWidget(qint64 contactId, std::optional<RecurrenceViewItem> recurrence,
                                              std::function<void(const ReminderViewModel&)> onSave);
    // The relationship page of a contact as the sheet "contact_details" with
    // a back button and the contact menu in its header.
    static void openRelationshipPopUpWidget(qint64 contactId, std::optional<qint64> crmId = std::nullopt,
                                            std::optional<ContactViewItem> model = std::nullopt);
    // The contact sheet: a new contact (pre-filled from `contactModel`), an
    // existing one (`editMode` with its `contactId`) or the user's own
    // profile (`updateProfile`, `contactId` 0). Without inner margin or
    // cancel button, and not closed by an implicit back gesture. `onSave`
    // after a save in edit or profile mode.
    static void openAddEditContactWidgetPopUp(AddEditContactOptions options = {});
    // A lead's card with its opportunities, closed by "done".
    static void openLeadDetailsWidgetPopUp(const LeadViewItem& lead);
    // The group selection "groups_and_subgroups" over a copy of `selected`;
    // its confirm hands the choice (none when no groups were there to
    // choose from) and the pop-up to close to `onSave`.
    static void openGroupPopupWidget(
        QList<GroupChipViewItem> selected,
        std::function<void(const std::optional<QList<GroupChipViewItem>>&, QWidget* popup)> onSave);
    // The tag picker "tags"; its confirm hands the chosen tags to `onSave`.
    static void tagsPopUpWidget(std::function<void(const QList<ChipViewItem>&)> onSave, QList<ChipViewItem> selected);
    // The add/edit tag pop-up ("edit_tag" or "add_tag"); `onDone` once saved,
    // after which it closes.
    static void openAddTagPopUp(std::function<void()> onDone, bool editMode = false,
                                std::optional<TagViewItem> tag = std::nullopt);
    // The user's tags under their header with the add button.
    static void openTagsPage();

    // The personal card named `name` as a QR code, shared or sent by e-mail.
    static void openQrPopupWidget(const QString& name);
    // The card scanner; its camera loads when it opens.
    static void openScanCardWidgetPopUp();
    // The settings' own sheets: the device permissions (also the workspace's
    // privacy row), the mini-app's notifications "notifications", and the
    // groups, whose back arrow runs `onClose` first.
    static void openPermissionsPage();
    static void openNotificationsPage();
    static void openGroupPage(std::function<void()> onClose = {});
    // The group editor under `titleKey` for `group` (none: a new group); its
    // confirm saves, hands the name and the sub-groups' names to `onResult`
    // and closes it.
    static void openAddGroupWidgetPopUp(std::optional<GroupViewItem> group,
                                        std::function<void(const QString&, const QStringList&)> onResult,
                                        const QString& titleKey, AddGroupOptions options = {});
};

}  // namespace networking
