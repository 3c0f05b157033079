#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace testing_support {

// A real vertical drag with the left button on `target`: a press at `start`,
// four moves of a quarter of `dy` each, and the release `dy` lower (higher
// for a negative `dy`). A pull-to-refresh sees it as a person's pull.
inline void dragVertically(QWidget* target, QPoint start, int dy) {
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(start.x(), start.y() + dy * step / 4.0);
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(0, dy));
}

// The same sideways: the release `dx` to the right (left for a negative
// `dx`). A pager sees it as a person's swipe.
inline void dragHorizontally(QWidget* target, QPoint start, int dx) {
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(start.x() + dx * step / 4.0, start.y());
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

// One step of a mouse wheel over `target` at `at`: a negative `delta` turns
// it towards the end of a list.
inline void turnWheel(QWidget* target, int delta, QPointF at = QPointF(50, 50)) {
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

}  // namespace testing_support
