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
#include "shared/fakes/navigator_window.h"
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

using screen_test::click;
using screen_test::findShown;
using screen_test::Layout;

inline constexpr Layout kNarrow{"narrow", 420, 820};
inline constexpr Layout kWide{"wide", 1200, 800};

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
        m_shown.close();
        HrmControllerTest::TearDown();
        shared::motion::setDurationScale(1);
    }

    shared::Navigator* openWindow(Layout layout = kNarrow) {
        m_navigator = m_shown.open(layout.width, layout.height);
        m_window = m_shown.window();
        return m_navigator;
    }

    static void settle() { ASSERT_TRUE(testing_support::settleAnimations()); }

    static QString snackText() { return NavigatorWindow::snackText(); }

    // Saves the window for a person to look at and checks it as one would.
    void look(const QString& name) { m_shown.look(QStringLiteral("hrm_"), name); }

    NavigatorWindow m_shown;
    QWidget* m_window = nullptr;
    shared::Navigator* m_navigator = nullptr;
};

}  // namespace hrm_screens
