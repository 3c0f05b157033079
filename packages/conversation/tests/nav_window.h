#pragma once

// A window of `width` logical pixels (the desktop layout from 900) holding
// the app-wide navigator, with the English texts.
#include <memory>

#include <QDir>
#include <QTest>

#include "common/detach.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "testing/animations.h"
#include "testing/await.h"

struct NavWindow {
    explicit NavWindow(int width, int height = 720) {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        nav = std::make_unique<shared::Navigator>();
        nav->resize(width, height);
        nav->show();
        shared::AppRouter::setNavigator(nav.get());
    }
    ~NavWindow() {
        while (nav->canPop()) nav->pop();
        testing_support::flushEvents();
        shared::AppRouter::setNavigator(nullptr);
    }

    QString topRoute() const { return nav->topRoute() ? nav->topRoute()->settings().name : QString(); }
    bool waitForRoute(const QString& name) const {
        return testing_support::processEventsUntil([&] { return topRoute() == name; });
    }
    bool waitForNoRoute() const {
        return testing_support::processEventsUntil([&] { return nav->depth() == 0; });
    }
    // The shown one of the widgets of a type (a closed route's may linger until deleted).
    template <class T>
    T* shown(const QString& name = {}) const {
        const QList<T*> all = nav->findChildren<T*>(name);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->isVisible()) return *it;
        return nullptr;
    }
    QString snack() const {
        shared::TopSnackBar* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    void screenshot(const QString& name) const {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        testing_support::settleAnimations();
        nav->grab().save(QDir(dir).filePath(name + ".png"));
    }

    std::unique_ptr<shared::Navigator> nav;
};

inline void click(QWidget* w, QPoint at = {}) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}
