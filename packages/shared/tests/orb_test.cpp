/*
 * Checks the orb from its numbers to its pixels. orb::tick takes a smoothing state, the elapsed
 * time and the inputs to the next state, orb::frame turns a state into the values to draw, and
 * orb::paint draws them. The first tests check those steps as plain functions, the next one lets
 * the widget's timer run them against a controller, and the last compares the painted picture with
 * a slower reference built from Qt gradients.
 */
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>

#include "screenshot.h"
#include "shared/widgets/orb/ivra_orb.h"
#include "testing/await.h"

using namespace shared;

// Each case makes one step. The level covers 1 - e^(-rate * dt) of the way to its target, with
// rate 22 going up and 8 going down, so the motion does not depend on how many frames a second are
// drawn.
TEST(OrbSmoothingTest, FrameSteps) {
    struct Case {
        const char* name;
        OrbSmoothing state;
        // A running clock in seconds, not a step: the step is elapsed minus state.lastElapsed. A
        // state without an earlier reading has no step, so its first tick only takes over the
        // peak.
        double elapsed;
        OrbInputs inputs;
        double time, peak, smoothed;
    };
    const double frame = 1.0 / 60;
    const double rise = 1 - std::exp(-22 * frame);
    // The stalled case steps 0.5 s but is cut to 0.1, so time goes from 2.0 to 2.1. In the drop,
    // dt is 0.05 and the peak falls to e^-0.4, about 0.670; the level follows that peak, not 0,
    // and ends near 0.891. A pulse of 1.4 counts as 1 and leaves the peak at 0, giving about
    // 0.889, while a level of 2 stays 2 and gives about 1.778.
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
        // The full clock reading is kept even when the step was cut, so time lost in a stall is
        // not caught up on the next tick.
        EXPECT_DOUBLE_EQ(next.lastElapsed, c.elapsed) << c.name;
    }
    // The table uses the same formula as its expectation; this ties it to a plain figure, 1 -
    // e^(-22/60), about 0.307.
    EXPECT_NEAR(rise, 0.31, 0.01);
}

TEST(OrbSmoothingTest, FrameValuesAndRepaint) {
    // 0.9 * 1.15 is 1.035, which the frame limits to 1. The physical size comes from the shorter
    // side: 200 * 2 = 400.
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
    // NaN is unequal to itself, so even a frame compared with itself asks for a repaint. An
    // invalid level thus repaints and never freezes the picture.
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
    // Asking for the mode already set sends no signal, so the count stays at 1.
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
    // Ticking follows visibility: it starts with show and has to stop with hide, checked at the
    // end, so that a hidden orb costs no timer.
    EXPECT_TRUE(orbWidget.isTicking());
    // The timer drives it while the event loop keeps running.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return orbWidget.smoothing().time > 0.1; }));
    // At rate 22, a tenth of a second covers about 89 percent of the way to 0.8, roughly 0.71, so
    // 0.5 leaves room for uneven ticks.
    EXPECT_GT(orbWidget.smoothing().smoothedLevel, 0.5);
    controller.listen();
    // Read straight after listen, without a tick between: the mode comes from the controller and
    // is not smoothed.
    EXPECT_DOUBLE_EQ(orbWidget.currentFrame().mode, 1);

    // Another controller: the animation carries on from where it was.
    IvraOrbController other;
    other.level = 0.8;
    const double before = orbWidget.smoothing().time;
    orbWidget.setController(&other);
    EXPECT_DOUBLE_EQ(orbWidget.smoothing().time, before);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return orbWidget.smoothing().time > before + 0.05; }));
    // Bounds the jump: a new controller must not add the whole running time of the clock in one
    // step.
    EXPECT_LT(orbWidget.smoothing().time - before, 1.0);
    other.speak();
    saveScreenshot(&orbWidget, QStringLiteral("orb_speaking"));
    orbWidget.hide();
    EXPECT_FALSE(orbWidget.isTicking());
}

namespace {

QColor alphaOf(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// The orb as its gradients are filled one over the other by Qt's painter:
// the glow, the sphere's body, the three blobs over the sphere and the ring.
void paintWithGradients(QPainter& p, const QRectF& box, const orb::Frame& f, const std::array<QColor, 4>& pal) {
    // The order is fixed as core, mid, edge, glow; the palettes below rely on it.
    const auto& [core, mid, edge, glowColour] = pal;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const double side = std::min(box.width(), box.height());
    // For a side of 260 the radius is 78 at level 0 and 93.6 at level 1, and the sine adds or
    // takes up to 5.2 as time passes.
    const double radius = side * (0.30 + 0.06 * f.level + 0.02 * std::sin(f.time * 1.6));
    QRadialGradient glow(c, side / 2);
    glow.setColorAt(0.45, alphaOf(glowColour, 1));
    glow.setColorAt(1.0, alphaOf(glowColour, 0));
    // The opacity fades the whole glow with the level and must go back to 1 before the body is
    // filled, or the sphere would be see-through.
    p.setOpacity(0.35 + 0.35 * f.level);
    p.fillRect(box, glow);
    p.setOpacity(1);
    // The centre is moved up and left, which puts the light there. The far side of the sphere is
    // about 1.46 radii away, beyond the 1.35 of the gradient, so it has the pure edge colour.
    QRadialGradient body(c + QPointF(-radius * 0.3, -radius * 0.35), radius * 1.35);
    body.setColorAt(0, core);
    body.setColorAt(0.5, mid);
    body.setColorAt(1, edge);
    QPainterPath sphere;
    sphere.addEllipse(c, radius, radius);
    p.fillPath(sphere, body);
    for (int i = 0; i < 3; ++i) {
        // 2.094 is about a third of a turn, so the blobs start evenly spread. Each has its own
        // speed, 0.5, 0.9 and 1.3 at level 0, and they drift apart.
        const double angle = f.time * (0.5 + 0.4 * i + 1.2 * f.level) + i * 2.094;
        QRadialGradient blob(c + QPointF(std::cos(angle), std::sin(angle * 1.3)) * radius * 0.45,
                             radius * (0.55 + 0.2 * f.level));
        blob.setColorAt(0, alphaOf(core, 0.55));
        blob.setColorAt(1, alphaOf(core, 0));
        p.fillPath(sphere, blob);
    }
    const double ring = radius * (1.08 + 0.12 * f.level);
    p.setPen(QPen(alphaOf(glowColour, 0.25 + 0.5 * f.level), 1.5 + 2 * f.level));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, ring, ring);
    p.restore();
}

QImage orbPicture(qreal pixelRatio, const QTransform& transform, const std::function<void(QPainter&)>& paint) {
    // 300 logical pixels a side; a ratio of 2 gives 600 real ones, while the painter still works
    // in logical units. The opaque fill lets the pixels be compared by colour alone.
    QImage image(QSize(300, 300) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(QColor(0xFA, 0xF7, 0xF2));
    QPainter painter(&image);
    painter.setTransform(transform);
    paint(painter);
    return image;
}

}  // namespace

TEST(IvraOrbTest, AFrameLooksAsItsGradientsFilledOneOverTheOther) {
    struct Case {
        const char* name;
        double mode, level, time;
        qreal pixelRatio;
        QTransform transform;
        std::array<QColor, 4> palette;  // core, mid, edge, glow
    };
    // Only the reference is given these colours. orb::paint gets just the mode number, so a match
    // also shows that it picks the right palette.
    const std::array<QColor, 4> idle = {QColor(0xE6F2F0), QColor(0x0F766E), QColor(0x0A1F1D), QColor(0x99F6E4)};
    const std::array<QColor, 4> listening = {QColor(0xCCFBF1), QColor(0x14B8A6), QColor(0x0A1F1D), QColor(0x5EEAD4)};
    const std::array<QColor, 4> speaking = {QColor(0xE9D5FF), QColor(0x8B5CF6), QColor(0x1E1B4B), QColor(0xA78BFA)};
    // The transforms keep the visible orb inside the 300 pixel picture. Scaled by 1.1, the box
    // runs from 5.5 to 291.5; turned by 30 degrees about the middle, only its transparent corners
    // leave the picture.
    const Case cases[] = {
        {"idle, still", 0, 0, 0, 1, QTransform::fromTranslate(20, 20), idle},
        {"listening, twice the pixels", 1, 0.5, 2.2, 2, QTransform::fromTranslate(20, 20), listening},
        {"speaking loud, off the pixel grid", 2, 1, 3.7, 2, QTransform::fromTranslate(20.3, 17.6), speaking},
        {"speaking, scaled by the painter", 2, 0.7, 5.1, 1, QTransform::fromScale(1.1, 1.1).translate(5, 5), speaking},
        {"listening, turned by the painter", 1, 0.3, 1.3, 1,
         QTransform().translate(150, 150).rotate(30).translate(-130, -130), listening},
    };
    for (const Case& c : cases) {
        const orb::Frame frame{.width = 260, .height = 260, .time = c.time, .level = c.level, .mode = c.mode};
        const QRectF box(0, 0, 260, 260);
        const QImage drawn = orbPicture(c.pixelRatio, c.transform, [&](QPainter& p) { orb::paint(p, box, frame); });
        const QImage expected =
            orbPicture(c.pixelRatio, c.transform, [&](QPainter& p) { paintWithGradients(p, box, frame, c.palette); });
        // Antialiased edges may differ a little; anything misplaced or
        // mis-coloured differs over thousands of pixels.
        double total = 0;
        int far = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                // The largest difference of the three channels, so an error in one colour is not
                // averaged away by the other two.
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                total += d;
                if (d > 8) ++far;
            }
        const double pixels = double(drawn.width()) * drawn.height();
        // Two limits: the mean catches a faint shift over the whole picture, the count a strong
        // one in a small part. One percent is 900 pixels of 300 x 300 and 3600 of 600 x 600.
        EXPECT_LT(total / pixels, 1.0) << c.name;
        EXPECT_LT(far / pixels, 0.01) << c.name;
        // True for the loud speaking case alone, so the two files are written once. With the
        // variable unset the string is empty and nothing is saved.
        if (c.pixelRatio == 2 && c.level == 1) {
            const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
            if (!dir.isEmpty()) {
                drawn.save(QDir(dir).filePath(QStringLiteral("orb_frame.png")));
                expected.save(QDir(dir).filePath(QStringLiteral("orb_frame_gradients.png")));
            }
        }
    }
}
