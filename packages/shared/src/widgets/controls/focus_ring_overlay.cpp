#include "shared/widgets/controls/focus_ring_overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

#include "shared/widgets/controls/controls_focus.h"

namespace shared {

FocusRingOverlay::FocusRingOverlay(QWidget* control, qreal radius) : QWidget(control), m_radius(radius) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    control->installEventFilter(this);
    raise();
}

void FocusRingOverlay::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut: update(); break;
            case QEvent::Resize: setGeometry(parentWidget()->rect()); break;
            case QEvent::ChildAdded:
                if (static_cast<QChildEvent*>(event)->child() != this) raise();
                break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::paintEvent(QPaintEvent*) {
    if (!parentWidget()->hasFocus()) return;
    QPainter painter(this);
    paintFocusRing(painter, QRectF(rect()), m_radius);
}

}  // namespace shared
