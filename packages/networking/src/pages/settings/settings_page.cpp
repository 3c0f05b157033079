/*
 * Runs the settings page and the permission page, each with a controller whose observable data the
 * page listens to and turns into widgets. SettingsController rebuilds its item list when a user
 * arrives; the page builds its cards from the first list and afterwards replaces just the user
 * row. A tapped option goes through MapOptionTypeAction, which turns its type into an action such
 * as opening a page, sending an event or starting the browser. The permission page reads the
 * device's answers into two switches and reads them again after each request. Both pages cancel
 * their own subscription before they close the controller.
 */
#include "networking/pages/settings/settings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "common/http/api_hosts.h"
#include "common/logger.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/device/device_notifications.h"
#include "networking/routing/app_popup.h"
#include "networking/routing/networking_app_router.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "networking/view/section_header_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace networking {

namespace units = shared::units;
using shared::SettingType;

namespace {

// The key stays untranslated in the item; fromLatin1 suits it because the keys passed here are
// plain ASCII.
shared::SettingViewItem row(const char* titleKey, SettingType type) {
    shared::SettingViewItem item;
    item.title = QString::fromLatin1(titleKey);
    item.type = type;
    return item;
}

}  // namespace

void SettingsController::onInit() {
    BaseGetXController::onInit();
    m_userSubscription = appUserController().user.listen(
        [this](const std::optional<AppUserViewModel>& user) {
            // A cleared user leaves the items as they are, so the last user row stays until
            // another user comes.
            if (user) initItems();
        },
        this);
}

void SettingsController::onClose() {
    BaseGetXController::onClose();
    m_userSubscription.cancel();
}

QList<shared::SettingViewItem> SettingsController::accountSettings() {
    return {row("account_information", SettingType::accountInformation), row("groups", SettingType::groups),
            row("tags", SettingType::tags), row("change_password", SettingType::changePassword),
            row("privacy", SettingType::privacy)};
}

QList<shared::SettingViewItem> SettingsController::appSettings() {
    return {row("change_language", SettingType::changeLanguage), row("notifications", SettingType::notifications),
            row("leave_review", SettingType::review), row("message_templates", SettingType::templates)};
}

// Returns a fresh observable around a snapshot: it doesn't follow later user changes, so
// initItems() calls this again for each rebuild. Without a user, or with one that has no core
// data, the item keeps its defaults.
shared::Rx<shared::CurrentUserRowViewItem> SettingsController::currentUser() const {
    shared::CurrentUserRowViewItem item;
    // The finder keeps the current user after the home page let the
    // registry's entry go: ask it whenever the user was registered once.
    const bool registered = RootBinding::registrationOrder().contains(QLatin1String("AppCurrentUserController"));
    // The controller is asked for just when it has been registered; otherwise the user counts as
    // absent.
    const std::optional<AppUserViewModel> user = registered ? appUserController().user.value() : std::nullopt;
    if (user && user->coreUser) {
        const shared::CurrentUserModel& core = *user->coreUser;
        common::consoleLog(QStringLiteral("get currentUser ") + QString::number(core.userId));
        item.image = core.photo.file;
        item.name = core.firstName + u' ' + core.lastName;
        item.subtitle = core.email;
    }
    return shared::Rx<shared::CurrentUserRowViewItem>(item);
}

// Replaces the whole list in one assignment, so listeners get a full page: header, user, account
// options, app options. This order is also the order of the cards, as the page adds them one after
// another.
void SettingsController::initItems() {
    SettingsPageItem header;
    header.kind = SettingsPageItem::Kind::header;
    header.header.titleKey = QStringLiteral("settings");
    header.header.actionText = QStringLiteral("logout");
    header.header.actionIcon =
        shared::AppIcons::logoutIcon({.color = relationship_colors::grey, .width = units::w(24)});
    header.header.hideAddMore = true;
    SettingsPageItem user;
    user.kind = SettingsPageItem::Kind::currentUser;
    user.user = currentUser().value();
    SettingsPageItem account;
    // Title key first, then the rows; the page later uses this title as the object name of the
    // list.
    account.options = {QStringLiteral("account_settings"), accountSettings()};
    SettingsPageItem app;
    app.options = {QStringLiteral("app_settings"), appSettings()};
    items.assignAll({header, user, account, app});
}

namespace {

// Opens `page` in the browser; an address the launcher refuses is only logged.
std::function<void()> openInBrowser(QString (*page)()) {
    // Holds the function and not its result, so the address is worked out at each tap and a
    // changed setting counts without rebuilding the action.
    return
        [page] { common::detach(shared::UrlLauncherUtils::launchBasicUrl(page()), QStringLiteral("open a web page")); };
}

QString webPage(const char* fileKey, const char* variable, const char* published) {
    // A configured value wins; the published address is used just when neither key yields one.
    return common::hostsSetting(fileKey, variable).value_or(QString::fromLatin1(published));
}

}  // namespace

QString RelationshipWebPages::support() {
    return webPage("supportPage", "QUORVEL_SUPPORT_URL", "https://quorvel.app/support");
}
QString RelationshipWebPages::learn() { return webPage("learnPage", "QUORVEL_LEARN_URL", "https://quorvel.app/learn"); }
QString RelationshipWebPages::resources() {
    return webPage("resourcesPage", "QUORVEL_RESOURCES_URL", "https://quorvel.app/resources");
}

// Gives back the action for a type without running it; the caller has to invoke the result.
std::function<void()> MapOptionTypeAction::function(SettingType type) {
    switch (type) {
        case SettingType::accountInformation: return [] { NetworkingAppRouter::openPersonalCard(); };
        case SettingType::support: return openInBrowser(&RelationshipWebPages::support);
        case SettingType::learn: return openInBrowser(&RelationshipWebPages::learn);
        case SettingType::resources: return openInBrowser(&RelationshipWebPages::resources);
        case SettingType::groups: return [] { AppPopup::openGroupPage(); };
        case SettingType::tags: return [] { AppPopup::openTagsPage(); };
        // The workspace opens its new-password page on this event.
        case SettingType::changePassword:
            return [] {
                shared::rootPersistentController().addNewEvent(
                    shared::EventViewModel(QStringLiteral("changePassword")));
            };
        case SettingType::privacy: return [] { AppPopup::openPermissionsPage(); };
        case SettingType::changeLanguage:
            return [] {
                // The language isn't changed here: the chosen code travels as the event's payload,
                // and whoever listens for that event has to apply it.
                AppPopup::openChangeLanguagePage([](const QString& code) {
                    shared::rootPersistentController().addNewEvent(
                        shared::EventViewModel(QStringLiteral("changeLanguage"), code));
                });
            };
        case SettingType::notifications: return [] { AppPopup::openNotificationsPage(); };
        case SettingType::review:
            return [] { common::detach(SettingsMethodUtils::submitAppReview(), QStringLiteral("the app review")); };
        case SettingType::templates: return [] { NetworkingAppRouter::openTemplatesPage(); };
        // An empty action instead of an empty std::function, which would throw when called; so the
        // caller can invoke the result unchecked.
        default: return [] {};
    }
}

QCoro::Task<> SettingsMethodUtils::submitAppReview() {
    // No store review service on this desktop: nothing to ask for.
    co_return;
}

namespace {

// A free function, because the arguments go to the BasePage constructor, before any member of the
// page exists.
shared::BasePageArgs settingsPageArgs() {
    shared::BasePageArgs args;
    args.appBar = simpleNavBarWidget();
    args.pendingIds = {QStringLiteral("syncContacts")};
    args.roundedTop = true;
    args.backgroundColor = relationship_colors::page;
    args.bodyColor = relationship_colors::page;
    args.body = [](QWidget* context) -> QWidget* {
        auto* body = new QWidget(context);
        body->setObjectName(QStringLiteral("settingsBody"));
        return body;
    };
    return args;
}

}  // namespace

// Fills the base page's body with a scrolling column, then connects the controller. The cards are
// not made here but in show(), when the first list arrives.
SettingsPage::SettingsPage(QWidget* parent)
    : BasePage(settingsPageArgs(), parent), m_controller(std::make_unique<SettingsController>()) {
    setObjectName(QStringLiteral("networkingSettingsPage"));
    auto* outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsList"));
    // The mini-app's dark page behind the cards, as on its main page.
    QPalette dark = content->palette();
    dark.setColor(QPalette::Window, relationship_colors::page);
    content->setPalette(dark);
    content->setAutoFillBackground(true);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(int(units::w(16)), int(units::h(16)), int(units::w(16)), int(units::h(24)));
    m_column->setSpacing(int(units::h(16)));
    outer->addWidget(verticalScroll(content, body()));
    m_controller->onInit();
    // Listening starts before initItems(), so the first list assigned there reaches show().
    m_itemsSubscription =
        m_controller->items.listen([this](const QList<SettingsPageItem>& items) { show(items); }, this);
    // Called directly because the user listener skips an absent user; without this call, a page
    // opened with no user would stay empty.
    m_controller->initItems();
}

SettingsPage::~SettingsPage() {
    // Cancelled first, so that nothing the controller does while closing can call show() on a page
    // being torn down.
    m_itemsSubscription.cancel();
    m_controller->onClose();
}

// The first call builds everything and sets m_header, which then marks the page as built. Later
// calls touch just the user row, so changed headers or options in a later list have no effect.
void SettingsPage::show(const QList<SettingsPageItem>& items) {
    // Built once; later lists only bring a new user row.
    if (m_header) {
        for (const SettingsPageItem& item : items) {
            if (item.kind != SettingsPageItem::Kind::currentUser) continue;
            auto* fresh = new shared::CurrentUserRowWidget(item.user);
            // The row's parent is the white card, so its layout is the one to change.
            // replaceWidget hands back the old layout item, which is the caller's to delete; the
            // old widget is not freed with it.
            delete m_userRow->parentWidget()->layout()->replaceWidget(m_userRow, fresh);
            // Deferred, so the old row survives until control returns to the event loop, should
            // one of its handlers still be running.
            m_userRow->deleteLater();
            m_userRow = fresh;
        }
        return;
    }
    for (const SettingsPageItem& item : items) {
        switch (item.kind) {
            case SettingsPageItem::Kind::header: {
                // Logging out is sent as an event from the controller; the page itself does
                // nothing more about it.
                m_header = new SectionHeaderWidget(
                    [this] { m_controller->emitEvent(shared::EventViewModel(QStringLiteral("logout"))); }, {});
                m_header->setItem(item.header);
                m_column->addWidget(m_header);
                break;
            }
            case SettingsPageItem::Kind::currentUser: {
                // A white card on the dark page, like the option groups below it.
                auto* card = new QWidget;
                card->setObjectName(QStringLiteral("settingsUserCard"));
                // A plain QWidget needs this attribute to paint the background given in its style
                // sheet.
                card->setAttribute(Qt::WA_StyledBackground);
                card->setStyleSheet(QStringLiteral("#settingsUserCard { background: white; border-radius: %1px; }")
                                        .arg(int(units::r(16))));
                auto* inside = new QVBoxLayout(card);
                inside->setContentsMargins(int(units::w(12)), int(units::h(12)), int(units::w(12)), int(units::h(12)));
                m_userRow = new shared::CurrentUserRowWidget(item.user);
                inside->addWidget(m_userRow);
                m_column->addWidget(card);
            } break;
            case SettingsPageItem::Kind::options: {
                // The widget receives a bare pointer, so the item needs an owner that outlives the
                // loop: m_options and the tap callback each hold a share.
                auto options = std::make_shared<shared::OptionListViewItem>(item.options);
                m_options.append(options);
                auto* list = new shared::OptionsListWidget(options.get(), [options](int position) {
                    // A position outside the list is ignored, since at() requires a valid index.
                    if (position < 0 || position >= options->items.size()) return;
                    MapOptionTypeAction::function(options->items.at(position).type)();
                });
                list->setObjectName(options->title.value_or(QString()));
                m_lists.append(list);
                m_column->addWidget(list);
                break;
            }
        }
    }
    // Takes up the spare height, so the cards keep to the top. It is added once, as later calls
    // return earlier.
    m_column->addStretch(1);
}

// Asks for both permissions one after the other, then updates the shown switches or creates them.
// It can run repeatedly: the page calls it when it opens and again after a request.
QCoro::Task<> PermissionsController::initItems() {
    // The controller may be gone by the time an awaited answer comes, so this is checked after
    // each wait and before any member is touched.
    auto alive = common::guard(this);
    const ContactsPermission notifications = co_await deviceNotifications().permissionStatus();
    if (!alive) co_return;
    const ContactsPermission contacts = co_await contactsController().getContactsPermission();
    if (!alive) co_return;
    // Any status other than denied counts as on, not just a full grant.
    const auto on = [](ContactsPermission status) { return status != ContactsPermission::denied; };
    // Read again: the shown switches take the answers in place.
    if (const auto& shown = toggles.value(); shown && shown->items.size() == 2) {
        // Positions matter: 0 is notifications and 1 is contacts, as in the list built below.
        // Setting the values keeps the same item objects, so toggles itself is not reassigned.
        shown->items.at(0)->value.set(on(notifications));
        shown->items.at(1)->value.set(on(contacts));
        co_return;
    }
    auto list = std::make_shared<shared::ListTogglesViewItem>();
    list->items = {
        std::make_shared<shared::FilterToggleViewItem>(on(notifications), true,
                                                       shared::SectionFilterType::notifications),
        std::make_shared<shared::FilterToggleViewItem>(on(contacts), true, shared::SectionFilterType::contacts)};
    // Assigning the list makes the page's listener rebuild the toggles widget.
    toggles.set(list);
}

// Builds the header, the text and an empty column for the switches, shows the list the controller
// already holds, and has the real statuses read later.
PermissionPage::PermissionPage(QWidget* parent)
    : QWidget(parent), m_controller(std::make_unique<PermissionsController>()) {
    setObjectName(QStringLiteral("permissionPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(units::h(8)), 0, int(units::h(8)));
    column->setSpacing(int(units::h(12)));
    auto* header = new QHBoxLayout;
    header->setSpacing(int(units::w(8)));
    auto* back = new shared::AppNavBarCircleButton(
        shared::AppIcons::arrowBack({.color = relationship_colors::ink, .width = units::w(18)}),
        [this] { shared::AppRouter::pop(this); });
    back->setObjectName(QStringLiteral("permissionBack"));
    back->setAccessibleName(shared::tr(QStringLiteral("back")));
    header->addWidget(back);
    // The literal is a space and a single backslash, which sets "privacy" apart from the page
    // title like a path.
    auto* privacy = new QLabel(shared::tr(QStringLiteral("privacy")) + QStringLiteral(" \\"));
    shared::TextStyles::regular.style(relationship_colors::grey, 16).applyTo(privacy);
    header->addWidget(privacy);
    auto* title = new QLabel(shared::tr(QStringLiteral("permission_agreement")));
    title->setObjectName(QStringLiteral("permissionTitle"));
    shared::TextStyles::bold.style(relationship_colors::ink, 16).applyTo(title);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);
    auto* description = new QLabel(shared::tr(QStringLiteral("permission_agreement_description")));
    description->setWordWrap(true);
    shared::TextStyles::regular.style(relationship_colors::grey, 14).applyTo(description);
    column->addWidget(description);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(relationship_colors::divider.name()));
    column->addWidget(line);
    m_togglesColumn = new QVBoxLayout;
    m_togglesColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_togglesColumn);
    column->addStretch(1);
    m_controller->onInit();
    m_togglesSubscription = m_controller->toggles.listen(
        [this](const std::shared_ptr<shared::ListTogglesViewItem>&) { showToggles(); }, this);
    // Draws the controller's present list, so the page has its switches before the device has
    // answered.
    showToggles();
    // The statuses are read after the first frame.
    QTimer::singleShot(0, this,
                       [this] { common::detach(m_controller->initItems(), QStringLiteral("the permissions")); });
}

PermissionPage::~PermissionPage() {
    m_togglesSubscription.cancel();
    m_controller->onClose();
}

// Replaces the whole switches widget. It dereferences the shared list, so toggles must hold one
// whenever this runs, also for the first call from the constructor.
void PermissionPage::showToggles() {
    if (m_toggles) {
        // Hidden at once so the layout gives its room to the new widget, while the deletion waits
        // for the event loop, since the call may come from one of its own handlers.
        m_toggles->hide();
        m_toggles->deleteLater();
    }
    m_toggles = new shared::ListTogglesWidget(
        *m_controller->toggles.value(),
        [this](bool, shared::FilterToggleViewItem& item) {
            // The callback gets a plain reference, so the matching shared pointer is looked up by
            // address. The coroutine then owns a share and the item survives the wait even if the
            // list is replaced.
            for (const auto& shown : m_controller->toggles.value()->items)
                if (shown.get() == &item) common::detach(_handlePermissions(shown), QStringLiteral("a permission"));
        },
        this);
    m_toggles->setObjectName(QStringLiteral("permissionToggles"));
    m_togglesColumn->addWidget(m_toggles);
}

// Asks the device for the permission behind a switch, then reads both statuses again.
QCoro::Task<> PermissionPage::_handlePermissions(std::shared_ptr<shared::FilterToggleViewItem> item) {
    // The page can be closed while the device is asking; the pointer then turns null and the final
    // refresh is skipped.
    QPointer<PermissionPage> self(this);
    // This desktop has no settings pane of a program: a permission that is on
    // stays on, and there is nothing to open for it.
    if (item->value.value()) co_return;
    // Just these two kinds have a device request; any other type ends without a refresh.
    if (item->type == shared::SectionFilterType::contacts)
        co_await contactsController().deviceContacts().requestPermission();
    else if (item->type == shared::SectionFilterType::notifications)
        co_await deviceNotifications().requestPermission();
    else
        co_return;
    // The switches show what the device answered, not what was tapped.
    if (self) co_await self->m_controller->initItems();
}

}  // namespace networking
