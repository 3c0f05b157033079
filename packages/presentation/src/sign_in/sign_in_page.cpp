/*
 * Builds the sign-in page and keeps it in step with SignInController. Most widgets are made once,
 * and crossing kDesktopWidth shows or hides the containers of the phone and desktop variants; the
 * method section, the desktop drop-down and the QR view are remade as needed. User actions call
 * the controller, its observable values call back through bindState(), and syncState() derives
 * what is visible from organisations, methods and m_codeMode. Building has to precede binding
 * because the listeners use the widgets.
 */
#include "presentation/sign_in/sign_in_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/organization_field.h"
#include "presentation/sign_in/otp_sign_in_page.h"
#include "presentation/sign_in/reveal_widget.h"
#include "presentation/sign_in/sign_in_links.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::AuthMethodType;
using shared::TextStyles;

namespace {

// From this window width on, the page uses the desktop layout.
constexpr int kDesktopWidth = 900;
constexpr int kSideBySideWidth = 728;
constexpr int kColumnMaxWidth = 420;
// The password collapses over 300 ms and fades over 200 ms.
constexpr RevealWidgetArgs kPasswordReveal{.heightMs = 300, .fadeMs = 200};

// These ids put the Next buttons and the method section into their loading state and, through
// isLoading(), block a second submit. The strings have to match the ids the controller gives its
// requests.
const QStringList kLoadingIds = {QStringLiteral("login"), QStringLiteral("getOrganizations"),
                                 QStringLiteral("getSharableLink"), QStringLiteral("getProfile"),
                                 QStringLiteral("requestSignInOtpPendingId")};
// Handed to BasePage as its pending ids, apart from kLoadingIds, which drive the buttons.
const QStringList kOverlayIds = {QStringLiteral("initGoogleAuth"),
                                 QStringLiteral("googleSignIn"),
                                 QStringLiteral("entraSignIn"),
                                 QStringLiteral("initEntraIdAuth"),
                                 QStringLiteral("initAppleAuth"),
                                 QStringLiteral("initPasskeyAuth"),
                                 QStringLiteral("requestSignInLinkPendingId"),
                                 QStringLiteral("getAuthMethods")};

// The layout belongs to the returned widget and is handed back through the out parameter so that
// the caller can fill it.
QWidget* column(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    *layout = l;
    return w;
}

// Takes a part off the page at once and deletes it on the next turn of the loop.
void retire(QWidget* part) {
    if (!part) return;
    // A widget without a parent is a window of its own, so it is hidden before it is detached.
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

}  // namespace

SignInPage::SignInPage(SignInPageArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<SignInController>(); }), m_args(std::move(args)) {
    // The controller is used from the next line on, so the state is set up first.
    initState();
    auto* c = controller();
    c->initItems(m_args.email);
    // The fields show the controller's records: when it closes first (the
    // program's end), they let go of them before their window goes.
    connect(c, &QObject::destroyed, this, [this] {
        for (auto* field : findChildren<shared::EditTextRoundedWidget*>()) field->forgetItem();
    });
    // Redirect and QR sign-ins sync the profile in the controller; what is left is the workspace.
    c->onSignedIn = [] { common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace")); };
    // build() lays the parts out by m_desktop, so the flag is set before it; a later size is
    // picked up by resizeEvent().
    m_desktop = width() >= kDesktopWidth;
    build();
    bindState();
    // The lookup starts last, when the listeners that show its answer are in place.
    if (m_args.email) c->findOrganizations(m_args.domainName);
}

SignInPage::~SignInPage() {
    // Cancels the shown code while the services are there; at the program's
    // end the controller (and its code) went first.
    if (SignInController* c = controller()) c->qrFlow()->stop();
    dispose();
}

// Also false while the methods are unknown, which keeps the password hidden until an answer names
// the form method.
bool SignInPage::allowFormMethod() const {
    const auto& methods = controller()->authMethods.value();
    return methods && methods->contains(AuthMethodType::form);
}

bool SignInPage::isLoading() const { return controller()->containPendingKeys(kLoadingIds); }

QString SignInPage::domainName() const {
    const auto selected = controller()->selectedOrganization();
    return selected ? selected->domainName : QString();
}

// With units::w(80) at 80, a window 1616 wide gives 808 - 80 = 728 and just qualifies; 1614 gives
// 727, and the QR view goes under the form.
bool SignInPage::sideBySide() const { return width() / 2 - int(units::w(80)) >= kSideBySideWidth; }

// Three texts for three stages: no organisations yet, password offered, no password offered. While
// the methods of a listed organisation are loading, the last one is used.
QString SignInPage::descriptionKey() const {
    if (!controller()->hasOrganizations()) return QStringLiteral("begin_journey_description");
    return allowFormMethod() ? QStringLiteral("log_in_desc") : QStringLiteral("select_sign_in_method");
}

// ---- the parts as shown

shared::EditTextRoundedWidget* SignInPage::passwordField() const {
    // The accessors from here to helpLink() return null for a part that is not revealed and, where
    // a part exists twice, pick the copy of the current layout.
    return m_passwordReveal->isShown() ? m_passwordField : nullptr;
}

shared::ButtonWidget* SignInPage::nextButton() const {
    const RevealWidget* reveal = m_desktop ? m_desktopNextReveal : m_phoneNextReveal;
    if (!reveal->isShown()) return nullptr;
    return m_desktop ? m_desktopNext : m_phoneNext;
}

SocialAuthSectionWidget* SignInPage::methodsSection() const { return m_sectionReveal->isShown() ? m_section : nullptr; }

QWidget* SignInPage::organizationPicker() const {
    if (!m_pickerReveal->isShown()) return nullptr;
    return m_desktop ? static_cast<QWidget*>(m_desktopPicker) : m_phonePicker;
}

QWidget* SignInPage::helpLink() const {
    const RevealWidget* reveal = m_desktop ? m_desktopHelpReveal : m_phoneHelpReveal;
    return reveal->isShown() ? reveal->child() : nullptr;
}

QWidget* SignInPage::backButton() const { return m_desktop ? m_frame.desktopBack : m_frame.phoneBack; }

// ---- building, once

void SignInPage::build() {
    // Made before the frame, which takes it as one of its parts.
    m_language = new shared::SelectLanguageButtonWidget(interfaceLanguage(), [] { openLanguageSheet(); });
    m_frame = buildAuthFrame([this] { onBack(); }, m_language);
    buildSide();
    QWidget* root = m_frame.root;

    m_page = new shared::BasePage({.body = [root](QWidget*) { return root; },
                                   .pendingIds = kOverlayIds,
                                   .backgroundColor = AppColors::surface.s1,
                                   .bodyColor = AppColors::surface.s1},
                                  this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    // syncQr() returns early until this is set, so it has to come before applyLayout(), which
    // calls it.
    m_built = true;
    // The page takes the keys as it shows: the e-mail is the field of the first step.
    setFocusProxy(m_emailField->lineEdit());
    applyLayout();
    syncState();
}

// The scrolled area holds the form and, on the desktop, the QR view. The bottom bar with help and
// Next stands outside it, so on the phone both stay in place while the form scrolls.
void SignInPage::buildSide() {
    m_side = m_frame.side;
    QVBoxLayout* side = m_frame.column;

    m_scroll = new QScrollArea(m_side);
    m_scroll->setObjectName(QStringLiteral("sign_in_scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_topGap = new QWidget(content);
    contentColumn->addWidget(m_topGap);
    // A plain QBoxLayout, because applyArrangement() changes its direction at run time to put the
    // QR view beside the form or under it.
    m_arrangement = new QBoxLayout(QBoxLayout::TopToBottom);
    m_arrangement->setSpacing(int(units::w(48)));
    contentColumn->addLayout(m_arrangement);
    contentColumn->addStretch(1);
    m_arrangement->addWidget(buildColumn(content), 0, Qt::AlignTop);
    m_scroll->setWidget(content);
    side->addWidget(m_scroll, 1);

    QVBoxLayout* bottom = nullptr;
    m_bottom = column(m_side, int(units::h(12)), &bottom);
    bottom->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(16)), int(units::h(16)));
    m_phoneHelp = buildHelpLink(nullptr);
    m_phoneHelpReveal = new RevealWidget(m_phoneHelp, false, {}, m_bottom);
    bottom->addWidget(m_phoneHelpReveal);
    m_phoneNext = buildNextButton(nullptr);
    m_phoneNextReveal = new RevealWidget(m_phoneNext, true, {}, m_bottom);
    bottom->addWidget(m_phoneNextReveal);
    side->addWidget(m_bottom);
}

// Next and help are made here a second time, for the desktop; applyLayout() shows either this tail
// or the bottom bar.
QWidget* SignInPage::buildColumn(QWidget* parent) {
    QVBoxLayout* col = nullptr;
    m_column = column(parent, int(units::h(12)), &col);
    m_title = new QLabel(m_column);
    m_title->setWordWrap(true);
    col->addWidget(m_title);
    m_description = new QLabel(m_column);
    m_description->setWordWrap(true);
    col->addWidget(m_description);
    col->addSpacing(int(units::h(8)));
    col->addWidget(buildForm(m_column));

    // The holder stays for the life of the page while rebuildSection() swaps the section inside
    // it, so the reveal around it keeps the same child.
    m_sectionHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_sectionHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_sectionReveal = new RevealWidget(m_sectionHolder, false, {}, m_column);
    col->addWidget(m_sectionReveal);

    QVBoxLayout* tail = nullptr;
    m_desktopTail = column(m_column, int(units::h(8)), &tail);
    tail->setContentsMargins(0, int(units::h(8)), 0, 0);
    m_desktopNext = buildNextButton(nullptr);
    m_desktopNextReveal = new RevealWidget(m_desktopNext, true, {}, m_desktopTail);
    tail->addWidget(m_desktopNextReveal);
    m_desktopHelp = buildHelpLink(nullptr);
    m_desktopHelpReveal = new RevealWidget(m_desktopHelp, false, {}, m_desktopTail);
    tail->addWidget(m_desktopHelpReveal);
    col->addWidget(m_desktopTail);
    col->addStretch(1);
    return m_column;
}

// Both fields get pointers to the controller's own records, and the controller reads the typed
// text from there when it sends a request.
QWidget* SignInPage::buildForm(QWidget* parent) {
    auto* c = controller();
    QVBoxLayout* col = nullptr;
    auto* form = column(parent, int(units::h(12)), &col);

    // Enter in the e-mail: the page decides where the focus goes next.
    m_emailField = new shared::EditTextRoundedWidget(
        &c->emailItem,
        {.onChanged = [this](const QString&, const std::optional<QString>&) { onEmailChanged(); },
         .onNextFocus = [this] { onEmailSubmitted(); }},
        form);
    m_emailField->setObjectName(QStringLiteral("email_field"));
    col->addWidget(m_emailField);

    // One picker slot: the drop-down on the desktop, the sheet's field on the phone.
    auto* pickers = new QWidget;
    auto* pl = new QVBoxLayout(pickers);
    pl->setContentsMargins(0, 0, 0, 0);
    // The holder lets rebuildDesktopPicker() replace the drop-down without touching the slot or
    // its reveal.
    m_desktopPickerHolder = new QWidget(pickers);
    auto* dl = new QVBoxLayout(m_desktopPickerHolder);
    dl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_desktopPickerHolder);
    pl->addWidget(buildPhonePicker(pickers));
    m_pickerReveal = new RevealWidget(pickers, false, {}, form);
    col->addWidget(m_pickerReveal);

    m_passwordField = new shared::EditTextRoundedWidget(&c->passwordItem, {});
    m_passwordField->setObjectName(QStringLiteral("password_field"));
    // Enter in the password, the last field, signs in.
    c->passwordItem.onSubmitted = [this] { onLoginUser(); };
    m_passwordReveal = new RevealWidget(m_passwordField, false, kPasswordReveal, form);
    col->addWidget(m_passwordReveal);
    return form;
}

QWidget* SignInPage::buildPhonePicker(QWidget* parent) {
    // The field's record lives as long as the field.
    m_phonePickerItem = new shared::SelectableRoundedItemViewItem<SignInOrganization>;
    m_phonePickerItem->labelKey = QStringLiteral("organizations");
    m_phonePickerItem->hintKey = QStringLiteral("choose_organization");
    m_phonePickerItem->rightIcon =
        shared::AppIcons::chevronDown({.color = AppColors::grey.s500, .width = units::h(18)});
    m_phonePicker = new shared::SelectableFieldWidget(
        m_phonePickerItem,
        [this] {
            shared::hideKeyboard(this);
            openOrganizationPickerSheet(controller(), [this] { onOrganizationSelected(); });
        },
        parent);
    m_phonePicker->setObjectName(QStringLiteral("organization_picker"));
    // The item is captured by value and not reached through the page: the field can be destroyed
    // as a child during the page's teardown, when the page's own members are already gone.
    connect(m_phonePicker, &QObject::destroyed, [item = m_phonePickerItem] { delete item; });
    return m_phonePicker;
}

// Called once per layout. Both buttons carry the same object name, and syncLoading() keeps their
// loading state equal.
shared::ButtonWidget* SignInPage::buildNextButton(QWidget* parent) {
    auto* button = new shared::ButtonWidget(
        {.onPressed = [this] { onFindOrganizations(); }, .text = QStringLiteral("next"), .loading = isLoading()},
        parent);
    button->setObjectName(QStringLiteral("next_button"));
    return button;
}

// Created without text; syncTexts() supplies it, because the wording depends on the methods
// offered.
shared::CustomRichTextWidget* SignInPage::buildHelpLink(QWidget* parent) {
    return new shared::CustomRichTextWidget(
        QString(),
        {.markedStyle = TextStyles::bold.style({.color = AppColors::secondary.s3, .size = 14}),
         .onTapIndex = [this](int) { onHelp(); },
         .textAlign = Qt::AlignHCenter},
        parent);
}

// ---- following the state

void SignInPage::bindState() {
    auto* c = controller();
    auto* bindings = new shared::BindingHolder(this);
    // The pickers are brought up to date before syncState() reveals them. A pick also arrives
    // here, since onOrganizationSelected() refreshes the list.
    bindings->keep(c->organizations.listen(
        [this](const QList<SignInOrganization>&) {
            rebuildDesktopPicker();
            syncPhonePicker();
            syncQr();
            syncState();
        },
        this));
    // syncState() reads m_section, so the section is rebuilt before it. The focus comes last, once
    // the password has been revealed, and is not moved when the methods are merely cleared.
    bindings->keep(c->authMethods.listen(
        [this](const std::optional<QList<AuthMethodType>>& methods) {
            rebuildSection();
            syncState();
            if (methods) focusPassword();
        },
        this));
    bindings->keep(c->fields.listen(
        [this](const int&) {
            m_emailField->refresh();
            m_passwordField->refresh();
        },
        this));
    bindings->keep(c->pendingIds.listen([this](const QList<QString>&) { syncLoading(); }, this));
    shared::onLanguage(this, [this] { retranslate(); });
}

// Crossing kDesktopWidth redoes the whole layout. A resize that stays in the desktop layout just
// checks the arrangement again, and one that stays in the phone layout just sets the top gap.
void SignInPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = width() >= kDesktopWidth;
    if (desktop != m_desktop) {
        m_desktop = desktop;
        applyLayout();
        syncState();
    } else if (desktop) {
        applyArrangement();
    }
    // On the phone the gap is a tenth of the height less 56: a height of 800 gives 24, while 560
    // gives 0, and qMax keeps lower heights from going negative.
    m_topGap->setFixedHeight(m_desktop ? 0 : qMax(0, height() / 10 - 56));
}

// Changes the look and visibility of existing parts and does not make the form again, so what the
// user has typed stays in the fields.
void SignInPage::applyLayout() {
    m_frame.setDesktop(m_desktop);
    m_desktopTail->setVisible(m_desktop);
    m_bottom->setVisible(!m_desktop);
    m_desktopPickerHolder->setVisible(m_desktop);
    m_phonePicker->setVisible(!m_desktop);

    const int inset = m_desktop ? 0 : int(units::w(16));
    m_arrangement->setContentsMargins(inset, m_desktop ? int(units::h(24)) : 0, inset,
                                      int(units::h(m_desktop ? 24 : 16)));
    m_column->setMaximumWidth(m_desktop ? kColumnMaxWidth : QWIDGETSIZE_MAX);
    // An empty alignment lets the arrangement fill the width on the phone, in keeping with the
    // maximum width lifted above.
    m_arrangement->setAlignment(m_desktop ? Qt::AlignHCenter | Qt::AlignTop : Qt::Alignment());
    if (m_desktop) {
        TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 32}).applyTo(m_title);
        TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}).applyTo(m_description);
    } else {
        TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 36}).applyTo(m_title);
        TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 16}).applyTo(m_description);
    }
    m_topGap->setFixedHeight(m_desktop ? 0 : qMax(0, height() / 10 - 56));
    // This may add or remove the QR view, so the arrangement is settled after it.
    syncQr();
    applyArrangement();
    orderTabs();
}

void SignInPage::applyArrangement() {
    if (!m_desktop) {
        m_column->setMinimumWidth(0);
        m_arrangement->setDirection(QBoxLayout::TopToBottom);
        return;
    }
    // The QR view stands beside the form when the half is wide enough, else under it.
    const int halfWidth = width() / 2 - int(units::w(80));
    // The minimum is held between 260 and 360: a halfWidth of 200 gives 260, 300 stays 300, and
    // 370 gives 360.
    m_column->setMinimumWidth(qMin(360, qMax(260, halfWidth)));
    m_arrangement->setDirection(sideBySide() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Keeps the flow's domain in line with the selection and lets the QR view exist only on the
// desktop. It runs again whenever the organisations change; an existing view is then left as it
// is, and this method does not restart the flow.
void SignInPage::syncQr() {
    if (!m_built) return;
    auto* flow = controller()->qrFlow();
    const auto selected = controller()->selectedOrganization();
    flow->setDomainName(selected ? std::optional(selected->domainName) : std::nullopt);
    if (!m_desktop) {
        // Leaving the desktop layout ends the QR session.
        flow->stop();
        // The flow is stopped while the view still exists. On a page that has been on the phone
        // layout from the start, m_qr is null and the delete does nothing.
        delete m_qr;
        return;
    }
    if (m_qr) return;
    m_qr = new DesktopQrSignIn([flow] { flow->restart(); });
    m_qr->setObjectName(QStringLiteral("qr_sign_in"));
    m_arrangement->addWidget(m_qr, 0, Qt::AlignTop | Qt::AlignHCenter);
    const auto show = [qr = m_qr.data(), flow] { qr->setState(flow->stage.value(), flow->session.value()); };
    // The bindings are tied to the view, not to the page, because the view is deleted and made
    // again with each change of layout.
    auto* bindings = new shared::BindingHolder(m_qr);
    bindings->keep(flow->stage.listen([show](const QrSignInStage&) { show(); }, m_qr));
    bindings->keep(
        flow->session.listen([show](const std::optional<auth_domain::QrLoginSessionEntity>&) { show(); }, m_qr));
    // Draws the flow's present stage before restart() begins a new session.
    show();
    flow->restart();
}

// Without organisations, Next shows and the picker, password, methods and help are hidden. With a
// list but unknown methods, the picker alone of these shows. With [form, passkey], the picker,
// password, methods and help show, and code mode takes the password away again. It derives all
// this from the current state, so it can be called repeatedly.
void SignInPage::syncState() {
    auto* c = controller();
    const bool listed = c->hasOrganizations();
    const bool methodsKnown = c->authMethods.value().has_value();
    m_pickerReveal->setShown(listed);
    m_passwordReveal->setShown(allowFormMethod() && !m_codeMode);
    m_sectionReveal->setShown(methodsKnown && m_section);
    m_phoneNextReveal->setShown(!listed);
    m_desktopNextReveal->setShown(!listed);
    m_phoneHelpReveal->setShown(methodsKnown);
    m_desktopHelpReveal->setShown(methodsKnown);
    if (m_section) m_section->setCodeMode(m_codeMode);
    syncTexts();
    syncLoading();
}

// The help text follows the password method, as onHelp() does: the wording and the action have to
// change together.
void SignInPage::syncTexts() {
    m_description->setText(shared::tr(descriptionKey()));
    const QString help =
        shared::tr(allowFormMethod() ? QStringLiteral("can_t_sign_in") : QStringLiteral("auth_troubles"));
    m_phoneHelp->setText(help);
    m_desktopHelp->setText(help);
}

void SignInPage::syncLoading() {
    const bool loading = isLoading();
    for (auto* next : {m_phoneNext, m_desktopNext}) {
        // Setting arguments makes the button anew, so one that already has the right state is
        // skipped.
        if (next->args().loading == loading) continue;
        auto args = next->args();
        args.loading = loading;
        next->setArgs(args);
    }
    if (m_section) m_section->setLoading(loading);
    // A button made again for its new state joins the walk at its place.
    orderTabs();
}

// Title, description and help hold text translated when it was set, so a change of language has to
// set them again; the fields are told to refresh.
void SignInPage::retranslate() {
    m_title->setText(shared::tr(QStringLiteral("log_in")));
    syncTexts();
    m_language->setLanguage(interfaceLanguage());
    m_emailField->refresh();
    m_passwordField->refresh();
    m_phonePicker->refresh();
    // A button reads its translation key again when its arguments are set.
    for (auto* next : {m_phoneNext, m_desktopNext}) next->setArgs(next->args());
    orderTabs();
}

void SignInPage::rebuildSection() {
    // The method buttons change in number with the methods: the section is
    // made again (the old one goes on the next turn: a press may be running in it).
    retire(m_section);
    m_section = nullptr;
    auto* c = controller();
    // Unknown methods just remove the section. A new one takes over m_codeMode and the loading
    // state, which live outside it and survive the exchange.
    if (c->authMethods.value()) {
        m_section = new SocialAuthSectionWidget(
            {.methods = *c->authMethods.value(),
             .onLogIn = [this] { onLoginUser(); },
             .onGoogle =
                 [this] {
                     // Records which sign-in is under way before the request starts, so the value
                     // is there by the time the browser returns.
                     mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::googleSignIn);
                     controller()->initGoogleAuth([](const QString& url) { openWebsite(url); }, domainName());
                 },
             .onMicrosoft =
                 [this] {
                     mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::entraIdSignIn);
                     controller()->initMicrosoft([](const QString& url) { openWebsite(url); }, domainName());
                 },
             .onPasskey =
                 [this] {
                     mainEntryAppController().pendingSocialSignIn.set(shared::NotificationType::passkey);
                     // The coroutine runs in the controller and can finish after the page has
                     // gone, so its callback reaches the page through a guard.
                     common::detach(controller()->passkeySignIn([alive = common::guard(this)] {
                         if (alive) alive->onSignedIn();
                     }),
                                    QStringLiteral("passkey sign-in"));
                 },
             .codeMode = m_codeMode,
             .onToggleCodeMode = [this] { onToggleCodeMode(); },
             .isLoading = isLoading()},
            m_sectionHolder);
        m_sectionHolder->layout()->addWidget(m_section);
    }
    orderTabs();
}

// Runs in the phone layout as well, inside the hidden holder, so a switch to the desktop finds the
// drop-down ready.
void SignInPage::rebuildDesktopPicker() {
    // The drop-down lists the organisations: it is made again when they change.
    auto* c = controller();
    retire(m_desktopPicker);  // a pick in it may be what changed the organisations
    m_desktopPicker = nullptr;
    if (!c->hasOrganizations()) return;
    m_desktopPicker = new DesktopOrganizationField(
        c, c->emailItem.text.value_or(QString()), [this] { onOrganizationSelected(); }, m_desktopPickerHolder);
    m_desktopPicker->setObjectName(QStringLiteral("organization_picker"));
    m_desktopPickerHolder->layout()->addWidget(m_desktopPicker);
    orderTabs();
}

// The item is the field's record: it is filled first, and refresh() then makes the field read it.
// Without a selection both values are cleared.
void SignInPage::syncPhonePicker() {
    const auto selected = controller()->selectedOrganization();
    m_phonePickerItem->text = selected ? std::optional(selected->name) : std::nullopt;
    m_phonePickerItem->value = selected;
    m_phonePicker->refresh();
}

// Has to run again whenever a part of the chain is remade. The password is listed even while it is
// hidden, as Qt passes over hidden widgets when Tab is pressed.
void SignInPage::orderTabs() {
    // Tab walks the parts top to bottom, as they are drawn; parts made later
    // (the drop-down, the method buttons) would otherwise come last.
    QList<QWidget*> chain{m_emailField->lineEdit()};
    if (m_desktop && m_desktopPicker) chain << m_desktopPicker->field();
    if (!m_desktop) chain << m_phonePicker->findChild<shared::BouncingWidget*>();
    chain << m_passwordField->lineEdit();
    if (m_section) chain << m_section->focusChain();
    chain << (m_desktop ? m_desktopNext : m_phoneNext)->bouncing();
    // findChild() can return null, and the order is set between neighbours, so gaps are closed
    // first. The chain e-mail, password, Next gives the pairs e-mail to password and password to
    // Next.
    chain.removeAll(nullptr);
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- what the user does

void SignInPage::onEmailChanged() {
    // The first edit after a lookup empties the list, so the keystrokes that follow return here
    // until organisations are listed again.
    if (!controller()->hasOrganizations()) return;
    // Cleared before resetOrganizations(), because that call's listeners run syncState(), which
    // reads the flag.
    m_codeMode = false;
    controller()->resetOrganizations();
}

// Enter in the e-mail depends on the step: without a list it looks the organisations up, with one
// it moves to the password or signs in.
void SignInPage::onEmailSubmitted() {
    if (!controller()->hasOrganizations()) {
        onFindOrganizations();
        return;
    }
    // The password follows when it is offered; else the e-mail is the last field and Enter signs in.
    if (allowFormMethod() && !m_codeMode) {
        m_passwordField->lineEdit()->setFocus(Qt::TabFocusReason);
        return;
    }
    // While the methods are still loading there is no section, and Enter does nothing.
    if (m_section && m_section->primaryButton()) onLoginUser();
}

void SignInPage::focusPassword() {
    // The password step shows with its field ready for the first key.
    if (!allowFormMethod() || m_codeMode) return;
    QLineEdit* password = m_passwordField->lineEdit();
    if (!password->hasFocus()) password->setFocus(Qt::OtherFocusReason);
}

void SignInPage::onFindOrganizations() {
    // Enter in the e-mail comes through here as well as the button, so this keeps a second lookup
    // from starting while one is running.
    if (isLoading()) return;
    shared::hideKeyboard(this);
    controller()->findOrganizations();
}

// Follows a pick in either picker. refresh() notifies the listeners, which update the pickers and
// the QR domain; loadAuthMethods() then clears the old methods and requests those of the new
// organisation.
void SignInPage::onOrganizationSelected() {
    m_codeMode = false;
    controller()->organizations.refresh();
    controller()->loadAuthMethods();
}

// Changes only what is shown; the code itself is requested in onLoginUser().
void SignInPage::onToggleCodeMode() {
    m_codeMode = !m_codeMode;
    syncState();
}

// Shared by the section's log-in button, Enter in the password and, when no password is asked for,
// Enter in the e-mail. It either requests a code or logs in with the password.
void SignInPage::onLoginUser() {
    if (isLoading()) return;
    shared::hideKeyboard(this);
    auto* c = controller();
    // Without the password method the primary button always sends a code.
    if (m_codeMode || !allowFormMethod()) {
        // Taken once and captured, so the code page opens with the domain the code was requested
        // for, even if the selection changes before the answer.
        const QString domain = domainName();
        // The page can go while the code is being requested (the user goes
        // back, or the window closes): its answer then opens nothing.
        c->sendOtpCode(
            domain, [this, alive = common::guard(this), domain](const auth_domain::OtpRequestEntity& request) {
                if (!alive) return;
                // Called only after the request has succeeded and before the page is pushed, so
                // the count is started by the time the code page opens.
                mainEntryAppController().startCountDownTimer();
                auto* page = new OtpSignInPage({.domainName = domain,
                                                .email = controller()->emailItem.text.value_or(QString()),
                                                .maskedDestination = request.maskedDestination.value_or(QString()),
                                                .otpAccessToken = request.otpAccessToken});
                common::detach(shared::AppRouter::pushSlideRightAny(page, {.pageName = "OtpSignInPage"}),
                               QStringLiteral("open the e-mail code page"));
            });
        return;
    }
    // The login can end after the page has gone, and the guard then drops the callback.
    c->logIn(domainName(), [alive = common::guard(this)] {
        if (alive) alive->onSignedIn();
    });
}

void SignInPage::onHelp() {
    if (allowFormMethod()) {
        // An empty e-mail is passed on as no e-mail, so the page that opens need not tell the two
        // apart.
        const QString email = controller()->emailItem.text.value_or(QString());
        common::detach(
            MainAppRouter::openForgotPasswordPage(email.isEmpty() ? std::nullopt : std::optional<QString>(email)),
            QStringLiteral("open the forgotten-password page"));
        return;
    }
    // The lambda captures nothing and takes the address as a parameter: parameters are copied into
    // the coroutine's frame, whereas the closure is a temporary that is gone after this statement.
    [](QString mail) -> QCoro::Task<> {
        try {
            co_await shared::UrlLauncherUtils::launchBasicUrl(QStringLiteral("mailto:") + mail);
        } catch (const std::exception& e) {
            common::consoleLog(QStringLiteral("_launchURL error ") + QString::fromUtf8(e.what()));
        }
    }(SignInLinks::supportMailbox());
}

// End of the password and passkey sign-ins; social and QR sign-ins go through the controller's
// onSignedIn callback instead. Neither task is awaited, so the workspace can open before the
// profile has arrived.
void SignInPage::onSignedIn() {
    common::detach(currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
    common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
}

// Without a page to return to, popping would leave nothing of the flow to show, so the onboarding
// page is opened instead.
void SignInPage::onBack() {
    if (m_args.canGoBack) {
        shared::AppRouter::pop(this);
        return;
    }
    common::detach(MainAppRouter::openIncludedOnboardingPage(), QStringLiteral("open the onboarding page"));
}

// True means that the address was accepted, not that a browser opened: canLaunch and launch run in
// a coroutine whose outcome is not reported.
bool SignInPage::openWebsite(const QString& address) {
    // QUrl gives the scheme in lower case, so HTTPS in capitals passes as well. An empty address,
    // plain http and https without a host are refused.
    const QUrl url(address);
    // Links from the service are opened only over https.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        common::consoleLog(QStringLiteral("sign in: refused to open a link that is not https"));
        return false;
    }
    // The URL is a parameter and not a capture, so the coroutine's frame holds its own copy across
    // the two waits.
    [](QUrl url) -> QCoro::Task<> {
        auto& launcher = shared::UrlLauncherUtils::launcher();
        if (co_await launcher.canLaunch(url)) co_await launcher.launch(url, shared::LaunchMode::externalApplication);
    }(url);
    return true;
}

}  // namespace presentation
