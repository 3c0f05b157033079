// The design system's tap area and pane header, with real mouse and key
// events on shown widgets.
#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "shared/theme/app_colors.h"
#include "shared/widgets/bars/pane_header.h"
#include "shared/widgets/tap_area.h"

using shared::PaneHeader;
using shared::TapArea;

namespace {

// A holder that counts the clicks its children leave to it.
class Holder : public QWidget {
public:
    int pressed = 0;
    int released = 0;

protected:
    // Qt offers a mouse event to the parent when the child under the mouse ignores it. These
    // counters therefore show whether the tap area kept an event or let it through.
    void mousePressEvent(QMouseEvent*) override { ++pressed; }
    void mouseReleaseEvent(QMouseEvent*) override { ++released; }
};

// A tap area inside a counting holder, both on screen. The action captures `this`, so the object
// must stay where it was built; its QWidget member already rules out copies. The holder is the
// area's parent and deletes it.
struct Shown {
    Holder holder;
    TapArea* area = nullptr;
    int taps = 0;

    explicit Shown(TapArea::Options options, bool withAction = true) {
        holder.resize(200, 100);
        // Both arms are spelled as std::function because a lambda and an empty function have no
        // common type otherwise. The empty one stands for "no action".
        area = new TapArea(withAction ? std::function<void()>([this] { ++taps; }) : std::function<void()>(), &holder,
                           options);
        area->setGeometry(50, 25, 100, 50);
        holder.show();
        // Not an ASSERT: fatal assertions return from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&holder));
    }
};

}  // namespace

TEST(TapArea, AClickReleasedInsideTapsAndOneReleasedOutsideDoesNot) {
    for (const bool pressInside : {false, true}) {
        // A new fixture for each option value, so the tap count starts at 0 both times.
        Shown s({.pressInside = pressInside});
        QTest::mouseClick(s.area, Qt::LeftButton, {}, QPoint(50, 25));
        EXPECT_EQ(s.taps, 1) << pressInside;
        QTest::mousePress(s.area, Qt::LeftButton, {}, QPoint(50, 25));
        // The area is 100 wide, so x = 150 is well past its right edge. The count stays at the 1
        // left by the click above.
        QTest::mouseRelease(s.area, Qt::LeftButton, {}, QPoint(150, 25));
        EXPECT_EQ(s.taps, 1) << "released outside, pressInside " << pressInside;
        QTest::mouseClick(s.area, Qt::RightButton, {}, QPoint(50, 25));
        EXPECT_EQ(s.taps, 1) << "right button, pressInside " << pressInside;
        EXPECT_EQ(s.area->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST(TapArea, APressItNeedNotHoldGoesOnToItsHolder) {
    Shown plain({});
    QTest::mouseClick(plain.area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(plain.taps, 1);
    // The tap and the holder's press come from the same click: letting the press through does not
    // cost the area its tap.
    EXPECT_EQ(plain.holder.pressed, 1) << "a plain tap area leaves the press to its holder";

    Shown held({.pressInside = true});
    QTest::mouseClick(held.area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(held.taps, 1);
    EXPECT_EQ(held.holder.pressed, 0) << "a press-inside tap area holds its press";

    // A release whose press began elsewhere does not tap one that must be pressed.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), held.area->mapToGlobal(QPointF(10, 10)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // This also shows that the click above cleared its press. Were it still remembered, the lone
    // release would raise the count to 2.
    QCoreApplication::sendEvent(held.area, &release);
    EXPECT_EQ(held.taps, 1);
}

TEST(TapArea, KeysAndFocusFollowTheOptions) {
    struct Case {
        const char* name;
        TapArea::Options options;
        Qt::FocusPolicy focus;
        // Four keys are sent. Return, Enter and Space tap and A does not, so an area that listens
        // to keys ends at 3.
        int tapsAfterKeys;
    };
    const Case cases[] = {
        {"default", {}, Qt::StrongFocus, 3},
        {"tab focus", {.focus = Qt::TabFocus}, Qt::TabFocus, 3},
        {"no keys", {.keys = false}, Qt::StrongFocus, 0},
    };
    for (const Case& c : cases) {
        Shown s(c.options);
        // Turning keys off leaves the focus policy alone: the "no keys" case still has
        // StrongFocus.
        EXPECT_EQ(s.area->focusPolicy(), c.focus) << c.name;
        s.area->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(s.area, key);
        EXPECT_EQ(s.taps, c.tapsAfterKeys) << c.name;
    }
}

TEST(TapArea, WithoutAnActionItTakesNoFocusAndLeavesClicksToItsHolder) {
    Shown s({}, false);
    EXPECT_FALSE(s.area->hasTap());
    EXPECT_EQ(s.area->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(s.area->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(s.area, Qt::LeftButton, {}, QPoint(10, 10));
    // With no action the release is passed on too, not just the press.
    EXPECT_EQ(s.holder.released, 1);

    // An action given later makes it tappable, and one that drops itself is safe.
    s.area->setOnTap([&s] {
        // The count goes up before the reset, because setOnTap may destroy this lambda together
        // with its captured reference.
        ++s.taps;
        s.area->setOnTap({});
    });
    // Being given an action restores the default focus policy, which was NoFocus while there was
    // none.
    EXPECT_EQ(s.area->focusPolicy(), Qt::StrongFocus);
    QTest::mouseClick(s.area, Qt::LeftButton, {}, QPoint(10, 10));
    // The first click ran the action, which removed itself, so this one finds nothing to run and
    // the count stays at 1.
    QTest::mouseClick(s.area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(s.taps, 1);
    EXPECT_FALSE(s.area->hasTap());
}

// A link that is only the right half of its row, as a label-and-value line is.
class RightHalfLink : public TapArea {
public:
    using TapArea::TapArea;

protected:
    // For a width of 200 the tap part starts at x = 100, so 40 misses and 150 hits. The rect()
    // test is needed because a release can arrive from outside the widget, where x alone could
    // still pass.
    bool hitsTap(const QPoint& pos) const override { return pos.x() >= width() / 2 && rect().contains(pos); }
};

TEST(TapArea, OnlyAClickOnWhatItNamesItsTapPartTaps) {
    Holder holder;
    holder.resize(200, 100);
    int taps = 0;
    auto* link = new RightHalfLink([&taps] { ++taps; }, &holder, {.pressInside = true});
    link->setGeometry(0, 0, 200, 40);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(taps, 0) << "the label's half";
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(taps, 1) << "the value's half";
    // The keyboard taps it whole.
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(taps, 2);
}

TEST(PaneHeader, LaysTheLeadLeftTheActionsRightAndTheDividerUnder) {
    QWidget window;
    window.resize(400, 200);
    auto* column = new QVBoxLayout(&window);
    // Without margins the header gets the window's full 400 px, which the positions below rely on.
    // The stretch added under it takes the spare height.
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new PaneHeader(
        {.height = 56, .margins = {20, 0, 12, 0}, .spacing = 8, .divider = shared::AppColors::border.s3}, &window);
    auto* title = new QLabel(QStringLiteral("Tasks"));
    auto* action = new QPushButton(QStringLiteral("R"));
    action->setFixedSize(32, 32);
    header->addLead(title);
    header->addAction(action);
    column->addWidget(header);
    column->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The bar's 56 plus 1 for the divider line.
    EXPECT_EQ(header->height(), 57);
    EXPECT_EQ(header->bar()->height(), 56);
    // The title was made without a parent; addLead puts it under the bar, which then owns it.
    EXPECT_EQ(title->parentWidget(), header->bar());
    EXPECT_EQ(title->x(), 20);
    // The right margin is 12 and QRect::right() is the last pixel inside, so the 32 wide button
    // covers x 356 to 387.
    EXPECT_EQ(action->geometry().right(), 400 - 12 - 1) << "the action is pushed to the right edge";
    EXPECT_EQ(action->y(), (56 - 32) / 2) << "centred at its own height";
    ASSERT_NE(header->divider(), nullptr);
    // The line runs from edge to edge: the side margins of 20 and 12 apply to the bar's content
    // only.
    EXPECT_EQ(header->divider()->geometry(), QRect(0, 56, 400, 1));
    QImage painted(header->size(), QImage::Format_ARGB32);
    header->render(&painted);
    // Row 56 is the divider's only row, so this pixel shows that the line is really painted in its
    // colour and not merely laid out.
    EXPECT_EQ(painted.pixelColor(200, 56), shared::AppColors::border.s3);

    PaneHeader bare({.height = 64});
    // The divider exists only when a colour is given for it.
    EXPECT_EQ(bare.divider(), nullptr);
}
