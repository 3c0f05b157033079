#include "presentation/sign_in/desktop_qr_sign_in.h"

#include <qcoro/qcorotimer.h>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "code_scanner/qr_code_view.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "shared/framework/rx.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace presentation {

namespace units = shared::units;

using auth_domain::QrLoginStatus;
using shared::AppColors;
using shared::TextStyles;

namespace {

// The white square that holds the code.
class CodeCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { paintCard(this, 16); }
};

QWidget* textButton(const QString& text, const shared::VectorIcon& icon, std::function<void()> onTap, QWidget* parent) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(6);
    l->addWidget(icon.widget(row));
    auto* label = new QLabel(text, row);
    TextStyles::medium.style({.color = AppColors::secondary.s3, .size = 14}).applyTo(label);
    l->addWidget(label);
    return new shared::BouncingWidget(row, std::move(onTap), true, parent);
}

}  // namespace

DesktopQrSignIn::DesktopQrSignIn(std::optional<QString> domainName,
                                 std::function<void(const auth_domain::QrLoginResultEntity&)> onSignedIn,
                                 QWidget* parent)
    : QWidget(parent), m_domainName(std::move(domainName)), m_onSignedIn(std::move(onSignedIn)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(units::h(12)));
    col->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    const int side = int(units::h(220));
    auto* card = new CodeCard(this);
    card->setFixedSize(side, side);
    m_codeStack = new QStackedLayout(card);
    m_codeStack->setContentsMargins(12, 12, 12, 12);
    m_progress = new QWidget(card);
    auto* pl = new QVBoxLayout(m_progress);
    pl->addWidget(
        new shared::LoadingIndicatorWidget(shared::LoadingIndicatorWidget::kDefaultSize, std::nullopt, m_progress), 0,
        Qt::AlignCenter);
    m_newCode = textButton(
        shared::tr(QStringLiteral("qr_sign_in_new_code")),
        shared::AppIcons::repeat({.color = AppColors::secondary.s3, .width = units::h(18)}), [this] { restart(); },
        card);
    m_newCode->setObjectName(QStringLiteral("qr_new_code"));
    m_newCodeText = m_newCode->findChild<QLabel*>();
    auto* newCodeHolder = new QWidget(card);
    auto* nl = new QVBoxLayout(newCodeHolder);
    nl->addWidget(m_newCode, 0, Qt::AlignCenter);
    m_codeArea = new QWidget(card);
    auto* areaStack = new QStackedLayout(m_codeArea);
    areaStack->setStackingMode(QStackedLayout::StackAll);
    m_code = new code_scanner::QrCodeView(m_codeArea);
    m_check =
        shared::AppIcons::circleChecked({.color = AppColors::secondary.s3, .width = units::h(72)}).widget(m_codeArea);
    auto* checkHolder = new QWidget(m_codeArea);
    auto* cl = new QVBoxLayout(checkHolder);
    cl->addWidget(m_check, 0, Qt::AlignCenter);
    areaStack->addWidget(checkHolder);
    areaStack->addWidget(m_code);
    m_codeStack->addWidget(m_progress);
    m_codeStack->addWidget(newCodeHolder);
    m_codeStack->addWidget(m_codeArea);
    m_codeStack->addWidget(new QWidget(card));  // nothing to show
    col->addWidget(card, 0, Qt::AlignHCenter);

    m_title = new QLabel(this);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 18}).applyTo(m_title);
    m_title->setAlignment(Qt::AlignCenter);
    col->addWidget(m_title);

    auto* noteRow = new QWidget(this);
    auto* nr = new QHBoxLayout(noteRow);
    nr->setContentsMargins(0, 0, 0, 0);
    nr->setSpacing(4);
    m_note = new QLabel(noteRow);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setMaximumWidth(side + 40);
    nr->addStretch(1);
    nr->addWidget(m_note);
    m_resetText = new QLabel;
    TextStyles::bold.style({.color = AppColors::secondary.s3, .size = 14}).applyTo(m_resetText);
    m_reset = new shared::BouncingWidget(
        m_resetText, [this] { restart(); }, true, noteRow);
    m_reset->setObjectName(QStringLiteral("qr_reset"));
    nr->addWidget(m_reset);
    nr->addStretch(1);
    col->addWidget(noteRow);
    auto* bindings = new shared::BindingHolder(this);
    bindings->keep(shared::Translations::instance().locale().listen([this](const QString&) { retranslate(); }, this));
    retranslate();
}

void DesktopQrSignIn::retranslate() {
    m_title->setText(shared::tr(QStringLiteral("qr_sign_in_title")));
    if (m_newCodeText) m_newCodeText->setText(shared::tr(QStringLiteral("qr_sign_in_new_code")));
    m_resetText->setText(shared::tr(QStringLiteral("qr_sign_in_reset")));
    render();
}

DesktopQrSignIn::~DesktopQrSignIn() {
    ++m_generation;
    cancel();
}

void DesktopQrSignIn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started) return;
    m_started = true;
    common::detach(start(true), QStringLiteral("start the QR sign-in"));
}

void DesktopQrSignIn::setStage(Stage stage) {
    m_stage = stage;
    render();
}

void DesktopQrSignIn::render() {
    switch (m_stage) {
        case Stage::loading:
        case Stage::signingIn: m_codeStack->setCurrentIndex(0); break;
        case Stage::denied:
        case Stage::failed: m_codeStack->setCurrentIndex(1); break;
        case Stage::showing:
        case Stage::scanned: m_codeStack->setCurrentIndex(m_session ? 2 : 3); break;
    }
    if (m_session) m_code->setText(m_session->qrCodeText);
    m_code->setOpacity(m_stage == Stage::scanned ? 0.15 : 1.0);
    m_check->setVisible(m_stage == Stage::scanned);

    QString key = QStringLiteral("qr_sign_in_desc");
    QColor color = AppColors::grey.s500;
    if (m_stage == Stage::scanned) {
        key = QStringLiteral("qr_sign_in_scanned");
        color = AppColors::secondary.s3;
    } else if (m_stage == Stage::denied) {
        key = QStringLiteral("qr_sign_in_denied");
    } else if (m_stage == Stage::failed) {
        key = QStringLiteral("qr_sign_in_error");
    }
    m_note->setText(shared::tr(key));
    TextStyles::regular.style({.color = color, .size = 14}).applyTo(m_note);
    m_reset->setVisible(m_stage == Stage::scanned);
}

void DesktopQrSignIn::cancel() {
    if (!m_session) return;
    const auto session = *m_session;
    m_session.reset();
    auto& locator = common::ServiceLocator::instance();
    if (!locator.isRegistered<auth_domain::CancelQrLoginUseCase>()) return;
    // Sent without waiting for, or looking at, the answer.
    [](std::shared_ptr<auth_domain::CancelQrLoginUseCase> useCase,
       auth_domain::QrLoginSessionParams params) -> QCoro::Task<> {
        try {
            co_await useCase->call(std::move(params));
        } catch (...) {
        }
    }(locator.get<auth_domain::CancelQrLoginUseCase>(), {session.qrSessionId, session.qrWebToken});
}

QCoro::Task<> DesktopQrSignIn::start(bool first) {
    auto alive = common::guard(this);
    const int g = ++m_generation;
    cancel();
    if (!first) setStage(Stage::loading);
    common::Result<auth_domain::QrLoginSessionEntity> result =
        common::makeFailure<common::OtherFailure>(QStringLiteral("not started"));
    try {
        result = co_await common::ServiceLocator::instance().get<auth_domain::StartQrLoginUseCase>()->call(
            {m_domainName && !m_domainName->isEmpty() ? m_domainName : std::nullopt});
    } catch (const std::exception& e) {
        result = common::makeFailure<common::OtherFailure>(QString::fromUtf8(e.what()));
    }
    if (!alive || m_generation != g) co_return;
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("qr sign in start failed ") + result.left()->toString());
        setStage(Stage::failed);
        co_return;
    }
    m_session = result.right();
    setStage(Stage::showing);
    common::detach(wait(result.right(), g), QStringLiteral("wait for the QR sign-in"));
}

QCoro::Task<> DesktopQrSignIn::wait(auth_domain::QrLoginSessionEntity session, int g) {
    auto alive = common::guard(this);
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(session.expiresIn.count()) * 1000;
    int failures = 0;
    const auto waitUseCase = common::ServiceLocator::instance().get<auth_domain::WaitQrLoginUseCase>();
    while (true) {
        if (!alive || m_generation != g) co_return;
        std::optional<common::Result<auth_domain::QrLoginResultEntity>> answer;
        try {
            answer.emplace(co_await waitUseCase->call({session.qrSessionId, session.qrWebToken}));
        } catch (const std::exception& e) {
            answer.emplace(common::makeFailure<common::OtherFailure>(QString::fromUtf8(e.what())));
        }
        if (!alive || m_generation != g) co_return;
        bool leave = false;
        if (answer->isLeft()) {
            ++failures;
            common::consoleLog(QStringLiteral("qr sign in wait failed ") + answer->left()->toString());
            if (failures > 2) {
                setStage(Stage::failed);  // the session stays held: the next start cancels it
                co_return;
            }
        } else {
            failures = 0;
            const auto& r = answer->right();
            switch (r.loginStatus) {
                case QrLoginStatus::approved:
                    m_session.reset();
                    setStage(Stage::signingIn);
                    if (m_onSignedIn) m_onSignedIn(r);
                    co_return;
                case QrLoginStatus::denied:
                    m_session.reset();
                    setStage(Stage::denied);
                    co_return;
                case QrLoginStatus::expired:
                case QrLoginStatus::canceled: leave = true; break;
                case QrLoginStatus::scanned:
                    if (m_stage != Stage::scanned) setStage(Stage::scanned);
                    break;
                case QrLoginStatus::pending: break;
            }
        }
        if (!leave && QDateTime::currentMSecsSinceEpoch() >= deadline) leave = true;
        if (leave) break;
        co_await QCoro::sleepFor(std::chrono::duration_cast<std::chrono::milliseconds>(session.pollInterval));
    }
    // The session ended without a decision: a new one replaces it, uncancelled.
    m_session.reset();
    common::detach(start(false), QStringLiteral("renew the QR code"));
}

}  // namespace presentation
