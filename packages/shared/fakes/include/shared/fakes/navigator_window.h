#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/theme/screen_scale.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"

namespace screen_test {

// A window size of a screen test: a phone's or a desktop's.
struct Layout {
    const char* name;
    int width;
    int height;
};

// The first shown widget of type T (and `name`, when given) in any window.
template <class T>
T* findShown(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>(name))
            if (w->isVisible()) return w;
    return nullptr;
}

// A real press and release at `at` (the widget's centre when none).
inline void click(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.value_or(widget->rect().center()));
}

}  // namespace screen_test

// A shown window of a screen test whose navigator is the app-wide one, at a
// phone or a desktop size, and the look a person takes at it.
class NavigatorWindow {
public:
    shared::Navigator* open(int width, int height) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        shared::ScreenScale::instance().setViewSize(QSizeF(width, height));
        m_navigator = new shared::Navigator(m_window.get());
        m_navigator->setGeometry(0, 0, width, height);
        m_window->show();
        shared::AppRouter::setNavigator(m_navigator);
        return m_navigator;
    }

    // Pops every route, lets the transitions end and closes the window.
    void close() {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        if (m_navigator)
            while (m_navigator->depth() > 0) m_navigator->pop();
        testing_support::settleAnimations();
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        m_navigator = nullptr;
    }

    // Saves the window as `prefix` + `name` under $QUORVEL_SCREENSHOTS for a
    // person to look at, and checks it as one would.
    void look(const QString& prefix, const QString& name) const {
        EXPECT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(m_window.get());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        m_window->grab().save(QDir(dir).filePath(prefix + name + QStringLiteral(".png")));
    }

    static QString snackText() {
        auto* bar = shared::TopSnackBar::current();
        return bar && bar->card() ? bar->card()->message() : QString();
    }

    QWidget* window() const { return m_window.get(); }
    shared::Navigator* navigator() const { return m_navigator; }

private:
    std::unique_ptr<QWidget> m_window;
    shared::Navigator* m_navigator = nullptr;
};
