#pragma once

// What the screen tests ask of a window's navigator: its routes, the widgets
// shown on it, its snack bar and its picture.
#include <QDir>

#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "testing/animations.h"
#include "testing/await.h"

namespace navigator_helpers {

inline QString topRoute(const shared::Navigator* nav) {
    return nav->topRoute() ? nav->topRoute()->settings().name : QString();
}
inline bool waitForRoute(const shared::Navigator* nav, const QString& name) {
    return testing_support::processEventsUntil([&] { return topRoute(nav) == name; });
}
// The shown one of the widgets of a type (a closed route's may linger until deleted).
template <class T>
T* shown(const shared::Navigator* nav, const QString& name = {}) {
    const QList<T*> all = nav->findChildren<T*>(name);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}
inline QString snack() {
    shared::TopSnackBar* bar = shared::TopSnackBar::current();
    return bar ? bar->card()->message() : QString();
}
// Saves the window under $QUORVEL_SCREENSHOTS once the animations have ended.
inline void screenshot(shared::Navigator* nav, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    testing_support::settleAnimations();
    nav->grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace navigator_helpers
