/*
 * Shows the QR sign-in block: a square card with a spinner, a new-code button or the code, and
 * under it a title and a note. The owner pushes a stage and an optional session through setState;
 * render() derives everything that depends on them, so no other method switches pages. A language
 * change goes through retranslate(), which ends in render() because the note depends on both the
 * language and the stage. The new-code button and the reset link both call the same callback and
 * leave the stage as it is until setState is called again.
 */
#include "presentation/sign_in/desktop_qr_sign_in.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "code_scanner/qr_code_view.h"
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

// The icon and text are put in a row of their own, which the BouncingWidget then takes as its
// content.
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

DesktopQrSignIn::DesktopQrSignIn(std::function<void()> onNewCode, QWidget* parent)
    : QWidget(parent), m_onNewCode(std::move(onNewCode)) {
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
        shared::AppIcons::repeat({.color = AppColors::secondary.s3, .width = units::h(18)}),
        [this] {
            if (m_onNewCode) m_onNewCode();
        },
        card);
    m_newCode->setObjectName(QStringLiteral("qr_new_code"));
    m_newCodeText = m_newCode->findChild<QLabel*>();
    auto* newCodeHolder = new QWidget(card);
    auto* nl = new QVBoxLayout(newCodeHolder);
    nl->addWidget(m_newCode, 0, Qt::AlignCenter);
    m_codeArea = new QWidget(card);
    auto* areaStack = new QStackedLayout(m_codeArea);
    // StackAll keeps both layers visible, so the check mark can lie over the code instead of
    // replacing it.
    areaStack->setStackingMode(QStackedLayout::StackAll);
    m_code = new code_scanner::QrCodeView(m_codeArea);
    m_check =
        shared::AppIcons::circleChecked({.color = AppColors::secondary.s3, .width = units::h(72)}).widget(m_codeArea);
    auto* checkHolder = new QWidget(m_codeArea);
    auto* cl = new QVBoxLayout(checkHolder);
    cl->addWidget(m_check, 0, Qt::AlignCenter);
    // The first widget added becomes the current one, which this mode keeps on top. Adding the
    // code first would put it over the check mark.
    areaStack->addWidget(checkHolder);
    areaStack->addWidget(m_code);
    // The order sets the page numbers render() uses: 0 spinner, 1 new-code button, 2 code, 3
    // empty. A page added in between would shift them.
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
    // The note may be slightly wider than the card, by 40: a card of 220 allows 260 before the
    // text wraps.
    m_note->setMaximumWidth(side + 40);
    nr->addStretch(1);
    nr->addWidget(m_note);
    m_resetText = new QLabel;
    TextStyles::bold.style({.color = AppColors::secondary.s3, .size = 14}).applyTo(m_resetText);
    m_reset = new shared::BouncingWidget(
        m_resetText,
        [this] {
            if (m_onNewCode) m_onNewCode();
        },
        true, noteRow);
    m_reset->setObjectName(QStringLiteral("qr_reset"));
    nr->addWidget(m_reset);
    nr->addStretch(1);
    col->addWidget(noteRow);
    auto* bindings = new shared::BindingHolder(this);
    bindings->keep(shared::Translations::instance().locale().listen([this](const QString&) { retranslate(); }, this));
    // Fills in the first texts and the first page. It reaches the code, check mark, note and reset
    // link through render(), so it has to come after all of them are made.
    retranslate();
}

void DesktopQrSignIn::retranslate() {
    m_title->setText(shared::tr(QStringLiteral("qr_sign_in_title")));
    if (m_newCodeText) m_newCodeText->setText(shared::tr(QStringLiteral("qr_sign_in_new_code")));
    m_resetText->setText(shared::tr(QStringLiteral("qr_sign_in_reset")));
    render();
}

// Stage and session are replaced together, so passing no session drops the previous one.
void DesktopQrSignIn::setState(Stage stage, const std::optional<auth_domain::QrLoginSessionEntity>& session) {
    m_stage = stage;
    m_session = session;
    render();
}

// Sets every stage-dependent part on each call, so the result does not depend on the stage before
// and repeated calls do no harm.
void DesktopQrSignIn::render() {
    switch (m_stage) {
        case Stage::loading:
        case Stage::signingIn: m_codeStack->setCurrentIndex(0); break;
        case Stage::denied:
        case Stage::failed: m_codeStack->setCurrentIndex(1); break;
        case Stage::showing:
        // Without a session there is no code to draw, so the empty page is chosen and the card
        // stays blank.
        case Stage::scanned: m_codeStack->setCurrentIndex(m_session ? 2 : 3); break;
    }
    // With no session the view keeps its former text, but none of the pages chosen in that case
    // shows it.
    if (m_session) m_code->setText(m_session->qrCodeText);
    // After a scan the code fades to 0.15, so the check mark over it stands out.
    m_code->setOpacity(m_stage == Stage::scanned ? 0.15 : 1.0);
    m_check->setVisible(m_stage == Stage::scanned);

    // The default text and grey hold for loading, showing and signing in; denied and failed change
    // the words but keep the grey.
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
    // Applied on every call because the colour changes with the stage.
    TextStyles::regular.style({.color = color, .size = 14}).applyTo(m_note);
    m_reset->setVisible(m_stage == Stage::scanned);
}

}  // namespace presentation
