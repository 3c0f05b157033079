#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QWidget>

#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "testing/animations.h"
#include "testing/await.h"

namespace framework_test {

// Runs the event loop until the route, menu and widget animations are over.
inline void settle() { EXPECT_TRUE(testing_support::settleAnimations()) << "an animation still runs"; }

}  // namespace framework_test

// A clean registry, English texts and, when asked, a shown window whose
// navigator is the app-wide one.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Controllers::reset();
        testing_support::flushEvents();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    }
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        shared::Controllers::reset();
        testing_support::flushEvents();
    }

    shared::Navigator* openWindow(int width = 1200, int height = 800) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        auto* navigator = new shared::Navigator(m_window.get());
        navigator->setGeometry(0, 0, width, height);
        m_window->show();
        shared::AppRouter::setNavigator(navigator);
        return navigator;
    }

    std::unique_ptr<QWidget> m_window;
};
