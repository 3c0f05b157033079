/*
 * Shows the page where the user types the six-digit code from the e-mail, checks it and asks for a
 * new one. OtpCodeInput collects the digits in an invisible line edit and paints the cells itself;
 * a full code or the button leads to onVerify, then to the controller's verifyCode. The controller
 * holds the access token that a check needs, and a successful resend replaces it. The page builds
 * its widgets once, and applyLayout moves them between the phone and desktop arrangement when the
 * width crosses the limit. A shared countdown drives the look of the resend text.
 */
#include "presentation/sign_in/otp_sign_in_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "presentation/sign_in/sign_in_links.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_page.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::TextStyles;

namespace otp_sign_in_page_parts {
// Sets the filter, the size, the painting and the moment of completion alike. The length test in
// onVerify has its own number and must change along with it.
constexpr int kCells = 6;
// The width from which the desktop arrangement applies: 900 is desktop, 899 is not.
constexpr int kDesktopWidth = 900;
// The pending ids handed to the base page. The ones launched by the controller below must match
// its strings exactly, so rename them in both places.
const QStringList kOverlayIds = {QStringLiteral("login"),
                                 QStringLiteral("getOrganizations"),
                                 QStringLiteral("getSharableLink"),
                                 QStringLiteral("getProfile"),
                                 QStringLiteral("confirmEmail"),
                                 QStringLiteral("requestSignInOtpPendingId"),
                                 QStringLiteral("verifyOtpCodePendingId"),
                                 QStringLiteral("requestSignInLinkPendingId")};
}  // namespace otp_sign_in_page_parts

// Stores the token for later checks; an empty optional takes it away, and verifyCode then does
// nothing.
void OtpSignInController::initCode(std::optional<QString> token) {
    // The same token authorises the check of the link in the e-mail.
    if (shared::Controllers::isRegistered<CurrentUserController>()) currentUserController().otpLinkToken.set(token);
    // The move comes last because the line above still needs the value.
    otpAccessToken.set(std::move(token));
    otpAccessToken.refresh();
}

// Without a token this returns silently and calls neither callback. Otherwise one of them runs
// with the result, if it was given; onReject does not learn the reason.
void OtpSignInController::verifyCode(const QString& code, std::function<void()> onReject,
                                     std::function<void()> onSuccess) {
    if (!otpAccessToken.value()) return;
    launchUseCase<common::Unit, auth_domain::VerifyOtpCodeParams>(
        getUseCase<auth_domain::VerifyOtpCodeUseCase>(),
        auth_domain::VerifyOtpCodeParams{code, *otpAccessToken.value()}, {QStringLiteral("verifyOtpCodePendingId")},
        std::function([onReject, onSuccess](const common::Result<common::Unit>& result) {
            if (result.isRight()) {
                if (onSuccess) onSuccess();
            } else if (onReject) {
                onReject();
            }
        }));
}

// A successful answer passes its token to initCode, so the next check goes with the newly sent
// code. A failed one leaves the earlier token in place.
void OtpSignInController::resendCode(const QString& domainName, const QString& email) {
    launchUseCase<auth_domain::OtpRequestEntity, auth_domain::RequestOtpCodeParams>(
        getUseCase<auth_domain::RequestOtpCodeUseCase>(), auth_domain::RequestOtpCodeParams{email, domainName},
        {QStringLiteral("requestSignInOtpPendingId")},
        std::function([this](const common::Result<auth_domain::OtpRequestEntity>& result) {
            if (result.isRight()) initCode(result.right().otpAccessToken);
        }));
}

OtpCodeInput::OtpCodeInput(bool large, std::function<void(const QString&)> onCompleted, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_large(!large) {
    using namespace otp_sign_in_page_parts;
    setLarge(large);
    // The line edit takes the keys; the cells are painted over it.
    m_edit->setStyleSheet(QStringLiteral("background: transparent; border: none; color: transparent;"));
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Clicks pass through to this widget, whose mousePressEvent gives the edit the focus, so a
    // click does not move the hidden caret.
    m_edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Focus given to this widget, also through the page's own proxy, ends up in the line edit.
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this, onCompleted](const QString& typed) {
        // Blanks and hyphens between groups are dropped; only digits stay.
        QString digits = typed;
        digits.remove(QRegularExpression(QStringLiteral("[\\s-]")));
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // Cutting after the cleaning lets a pasted code with separators fit: "123-456" becomes
        // "123456", and "12a 3" becomes "123".
        digits.truncate(kCells);
        if (digits != typed) {
            // Writing the cleaned text back would emit textChanged again and run this handler
            // inside itself, so the signal is held for the moment.
            QSignalBlocker block(m_edit);
            m_edit->setText(digits);
        }
        // The cells belong to this widget, not to the edit, so a change of text must ask for their
        // repaint.
        update();
        if (digits.size() == kCells) {
            m_edit->clearFocus();
            if (onCompleted) onCompleted(digits);
        }
    });
}

QString OtpCodeInput::code() const { return m_edit->text(); }

// Fixes the widget to the exact size of the cells. At scale 1 large gives 6 * 56 + 5 * 12 = 396 by
// 56, small gives 6 * 46 + 5 * 8 = 316 by 46. The same value again does nothing.
void OtpCodeInput::setLarge(bool large) {
    using namespace otp_sign_in_page_parts;
    if (large == m_large) return;
    m_large = large;
    const int cell = int(units::h(large ? 56 : 46));
    const int gap = int(units::w(large ? 12 : 8));
    setFixedSize(kCells * cell + (kCells - 1) * gap, cell);
    // Follows setFixedSize, since rect() has the new size only after it.
    m_edit->setGeometry(rect());
    update();
}

// Emptying the edit goes through textChanged, which repaints the cells and, with no digits, does
// not report a code.
void OtpCodeInput::clear() { m_edit->clear(); }

void OtpCodeInput::mousePressEvent(QMouseEvent*) { m_edit->setFocus(); }

void OtpCodeInput::paintEvent(QPaintEvent*) {
    using namespace otp_sign_in_page_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int cell = height();
    // Works the gap back out of the fixed size: (396 - 6 * 56) / 5 = 12. Cells are square, so the
    // height is also their width.
    const int gap = kCells > 1 ? (width() - kCells * cell) / (kCells - 1) : 0;
    const QString code = m_edit->text();
    // The highlighted cell is the one the next digit goes into: after two digits it is index 2. A
    // full code keeps it on the last cell, and without focus -1 matches none.
    const int focused = m_edit->hasFocus() ? qMin(int(code.size()), kCells - 1) : -1;
    p.setFont(TextStyles::bold.style({.size = m_large ? 26.0 : 22.0}).font());
    for (int i = 0; i < kCells; ++i) {
        const QRectF r(i * (cell + gap) + 0.75, 0.75, cell - 1.5, cell - 1.5);
        const bool filled = i < code.size();
        p.setBrush(filled ? AppColors::secondary.s6 : QColor(Qt::white));
        // Focus wins over filled, so the active cell keeps its stronger border even when it holds
        // a digit.
        p.setPen(
            QPen(i == focused ? AppColors::secondary.s2 : (filled ? AppColors::secondary.s1 : AppColors::border.s1),
                 i == focused ? 2 : 1));
        p.drawRoundedRect(r, 12, 12);
        if (filled) {
            p.setPen(AppColors::foreground.s1);
            p.drawText(r, Qt::AlignCenter, code.mid(i, 1));
        }
    }
}

OtpSignInPage::OtpSignInPage(OtpSignInPageArgs args, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<OtpSignInController>(); }), m_args(std::move(args)) {
    using namespace otp_sign_in_page_parts;
    initState();
    mainEntryAppController().startCountDownTimer();
    // The token has to be in place before a code can be checked, as verifyCode returns without
    // one.
    controller()->initCode(m_args.otpAccessToken);
    // Must be known before build, which hands it to the code input and to applyLayout. A later
    // change of width is picked up by resizeEvent.
    m_desktop = width() >= kDesktopWidth;
    build();
    auto* holder = new shared::BindingHolder(this);
    // Listening starts after build because renderResend writes to m_resend, which build creates.
    holder->keep(
        mainEntryAppController().countdown.listen([this](const std::optional<int>&) { renderResend(); }, this));
    shared::onLanguage(this, [this] { retranslate(); });
}

OtpSignInPage::~OtpSignInPage() { dispose(); }

// Creates the widget tree once. Whatever differs between phone and desktop is left to applyLayout,
// so crossing the limit keeps the typed code.
void OtpSignInPage::build() {
    using namespace otp_sign_in_page_parts;
    m_language = new shared::SelectLanguageButtonWidget(interfaceLanguage(), [] { openLanguageSheet(); });
    m_frame = buildAuthFrame([this] { shared::AppRouter::pop(this); }, m_language);
    QWidget* root = m_frame.root;
    m_side = m_frame.side;
    QVBoxLayout* side = m_frame.column;

    // Centred, and scrolling when the window is too short for the column.
    auto* scroll = new QScrollArea(m_side);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centred = new QVBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    m_topStretch = new QWidget(content);
    centred->addWidget(m_topStretch, 1);
    m_column = new QWidget(content);
    auto* fc = new QVBoxLayout(m_column);
    fc->setSpacing(0);
    m_title = new QLabel(m_column);
    m_title->setObjectName(QStringLiteral("otp_title"));
    m_title->setWordWrap(true);
    fc->addWidget(m_title);
    fc->addSpacing(8);
    m_description = new QLabel(m_column);
    m_description->setWordWrap(true);
    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}).applyTo(m_description);
    fc->addWidget(m_description);
    fc->addSpacing(28);
    // The sixth digit starts the check by itself; the button below takes the same path with the
    // current code.
    m_input = new OtpCodeInput(
        m_desktop, [this](const QString& c) { onVerify(c); }, m_column);
    fc->addWidget(m_input, 0, Qt::AlignHCenter);
    // The page takes the keys as it shows: the code boxes.
    setFocusProxy(m_input);
    fc->addSpacing(28);
    // The phone keeps the resend text over the button at the bottom; the desktop puts it under the button.
    m_bottom = new QBoxLayout(QBoxLayout::TopToBottom);
    m_bottom->setSpacing(20);
    m_signIn = new shared::ButtonWidget(
        {.onPressed = [this] { onVerify(m_input->code()); }, .text = QStringLiteral("sign_in")}, m_column);
    m_signIn->setObjectName(QStringLiteral("otp_sign_in"));
    m_bottom->addWidget(m_signIn);
    // Starts empty; renderResend supplies the text and the look of its marked part.
    m_resend = new shared::CustomRichTextWidget(
        QString(),
        {.style = TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 14}),
         .onTapIndex = [this](int) { onResend(); },
         .textAlign = Qt::AlignHCenter},
        m_column);
    m_bottom->addWidget(m_resend);
    fc->addLayout(m_bottom);
    // A row, not an alignment: the column's wrapped texts then get their
    // height at the width the column is given.
    m_columnRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columnRow->addStretch();
    m_columnRow->addWidget(m_column);
    m_columnRow->addStretch();
    centred->addLayout(m_columnRow);
    // Twice the stretch of the space on top, so the column sits above the middle: 300 spare pixels
    // split into 100 above and 200 below.
    centred->addStretch(2);
    scroll->setWidget(content);
    side->addWidget(scroll, 1);

    auto* page = new shared::BasePage({.body = [root](QWidget*) { return root; },
                                       .pendingIds = kOverlayIds,
                                       .resizeToAvoidBottomInset = false,
                                       .backgroundColor = AppColors::surface.s1,
                                       .bodyColor = AppColors::surface.s1},
                                      this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    // Comes last because it touches the frame, the column, its row, the title, the input and the
    // bottom group.
    applyLayout();
}

void OtpSignInPage::resizeEvent(QResizeEvent* event) {
    using namespace otp_sign_in_page_parts;
    QWidget::resizeEvent(event);
    const bool desktop = width() >= kDesktopWidth;
    // Only crossing the limit rearranges the page; going from 950 to 1200 changes nothing here.
    if (desktop == m_desktop) return;
    m_desktop = desktop;
    applyLayout();
}

// Sets each differing value for both cases, so it can run repeatedly and in either direction.
void OtpSignInPage::applyLayout() {
    m_frame.setDesktop(m_desktop);
    const int inset = m_desktop ? 0 : int(units::w(16));
    m_column->layout()->setContentsMargins(inset, int(units::h(24)), inset, int(units::h(m_desktop ? 24 : 16)));
    // On the phone the maximum has to be lifted again, or the desktop limit would remain after
    // shrinking the window.
    m_column->setMaximumWidth(m_desktop ? 420 : QWIDGETSIZE_MAX);
    // Entries 0 and 2 are the side stretches, 1 is the column. Desktop uses 1:0:1, which centres
    // it; the phone uses 0:1:0, which gives it the full width.
    m_columnRow->setStretch(0, m_desktop ? 1 : 0);
    m_columnRow->setStretch(1, m_desktop ? 0 : 1);
    m_columnRow->setStretch(2, m_desktop ? 1 : 0);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = m_desktop ? 32.0 : 36.0}).applyTo(m_title);
    m_input->setLarge(m_desktop);
    // The button was added first and the resend text second, so BottomToTop shows the text above
    // the button.
    m_bottom->setDirection(m_desktop ? QBoxLayout::TopToBottom : QBoxLayout::BottomToTop);
}

void OtpSignInPage::retranslate() {
    m_title->setText(shared::tr(QStringLiteral("enter_verification_code")));
    m_description->setText(shared::tr(QStringLiteral("otp_sent_desc"), {m_args.maskedDestination}));
    m_language->setLanguage(interfaceLanguage());
    m_signIn->setArgs(m_signIn->args());  // the button reads its key again
    // The resend text mixes translated words with the countdown, so it is composed anew.
    renderResend();
}

QWidget* OtpSignInPage::resendText() const { return m_resend; }

// Joins the parts the widget split its text into, giving the text without their styles.
QString OtpSignInPage::resendShownText() const {
    QString out;
    for (const auto& part : m_resend->parts()) out += part.text;
    return out;
}

// Composes the text from the shared countdown: 7 left gives "try again (07)", 45 gives "try again
// (45)", and no value leaves the number out. The marked part is grey while the countdown runs.
void OtpSignInPage::renderResend() {
    const std::optional<int> left = mainEntryAppController().countdown.value();
    QString argument = QStringLiteral("try again ");
    if (left) argument += QStringLiteral("(%1)").arg(*left, 2, 10, QLatin1Char('0'));
    m_resend->setMarkedStyle(
        TextStyles::bold.style({.color = left ? AppColors::grey.s500 : AppColors::secondary.s3, .size = 14}));
    m_resend->setText(shared::tr(QStringLiteral("try_again_desc"), {argument}));
}

void OtpSignInPage::onVerify(const QString& code) {
    // The button can be pressed early, so shorter codes are dropped here without a message.
    if (code.size() <= 5) return;
    shared::hideKeyboard(this);
    controller()->verifyCode(
        code,
        [] {
            shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(),
                                            shared::tr(QStringLiteral("no_organization_found")), true);
        },
        [] {
            // Neither result callback captures the page, so they do not depend on its members.
            // Opening the workspace does not wait for the profile.
            common::detach(currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
            common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
        });
}

void OtpSignInPage::onResend() {
    // The typed digits belong to the earlier code, so they go at once, before the answer arrives.
    m_input->clear();
    controller()->resendCode(m_args.domainName, m_args.email);
}

}  // namespace presentation
