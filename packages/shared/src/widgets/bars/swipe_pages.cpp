/*
 * Turns horizontal left-button drags on watched widgets into page changes of a stacked widget.
 * addPage watches the page itself or a separate surface; a press stores its start, and the release
 * measures the travel, moves to a neighbouring page and emits swiped. Events still go on to the
 * base filter, so swiping doesn't consume them.
 */
#include "shared/widgets/bars/swipe_pages.h"

#include <QMouseEvent>

namespace shared {

int SwipePages::addPage(QWidget* page, QWidget* surface) {
    (surface ? surface : page)->installEventFilter(this);
    return addWidget(page);
}

bool SwipePages::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                m_pressed = true;
                m_start = e->globalPosition();
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            if (!m_pressed) break;
            m_pressed = false;
            const QPointF d = static_cast<QMouseEvent*>(event)->globalPosition() - m_start;
            // A swipe must reach kSwipeDistance and be more horizontal than vertical; an exact
            // diagonal changes nothing.
            if (std::abs(d.x()) < kSwipeDistance || std::abs(d.x()) <= std::abs(d.y())) break;
            // Dragging left goes forward; there is no wrap-around at either end.
            const int next = currentIndex() + (d.x() < 0 ? 1 : -1);
            if (next < 0 || next >= count()) break;
            setCurrentIndex(next);
            emit swiped(next);
            break;
        }
        default: break;
    }
    return QStackedWidget::eventFilter(watched, event);
}

}  // namespace shared
