/*
 * Lets a user request a password reset mail and then shows a confirmation with a button that opens
 * the mail program. The form and the confirmation are two pages of one stack, while the button and
 * the retry row below them are shared and reconfigured by showState(). Two bindings drive the
 * page: isEmailSent on its own controller leads to showState(), and the countdown on the app-wide
 * entry controller leads to showTryAgain(). The body builder has to run before showState(), which
 * uses the stack, row and button without a null check.
 */
#include "presentation/account/forgot_password_page.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "presentation/account/account_widgets.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/screens/base_page.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

namespace presentation {

using namespace shared;

namespace {

constexpr int kFormMaxWidth = 480;

// Tries the system's mail handler first, through an empty mailto: address, and falls back to the
// web inbox when the launcher reports that nothing opened.
QCoro::Task<> openMailApp() {
    const bool opened =
        co_await UrlLauncherUtils::launcher().launch(QUrl(QStringLiteral("mailto:")), LaunchMode::externalApplication);
    if (!opened)
        co_await UrlLauncherUtils::launcher().launch(QUrl(ForgotPasswordPage::webMailInboxUrl()),
                                                     LaunchMode::externalApplication);
}

}  // namespace

// ---- page ----

QString ForgotPasswordPage::webMailInboxUrl() {
    // An unset variable and an empty one are treated alike: both give the default inbox address.
    const QString configured = qEnvironmentVariable("QUORVEL_WEBMAIL_INBOX_URL");
    return configured.isEmpty() ? QStringLiteral("https://mail.google.com/mail/u/0/#inbox") : configured;
}

ForgotPasswordPage::ForgotPasswordPage(std::optional<QString> email, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<ForgotPasswordController>(); }) {
    initState();
    auto* c = controller();
    c->setEmail(email);
    auto* page = new BasePage({.body =
                                   [this, c](QWidget* context) {
                                       auto* body = new QWidget(context);
                                       auto* layout = new QVBoxLayout(body);
                                       const int side = qRound(units::w(20));
                                       layout->setContentsMargins(side, 0, side, qRound(units::h(24)));
                                       layout->setSpacing(qRound(units::h(16)));

                                       m_states = new QStackedWidget;
                                       auto* form = new QWidget;
                                       auto* formColumn = column(form, qRound(units::h(16)));
                                       // Pushes the header down by a tenth of the window height,
                                       // for example 90 in a window 900 high. The value is taken
                                       // once, when the body is built, and does not follow later
                                       // resizing.
                                       formColumn->addSpacing(qRound((window() ? window()->height() : 800) / 10.0));
                                       formColumn->addWidget(new HeaderTextWidget(
                                           {.titleKey = QStringLiteral("forgot_password"),
                                            .subtitleKey = QStringLiteral("no_worries_send_instruction"),
                                            .textAlign = Qt::AlignLeft,
                                            .fontSize = 28}));
                                       formColumn->addWidget(boundTextField(c->emailField));
                                       formColumn->addStretch(1);
                                       // The order of insertion matters: the form becomes index 0
                                       // and the confirmation index 1, the number that
                                       // showsConfirmation() and showState() test for.
                                       m_states->addWidget(verticalScroll(centredColumn(form, kFormMaxWidth)));
                                       auto* sent = new HeaderTextWidget(c->sentHeader());
                                       sent->setObjectName(QStringLiteral("sentHeader"));
                                       m_states->addWidget(centredColumn(sent, kFormMaxWidth));
                                       layout->addWidget(m_states, 1);

                                       m_tryAgainRow = new QWidget;
                                       column(m_tryAgainRow);
                                       layout->addWidget(centredColumn(m_tryAgainRow, kFormMaxWidth));
                                       m_button = new ButtonWidget({});
                                       layout->addWidget(centredColumn(m_button, kFormMaxWidth));
                                       return body;
                                   },
                               .pendingIds = {kResetPasswordPendingId},
                               .appBar = new SimpleNavBarWidget({})},
                              this);
    column(this)->addWidget(page);
    shared::bind<bool>(c->isEmailSent, this, [this](const bool& sentNow) { showState(sentNow); });
    shared::bind<std::optional<int>>(mainEntryAppController().countdown, this,
                                     [this](const std::optional<int>&) { showTryAgain(); });
}

// Calling dispose() here lets it run while the page's own members still exist.
ForgotPasswordPage::~ForgotPasswordPage() { dispose(); }

bool ForgotPasswordPage::showsConfirmation() const { return m_states->currentIndex() == 1; }

void ForgotPasswordPage::showState(bool sent) {
    auto* c = controller();
    const auto startCountdown = [] { mainEntryAppController().startCountDownTimer(); };
    // The index check keeps a repeated call with sent set from restarting the fade on a
    // confirmation that is already visible.
    if (sent && m_states->currentIndex() != 1) {
        m_states->setCurrentIndex(1);
        QWidget* shown = m_states->currentWidget();
        auto* effect = new QGraphicsOpacityEffect(shown);
        shown->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(shared::motion::duration(350));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Clearing the effect deletes it, and the animation with it as its child, so the header is
        // then painted directly again. The connection is made before start() because an animation
        // of zero length would finish inside that call.
        connect(fade, &QAbstractAnimation::finished, shown, [shown] { shown->setGraphicsEffect(nullptr); });
        fade->start();
    }
    m_tryAgainRow->setVisible(sent);
    if (sent) {
        m_button->setArgs({.onPressed = [] { openMailApp(); }, .text = QStringLiteral("open_email_app")});
    } else {
        m_button->setArgs(
            {.onPressed = [c, startCountdown] { c->sendEmail(startCountdown); }, .text = QStringLiteral("send_email")});
    }
    showTryAgain();
}

// Replaces the whole retry text, since the seconds are part of the translated string. It runs on
// countdown changes and at the end of showState(), and returns early if the row has not been
// built. Deleting the old widget also takes it out of the row's layout, so only the new one
// remains there.
void ForgotPasswordPage::showTryAgain() {
    if (!m_tryAgainRow) return;
    delete m_tryAgain;
    const std::optional<int> seconds = mainEntryAppController().countdown();
    QString argument = QStringLiteral("try again ");
    // Pads to at least two digits: 7 gives "try again (07)" and 45 gives "try again (45)". Without
    // a countdown the brackets are left out.
    if (seconds) argument += QStringLiteral("(%1)").arg(*seconds, 2, 10, QLatin1Char('0'));
    auto* c = controller();
    const TextStyle plain = TextStyles::regular.style({.color = AppColors::foreground.s2, .size = 15});
    m_tryAgain = new CustomRichTextWidget(
        shared::tr(QStringLiteral("try_again_desc"), {argument}),
        {.style = plain,
         .markedStyle = seconds ? plain : TextStyles::bold.style({.color = AppColors::secondary.s2, .size = 15}),
         .onTapIndex = [c](int) { c->sendEmail([] { mainEntryAppController().startCountDownTimer(); }); },
         .textAlign = Qt::AlignHCenter});
    m_tryAgain->setObjectName(QStringLiteral("tryAgain"));
    m_tryAgainRow->layout()->addWidget(m_tryAgain);
}

}  // namespace presentation
