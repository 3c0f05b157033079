/*
 * Builds the confirmation card from its options and shows it as a dialog route. openConfirmPopup
 * reads the route's settings from the options, then moves them into the widget, whose constructor
 * lays out the icon, texts and buttons from top to bottom. From then on the card changes only
 * through the app-wide pending list, which switches the confirm button's loading state. Cancel
 * pops the route, while confirm only runs the caller's callback, so the card stays up until
 * something else closes it.
 */
#include "app_shell/confirm_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace app_shell {

using shared::AppColors;
using shared::TextStyles;

namespace {

// The icon, in a tinted circle when asked.
class IconBadge : public QWidget {
public:
    // The badge is a square on the icon's longer side, doubled for the circle: a 24 by 20 icon
    // gets 48 by 48 with the circle and 24 by 24 without. The size is read from m_icon because the
    // parameter has already been moved from.
    IconBadge(shared::VectorIcon icon, bool inCircle, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)), m_circle(inCircle) {
        const QSizeF size = m_icon.size();
        const int side = int(std::max(size.width(), size.height()) * (m_circle ? 2.0 : 1.0));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_circle) {
            painter.setPen(Qt::NoPen);
            // The circle takes the icon's own colour at 12% opacity, or the secondary colour when
            // the icon has none.
            QColor tint = m_icon.color().value_or(AppColors::secondary.s2);
            tint.setAlphaF(0.12);
            painter.setBrush(tint);
            painter.drawEllipse(rect());
        }
        const QSizeF size = m_icon.size();
        // Centres the icon at its natural size: 24 wide in a 48 wide badge starts at x = 12.
        m_icon.paint(painter, QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }

private:
    shared::VectorIcon m_icon;
    bool m_circle;
};

}  // namespace

ConfirmPopupWidget::ConfirmPopupWidget(ConfirmPopupOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    setObjectName(QStringLiteral("confirmPopup"));
    // Keeps the corners outside the rounded rectangle of paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    const int pad = int(shared::units::w(24));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(int(shared::units::h(12)));

    if (m_options.icon) layout->addWidget(new IconBadge(*m_options.icon, m_options.iconInCircle, this), 0, Qt::AlignHCenter);

    auto* title = new QLabel(shared::tr(m_options.titleKey), this);
    title->setObjectName(QStringLiteral("confirmPopupTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyles::bold.style(AppColors::foreground.s1, shared::units::sp(18)).applyTo(title);
    layout->addWidget(title);

    auto* description = new QLabel(shared::tr(m_options.descriptionKey), this);
    description->setObjectName(QStringLiteral("confirmPopupDescription"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    TextStyles::regular.style(AppColors::foreground.s3, shared::units::sp(14)).applyTo(description);
    layout->addWidget(description);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(int(shared::units::w(8)));
    // Without this branch m_cancel stays null, so callers of cancelButton() must check it.
    if (m_options.canDismiss) {
        shared::ButtonWidget::Args cancel;
        cancel.text = QStringLiteral("cancel");
        cancel.color = AppColors::surface.s2;
        cancel.textColor = AppColors::foreground.s1;
        cancel.onPressed = [this] { shared::AppRouter::pop(this); };
        m_cancel = new shared::ButtonWidget(cancel, this);
        m_cancel->setObjectName(QStringLiteral("confirmPopupCancel"));
        buttons->addWidget(m_cancel);
    }
    shared::ButtonWidget::Args confirm;
    confirm.text = m_options.confirmKey;
    confirm.onPressed = [this] {
        // Calling an empty std::function would throw, so a card without a callback ignores the
        // press.
        if (m_options.onConfirm) m_options.onConfirm();
    };
    m_confirm = new shared::ButtonWidget(confirm, this);
    m_confirm->setObjectName(QStringLiteral("confirmPopupConfirm"));
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    if (m_options.busyWhilePending) {
        m_pendingSubscription =
            shared::rootPersistentController().pendingIds.listen([this](const QList<QString>&) { updateBusy(); }, this);
        // The id may already be pending when the card opens, so the state is also set once here.
        // This needs m_confirm, which is why it comes after the buttons.
        updateBusy();
    }
}

// Runs only when busyWhilePending is set, as it dereferences it unchecked. The list also changes
// for other ids, and then the early return leaves the button alone.
void ConfirmPopupWidget::updateBusy() {
    const bool busy = shared::rootPersistentController().pendingIds.contains(*m_options.busyWhilePending);
    if (m_confirm->args().loading == busy) return;
    // Starts from the current arguments so that the text and the press handler survive setArgs.
    shared::ButtonWidget::Args args = m_confirm->args();
    args.loading = busy;
    m_confirm->setArgs(args);
}

void ConfirmPopupWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surface.s1);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

QCoro::Task<> openConfirmPopup(ConfirmPopupOptions options) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    // With no navigator the task completes at once: nothing is shown and onConfirm never runs.
    if (!navigator) co_return;
    shared::ModalRoute::Options modal;
    modal.kind = shared::ModalRoute::Kind::Dialog;
    modal.barrierDismissible = options.canDismiss;
    if (shared::isDesktopLayout(navigator)) modal.maxWidth = ConfirmPopupWidget::kMaxWidth;
    // Copied out before the push, because the options are moved into the widget within the same
    // expression that uses the name.
    const QString name = options.routeName.value_or(QStringLiteral("confirmPopup"));
    co_await navigator->push(std::make_unique<shared::ModalRoute>(new ConfirmPopupWidget(std::move(options)), modal,
                                                                  shared::RouteSettings{name, {}}));
}

}  // namespace app_shell
