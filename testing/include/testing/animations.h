#pragma once

#include <chrono>

#include <QAbstractAnimation>
#include <QApplication>
#include <QWidget>

#include "testing/await.h"

namespace testing_support {

// True while an animation that ends (a looping spinner never does) runs under
// one of the application's top-level widgets.
inline bool animationRunning() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (auto* animation : window->findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return true;
        }
    }
    return false;
}

// Runs the event loop until no such animation runs any more and the events
// the last ones posted have run, deletions put off to the event loop included
// (the widgets of routes that went); false if one still runs after `timeout`.
inline bool settleAnimations(std::chrono::milliseconds timeout = kDefaultWait) {
    const bool settled = processEventsUntil([] { return !animationRunning(); }, timeout);
    flushEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    flushEvents();
    return settled;
}

}  // namespace testing_support
