/*
 * Builds a confirmation card from its arguments: an optional icon, a title, a message and a row of
 * buttons. Cancel pops the route, while the confirm button runs just the supplied callback, so
 * closing after a confirmation is left to that callback. An optional loading value is read once
 * for the first state and then bound to the confirm button. The card's width limit is applied on
 * resize and repeated in the height calculation, and the two have to agree.
 */
#include "shared/popups/confirm_popup_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace shared {

namespace {
// Used by both heightForWidth() and resizeEvent(); a limit changed in only one of them would give
// a height that doesn't fit the wrapped text.
constexpr int kDesktopMaxWidth = 400;

// A white card with corner radius 20r.
class ConfirmCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), units::r(20), units::r(20));
    }
};

// The icon centred in a 56h circle of secondary at 10 % opacity.
class IconCircle : public QWidget {
public:
    explicit IconCircle(QWidget* icon, QWidget* parent = nullptr) : QWidget(parent) {
        // Both sides come from the height scale, so the shape stays a circle even where width and
        // height scale differently.
        const int side = qRound(units::h(56));
        setFixedSize(side, side);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        // Adding the icon to this layout makes the circle its parent, so the icon is destroyed
        // with it.
        l->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = shared::AppColors::secondary.s2;
        // The alpha is set on a local copy and used only for the brush, so the theme colour is
        // unchanged and the icon, a child widget, is drawn at full strength.
        tint.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(rect()));
    }
};
}  // namespace

ConfirmPopupWidget::ConfirmPopupWidget(ConfirmPopupArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("confirmPopup"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new ConfirmCard(this);
    m_card->setObjectName(QStringLiteral("confirmCard"));
    outer->addWidget(m_card);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(qRound(units::h(20)), qRound(units::h(24)), qRound(units::h(20)), qRound(units::h(20)));
    column->setSpacing(0);
    if (m_args.icon) {
        // The object name below goes to the outermost widget: the circle if there is one,
        // otherwise the caller's icon. Either way the layout makes it a child of the card. Without
        // an icon the gap under it is left out too.
        QWidget* icon = m_args.iconInCircle ? new IconCircle(m_args.icon, m_card) : m_args.icon;
        icon->setObjectName(QStringLiteral("confirmIcon"));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addSpacing(qRound(units::h(16)));
    }
    auto* title = new QLabel(m_args.title, m_card);
    title->setObjectName(QStringLiteral("confirmTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyles::bold.style(AppColors::foreground.s1, 18).applyTo(title);
    column->addWidget(title);
    column->addSpacing(qRound(units::h(8)));
    auto* message = new QLabel(m_args.message, m_card);
    message->setObjectName(QStringLiteral("confirmMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    TextStyles::regular.style(QColor::fromRgba(0xFF3F4A5A), 15).applyTo(message);
    column->addWidget(message);
    column->addSpacing(qRound(units::h(24)));

    auto* row = new QHBoxLayout;
    row->setSpacing(qRound(units::w(12)));
    // Both buttons have stretch 1 and share the row equally. If dismissing isn't allowed, no
    // cancel button is made and confirm fills the row.
    if (m_args.canDismiss) {
        m_cancel = new ButtonWidget({.onPressed = [this] { AppRouter::pop(this); },
                                     .text = QStringLiteral("cancel"),  // the button translates its key
                                     .color = Qt::white,
                                     .borderColor = AppColors::border.s1,
                                     .textColor = AppColors::foreground.s1,
                                     .enabled = true,
                                     .gradient = false,
                                     .contentSize = ContentSize::max,
                                     .borderRadius = units::r(12),
                                     .loading = false});
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        row->addWidget(m_cancel, 1);
    }
    ButtonWidget::Args confirm{.onPressed = m_args.onConfirm,
                               .text = m_args.confirmText,
                               .borderColor = Qt::transparent,
                               .textColor = Qt::white,
                               .enabled = true,
                               .gradient = true,
                               .contentSize = ContentSize::max,
                               .borderRadius = units::r(12),
                               .loading = m_args.isLoading && m_args.isLoading->value()};
    m_confirm = new ButtonWidget(confirm);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    setDefaultButton(m_confirm);
    row->addWidget(m_confirm, 1);
    column->addLayout(row);
    if (m_args.isLoading) {
        bind<bool>(*m_args.isLoading, m_confirm, [button = m_confirm](const bool& loading) {
            // Works on a copy of the current arguments so that text, colours and callback survive
            // the change. The comparison skips setArgs() when the button already shows the given
            // state.
            ButtonWidget::Args a = button->args();
            if (a.loading == loading) return;
            a.loading = loading;
            button->setArgs(a);
        });
    }
}

int ConfirmPopupWidget::heightForWidth(int w) const {
    // The labels wrap, so height depends on the width the card really gets. On desktop, an offered
    // width of 900 is measured as 400, while 320 stays 320; other layouts use the full width. The
    // outer layout has no margins, so the card's height is the popup's height.
    const int cardWidth = isDesktopLayout(this) ? std::min(w, kDesktopMaxWidth) : w;
    return m_card->layout()->heightForWidth(cardWidth);
}

void ConfirmPopupWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Checked on every resize because the layout kind can change while the popup is open;
    // QWIDGETSIZE_MAX lifts the limit again.
    m_card->setMaximumWidth(isDesktopLayout(this) ? kDesktopMaxWidth : QWIDGETSIZE_MAX);
}

}  // namespace shared
