/*
 * Opens the popups of the networking package, mostly as bottom sheets. Most openers create a
 * content widget and pass it to _openBottomSheet, which wraps it in a titled sheet and a BaseView
 * and shows it through the shared router. A few use dialogs instead, and the card scanner goes to
 * the router directly. Where a button on the sheet has to reach the content, it does so through a
 * QPointer, because the content may be destroyed first. The outcome of showing a sheet is detached
 * and not returned, so results reach the caller through the callbacks passed in.
 */
#include "networking/routing/app_popup.h"

#include "code_scanner/scanner_page_pop_up.h"
#include "common/detach.h"
#include "common/logger.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/contacts/crm_contact_details_popup_widget.h"
#include "networking/pages/groups/add_group_popup_widget.h"
#include "networking/pages/groups/group_page.h"
#include "networking/pages/map/map_connections_page.h"
#include "networking/pages/notifications/notifications_page.h"
#include "networking/pages/profile/qr_code_popup_widget.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/pages/relationships/intent/set_intent_popup_page.h"
#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/pages/relationships/reminders/reminder_options_popup_widget.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/pages/settings/settings_page.h"
#include "networking/util/enums_icons.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/map/connection_details_widget.h"
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"
#include "networking/view/popup/info_message_popup_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/popup/related_contacts_popup_widget.h"
#include "networking/view/popup/select_country_popup_widget.h"
#include "networking/view/popup/select_date_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace networking {

namespace {

// A dialog at most as wide as a desktop sheet, closed by its barrier and Escape.
void pushDialog(QWidget* content, std::optional<QColor> barrier, const QString& what) {
    shared::Navigator* nav = shared::AppRouter::navigator();
    // Without a navigator no route will take the content, so it is deleted here; the caller keeps
    // no pointer to it and it would leak.
    if (!nav) {
        delete content;
        return;
    }
    shared::ModalRoute::Options options;
    options.kind = shared::ModalRoute::Kind::Dialog;
    options.barrierDismissible = true;
    // With no barrier colour given, the default from Options stays in force.
    if (barrier) options.barrierColor = *barrier;
    options.maxWidth = shared::AppRouter::kDesktopSheetMaxWidth;
    // The dialog gets a generated route name. The result of the push is not waited for; what is
    // the label that goes with the detached work.
    common::detach(nav->push(std::make_unique<shared::ModalRoute>(
                       content, options, shared::RouteSettings{shared::AppPopup::generatedRouteName(), {}})),
                   what);
}

}  // namespace

// Common path for the sheets below. The content goes inside a BaseViewBottomSheetWidget, which
// draws the title and buttons, and that goes inside a BaseView, which receives the pending ids.
// Dragging and the divider are separate arguments, so each opener has to state them, while the
// rest comes from options and falls back to its defaults.
void AppPopup::_openBottomSheet(QWidget* content, bool enableDrag, bool showDivider, RelationshipSheetOptions options) {
    auto* sheet =
        new shared::BaseViewBottomSheetWidget(content, {.titleKey = options.titleKey,
                                                        .showBack = options.showBack,
                                                        .showCancelButton = options.showCancelButton,
                                                        .onDetailsTap = std::move(options.onDetailsTap),
                                                        .topWidget = options.topWidget,
                                                        .showDivider = showDivider,
                                                        .allowGradient = options.allowGradient,
                                                        .allowImplicitBack = options.allowImplicitBack,
                                                        .contentPadding = options.contentPadding,
                                                        .onRightButtonTap = std::move(options.onRightButtonTap),
                                                        .rightButtonText = options.rightButtonText});
    // The sheet is created without a parent and joins the widget tree when BaseView calls this
    // builder. The builder returns that same sheet on every call instead of making a new one, so a
    // view can't use it to get a second copy.
    auto* view = new shared::BaseView(
        [sheet](QWidget* parent) {
            sheet->setParent(parent);
            return sheet;
        },
        std::move(options.pendingIds));
    shared::SheetOptions sheetOptions;
    // The route paints no background of its own, which leaves the visible surface to the widgets
    // inside it.
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.enableDrag = enableDrag;
    sheetOptions.isDismissible = true;
    sheetOptions.isScrollControlled = true;
    // The openers in this file leave routeName unset, so their sheets get a generated name. A
    // caller that needs a fixed name sets it in the options.
    sheetOptions.settings =
        shared::RouteSettings{options.routeName.value_or(shared::AppPopup::generatedRouteName()), {}};
    common::detach(shared::AppRouter::showSheetAny(view, std::move(sheetOptions)),
                   QStringLiteral("a relationship sheet"));
}

// Everything in options is handed to the page, with the model and the save callback moved. The
// sheet adds no padding, since QMargins() is zero on all four sides.
void AppPopup::openAddEditContactWidgetPopUp(AddEditContactOptions options) {
    _openBottomSheet(new AddContactPage(std::move(options.contactModel), options.contactId, options.editMode,
                                        options.updateProfile, std::move(options.onSave)),
                     true, false,
                     {.allowImplicitBack = false, .contentPadding = QMargins(), .showCancelButton = false});
}

void AppPopup::openMessagePopupWidget(QWidget* icon, std::function<void()> onConfirm, const QString& titleKey,
                                      shared::MessagePopupOptions options) {
    // The icon argument replaces an icon already present in options, even when the argument is
    // null. The rest is left to the shared popup of the same name.
    options.icon = icon;
    shared::AppPopup::openMessagePopupWidget(titleKey, std::move(onConfirm), std::move(options));
}

void AppPopup::openMapConnectionsPagePopUp(qint64 contactId) {
    _openBottomSheet(new MapConnectionsPage(contactId), true, false,
                     {.allowGradient = true,
                      .showCancelButton = false,
                      .titleKey = shared::tr(QStringLiteral("internal_relationships"))});
}

void AppPopup::openConnectionDetailsPopUp(const NodeViewItem& node) {
    // Works on a copy of the colour, so setting the alpha to one half leaves the shared constant
    // opaque for its other users.
    QColor barrier = relationship_colors::secondary;
    barrier.setAlphaF(0.5);
    pushDialog(new ConnectionDetailsWidget(node), barrier, QStringLiteral("the connection details"));
}

void AppPopup::openRelatedContactsPopupWidget(qint64 id, CrmOptionType kind) {
    _openBottomSheet(new RelatedContactsPopUpWidget(id, kind), true, false,
                     {.showCancelButton = false, .titleKey = QStringLiteral("related_contacts")});
}

void AppPopup::openChangeLanguagePage(std::function<void(const QString& code)> onSave) {
    // This pattern recurs below: the page is held in a QPointer, and the sheet's right button is
    // tied to one of its methods through onState. The callback goes to the page, so pressing the
    // button calls the page's own save method and not onSave directly.
    QPointer<shared::ChangeLanguagePage> key =
        new shared::ChangeLanguagePage(std::move(onSave), shared::Translations::instance().locale().value());
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &shared::ChangeLanguagePage::onSaveLanguage),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("change_language")});
}

void AppPopup::openMenuPopupWidget(QList<MenuItemType> items, std::optional<ContactViewItem> contact,
                                   std::function<void()> onSave, std::optional<QString> phoneNumber) {
    // Titled by whom it acts on: a sheet without a title has no height.
    const QString title = contact ? contact->getFullName() : QStringLiteral("add_relationships");
    _openBottomSheet(
        new MenuPopupWidget(std::move(items), std::move(contact), std::move(phoneNumber), std::move(onSave)), true,
        false, {.showCancelButton = false, .titleKey = title});
}

void AppPopup::openSimpleMenuPopupWidget(QList<SimpleMenuItemViewItem> items,
                                         std::function<void(const SimpleMenuItemViewItem&)> onChoose,
                                         const QString& titleKey) {
    _openBottomSheet(new SimpleMenuPopupWidget(std::move(items), std::move(onChoose)), true, false,
                     {.showCancelButton = false, .titleKey = titleKey});
}

void AppPopup::openInfoMessagePopupWidget(const QString& descriptionKey, QPointer<QWidget>& key, QWidget* image,
                                          const QString& titleKey) {
    auto* popup = new InfoMessagePopupWidget(titleKey, descriptionKey, image);
    // key is an output: the caller gets a guarded pointer to the card, not to the whole popup. It
    // is set before the dialog is shown and turns null when the card is destroyed.
    key = popup->card();
    common::detach(shared::AppPopup::showDialog(popup), QStringLiteral("an information card"));
}

void AppPopup::openShareContact(QByteArray image, std::function<void()> onShare) {
    // Shown through the shared dialog helper, so none of the sheet options apply. Both the image
    // bytes and the callback are moved into the widget.
    common::detach(shared::AppPopup::showDialog(new ShareContactPopUpWidget(std::move(image), std::move(onShare))),
                   QStringLiteral("the share dialog"));
}

void AppPopup::openSelectContactedDatePopUp(std::function<void(ContactedDateType, const common::DateTime&)> onSave) {
    // The name onSave stands for two things here: the callback, which is moved into the widget,
    // and the widget's method, which the right button is tied to.
    QPointer<SelectDatePopupWidget> key = new SelectDatePopupWidget(std::move(onSave));
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &SelectDatePopupWidget::onSave),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("select_date")});
}

void AppPopup::openCrmContactDetails(const ContactViewItem& contact) {
    _openBottomSheet(new CrmContactDetailsPopUpWidget(contact), true, false,
                     {.showCancelButton = false, .titleKey = contact.getFullName()});
}

void AppPopup::countriesPopUp(std::function<void(const shared::CountryViewItem&)> onPick,
                              std::function<void()> onSave) {
    // The two callbacks take different routes. onPick goes into the widget with the list of
    // countries, while onSave stays with the sheet's right button.
    QPointer<SelectCountryPopUpWidget> key = new SelectCountryPopUpWidget(std::move(onPick), shared::phoneCountries());
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap =
                          [key, onSave = std::move(onSave)] {
                              // If the widget has gone, neither the callback nor the pop happens.
                              // Otherwise onSave runs first, while the sheet is still open, and
                              // then the sheet closes.
                              if (!key) return;
                              if (onSave) onSave();
                              shared::AppRouter::pop(key);
                          },
                      .titleKey = shared::tr(QStringLiteral("select_country"))});
}

void AppPopup::openContactsPopupWidget(bool fromCrm, std::optional<QString> title) {
    // The ids go on to the BaseView around the sheet, so they have to match the ids the contact
    // requests use. Without a title the sheet falls back to "add_relationships".
    _openBottomSheet(new ContactsPopUpWidget(fromCrm), true, false,
                     {.contentPadding = QMargins(),
                      .pendingIds = {QStringLiteral("createRelationship"), QStringLiteral("searchContacts"),
                                     QStringLiteral("getContactDetails")},
                      .showCancelButton = false,
                      .titleKey = title.value_or(QStringLiteral("add_relationships"))});
}

void AppPopup::openReminderMenuPopUpWidget(const ReminderViewItem& reminder, std::function<void()> onChanged) {
    // The widget receives onChanged itself; this opener neither calls it nor closes the sheet.
    _openBottomSheet(new ReminderOptionsPopUpWidget(std::move(onChanged), reminder), true, false,
                     {.showCancelButton = false, .titleKey = QStringLiteral("reminder_options")});
}

void AppPopup::openViewAllReminders(std::optional<int> index) {
    // An empty index is passed on as it is, so the page can tell "no reminder chosen" from index
    // 0.
    _openBottomSheet(new RemindersPage(index), true, false,
                     {.showCancelButton = false, .titleKey = QStringLiteral("your_reminder")});
}

void AppPopup::openViewRecentReminders() {
    _openBottomSheet(new RecentRemindersPage, true, false,
                     {.showCancelButton = false, .titleKey = QStringLiteral("recent_interactions")});
}

void AppPopup::newInteractionPopUpWidget(bool isEditing, const IntentViewItem& intent, IntentSave onSave) {
    // The callback needs the page, but it has to be built before the page exists. Both therefore
    // share a box that holds an empty QPointer at first and is filled right after construction.
    // Capturing a plain QPointer by value would copy the empty one and never see the page.
    auto key = std::make_shared<QPointer<SetIntentPopupPage>>();
    auto* page = new SetIntentPopupPage(
        intent,
        [key, onSave = std::move(onSave)](std::optional<QString> text, std::optional<QString> note,
                                          std::optional<qint64> id) {
            SetIntentPopupPage* shown = key->data();
            // The reminder date lives in the page's controller and not in the callback's
            // arguments, so it is read here, before the pop can destroy the page. If the page has
            // already gone, the current time is used.
            const common::DateTime moment =
                shown ? shown->controller()->nextReminderDate.value() : common::DateTime::now();
            // The caller's callback runs before the sheet closes. openMarkAsContactedPopUp does
            // these two steps the other way round.
            if (onSave) onSave(std::move(text), std::move(note), id, moment);
            if (shown) shared::AppRouter::pop(shown);
        },
        isEditing);
    *key = page;
    // The same page serves reminders and other interactions, and only the title is chosen here:
    // the reminder type gives "set_reminder", any other type gives "new_interaction".
    const bool reminder = intent.pageType == InteractionPageType::reminder;
    _openBottomSheet(page, true, false,
                     {.showCancelButton = false,
                      .titleKey = reminder ? QStringLiteral("set_reminder") : QStringLiteral("new_interaction")});
}

void AppPopup::openMarkAsContactedPopUp(qint64 contactId, std::function<void()> onSave) {
    // Uses the same shared box as newInteractionPopUpWidget, because the page's callback refers to
    // the page itself.
    auto key = std::make_shared<QPointer<MarkAsContactedPage>>();
    auto* page = new MarkAsContactedPage(contactId, [key, onSave = std::move(onSave)] {
        common::consoleLog(QStringLiteral("openMarkAsContactedPopUp save "));
        // The sheet closes before onSave runs, so a popup or page opened by the callback isn't the
        // one popped here. onSave still runs when the page has already gone.
        if (MarkAsContactedPage* shown = key->data()) shared::AppRouter::pop(shown);
        if (onSave) onSave();
    });
    *key = page;
    // The right button calls the page's onSave method. The callback given to the constructor is a
    // separate step that the page runs itself, and closing the sheet happens there.
    _openBottomSheet(page, true, false,
                     {.onRightButtonTap = onState(QPointer<MarkAsContactedPage>(page), &MarkAsContactedPage::onSave),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("mark_as_contacted_title")});
}

void AppPopup::openCustomReminderPopupWidget(qint64 contactId, std::optional<RecurrenceViewItem> recurrence,
                                             std::function<void(const ReminderViewModel&)> onSave) {
    // An empty recurrence is passed through unchanged. The result comes back as a
    // ReminderViewModel through onSave, which the widget holds; the right button is tied to
    // saveItem.
    QPointer<CustomReminderPopUpWidget> key =
        new CustomReminderPopUpWidget(std::move(recurrence), contactId, std::move(onSave));
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &CustomReminderPopUpWidget::saveItem),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("reminder_freq")});
}

void AppPopup::openRelationshipPopUpWidget(qint64 contactId, std::optional<qint64> crmId,
                                           std::optional<ContactViewItem> model) {
    // The page must be created before the options, since onDetailsTap is bound to it.
    // showCancelButton isn't set here, so this sheet keeps the default, unlike most of the others.
    QPointer<RelationshipPage> key = new RelationshipPage(contactId, crmId, std::move(model));
    _openBottomSheet(key, true, false,
                     {.contentPadding = QMargins(),
                      .onDetailsTap = onState(key, &RelationshipPage::detailsCallBack),
                      .showBack = true,
                      .titleKey = QStringLiteral("contact_details")});
}

void AppPopup::openLeadDetailsWidgetPopUp(const LeadViewItem& lead) {
    QPointer<LeadDetailsPopUpWidget> key = new LeadDetailsPopUpWidget(lead);
    // There is nothing to save on this sheet. The right button is labelled "done" and just closes
    // it, or does nothing if the widget has already been destroyed.
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap =
                          [key] {
                              if (key) shared::AppRouter::pop(key);
                          },
                      .rightButtonText = QStringLiteral("done"),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("lead_details")});
}

void AppPopup::openGroupPopupWidget(
    QList<GroupChipViewItem> selected,
    std::function<void(const std::optional<QList<GroupChipViewItem>>&, QWidget* popup)> onSave) {
    // Built with an empty callback that is set two lines further down. The callback has to carry a
    // pointer to the popup, which exists only after construction; setOnSave makes the shared box
    // used elsewhere unnecessary.
    auto* popup = new SelectGroupPopUpWidget(std::move(selected), {});
    QPointer<SelectGroupPopUpWidget> key = popup;
    popup->setOnSave([onSave = std::move(onSave), key](const std::optional<QList<GroupChipViewItem>>& chips) {
        // This opener doesn't close the sheet on save. The caller gets the popup and decides when
        // to pop it, and must expect null if the popup has gone. An empty optional is passed on as
        // it is and stays distinct from an empty list.
        if (onSave) onSave(chips, key.data());
    });
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &SelectGroupPopUpWidget::onSave),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("groups_and_subgroups")});
}

void AppPopup::tagsPopUpWidget(std::function<void(const QList<ChipViewItem>&)> onSave, QList<ChipViewItem> selected) {
    QPointer<TagsPopUpWidget> key = new TagsPopUpWidget(std::move(selected), std::move(onSave));
    // The only sheet here opened with the divider on, through the third argument.
    _openBottomSheet(key, true, true,
                     {.onRightButtonTap = onState(key, &TagsPopUpWidget::returnTags),
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("tags")});
}

void AppPopup::openAddTagPopUp(std::function<void()> onDone, bool editMode, std::optional<TagViewItem> tag) {
    // editMode and tag are independent arguments. The title follows editMode alone, so passing a
    // tag with editMode false still shows "add_tag".
    QPointer<AddTagPopupWidget> key = new AddTagPopupWidget(std::move(onDone), editMode, std::move(tag));
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &AddTagPopupWidget::onSaveItems),
                      .showCancelButton = false,
                      .titleKey = editMode ? QStringLiteral("edit_tag") : QStringLiteral("add_tag")});
}

void AppPopup::openTagsPage() {
    QPointer<TagsPage> key = new TagsPage;
    // There is no title key; a HeaderSyncWidget stands at the top instead, and its callback is
    // tied to the page's onAdd. The page therefore has to be created first.
    _openBottomSheet(key, true, false,
                     {.showCancelButton = false, .topWidget = new HeaderSyncWidget(onState(key, &TagsPage::onAdd))});
}

void AppPopup::openQrPopupWidget(const QString& name) {
    QPointer<QrCodePopupWidget> key = new QrCodePopupWidget(name);
    _openBottomSheet(key, true, false, {.showCancelButton = false});
}

void AppPopup::openScanCardWidgetPopUp() {
    // Checked before the scanner widget is created, so that no widget is left without an owner
    // when there is nowhere to show it.
    if (!shared::AppRouter::navigator()) return;
    shared::SheetOptions sheetOptions;
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.isScrollControlled = false;
    // Skips _openBottomSheet, so there is no title bar or BaseView around the scanner. The route
    // name is fixed rather than generated, which lets other code recognise this route by name.
    sheetOptions.settings = shared::RouteSettings{QStringLiteral("PageRoutes.qrScannerPage"), {}};
    common::detach(shared::AppRouter::showSheetAny(new code_scanner::ScannerPagePopUp, std::move(sheetOptions)),
                   QStringLiteral("the card scanner"));
}

void AppPopup::openPermissionsPage() {
    QPointer<PermissionPage> key = new PermissionPage;
    // Only the cancel button is turned off; the other sheet options keep their defaults and no
    // button is tied to the page.
    _openBottomSheet(key, true, false, {.showCancelButton = false});
}

void AppPopup::openNotificationsPage() {
    // The pending id goes to the BaseView around the page and has to match the id used when
    // notifications are requested.
    _openBottomSheet(new NotificationsPage, true, false,
                     {.pendingIds = {QStringLiteral("getNotifications")},
                      .showBack = true,
                      .showCancelButton = false,
                      .titleKey = QStringLiteral("notifications")});
}

void AppPopup::openGroupPage(std::function<void()> onClose) {
    auto* page = new GroupPage(std::move(onClose));
    // The page's own toolbar is shown and then handed to the sheet as its top widget, taking the
    // place of a title. It belongs to the page, so the page must exist before the options are
    // built.
    page->toolbar()->show();
    // Not dragged down: a drag on its cards pulls the list to refresh.
    _openBottomSheet(page, false, false,
                     {.contentPadding = QMargins(),
                      .pendingIds = {QStringLiteral("addGroup"), QStringLiteral("removeGroup")},
                      .showCancelButton = false,
                      .topWidget = page->toolbar()});
}

void AppPopup::openAddGroupWidgetPopUp(std::optional<GroupViewItem> group,
                                       std::function<void(const QString&, const QStringList&)> onResult,
                                       const QString& titleKey, AddGroupOptions options) {
    // Both callbacks and the group move into the widget, which reports back through them. Only the
    // right button is tied to the widget from here, and the title comes from the caller, so it has
    // to be chosen to suit options.editMode.
    QPointer<AddGroupPopUpWidget> key = new AddGroupPopUpWidget(std::move(group), std::move(onResult), options.parentId,
                                                                options.editMode, std::move(options.onActionedGroup));
    _openBottomSheet(key, true, false,
                     {.onRightButtonTap = onState(key, &AddGroupPopUpWidget::onSave),
                      .pendingIds = {QStringLiteral("addGroup")},
                      .showCancelButton = false,
                      .titleKey = titleKey});
}

}  // namespace networking
