/*
 * Paints a centred icon in a tap area of fixed size, with an optional ground while hovered or
 * pressed and an optional focus ring. The mouse handlers pass their events to TapArea and ask for
 * a repaint, since paintEvent reads the pressed and hover state afresh each time.
 */
#include "shared/widgets/controls/buttons/icon_button.h"

#include <QPainter>

#include "shared/widgets/controls/controls_focus.h"

namespace shared {

IconButton::IconButton(VectorIcon icon, Style style, std::function<void()> onTap, QWidget* parent)
    : IconButton(std::move(icon), style, std::move(onTap), parent, Options{}) {}

IconButton::IconButton(VectorIcon icon, Style style, std::function<void()> onTap, QWidget* parent, Options options)
    : TapArea(std::move(onTap), parent, options), m_icon(std::move(icon)), m_style(style) {
    // The pointing hand even before an action is given: it is a button.
    setCursor(Qt::PointingHandCursor);
    setFixedSize(m_style.size);
}

void IconButton::setIcon(VectorIcon icon) {
    m_icon = std::move(icon);
    update();
}

bool IconButton::grounded() const { return m_style.ground && isEnabled() && (isDown() || underMouse()); }

// Without a set radius the ring follows half the shorter side: a 40 by 32 button gives 16.
qreal IconButton::cornerRadius() const { return m_style.radius.value_or(std::min(width(), height()) / 2.0); }

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (grounded()) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(*m_style.ground);
        if (m_style.radius)
            p.drawRoundedRect(QRectF(rect()), *m_style.radius, *m_style.radius);
        else
            p.drawEllipse(QRectF(rect()));
        p.restore();
    }
    if (isDown() && m_style.downOpacity < 1) p.setOpacity(m_style.downOpacity);
    // A set iconBox forces a square; otherwise the icon keeps its own size. Either is centred, so
    // a 24 wide icon in a 40 wide button starts at 8.
    const QSizeF box = m_style.iconBox ? QSizeF(*m_style.iconBox, *m_style.iconBox) : m_icon.size();
    m_icon.paint(p, QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box));
    // Pressing dims the icon alone; the focus ring is drawn at full strength.
    p.setOpacity(1);
    if (m_style.focusRing && hasFocus()) paintFocusRing(p, rect(), cornerRadius());
}

void IconButton::mousePressEvent(QMouseEvent* event) {
    TapArea::mousePressEvent(event);
    update();
}

void IconButton::mouseReleaseEvent(QMouseEvent* event) {
    // Before the action, which may delete the button.
    update();
    TapArea::mouseReleaseEvent(event);
}

void IconButton::enterEvent(QEnterEvent* event) {
    TapArea::enterEvent(event);
    update();
}

void IconButton::leaveEvent(QEvent* event) {
    TapArea::leaveEvent(event);
    update();
}

}  // namespace shared
