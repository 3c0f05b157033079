/*
 * Checks the welcome view's start button, the hop that moves it, and the footer of the brand
 * panel. The hop curve is tested first as a plain function of the position in the cycle. The
 * button tests then flip the view with setCanStart and read back the hop, the painted pixels and
 * the keyboard focus. Animations are switched for the whole process, so the tests that change them
 * hold a scope guard that undoes it even when an ASSERT returns early.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "account_fixture.h"
#include "painter_warnings.h"
#include "presentation/sign_in/desktop_auth_brand_panel.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "testing/await.h"

using namespace presentation;
using shared::AppColors;

TEST(SignInBrandTest, HopCycleRisesFallsAndRests) {
    // Screen y grows downwards, so a rise is a negative offset. The cycle is at full lift at 0.2,
    // back at about 0 by 0.55 and resting at 0.8.
    const qreal lift = -shared::units::h(8);
    EXPECT_DOUBLE_EQ(BouncingHop::offsetAt(0), 0);
    EXPECT_NEAR(BouncingHop::offsetAt(0.2), lift, 0.01);
    EXPECT_LT(BouncingHop::offsetAt(0.1), 0);
    EXPECT_NEAR(BouncingHop::offsetAt(0.55), 0, 0.01);
    EXPECT_DOUBLE_EQ(BouncingHop::offsetAt(0.8), 0);
}

TEST(SignInBrandTest, StartButtonIsHalfTransparentAndDeafUntilItCanStart) {
    // Declared before the view, so it outlives the view and is there for all of its painting.
    sign_in_test::PainterWarnings painterWarnings;
    int started = 0;
    DesktopWelcomeView view(nullptr, false, [&] { ++started; });
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Half transparent over the view's background, drawn without a graphics effect.
    const auto pillColour = [&] {
        QWidget* button = view.startButton();
        // A grab is in device pixels while mapTo gives logical ones, hence the multiplication. At
        // a ratio of 2 the logical point (108, 220) is read at (216, 440).
        const QImage image = view.grab().toImage();
        return image.pixelColor(button->mapTo(&view, QPoint(8, button->height() / 2)) * image.devicePixelRatio());
    };
    const QColor pill = AppColors::secondary.s3;
    const QColor background = AppColors::surface.s3;
    EXPECT_EQ(view.startButton()->graphicsEffect(), nullptr);
    EXPECT_TRUE(view.isDimmed());
    // At half opacity each channel is the mean of pill and background, so 200 over 100 gives 150.
    // The tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR(pillColour().red(), (pill.red() + background.red()) / 2, 2);
    EXPECT_NEAR(pillColour().green(), (pill.green() + background.green()) / 2, 2);
    EXPECT_FALSE(view.hop()->isRunning());
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    testing_support::flushEvents();  // a press calls on its release
    EXPECT_EQ(started, 0);

    view.setCanStart(true);
    EXPECT_TRUE(view.hop()->isRunning());
    EXPECT_FALSE(view.isDimmed());
    EXPECT_EQ(view.startButton()->graphicsEffect(), nullptr);
    // Compared exactly, unlike the dimmed colour, since an opaque pill lets no background through.
    // It is polled because the first grab need not show the final colour yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pillColour() == pill; }, 1000)) << pillColour().name().toStdString();
    const auto* wrapper = qobject_cast<const shared::BouncingWidget*>(view.startButton());
    ASSERT_NE(wrapper, nullptr);
    // Keeps the next click apart from any press burst still running, as the fixture's tap() does.
    ASSERT_TRUE(testing_support::processEventsUntil([wrapper] { return !wrapper->inBurst(); }));
    // The press shrinks the button while it hops: the painter has nothing to complain of.
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return started == 1; }, 1000));
    // The press springs back while the button hops.
    EXPECT_TRUE(testing_support::processEventsUntil([wrapper] { return wrapper->scale() == 1.0; }));
    EXPECT_TRUE(painterWarnings.messages().isEmpty()) << painterWarnings.messages().join('\n').toStdString();

    view.setCanStart(false);
    EXPECT_FALSE(view.hop()->isRunning());
    // Stopping must also clear the offset, or the button would stay at the height the hop had
    // reached.
    EXPECT_DOUBLE_EQ(view.hop()->offset(), 0);

    // With the desktop's animations off the button never hops.
    shared::motion::setAnimationsDisabled(true);
    // std::nullopt drops the override, where true or false would go on forcing one state on later
    // tests.
    const auto restore = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    view.setCanStart(true);
    EXPECT_FALSE(view.hop()->isRunning());
    // Turned on again while the view shows, the button hops.
    shared::motion::setAnimationsDisabled(false);
    // setCanStart is not called again here: the view has to react to the switch by itself.
    EXPECT_TRUE(view.hop()->isRunning());
}

// Tab passes over the log-in button while it cannot be pressed, reaches it
// once it can, and the button stands where it stood when disabled.
TEST(SignInBrandTest, ADisabledStartTakesNoFocusAndKeepsItsPlace) {
    // A hop would shift the button, and the positions compared below would differ for that reason
    // alone.
    shared::motion::setAnimationsDisabled(true);
    const auto restore = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Gives Tab a starting point ahead of the view, and a place for the focus while the button is
    // disabled.
    auto* before = new QLineEdit(&window);
    layout->addWidget(before);
    auto* view = new DesktopWelcomeView(
        nullptr, false, [] {}, &window);
    layout->addWidget(view, 1);
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* button = view->startButton();
    testing_support::flushEvents();
    const QPoint disabledAt = button->mapTo(&window, QPoint(0, 0));
    before->setFocus();
    const auto tabReaches = [&] {
        // Tab order runs in a ring with no end to stop at, so the walk is limited to four steps.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (button->hasFocus()) return true;
        }
        return false;
    };
    EXPECT_FALSE(tabReaches());
    // Outside its rounded corners the pill shows the page, not a square of its colour.
    const auto cornerColour = [&] {
        const QImage image = window.grab().toImage();
        return image.pixelColor(button->mapTo(&window, QPoint(1, 1)) * image.devicePixelRatio());
    };
    EXPECT_EQ(cornerColour(), AppColors::surface.s3) << cornerColour().name().toStdString();
    account_test::saveScreenshot(&window, QStringLiteral("sign_in_welcome_disabled"));

    view->setCanStart(true);
    testing_support::flushEvents();
    EXPECT_EQ(button->mapTo(&window, QPoint(0, 0)), disabledAt);
    EXPECT_TRUE(tabReaches());
    // tabReaches() stops with the focus on the button, so the focus is sent elsewhere before the
    // corner is read again.
    view->setFocus();
    EXPECT_EQ(cornerColour(), AppColors::surface.s3) << cornerColour().name().toStdString();
    button->setFocus(Qt::TabFocusReason);
    account_test::saveScreenshot(&window, QStringLiteral("sign_in_welcome_focused"));
    view->setCanStart(false);
    EXPECT_FALSE(button->hasFocus()) << "the focus leaves it as it becomes disabled";
}

TEST(SignInBrandTest, FooterNamesThisYearAndItsLinksOpenThePages) {
    int privacy = 0, cookies = 0;
    DesktopAuthBrandPanel panel([&] { ++privacy; }, [&] { ++cookies; });
    panel.resize(640, 760);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* footer = qobject_cast<shared::CustomRichTextWidget*>(panel.footer());
    ASSERT_NE(footer, nullptr);
    QString text;
    // The year may stand in any part of the rich text, so the parts are joined before the search.
    for (const auto& part : footer->parts()) text += part.text;
    EXPECT_TRUE(text.contains(QString::number(QDate::currentDate().year())));
    // The two clicks must reach different callbacks: the same one twice would leave the counters
    // at 2 and 0.
    QTest::mouseClick(footer, Qt::LeftButton, {}, footer->markedPartRect(1).center().toPoint());
    QTest::mouseClick(footer, Qt::LeftButton, {}, footer->markedPartRect(0).center().toPoint());
    EXPECT_EQ(privacy, 1);
    EXPECT_EQ(cookies, 1);
    // The footer sits at the bottom edge of a tall panel.
    EXPECT_GT(footer->mapTo(&panel, QPoint(0, 0)).y(), panel.height() - 80);
}
