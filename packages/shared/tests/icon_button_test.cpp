// The design system's icon button and its thin uses, with real mouse and key
// events on shown widgets.
#include <gtest/gtest.h>
#include <QTest>

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "testing/await.h"

using shared::AppColors;
using shared::IconButton;

namespace {

// The tests compare pixels with this colour for equality, so it has to be opaque and differ from
// the white window.
const QColor kGround = AppColors::surface.s7;
const QColor kInk = AppColors::foreground.s1;

// A button shown in a white window, and how many times it was tapped.
struct Shown {
    // The button is a child of this window, which deletes it, so the raw pointer below needs no
    // clean-up. The tap callback holds the address of this object, which therefore has to stay
    // where it was made.
    QWidget window;
    IconButton* button = nullptr;
    int taps = 0;

    Shown(IconButton::Style style, IconButton::Options options = {}) {
        window.resize(120, 80);
        window.setAutoFillBackground(true);
        // The button inherits this palette. The pixel checks count on white wherever it paints
        // nothing.
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        button = new IconButton(
            shared::AppIcons::closeSquare({.color = kInk, .width = 16}), style, [this] { ++taps; }, &window, options);
        button->move(20, 20);
        window.show();
        // An EXPECT, because the ASSERT macros return from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Renders the button as it is at this moment, so a picture of the held state has to be taken
    // between press and release.
    QImage painted() const { return button->grab().toImage(); }
    // A point inside the ground but clear of the icon.
    static QPoint edge(const QSize& size) { return {size.width() / 2, 3}; }
};

}  // namespace

// Each case checks both what the button reports through grounded() and the pixel it paints, so the
// two can't drift apart. The style's ground decides only the look: without one the button still
// counts its tap, while a disabled button shows no ground and counts none.
TEST(IconButton, ItsGroundShowsWhileHeldOrUnderThePointerOnlyWhenItsStyleHasOne) {
    struct Case {
        const char* name;
        std::optional<QColor> ground;
        bool enabled;
        bool groundWhileHeld;
    };
    const Case cases[] = {
        {"a ground", kGround, true, true},
        {"no ground", std::nullopt, true, false},
        {"disabled", kGround, false, false},
    };
    for (const Case& c : cases) {
        Shown s({.size = {32, 32}, .iconBox = 16, .ground = c.ground, .radius = 8});
        s.button->setEnabled(c.enabled);
        const QPoint edge = Shown::edge(s.button->size());
        EXPECT_NE(s.painted().pixelColor(edge), kGround) << c.name << ": nothing under it at rest";
        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_EQ(s.button->grounded(), c.groundWhileHeld) << c.name;
        EXPECT_EQ(s.painted().pixelColor(edge) == kGround, c.groundWhileHeld) << c.name;
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_EQ(s.taps, c.enabled ? 1 : 0) << c.name;
    }

    // The pointer over it lights it too, and leaving puts it out.
    Shown s({.size = {32, 32}, .ground = kGround});
    // The enter event comes through the event loop, so the test waits for underMouse() before it
    // looks at the pixel.
    QTest::mouseMove(s.button, QPoint(16, 16));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return s.button->underMouse(); }));
    EXPECT_EQ(s.painted().pixelColor(Shown::edge(s.button->size())), kGround);
    // The button covers 20 to 52 both ways, so (110, 70) is inside the window but well clear of
    // it.
    QTest::mouseMove(&s.window, QPoint(110, 70));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !s.button->underMouse(); }));
    EXPECT_NE(s.painted().pixelColor(Shown::edge(s.button->size())), kGround);
}

TEST(IconButton, TheIconSitsCentredAndDimsWhileHeldWhereTheStyleSaysSo) {
    // The style has no ground, so whatever isn't white is the icon. The box starts at (40 - 16) /
    // 2 = 12 and its last pixel is 27.
    Shown s({.size = {40, 40}, .iconBox = 16, .downOpacity = 0.6});
    const QImage rest = s.painted();
    // The icon's ink lies within the centred 16 x 16 box and nowhere else.
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            if (!QRect(12, 12, 16, 16).contains(x, y)) ASSERT_EQ(rest.pixelColor(x, y), Qt::white) << x << "," << y;
    QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(20, 20));
    const QImage held = s.painted();
    QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(20, 20));
    // The darkest pixel of the icon is lighter while held.
    const auto darkest = [](const QImage& image) {
        // Grey runs from 0 for black to 255 for white, so the search starts at the lightest value
        // and an all-white image gives 255.
        int best = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) best = std::min(best, qGray(image.pixel(x, y)));
        return best;
    };
    // At opacity 0.6 over white a black pixel goes from 0 to about 0.4 * 255 = 102, so the held
    // icon's darkest value must be the higher one.
    EXPECT_LT(darkest(rest), darkest(held));
    EXPECT_EQ(s.taps, 1);
}

TEST(IconButton, KeysFocusAndTheRingFollowTheOptionsAndTheStyle) {
    struct Case {
        const char* name;
        IconButton::Options options;
        bool ring;
        Qt::FocusPolicy focus;
        int tapsAfterKeys;
    };
    const Case cases[] = {
        {"the default: keys and the ring", {}, true, Qt::StrongFocus, 3},
        {"tab focus without a ring", {.focus = Qt::TabFocus}, false, Qt::TabFocus, 3},
        {"the mouse only", {.focus = Qt::NoFocus, .keys = false}, true, Qt::NoFocus, 0},
    };
    for (const Case& c : cases) {
        Shown s({.size = {32, 32}, .ground = kGround, .focusRing = c.ring}, c.options);
        EXPECT_EQ(s.button->focusPolicy(), c.focus) << c.name;
        if (c.focus == Qt::NoFocus) continue;
        // A shown window hands its only control the focus: take it away first.
        s.button->clearFocus();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !s.button->hasFocus(); })) << c.name;
        // Taken once the focus is really gone. Only the focus changes before the next picture, so
        // any difference between the two is the ring, and without a ring they must be identical.
        const QImage before = s.painted();
        s.button->setFocus();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return s.button->hasFocus(); })) << c.name;
        EXPECT_EQ(s.painted() != before, c.ring) << c.name << ": the ring shows with the focus";
        // Return, Enter and Space tap once each and A does nothing, which makes the three taps
        // expected.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(s.button, key);
        EXPECT_EQ(s.taps, c.tapsAfterKeys) << c.name;
    }
}

TEST(IconButton, TheMiniAppButtonIsARoundThirtyAcrossWithItsGreyGround) {
    QWidget window;
    window.resize(100, 100);
    int taps = 0;
    auto* button = new shared::MiniAppIconButton(shared::AppIcons::plusIcon, &window);
    button->setOnTap([&taps] { ++taps; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The size goes through the screen scale and is rounded, so the points used below are worked
    // out from side and not fixed at 15.
    const int side = qRound(shared::units::h(30));
    EXPECT_EQ(button->size(), QSize(side, side));
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    // Held down while the picture is taken, as in the other tests, because the ground shows only
    // while the button is held or under the pointer.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(side / 2, side / 2));
    const QImage held = button->grab().toImage();
    // Round: the ground fills the middle of an edge (inside the focus ring
    // the shown window gave it), not the corner.
    EXPECT_EQ(held.pixelColor(5, side / 2), shared::MiniAppColors::neutralSoft);
    // With a side of 30 the corner is about 21 from the centre, outside the circle's radius of 15,
    // so a square ground would fail here.
    EXPECT_NE(held.pixelColor(0, 0), shared::MiniAppColors::neutralSoft);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(side / 2, side / 2));
    EXPECT_EQ(taps, 1);
    // The key press needs the focus. Its tap comes on top of the one from the mouse, which gives
    // two.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(taps, 2);
}
