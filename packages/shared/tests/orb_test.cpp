#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "screenshot.h"
#include "shared/widgets/orb/ivra_orb.h"
#include "testing/await.h"

using namespace shared;

TEST(OrbSmoothingTest, FrameSteps) {
    struct Case {
        const char* name;
        OrbSmoothing state;
        double elapsed;
        OrbInputs inputs;
        double time, peak, smoothed;
    };
    const double frame = 1.0 / 60;
    const double rise = 1 - std::exp(-22 * frame);
    const Case cases[] = {
        {"first tick does not move", {}, 0.3, {.level = 1}, 0, 1, 0},
        {"a stalled half second advances 0.1", {.lastElapsed = 1.0, .time = 2.0}, 1.5, {}, 2.1, 0, 0},
        {"jump from 0 to 1 rises at 22", {.lastElapsed = 1.0}, 1.0 + frame, {.level = 1}, frame, 1, rise},
        {"drop to 0: peak falls as e^-8t and level follows at 8",
         {.lastElapsed = 1.0, .smoothedLevel = 1, .peak = 1},
         1.05,
         {.level = 0},
         0.05,
         std::exp(-8 * 0.05),
         1 + (std::exp(-8 * 0.05) - 1) * (1 - std::exp(-8 * 0.05))},
        {"pulse above 1 is clamped before the peak",
         {.lastElapsed = 1.0},
         1.1,
         {.level = 0, .pulseLevel = 1.4},
         0.1,
         0,
         1 - std::exp(-22 * 0.1)},
        {"level above 1 is not clamped in the target",
         {.lastElapsed = 1.0},
         1.1,
         {.level = 2},
         0.1,
         2,
         2 * (1 - std::exp(-22 * 0.1))},
    };
    for (const auto& c : cases) {
        const OrbSmoothing next = orb::tick(c.state, c.elapsed, c.inputs);
        EXPECT_NEAR(next.time, c.time, 1e-9) << c.name;
        EXPECT_NEAR(next.peak, c.peak, 1e-9) << c.name;
        EXPECT_NEAR(next.smoothedLevel, c.smoothed, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(next.lastElapsed, c.elapsed) << c.name;
    }
    EXPECT_NEAR(rise, 0.31, 0.01);
}

TEST(OrbSmoothingTest, FrameValuesAndRepaint) {
    const orb::Frame f = orb::frame({.time = 3, .smoothedLevel = 0.9}, 1.15, IvraOrbMode::speaking, {260, 200}, 2);
    EXPECT_DOUBLE_EQ(f.level, 1.0);
    EXPECT_DOUBLE_EQ(f.mode, 2);
    EXPECT_DOUBLE_EQ(f.physicalSize, 400);
    EXPECT_DOUBLE_EQ(f.width, 260);
    orb::Frame same = f;
    EXPECT_FALSE(orb::shouldRepaint(same, f));
    same.physicalSize = 1;  // not compared
    EXPECT_FALSE(orb::shouldRepaint(same, f));
    orb::Frame nan = f;
    nan.level = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(orb::shouldRepaint(nan, nan));
    orb::Frame moved = f;
    moved.time += 0.016;
    EXPECT_TRUE(orb::shouldRepaint(moved, f));
}

TEST(IvraOrbTest, ModesNotifyOnceAndTheOrbAnimatesWithoutBlocking) {
    IvraOrbController controller;
    QSignalSpy changes(&controller, &IvraOrbController::changed);
    controller.speak();
    controller.speak();
    EXPECT_EQ(changes.size(), 1);
    controller.idle();
    EXPECT_EQ(changes.size(), 2);

    controller.level = 0.8;
    controller.decay = 16;
    controller.gain = 1.15;
    IvraOrb orbWidget(&controller);
    EXPECT_EQ(orbWidget.size(), QSize(260, 260));
    orbWidget.show();
    EXPECT_TRUE(orbWidget.isTicking());
    // The timer drives it while the event loop keeps running.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return orbWidget.smoothing().time > 0.1; }));
    EXPECT_GT(orbWidget.smoothing().smoothedLevel, 0.5);
    controller.listen();
    EXPECT_DOUBLE_EQ(orbWidget.currentFrame().mode, 1);

    // Another controller: the animation carries on from where it was.
    IvraOrbController other;
    other.level = 0.8;
    const double before = orbWidget.smoothing().time;
    orbWidget.setController(&other);
    EXPECT_DOUBLE_EQ(orbWidget.smoothing().time, before);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return orbWidget.smoothing().time > before + 0.05; }));
    EXPECT_LT(orbWidget.smoothing().time - before, 1.0);
    other.speak();
    saveScreenshot(&orbWidget, QStringLiteral("orb_speaking"));
    orbWidget.hide();
    EXPECT_FALSE(orbWidget.isTicking());
}
