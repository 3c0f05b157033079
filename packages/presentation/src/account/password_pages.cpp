/*
 * Builds the two pages that set a new password, one opened with a reset token and one for changing
 * the current password, plus the checklist both show. The text fields are bound to the page's
 * controller, edits rerun its criteria check, and the checklist follows the flags through
 * bindings. The widgets updated later are created inside the BasePage body callback, so
 * showState() and updateButton() may run only once the body is built. The reset page switches
 * between form and success through isResetDone, while the change page renews its button after each
 * edit.
 */
#include "presentation/account/password_pages.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "presentation/account/account_widgets.h"
#include "presentation/account/main_app_router.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/base_page.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/space.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace presentation {

using namespace shared;

namespace {

constexpr int kFormMaxWidth = 480;

// The column of a password page: side margins, the form on top, the button at the bottom.
QWidget* pageBody(QWidget* top, QWidget* bottom, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = new QVBoxLayout(body);
    const int side = qRound(units::w(20));
    layout->setContentsMargins(side, qRound(units::h(16)), side, qRound(units::h(24)));
    layout->setSpacing(qRound(units::h(16)));
    // The stretch of 1 gives the spare height to the top part, which keeps the button at the
    // bottom edge.
    layout->addWidget(top, 1);
    layout->addWidget(centredColumn(bottom, kFormMaxWidth));
    return body;
}

QLabel* heading(const QString& key) {
    auto* label = new QLabel(shared::tr(key));
    label->setWordWrap(true);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 28}).applyTo(label);
    return label;
}

// The forgot-password page with the signed-in user's address, or none without a user.
void openForgotPasswordForCurrentUser() {
    std::optional<QString> email;
    // The registration is checked before the controller is asked for; without it the page opens
    // with no address.
    if (Controllers::isRegistered<CurrentUserController>()) {
        if (const auto& user = currentUserController().currentUserModel()) email = user->email;
    }
    common::detach(MainAppRouter::openForgotPasswordPage(email), QStringLiteral("open the forgotten-password page"));
}

}  // namespace

// ---- criteria ----

PasswordCriteriaWidget::PasswordCriteriaWidget(const PasswordCriteria& criteria, QWidget* parent) : QWidget(parent) {
    auto* layout = column(this, qRound(units::h(10)));
    const std::array<const Rx<bool>*, 3> flags = {&criteria.criterion1, &criteria.criterion2, &criteria.criterion3};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(qRound(units::w(10)));
        auto* mark = new VectorIconWidget(AppIcons::circleUncheckedIcon({.width = units::h(20)}));
        // The mark joins the list before its flag is bound, so show(i) finds m_marks[i] whenever
        // the callback runs.
        m_marks.append(mark);
        // Keys and object names count from 1: i = 0 gives password_criteria_1 and criterion1.
        auto* label = new QLabel(shared::tr(QStringLiteral("password_criteria_%1").arg(i + 1)));
        label->setObjectName(QStringLiteral("criterion%1").arg(i + 1));
        TextStyles::bold.style({.color = AppColors::foreground.s2, .size = 14}).applyTo(label);
        row->addWidget(mark);
        row->addWidget(label, 1);
        layout->addLayout(row);
        bind<bool>(*flags[i], this, [this, i](const bool& holds) { show(i, holds); });
    }
}

// Keeps the answer in m_holding and swaps the icon to match. The index runs from 0 to 2, in the
// order of the flags.
void PasswordCriteriaWidget::show(int index, bool holds) {
    m_holding[index] = holds;
    const IconArgs args{.width = units::h(20)};
    m_marks[index]->setIcon(holds ? AppIcons::circleChecked(args) : AppIcons::circleUncheckedIcon(args));
}

// ---- reset password ----

ResetPasswordPage::ResetPasswordPage(QString token, QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<ResetPasswordController>(); }),
      m_token(std::move(token)) {
    initState();
    // The callbacks below keep this raw pointer, so the controller must stay alive for as long as
    // they can run.
    auto* c = controller();
    m_bar = new SimpleNavBarWidget({});
    m_page = new BasePage(
        {.body =
             [this, c](QWidget* context) {
                 m_states = new QStackedWidget;
                 auto* form = new QWidget;
                 auto* formColumn = column(form, qRound(units::h(16)));
                 formColumn->addWidget(heading(QStringLiteral("create_new_password")));
                 // Only this field reruns the criteria check; the repeated password has no rules
                 // of its own.
                 formColumn->addWidget(boundTextField(c->newPasswordField,
                                                      {.onChanged = [c](const QString&, const std::optional<QString>&) {
                                                          c->checkPasswordCriteria();
                                                      }}));
                 formColumn->addWidget(boundTextField(c->repeatPasswordField));
                 formColumn->addWidget(new PasswordCriteriaWidget(c->criteria));
                 formColumn->addStretch(1);
                 m_form = form;
                 // The form becomes index 0 of the stack and the success header index 1;
                 // showState() relies on that order.
                 m_states->addWidget(verticalScroll(centredColumn(form, kFormMaxWidth)));
                 auto* success = new HeaderTextWidget(c->successHeader());
                 success->setObjectName(QStringLiteral("successHeader"));
                 m_states->addWidget(centredColumn(success, kFormMaxWidth));
                 m_button = new ButtonWidget({});
                 // The button sits outside the scroll area, so it stays in place while the form
                 // scrolls, and it serves both states.
                 return pageBody(m_states, m_button, context);
             },
         .pendingIds = {kResetPasswordPendingId},
         .appBar = m_bar},
        this);
    column(this)->addWidget(m_page);
    // Bound last, since showState() uses m_states, m_button and m_bar, which must all exist by
    // then.
    bind<bool>(c->isResetDone, this, [this](const bool& done) { showState(done); });
}

ResetPasswordPage::~ResetPasswordPage() {
    // The items are reset while the controller is still at hand, before dispose().
    if (auto* c = controller()) c->resetItems();
    dispose();
}

// Gives null while the button is hidden, as it is after a finished reset. isVisibleTo() judges
// visibility relative to the bar, so the answer holds even before the page is on screen.
QWidget* ResetPasswordPage::backButton() const {
    auto* back = static_cast<SimpleNavBarWidget*>(m_bar)->backButton();
    return back && back->isVisibleTo(m_bar) ? back : nullptr;
}

// Puts the page in one of its two states. The same button either sends the reset or leads to the
// sign-in page.
void ResetPasswordPage::showState(bool done) {
    m_states->setCurrentIndex(done ? 1 : 0);
    if (auto* back = static_cast<SimpleNavBarWidget*>(m_bar)->backButton()) back->setVisible(!done);
    auto* c = controller();
    if (done) {
        m_button->setArgs({.onPressed =
                               [] {
                                   Navigator* root = Navigator::rootOf(AppRouter::navigator());
                                   const QString signIn = QString::fromLatin1(MainAppRouter::kSignInPageName);
                                   // The sign-in route is what stops the loop below, so its
                                   // presence is checked first; without it the loop would pop
                                   // every route it can. With the routes sign-in, A and B it pops
                                   // B, then A, and stops.
                                   if (!root || !root->routeNames().contains(signIn)) {
                                       // Nothing to return to: the sign-in page becomes the only page.
                                       common::detach(MainAppRouter::openSignInPage(std::nullopt, std::nullopt, true),
                                                      QStringLiteral("open the sign-in page"));
                                       return;
                                   }
                                   while (root->topRoute() && root->topRoute()->settings().name != signIn) root->pop();
                               },
                           .text = QStringLiteral("log_in")});
    } else {
        // The callback is empty, as the change of state comes through isResetDone. The token is
        // read at the press.
        m_button->setArgs(
            {.onPressed = [this, c] { c->resetPassword([] {}, m_token); }, .text = QStringLiteral("reset_password")});
    }
}

// ---- change password ----

CreateNewPasswordPage::CreateNewPasswordPage(QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<CreateNewPasswordController>(); }) {
    initState();
    auto* c = controller();
    auto* bar = new SimpleNavBarWidget({.backgroundColorNavBar = AppColors::secondary.s7,
                                        .textColor = AppColors::white.s1,
                                        .titleKey = QStringLiteral("change_password")});
    auto* page = new BasePage(
        {.body =
             [this, c](QWidget* context) {
                 auto* form = new QWidget;
                 auto* formColumn = column(form, qRound(units::h(16)));
                 // The criteria check comes before updateButton(), so canSubmit() is asked after
                 // it. The three fields share this handler, so an edit in any of them renews the
                 // button.
                 const auto edited = [this, c](const QString&, const std::optional<QString>&) {
                     c->checkPasswordCriteria();
                     updateButton();
                 };
                 formColumn->addWidget(boundTextField(c->currentPasswordField, {.onChanged = edited}));
                 formColumn->addWidget(boundTextField(c->newPasswordField, {.onChanged = edited}));
                 formColumn->addWidget(boundTextField(c->repeatPasswordField, {.onChanged = edited}));
                 formColumn->addWidget(new PasswordCriteriaWidget(c->criteria));
                 formColumn->addSpacing(qRound(units::h(8)));
                 // Here the button belongs to the form and scrolls with it. Its arguments stay
                 // empty until updateButton() runs.
                 m_button = new ButtonWidget({});
                 formColumn->addWidget(m_button);
                 auto* link = new CustomRichTextWidget(
                     shared::tr(QStringLiteral("reset_password_redirect")),
                     {.markedStyle = TextStyles::bold.style({.color = AppColors::secondary.s2, .size = 14}),
                      .onTapIndex = [](int) { openForgotPasswordForCurrentUser(); },
                      .textAlign = Qt::AlignHCenter});
                 m_resetLink = link;
                 formColumn->addWidget(link);
                 formColumn->addStretch(1);
                 auto* body = new QWidget(context);
                 auto* layout = new QVBoxLayout(body);
                 const int side = qRound(units::w(20));
                 layout->setContentsMargins(side, qRound(units::h(20)), side, qRound(units::h(20)));
                 layout->addWidget(verticalScroll(centredColumn(form, kFormMaxWidth)));
                 return body;
             },
         .pendingIds = {kChangePasswordPendingId, kResetPasswordConfirmPendingId},
         .appBar = bar},
        this);
    column(this)->addWidget(page);
    // Gives the button its first state. It needs m_button, so the page above must have built its
    // body by now.
    updateButton();
}

// The child widgets still exist during dispose(), since QWidget deletes them later, in its own
// destructor.
CreateNewPasswordPage::~CreateNewPasswordPage() { dispose(); }

// Hands over the whole set of arguments again, though only the enabled flag depends on the input.
// The first callback shows an error message and leaves the page open, the second closes the page.
void CreateNewPasswordPage::updateButton() {
    auto* c = controller();
    m_button->setArgs({.onPressed =
                           [this, c] {
                               c->changePassword(
                                   [] {
                                       AppRouter::showSnackBar(AppRouter::currentContext(),
                                                               QStringLiteral("error_reset_pass"), true);
                                   },
                                   [this] { AppRouter::pop(this); });
                           },
                       .text = QStringLiteral("change_password"),
                       .enabled = c->canSubmit()});
}

}  // namespace presentation
