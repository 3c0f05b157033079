/*
 * Builds a message card from its arguments: optional icon, title, optional description, optional
 * terms checkbox, then either a yes/no row or a single button. The constructor lays everything out
 * once; afterwards only the single button's enabled state changes, through updateButton(), when
 * the checkbox is toggled. The close icon stands outside the layout and is placed by hand on each
 * resize. The close, yes and no controls leave through AppRouter::pop.
 */
#include "shared/popups/message_popup_widget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "common/logger.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace shared {

namespace {
constexpr QRgb kCardFill = 0xFFEFEFF0;
constexpr QRgb kButtonRed = 0xFFFF5C33;
constexpr QRgb kGrey = 0xFF99A5B3;

class MessageCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kCardFill));
        // The radius is held to half the height, so a low card ends in half circles: with
        // units::r(40) at 40 and a height of 60, it is 30.
        const qreal r = std::min(units::r(40), height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};
}  // namespace

MessagePopupWidget::MessagePopupWidget(MessagePopupArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("messagePopup"));
    // The list must be filled before the checkbox below is built, because that widget is given the
    // address of this member and the handlers read the checked state from it.
    m_termsList.items = {CheckBoxViewItem{
        .title = QStringLiteral("terms_delete_account"), .isChecked = false, .isRound = false, .expandedMark = false}};
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new MessageCard(this);
    card->setObjectName(QStringLiteral("messageCard"));
    outer->addWidget(card);
    const int pad = qRound(units::h(24));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    if (m_args.icon) {
        m_args.icon->setParent(card);
        column->addWidget(m_args.icon, 0, Qt::AlignHCenter);
    }
    column->addSpacing(qRound(units::h(12)));
    auto* title = new QLabel(shared::tr(m_args.title), card);
    title->setObjectName(QStringLiteral("messageTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyles::bold.style(AppColors::foreground.s1, 20).applyTo(title);
    // Keeps the title clear of the close icon.
    title->setContentsMargins(pad, 0, pad, 0);
    column->addWidget(title);
    if (m_args.description) {
        column->addSpacing(qRound(units::h(16)));
        auto* description = new QLabel(shared::tr(*m_args.description), card);
        description->setObjectName(QStringLiteral("messageDescription"));
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        TextStyles::regular.style(QColor::fromRgba(kGrey), 14).applyTo(description);
        column->addWidget(description);
    }
    column->addSpacing(qRound(units::h(16)));
    if (m_args.enableButton) {
        // The handler ignores its bool argument and reads m_termsList instead, so the button
        // follows the same state the checkbox was bound to.
        m_terms = new CheckBoxWidget(
            &m_termsList,
            {.onChanged =
                 [this](bool) {
                     updateButton();
                     common::consoleLog(QStringLiteral("is checked ") + (m_termsList.items.first().isChecked
                                                                             ? QStringLiteral("true")
                                                                             : QStringLiteral("false")));
                 },
             .withPadding = false},
            card);
        column->addWidget(m_terms);
        column->addSpacing(qRound(units::h(16)));
    }
    if (m_args.doubleButton) {
        m_row = new TwoButtonsRowWidget({.cancelText = QStringLiteral("no_text"),
                                         .confirmText = QStringLiteral("yes_text"),
                                         .onCancel = [this] { AppRouter::pop(this); },
                                         .onConfirm =
                                             [this] {
                                                 // The caller's callback runs before the pop, while
                                                 // this popup is still the one on show; an empty
                                                 // callback is skipped and the popup still closes.
                                                 if (m_args.onPressed) m_args.onPressed();
                                                 AppRouter::pop(this);
                                             },
                                         .confirmEnabled = true,
                                         .cancelLoading = false,
                                         .confirmLoading = false},
                                        card);
        column->addWidget(m_row);
    } else {
        // onPressed is handed over as it is, with no pop added, unlike the confirm handler above.
        // A given buttonText is used verbatim, whereas title and description go through tr(). With
        // enableButton set the button starts disabled, matching the unchecked terms item.
        m_button = new ButtonWidget({.onPressed = m_args.onPressed,
                                     .text = m_args.buttonText.value_or(shared::tr(QStringLiteral("close"))),
                                     .color = m_args.buttonColor.value_or(QColor::fromRgba(kButtonRed)),
                                     .borderColor = Qt::transparent,
                                     .textColor = Qt::white,
                                     .enabled = !m_args.enableButton,
                                     .gradient = false,
                                     .contentSize = ContentSize::max,
                                     .borderRadius = units::r(100),
                                     .loading = false},
                                    card);
        m_button->setObjectName(QStringLiteral("messageButton"));
        column->addWidget(m_button);
    }

    auto* icon = AppIcons::closeSquare({.color = QColor::fromRgba(kGrey), .width = units::h(24)}).widget();
    m_close = new BouncingWidget(
        icon,
        [this] {
            if (m_args.onCancel) m_args.onCancel();
            AppRouter::pop(this);
        },
        true, card);
    m_close->setObjectName(QStringLiteral("closeIcon"));
    // No layout manages this icon, so it has to be sized here; resizeEvent() then uses its width
    // to place it.
    m_close->adjustSize();
}

void MessagePopupWidget::updateButton() {
    // The two-button form has no single button to update, yet the checkbox can be present there
    // too and calls this on each change.
    if (!m_button) return;
    // Starting from true, one unchecked item is enough to disable the button, and an empty list
    // would count as fully checked.
    bool allChecked = true;
    for (const auto& item : m_termsList.items) allChecked = allChecked && item.isChecked;
    ButtonWidget::Args a = m_button->args();
    a.enabled = !m_args.enableButton || allChecked;
    m_button->setArgs(a);
}

// The wrapped title and description make the height depend on the width, so the question goes to
// the layout.
int MessagePopupWidget::heightForWidth(int w) const { return layout()->heightForWidth(w); }

void MessagePopupWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The close icon sits 24h from the card's top and right edges.
    const int inset = qRound(units::h(24));
    // The icon is a child of the card but is placed with this widget's width; that works because
    // the outer layout has zero margins and the card fills it. At a width of 400, with inset and
    // icon both 24, x is 352.
    m_close->move(width() - inset - m_close->width(), inset);
    m_close->raise();
}

}  // namespace shared
