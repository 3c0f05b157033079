#include "shared/widgets/tap_area.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace shared {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent, Options{}) {}

TapArea::TapArea(std::function<void()> onTap, QWidget* parent, Options options) : QWidget(parent), m_options(options) {
    setOnTap(std::move(onTap));
}

void TapArea::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? m_options.focus : Qt::NoFocus);
}

void TapArea::tap() {
    if (!m_onTap) return;
    // The action may replace or drop itself.
    const auto onTap = m_onTap;
    onTap();
}

void TapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_down = true;
    // The release comes back here either way; a press it need not hold goes
    // on to what holds it (a list that drags, a row that highlights).
    if (m_options.pressInside && m_onTap)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasDown = m_down;
    m_down = false;
    if (!m_onTap) {
        // Without an action of its own the tap goes to whatever holds it.
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || !hitsTap(event->position().toPoint())) return;
    if (m_options.pressInside && !wasDown) return;
    tap();
}

void TapArea::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (m_options.keys && press && m_onTap) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace shared
