/*
 * Shows the user's card and a row for each setting, as a dialog or as a full page, and switches
 * the user's organisation. SuperSettingsController supplies the rows with their subtitles, and the
 * page's refresh() writes them again when the user, the workspace name or the language changes.
 * The dialog switches organisation in a drop-down and the page in a sheet, but both keep one
 * order: store the choice, wait in switchOrganizationWithin(), then clear m_switching. User data
 * is shared through CurrentUserController, which may not be registered, so the result of
 * currentUsers() is tested for null before use.
 */
#include "presentation/settings/super_settings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/completer.h"
#include "common/detach.h"
#include "common/guard.h"
#include "presentation/account/app_popup.h"
#include "presentation/account/main_app_router.h"
#include "presentation/account/organization_dropdown.h"
#include "presentation/account/selectable_vertical_list_widget.h"
#include "presentation/settings/sheet_frame.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

using namespace shared;

namespace super_settings_page_parts {
// The interface language's code; English before the app-wide controller exists.
QString interfaceLanguage() {
    return Controllers::isRegistered<MainSuperAppController>() ? mainSuperAppController().currentLanguage
                                                               : QStringLiteral("en");
}

constexpr auto kSwitchLimit = std::chrono::seconds(30);

// Looked up anew at each call, so code that resumes after a co_await can ask again instead of
// holding on to an old pointer.
CurrentUserController* currentUsers() {
    return Controllers::isRegistered<CurrentUserController>() ? &Controllers::find<CurrentUserController>() : nullptr;
}

// Empty both when there is no controller and when it holds no user.
QString userEmail() {
    const CurrentUserController* u = currentUsers();
    const auto user = u ? u->currentUser.value() : std::nullopt;
    return user ? user->email : QString();
}

// Reloads the user's profile and applications for the organisation just
// made current, waiting for it at most 30 seconds (the reload goes on).
QCoro::Task<> switchOrganizationWithin() {
    CurrentUserController* u = currentUsers();
    if (!u) co_return;
    common::Completer<> done;
    // The controller and the completer are parameters and not captures, because parameters are
    // copied into the coroutine's frame. The lambda itself is a local that is gone when the wait
    // times out, while the reload may still be running.
    auto reload = [](CurrentUserController* controller, common::Completer<> finished) -> QCoro::Task<> {
        co_await controller->switchOrganization();
        finished.complete();
    };
    common::detach(reload(u, done), QStringLiteral("switch the organisation"));
    // Whichever comes first ends the wait. With a reload of 40 seconds the caller goes on after 30
    // and the detached task runs to its end. If switchOrganization() throws, the complete() after
    // it is skipped and this timer ends the wait.
    QTimer::singleShot(kSwitchLimit, u, [done]() mutable { done.complete(); });
    co_await done.future();
}

// A type without a case gets an empty icon.
VectorIcon settingIcon(SettingType type) {
    const IconArgs args{.color = QColor::fromRgba(0xFF3D4550), .width = 19};
    switch (type) {
        case SettingType::organizations: return AppIcons::settingsWorkspace(args);
        case SettingType::notifications: return AppIcons::settingsNotifications(args);
        case SettingType::devices: return AppIcons::settingsDevices(args);
        case SettingType::changeLanguage: return AppIcons::settingsLanguage(args);
        case SettingType::logout: return AppIcons::settingsLogout(args);
        default: return {};
    }
}

QWidget* cardBox(QWidget* parent) {
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("settingsCard"));
    c->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the rows and labels placed in the card do not take
    // on its border.
    c->setStyleSheet(QStringLiteral("#settingsCard{background:white;border:1px solid #E4E7EB;border-radius:12px;}"));
    return c;
}

// A whole-row tap area.
class TapRow : public QWidget {
public:
    using QWidget::QWidget;
    // May be empty, in which case a tap is ignored; buildRow() sets it for the rows it makes.
    std::function<void()> onTap;

protected:
    // Acts on release and only inside the row, so a user can press, drag off the row and let go
    // without setting anything off.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
    }
};

}  // namespace super_settings_page_parts

// ---- the controller

void SuperSettingsController::onInit() {
    using namespace super_settings_page_parts;
    BaseGetXController::onInit();
    // Without a CurrentUserController there is no list of applications to follow, so neither the
    // workspace name nor the CRM integration is loaded.
    if (CurrentUserController* u = currentUsers()) {
        common::detach(u->loadWorkspaceName(), QStringLiteral("load the workspace name"));
        // One run for the list as it stands now; the listener below repeats it when the list
        // changes.
        syncCrmIntegration();
        m_applications = u->applications.listen([this](const auto&) { syncCrmIntegration(); }, this);
    }
}

// The subscription from onInit() is replaced before the base class closes, so a late change of the
// applications does not start another validation on a closing controller.
void SuperSettingsController::onClose() {
    m_applications = {};
    BaseGetXController::onClose();
}

// One section of five rows, made afresh at each call with the current workspace name and language.
// The page reads it once to build the rows and again in refresh() to update the subtitles, which
// it matches by type, so a type should occur only once.
QList<QList<SettingsRow>> SuperSettingsController::sections() const {
    using namespace super_settings_page_parts;
    const CurrentUserController* u = currentUsers();
    return {{
        {QStringLiteral("workspace"), SettingType::organizations, u ? u->workspaceName.value() : std::nullopt},
        {QStringLiteral("notifications"), SettingType::notifications, std::nullopt},
        {QStringLiteral("devices"), SettingType::devices, std::nullopt},
        {QStringLiteral("voice_and_language"), SettingType::changeLanguage, languageName()},
        {QStringLiteral("sign_out"), SettingType::logout, std::nullopt},
    }};
}

// Codes other than ro and ru fall through to English, so "de" is shown as English too.
QString SuperSettingsController::languageName() const {
    using namespace super_settings_page_parts;
    const QString code = interfaceLanguage();
    if (code == QLatin1String("ro")) return shared::tr(QStringLiteral("romanian"));
    if (code == QLatin1String("ru")) return shared::tr(QStringLiteral("russian"));
    return shared::tr(QStringLiteral("english"));
}

// Validates the token of the first CRM application and publishes the outcome in crmIntegration.
// The value is cleared when there is no such application and also when the validation fails, so
// other code needs to test only whether a value is present.
void SuperSettingsController::syncCrmIntegration() {
    using namespace super_settings_page_parts;
    const CurrentUserController* u = currentUsers();
    std::optional<super_domain::ApplicationEntity> crm;
    if (u)
        for (const auto& app : u->applications.value())
            if (app.type == common::ApplicationType::crm) {
                crm = app;
                break;
            }
    if (!crm) {
        crmIntegration.set(std::nullopt);
        return;
    }
    launchUseCase<super_domain::CrmIntegrationEntity, super_domain::ValidateCrmIntegrationParams>(
        getUseCase<super_domain::ValidateCrmIntegrationUseCase>(), {crm->token}, {kValidatePendingId},
        [this](const common::Result<super_domain::CrmIntegrationEntity>& result) {
            crmIntegration.set(result.isRight() ? std::optional(result.right()) : std::nullopt);
        });
}

// ---- the workspace row of the dialog

WorkspaceDropdownRow::WorkspaceDropdownRow(RowBuilder builder, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<OrganizationsController>(); }),
      m_builder(std::move(builder)) {
    using namespace super_settings_page_parts;
    initState();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dropdown = new OrganizationDropdown(
        {.onSelect =
             [this](const OrganizationSelectableItemPtr& entry) {
                 common::detach(switchTo(entry), QStringLiteral("switch the workspace"));
             },
         .anchorBuilder = [this](QWidget*, bool isOpen, std::function<void()> toggle) -> QWidget* {
             QWidget* trailing = nullptr;
             if (m_switching.value()) {
                 trailing = new LoadingIndicatorWidget(16, shared::AppColors::secondary.s2);
             } else {
                 trailing = (isOpen ? AppIcons::calendarArrowUp({.color = QColor::fromRgba(0xFF8A95A4), .width = 20})
                                    : AppIcons::calendarArrowDown({.color = QColor::fromRgba(0xFF8A95A4), .width = 20}))
                                .widget();
             }
             // While a switch is running the anchor carries a spinner instead of the arrow and
             // gets an empty function instead of toggle, so a tap cannot open the list. The
             // builder has to cope with that empty function.
             return m_builder(m_switching.value() ? std::function<void()>() : toggle, trailing);
         },
         .width = 340,
         .alignEnd = true},
        this);
    layout->addWidget(m_dropdown);
    // Three things can change what the drop-down shows: the organisations, m_switching, which
    // picks spinner or arrow, and the pending requests behind isLoading. Each leads to the same
    // full rebuild.
    shared::bind<OrganizationSelectableList>(controller()->organizations, this, [this](const auto&) { rebuild(); });
    shared::bind<bool>(m_switching, this, [this](const bool&) { rebuild(); });
    shared::bind<QList<QString>>(rootPersistentController().pendingIds, this, [this](const auto&) { rebuild(); });
    // Requested once the bindings are in place, so that the arrival of the list reaches rebuild().
    common::detach(controller()->getOrganizations(userEmail()), QStringLiteral("list the organisations"));
}

WorkspaceDropdownRow::~WorkspaceDropdownRow() { dispose(); }

// Starts from the drop-down's present arguments and changes only items and isLoading, so the
// callbacks, width and alignment carry over. Setting them again is also what lets the anchor pick
// up a new value of m_switching.
void WorkspaceDropdownRow::rebuild() {
    if (!m_dropdown) return;
    OrganizationDropdownArgs args = m_dropdown->args();
    args.items = controller()->organizations.value().items;
    // Loading counts only while there is nothing to list: with three organisations present and
    // another request pending, isLoading is false. The request can be registered with either
    // controller, so both lists of pending ids are searched.
    args.isLoading =
        args.items.isEmpty() &&
        (rootPersistentController().pendingIds.contains(OrganizationsController::kGetOrganizationsPendingId) ||
         controller()->pendingIds.contains(OrganizationsController::kGetOrganizationsPendingId));
    m_dropdown->setArgs(args);
}

// Makes the chosen organisation current and then reloads the user for it. The order matters,
// because the reload works for whichever organisation is current, so the choice has to be stored
// before it starts.
QCoro::Task<> WorkspaceDropdownRow::switchTo(OrganizationSelectableItemPtr entry) {
    using namespace super_settings_page_parts;
    // Ignores a null entry, the organisation that is already selected, and a choice made while an
    // earlier switch is running. m_switching is set before the first co_await, so a second call
    // cannot slip in between.
    if (!entry || entry->isSelected || m_switching.value()) co_return;
    // Marks the new choice before it has been stored, so the list shows it without waiting.
    controller()->organizations.update([&](OrganizationSelectableList& list) { list.select(entry); });
    m_switching.set(true);
    // The row can be destroyed during either wait, for instance when the dialog is closed, so
    // alive is asked after each co_await and before a member is touched.
    auto alive = common::guard(this);
    // Turns the callback of changeOrganization() into something that can be awaited. The callback
    // holds its own copy of the completer and does not touch this row.
    common::Completer<> stored;
    controller()->changeOrganization(entry->value, [stored]() mutable { stored.complete(); });
    co_await stored.future();
    if (!alive) co_return;
    co_await switchOrganizationWithin();
    if (!alive) co_return;
    m_switching.set(false);
    // The new name arrives through workspaceName, to which the page is bound, so nothing has to be
    // handed back from here. The controller is looked up again because time has passed in the
    // awaits.
    if (CurrentUserController* u = currentUsers())
        common::detach(u->loadWorkspaceName(), QStringLiteral("load the workspace name"));
}

// ---- the organisations sheet of the page form

OrganizationsSheet::OrganizationsSheet(QString email, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<OrganizationsController>(); }),
      m_email(std::move(email)) {
    initState();
    QVBoxLayout* column =
        buildSheetFrame(this, QStringLiteral("organizationsSheet"), QStringLiteral("choose_organization"));
    m_loading = new LoadingIndicatorWidget(30, std::nullopt, this);
    column->addSpacing(12);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // The list widget gets a callback that calls refresh() on the observable. That runs this
    // sheet's own refresh() through the binding below, which brings the state of the continue
    // button up to date.
    m_list = new SelectableVerticalListWidget(
        controller()->organizations.value(), [this] { controller()->organizations.refresh(); }, this);
    column->addWidget(m_list);
    column->addSpacing(12);
    m_continue = new ButtonWidget({.onPressed = [this] { common::detach(onContinue(), QStringLiteral("continue")); },
                                   .text = QStringLiteral("continue_text")},
                                  this);
    column->addWidget(m_continue);
    column->addStretch(1);
    // All four handlers lead to refresh(), which reads the whole state again, so the order in
    // which the changes arrive does not matter.
    shared::bind<OrganizationSelectableList>(controller()->organizations, this, [this](const auto&) { refresh(); });
    shared::bind<bool>(m_switching, this, [this](const bool&) { refresh(); });
    shared::bind<QList<QString>>(rootPersistentController().pendingIds, this, [this](const auto&) { refresh(); });
    shared::bind<QList<QString>>(controller()->pendingIds, this, [this](const auto&) { refresh(); });
    common::detach(controller()->getOrganizations(m_email), QStringLiteral("list the organisations"));
}

OrganizationsSheet::~OrganizationsSheet() { dispose(); }

// Three states come out of this. No items and a pending request show the spinner alone; no items
// and no request show neither spinner, list nor button; with items the list and the button are
// shown, even if another request is pending.
void OrganizationsSheet::refresh() {
    const auto& list = controller()->organizations.value();
    const bool loading =
        list.items.isEmpty() &&
        (rootPersistentController().pendingIds.contains(OrganizationsController::kGetOrganizationsPendingId) ||
         controller()->pendingIds.contains(OrganizationsController::kGetOrganizationsPendingId));
    m_loading->setVisible(loading);
    m_list->setVisible(!list.items.isEmpty());
    m_continue->setVisible(!list.items.isEmpty());
    m_list->setList(list);
    ButtonWidgetArgs args = m_continue->args();
    // The button is enabled only when validateButton() accepts the selection. Its loading state
    // covers the login request as well as the time in which m_switching is set by onContinue().
    args.enabled = controller()->validateButton();
    args.loading = m_switching.value() ||
                   rootPersistentController().pendingIds.contains(OrganizationsController::kLoginPendingId) ||
                   controller()->pendingIds.contains(OrganizationsController::kLoginPendingId);
    m_continue->setArgs(args);
}

// Runs the same sequence as WorkspaceDropdownRow::switchTo(), but takes the organisation from the
// list's selection and closes the sheet at the end.
QCoro::Task<> OrganizationsSheet::onContinue() {
    using namespace super_settings_page_parts;
    // A second press during a running switch ends here.
    if (m_switching.value()) co_return;
    std::optional<OrganizationItem> chosen;
    // The callback writes to a local by reference and chosen is read on the next line, so this
    // relies on the callback running inside the call. If it does not run, nothing is chosen and
    // the sheet stays open.
    controller()->validateButton([&](const OrganizationItem& item) { chosen = item; });
    if (!chosen) co_return;
    m_switching.set(true);
    // Closing the sheet during a wait destroys it, so each co_await is followed by a test of this
    // guard.
    auto alive = common::guard(this);
    common::Completer<> stored;
    controller()->changeOrganization(*chosen, [stored]() mutable { stored.complete(); });
    co_await stored.future();
    if (!alive) co_return;
    co_await switchOrganizationWithin();
    if (!alive) co_return;
    m_switching.set(false);
    // Comes last, so the sheet stays up with its busy button until the reload has ended or its
    // time limit has passed.
    AppRouter::pop(this);
}

// ---- the page

SuperSettingsPage::SuperSettingsPage(bool asDialog, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<SuperSettingsController>(); }), m_asDialog(asDialog) {
    using namespace super_settings_page_parts;
    initState();
    setObjectName(QStringLiteral("superSettingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#superSettingsPage{background:#F4F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: the dialog's title and close, or the page's back and centred title.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("settingsHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#settingsHeader{border-bottom:1px solid #E4E7EB;}"));
    header->setFixedHeight(57);
    auto* headerRow = new QHBoxLayout(header);
    // The page uses 4 pixels on both sides, which the centring of its title depends on; the
    // dialog's title is left-aligned and needs no such symmetry.
    headerRow->setContentsMargins(asDialog ? 20 : 4, 0, asDialog ? 12 : 4, 0);
    auto* title = new QLabel(header);
    TextStyles::black.builder(18, QColor::fromRgba(0xFF111827)).applyTo(title);
    onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("settings"))); });
    auto* button = new QPushButton(header);
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    // The radius is half of the 44 pixel button, so the hover background is a circle.
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-radius:22px;background:transparent;}"
                       "QPushButton:hover{background:#E9ECEF;}"));
    connect(button, &QPushButton::clicked, this, [this] { AppRouter::pop(this); });
    m_close = button;
    if (asDialog) {
        button->setObjectName(QStringLiteral("settingsClose"));
        button->setIcon(AppIcons::closeThin({.color = QColor::fromRgba(0xFF3D4550), .width = 20}).icon());
        button->setIconSize(QSize(16, 16));
        button->setToolTip(shared::tr(QStringLiteral("close")));
        headerRow->addWidget(title, 1);
        headerRow->addWidget(button);
    } else {
        button->setObjectName(QStringLiteral("settingsBack"));
        // The icon points right, so it is turned by 180 degrees to serve as the back arrow.
        const QPixmap chevron =
            AppIcons::chevronRightThin({.color = QColor::fromRgba(0xFF111827), .width = 16}).pixmap(2);
        button->setIcon(QIcon(chevron.transformed(QTransform().rotate(180))));
        headerRow->addWidget(button);
        title->setAlignment(Qt::AlignCenter);
        headerRow->addWidget(title, 1);
        // An empty widget as wide as the back button. With 4 + 44 pixels taken on either side, the
        // middle of the title falls on the middle of the header.
        auto* balance = new QWidget(header);
        balance->setFixedWidth(44);
        headerRow->addWidget(balance);
    }
    column->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("settingsContent"));
    content->setStyleSheet(QStringLiteral("#settingsContent{background:#F4F6F8;}"));
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(16, 18, 16, 18);
    m_sections->setSpacing(14);

    // The user cardBox.
    QWidget* user = cardBox(content);
    auto* userRow = new QHBoxLayout(user);
    userRow->setContentsMargins(18, 18, 18, 18);
    userRow->setSpacing(14);
    m_initials = new QLabel(user);
    m_initials->setObjectName(QStringLiteral("settingsInitials"));
    m_initials->setFixedSize(44, 44);
    m_initials->setAlignment(Qt::AlignCenter);
    const QString disc = asDialog ? QStringLiteral("#7C3AED") : shared::AppColors::secondary.s2.name();
    // Half of the label's 44 pixels as radius makes it a disc; its colour differs between dialog
    // and page.
    m_initials->setStyleSheet(QStringLiteral("#settingsInitials{background:%1;border-radius:22px;}").arg(disc));
    (asDialog ? TextStyles::black.builder(15, Qt::white) : TextStyles::bold.builder(16, Qt::white)).applyTo(m_initials);
    userRow->addWidget(m_initials, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new QLabel(user);
    TextStyles::black.builder(17, QColor::fromRgba(0xFF111827)).applyTo(m_name);
    m_email = new QLabel(user);
    TextStyles::regular.builder(14, shared::AppColors::foreground.s3).applyTo(m_email);
    m_jobTitle = new QLabel(user);
    m_jobTitle->setObjectName(QStringLiteral("settingsJobTitle"));
    m_jobTitle->setStyleSheet(
        QStringLiteral("#settingsJobTitle{background:#E6F2F0;border-radius:10px;padding:3px 10px;}"));
    TextStyles::medium.builder(12.5, shared::AppColors::secondary.s2).applyTo(m_jobTitle);
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    texts->addSpacing(8);
    texts->addWidget(m_jobTitle, 0, Qt::AlignLeft);
    userRow->addLayout(texts, 1);
    m_sections->addWidget(user);

    // The rows, built once; their subtitles follow.
    for (const QList<SettingsRow>& section : controller()->sections()) {
        QWidget* c = cardBox(content);
        auto* rows = new QVBoxLayout(c);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (qsizetype i = 0; i < section.size(); ++i) {
            const SettingsRow& r = section[i];
            // The last row goes without a divider: of five rows that is i = 4.
            const bool last = i + 1 == section.size();
            if (asDialog && r.type == SettingType::organizations) {
                // r and last are captured by value, because the drop-down calls this builder again
                // later, when the list returned by sections() no longer exists.
                m_workspaceRow = new WorkspaceDropdownRow(
                    [this, r, last](std::function<void()> onTap, QWidget* trailing) {
                        // An empty onTap means that a switch is running. It is replaced by a
                        // function that does nothing, because buildRow() takes an empty one as a
                        // request for the default action and would open the organisations sheet.
                        return buildRow(
                            r, last, onTap ? onTap : [] {}, trailing);
                    },
                    c);
                rows->addWidget(m_workspaceRow);
            } else {
                // The empty function and the null widget select the defaults of buildRow(), which
                // are onSettingTapped() and the arrow.
                rows->addWidget(buildRow(r, last, {}, nullptr));
            }
        }
        m_sections->addWidget(c);
    }
    m_sections->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Bound after the card and the rows have been built, since refresh() writes to their labels.
    if (CurrentUserController* u = currentUsers()) {
        shared::bind<std::optional<super_domain::CurrentUserEntity>>(u->currentUser, this,
                                                                     [this](const auto&) { refresh(); });
        shared::bind<std::optional<QString>>(u->workspaceName, this, [this](const auto&) { refresh(); });
    }
    // Needed besides the handlers of the single titles, because the subtitle of the language row
    // is itself a translated text and comes from sections().
    onLanguage(this, [this] { refresh(); });
}

SuperSettingsPage::~SuperSettingsPage() { dispose(); }

// Builds one row and records it in m_rows and m_subtitles. The row is returned without a parent,
// and the caller has to place it. An empty onTap stands for the default action, and a null
// trailing for the default arrow.
QWidget* SuperSettingsPage::buildRow(const SettingsRow& setting, bool last, std::function<void()> onTap,
                                     QWidget* trailing) {
    using namespace super_settings_page_parts;
    auto* row = new TapRow;
    row->setObjectName(QStringLiteral("settingsRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setCursor(Qt::PointingHandCursor);
    if (!last) row->setStyleSheet(QStringLiteral("#settingsRow{border-bottom:1px solid #EEF0F3;}"));
    row->setFixedHeight(56);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addWidget(settingIcon(setting.type).widget(row));
    layout->addSpacing(12);
    auto* title = new QLabel(row);
    TextStyles::regular.builder(16, QColor::fromRgba(0xFF111827)).applyTo(title);
    const QString key = setting.titleKey;
    onLanguage(title, [title, key] { title->setText(shared::tr(key)); });
    layout->addWidget(title, 1);
    auto* subtitle = new QLabel(row);
    subtitle->setMaximumWidth(140);
    TextStyles::regular.builder(14, shared::AppColors::foreground.s3).applyTo(subtitle);
    subtitle->setText(setting.subtitle.value_or(QString()));
    // An empty subtitle is hidden but its label is kept, so refresh() can fill it later, for
    // example when the workspace name arrives after the row was built.
    subtitle->setVisible(!subtitle->text().isEmpty());
    layout->addSpacing(8);
    layout->addWidget(subtitle);
    if (trailing) {
        layout->addSpacing(8);
        // The spinner or arrow from the drop-down is created without a parent; from here the row
        // owns it, and it is deleted along with the row.
        trailing->setParent(row);
        layout->addWidget(trailing);
    } else if (setting.type != SettingType::logout) {
        // Sign-out gets no arrow, as its tap posts an event and opens nothing further.
        layout->addSpacing(8);
        layout->addWidget(AppIcons::chevronRightThin({.color = QColor::fromRgba(0xFF8A95A4), .width = 16}).widget(row));
    }
    // Copied out because setting is a reference and the tap comes after this function has
    // returned.
    const SettingType type = setting.type;
    row->onTap = onTap ? onTap : [this, type] { onSettingTapped(type); };
    // The drop-down rebuilds its anchor: the newest row of a type is the one shown.
    m_rows.removeIf([type](const auto& p) { return p.first == type || !p.second; });
    // The subtitles are replaced in the same way, so refresh() writes to the label of the newest
    // row. Null pointers are dropped too, which keeps labels that no longer exist out of the list.
    m_subtitles.removeIf([type](const auto& p) { return p.first == type || !p.second; });
    m_rows.append({type, row});
    m_subtitles.append({type, subtitle});
    return row;
}

// Writes the user card and the subtitles entirely from the current state, so it can run after any
// change and as often as needed. Without a user the name, email and initials become empty and the
// job title is hidden.
void SuperSettingsPage::refresh() {
    using namespace super_settings_page_parts;
    const CurrentUserController* u = currentUsers();
    const auto user = u ? u->currentUser.value() : std::nullopt;
    const QString first = user ? user->firstName : QString();
    const QString last = user ? user->lastName : QString();
    // trimmed() removes the joining space when one part is missing: an empty first name and "Pop"
    // give "Pop", and two empty names give an empty text.
    m_name->setText((first + u' ' + last).trimmed());
    m_email->setText(user ? user->email : QString());
    const QString job = user ? user->jobTitle.value_or(QString()) : QString();
    m_jobTitle->setText(job);
    m_jobTitle->setVisible(!job.isEmpty());
    QString initials;
    // The dialog takes one letter from each name field, the page one from each of the first two
    // words of the full name. For first name "Ana Maria" and last name "Pop" the dialog shows "AP"
    // and the page "AM".
    if (m_asDialog) {
        for (const QString& part : {first, last})
            if (!part.isEmpty()) initials += part.left(1).toUpper();
    } else {
        for (const QString& word : (first + u' ' + last).split(u' ', Qt::SkipEmptyParts).mid(0, 2))
            initials += word.left(1).toUpper();
    }
    m_initials->setText(initials);
    // The photo is made anew at each refresh, and the old one is deleted first so that two never
    // lie on top of each other.
    delete m_photo;
    m_photo = nullptr;
    if (user && !user->photo.file.isEmpty()) {
        // A child of the initials label that covers it completely; when the user has no photo, the
        // initials are what remains to be seen.
        m_photo = new CustomNetworkImageWidget(
            {.url = user->photo.file, .fit = ImageFit::Cover, .width = 44.0, .height = 44.0}, m_initials);
        m_photo->setGeometry(0, 0, 44, 44);
        // Cuts the square image to the same circle as the disc beneath it.
        m_photo->setMask(QRegion(0, 0, 44, 44, QRegion::Ellipse));
        // A child created when its parent is already on screen stays hidden until it is shown
        // explicitly.
        m_photo->show();
    }
    // sections() is asked again for the current texts, and each goes to the label of the same
    // type. Rows are not rebuilt, and a type without a label is passed over.
    for (const QList<SettingsRow>& section : controller()->sections())
        for (const SettingsRow& r : section)
            for (const auto& [type, label] : m_subtitles)
                if (type == r.type && label) {
                    label->setText(r.subtitle.value_or(QString()));
                    label->setVisible(!label->text().isEmpty());
                }
}

// Gives nullptr when there is no row of this type or its widget is gone.
QWidget* SuperSettingsPage::row(SettingType type) const {
    for (const auto& [t, w] : m_rows)
        if (t == type && w) return w;
    return nullptr;
}

// isVisibleTo() asks whether the label would be visible if the page were, so this also works
// before the page is shown. A hidden label gives an empty string.
QString SuperSettingsPage::subtitleOf(SettingType type) const {
    for (const auto& [t, label] : m_subtitles)
        if (t == type && label) return label->isVisibleTo(this) ? label->text() : QString();
    return {};
}

QString SuperSettingsPage::shownName() const { return m_name->text(); }
QString SuperSettingsPage::shownInitials() const { return m_initials->text(); }

// The default action of a row. What it opens runs in a detached task, because a tap handler cannot
// wait; a type without a case does nothing.
void SuperSettingsPage::onSettingTapped(SettingType type) {
    using namespace super_settings_page_parts;
    switch (type) {
        case SettingType::organizations:
            common::detach(
                [](QPointer<SuperSettingsPage> self) -> QCoro::Task<> {
                    // The page may be closed while this task is suspended, so it is held as a
                    // QPointer and tested afterwards. It is passed as a parameter because the
                    // closure is a temporary, while a parameter is copied into the coroutine's
                    // frame. The name is loaded again since the organisation may have changed.
                    co_await MainAppRouter::openOrganizationsSheet(userEmail());
                    if (self && currentUsers()) co_await currentUsers()->loadWorkspaceName();
                }(QPointer(this)),
                QStringLiteral("open the organisations"));
            break;
        case SettingType::notifications:
            common::detach(MainAppRouter::openNotificationSettingsSheet(), QStringLiteral("open the notifications"));
            break;
        case SettingType::devices:
            common::detach(MainAppRouter::openDeviceManagerPage(), QStringLiteral("open the devices"));
            break;
        case SettingType::changeLanguage:
            // The callback uses nothing of the page, so it stays valid if the page is closed
            // before a language is picked.
            common::detach(AppPopup::openChangeLanguagePage(interfaceLanguage(),
                                                            [](const QString& code) {
                                                                common::detach(
                                                                    mainEntryAppController().changeLanguageApp(code),
                                                                    QStringLiteral("change the language"));
                                                            }),
                           QStringLiteral("open the languages"));
            break;
        case SettingType::logout:
            // Only posts the event; the signing out itself is left to whoever handles it.
            rootPersistentController().addNewEvent(EventViewModel(QStringLiteral("logout")));
            break;
        default: break;
    }
}

}  // namespace presentation
