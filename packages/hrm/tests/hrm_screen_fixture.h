#pragma once

#include <memory>
#include <optional>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "fake_hrm_repositories.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "testing/animations.h"
#include "testing/gestures.h"
#include "testing/layout_checks.h"

// The HR screens in a shown window whose navigator is the app-wide one, on
// the fake repositories, at a phone or a desktop width.
namespace hrm_screens {

struct Layout {
    const char* name;
    int width;
    int height;
};
inline constexpr Layout kNarrow{"narrow", 420, 820};
inline constexpr Layout kWide{"wide", 1200, 800};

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

// A pull down on a list's viewport, by `dy`.
inline void pullDown(QWidget* viewport, int dy = 120) {
    testing_support::dragVertically(viewport, QPoint(viewport->width() / 2, 20), dy);
}

// The days a date sheet offers run from `first` to `last`, and no further.
template <class DaySheet>
void expectPickableDays(const DaySheet* days, QDate first, QDate last) {
    ASSERT_NE(days, nullptr);
    EXPECT_TRUE(days->isPickable(first));
    EXPECT_FALSE(days->isPickable(first.addDays(-1)));
    EXPECT_TRUE(days->isPickable(last));
    EXPECT_FALSE(days->isPickable(last.addDays(1)));
}

inline void typeText(QWidget* input, const QString& text) {
    input->setFocus();
    QTest::keyClicks(input, text);
}

class HrmScreenTest : public hrm_fakes::HrmControllerTest {
protected:
    void SetUp() override {
        HrmControllerTest::SetUp();
        shared::motion::setDurationScale(0);
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    }
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        if (m_navigator)
            while (m_navigator->depth() > 0) m_navigator->pop();
        testing_support::settleAnimations();
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        HrmControllerTest::TearDown();
        shared::motion::setDurationScale(1);
    }

    shared::Navigator* openWindow(Layout layout = kNarrow) {
        m_window = std::make_unique<QWidget>();
        m_window->resize(layout.width, layout.height);
        shared::ScreenScale::instance().setViewSize(QSizeF(layout.width, layout.height));
        m_navigator = new shared::Navigator(m_window.get());
        m_navigator->setGeometry(0, 0, layout.width, layout.height);
        m_window->show();
        shared::AppRouter::setNavigator(m_navigator);
        return m_navigator;
    }

    static void settle() { ASSERT_TRUE(testing_support::settleAnimations()); }

    static QString snackText() {
        auto* bar = shared::TopSnackBar::current();
        return bar && bar->card() ? bar->card()->message() : QString();
    }

    // Saves the window for a person to look at and checks it as one would.
    void look(const QString& name) {
        settle();
        layout_checks::expectTidy(m_window.get());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        m_window->grab().save(QDir(dir).filePath(QStringLiteral("hrm_") + name + QStringLiteral(".png")));
    }

    std::unique_ptr<QWidget> m_window;
    shared::Navigator* m_navigator = nullptr;
};

}  // namespace hrm_screens
