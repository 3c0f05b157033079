// Press wrapper, standard button and the cancel/confirm pair, driven by real
// mouse and key events.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "controls_fixture.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"
#include "widgets/controls/control_parts.h"

using namespace shared;

namespace {

// A child of fixed size, which gives the wrapper around it a known area to press and to drag out
// of.
QWidget* box(int w = 120, int h = 40) {
    auto* label = new QLabel(QStringLiteral("tap"));
    label->setFixedSize(w, h);
    return label;
}

class ButtonsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        shared::motion::setDurationScale(1);  // the press animation is checked
    }
    // Processes events until the condition holds and returns false if it does not come true in
    // time, so callers must check the result.
    static bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }
};

}  // namespace

TEST_F(ButtonsTest, BurstsOfTapsCallOnceAndTheWrapperIsReadyAgainAfter400ms) {
    // A machine that stalls a whole burst between two taps tries the case
    // again on a fresh wrapper; one that never keeps its time fails.
    constexpr int kAttempts = 4;
    // The loop has no end condition of its own: it leaves by the break after a good attempt, or by
    // the assertion when the fourth attempt has stalled as well.
    for (int attempt = 1;; ++attempt) {
        int calls = 0;
        auto* tap = add(new BouncingWidget(box(), [&] { ++calls; }));
        // The longest time between two taps, as the machine kept it.
        QElapsedTimer sinceTap;
        qint64 longestGap = 0;
        const auto tapNow = [&] {
            // The timer is not valid before the first tap, so that tap records no gap.
            if (sinceTap.isValid()) longestGap = std::max(longestGap, sinceTap.elapsed());
            QTest::mouseClick(tap, Qt::LeftButton);
            sinceTap.start();
        };

        tapNow();
        QTest::qWait(BouncingWidget::kBurstMs / 4);
        tapNow();
        // Taps three quarters of the burst time apart: each extends the burst, so
        // five of them (longer than one burst together) still call nothing.
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(BouncingWidget::kBurstMs * 3 / 4);
            tapNow();
        }
        // A gap this long may have let the burst run out, and a second call would then be correct,
        // so the attempt proves nothing. With the 400 ms of the test's name, the planned gap is
        // 300 ms and the limit 360 ms.
        if (longestGap >= BouncingWidget::kBurstMs * 9 / 10) {
            ASSERT_LT(attempt, kAttempts)
                << "the machine stalled a whole burst in every attempt (last " << longestGap << " ms)";
            continue;
        }
        // Seven taps over about four burst lengths, a quarter and then five times three quarters,
        // count as one: the first calls the action and the others only extend the burst.
        EXPECT_EQ(calls, 1) << "taps inside the burst";

        ASSERT_TRUE(waitFor([&] { return !tap->inBurst(); }));
        // Measured from the last tap, not the first. The missing tenth leaves room for a timer
        // that fires a little early.
        EXPECT_GE(sinceTap.elapsed(), BouncingWidget::kBurstMs * 9 / 10) << "the burst lasts from the last tap";
        QTest::mouseClick(tap, Qt::LeftButton);
        EXPECT_EQ(calls, 2) << "a tap once the burst is over";
        break;
    }
}

// The burst has to start and end even when the action throws, otherwise the wrapper would stay
// locked after one failure. Both ways in are tried: the direct call, which lets the error through,
// and the mouse click, which must not.
TEST_F(ButtonsTest, AThrowingActionDoesNotLockTheWrapper) {
    int calls = 0;
    auto* tap = add(new BouncingWidget(box(), [&] {
        ++calls;
        throw std::runtime_error("action failed");
    }));

    EXPECT_THROW(tap->triggerOnPressed(), std::runtime_error);  // errors pass through to a direct caller
    // A click before this point would fall into the burst of the failed call and be swallowed, so
    // the count would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !tap->inBurst(); }));
    QTest::mouseClick(tap, Qt::LeftButton);  // logged at the event boundary, not unwound through Qt
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(waitFor([&] { return !tap->inBurst(); }));
    // A third call shows that an error caught during a click leaves the wrapper as usable as one
    // thrown to a direct caller.
    QTest::mouseClick(tap, Qt::LeftButton);
    EXPECT_EQ(calls, 3);
}

TEST_F(ButtonsTest, PressShrinksAndSpringsBackWithoutCallingWhenDraggedOff) {
    int calls = 0;
    auto* tap = add(new BouncingWidget(box(), [&] { ++calls; }));
    const QPoint inside = tap->rect().center();

    QTest::mousePress(tap, Qt::LeftButton, {}, inside);
    // The shrunken scale is compared with a tolerance, whereas the way back has to end on exactly
    // 1.0, so that no trace of the press remains.
    EXPECT_TRUE(waitFor([&] { return std::abs(tap->scale() - 0.91) < 1e-6; })) << tap->scale();
    // Built by hand so that it reads as a drag: no button changes with the move, but the left one
    // is held. 500 pixels to the right is far outside the 120 pixel box.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside + QPoint(500, 0)),
                     tap->mapToGlobal(QPointF(inside + QPoint(500, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tap, &move);
    // Releasing outside must end the press without calling the action, as a user does who changes
    // their mind.
    QTest::mouseRelease(tap, Qt::LeftButton, {}, inside + QPoint(500, 0));
    EXPECT_TRUE(waitFor([&] { return tap->scale() == 1.0; })) << tap->scale();
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonsTest, DisabledOrActionlessWrappers) {
    int calls = 0;
    auto* disabled = add(new BouncingWidget(
        box(), [&] { ++calls; }, false));
    auto* bare = add(new BouncingWidget(box()));

    QTest::mousePress(disabled, Qt::LeftButton);
    // There is no condition to wait for when nothing should happen, so the test waits a fixed time
    // in which a wrong animation would have shown.
    QTest::qWait(BouncingWidget::kAnimationMs);  // as long as a press animation takes
    EXPECT_DOUBLE_EQ(disabled->scale(), 1.0) << "a disabled wrapper does not shrink";
    QTest::mouseRelease(disabled, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(disabled->focusPolicy(), Qt::NoFocus);

    QTest::mousePress(bare, Qt::LeftButton);
    // A missing action differs from a disabled wrapper: the press is still shown, there is just
    // nothing to call.
    EXPECT_TRUE(waitFor([&] { return bare->scale() < 1.0; })) << "without an action it still animates";
    QTest::mouseRelease(bare, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return bare->scale() == 1.0; })) << bare->scale();
}

TEST_F(ButtonsTest, TabReachesButtonsAndEnterOrSpacePressesThem) {
    QStringList pressed;
    auto* first = add(new ButtonWidget({.onPressed = [&] { pressed << "first"; }, .text = QStringLiteral("save")}));
    auto* disabled = add(new ButtonWidget(
        {.onPressed = [&] { pressed << "disabled"; }, .text = QStringLiteral("off"), .enabled = false}));
    auto* second = add(new ButtonWidget({.onPressed = [&] { pressed << "second"; }, .text = QStringLiteral("next")}));
    (void)disabled;

    first->setFocus();
    // Focus given to the button ends up on its inner press wrapper, which is the widget that
    // handles the keys. The key events therefore go to the application's focus widget and not to
    // the button.
    EXPECT_TRUE(first->bouncing()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The disabled button stands between the two in the tab order, so landing on the second shows
    // that it was passed over.
    EXPECT_TRUE(second->bouncing()->hasFocus()) << "the disabled button is skipped";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(pressed, (QStringList{"first", "second"}));
}

TEST_F(ButtonsTest, ButtonLooks) {
    // The inner box is found by its object name, so renaming it in the button leaves this lookup
    // with null and the test crashes.
    const auto margins = [](ButtonWidget* b) {
        return b->findChild<QWidget*>(QStringLiteral("buttonBox"))->layout()->contentsMargins();
    };
    auto* iconOnly = add(new ButtonWidget({.onPressed = [] {}, .icon = AppIcons::sync({})}));
    auto* withText = add(new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("cancel")}));
    // A button with an icon alone has a side margin of 11 scaled units, one with text 10. Layout
    // margins are whole pixels, hence the same rounding here.
    EXPECT_EQ(margins(iconOnly).left(), qRound(units::h(11)));
    EXPECT_EQ(margins(withText).left(), qRound(units::h(10)));
    // The given text is a key that is translated for display, which is why the lower-case cancel
    // comes out capitalised.
    EXPECT_EQ(withText->shownText(), QStringLiteral("Cancel"));
    EXPECT_EQ(withText->backgroundColor(), AppColors::secondary.s3);

    int calls = 0;
    auto* disabledGradient = add(new ButtonWidget(
        {.onPressed = [&] { ++calls; }, .text = QStringLiteral("go"), .enabled = false, .gradient = true}));
    // Being disabled wins over the gradient style, so the text turns grey.
    EXPECT_EQ(disabledGradient->shownTextColor(), AppColors::grey.s400);
    QTest::mouseClick(disabledGradient->bouncing(), Qt::LeftButton);
    EXPECT_EQ(calls, 0);

    auto* loading =
        add(new ButtonWidget({.onPressed = [&] { ++calls; }, .text = QStringLiteral("go"), .loading = true}));
    // The spinner takes the place of the text label instead of standing beside it.
    EXPECT_NE(loading->findChild<QWidget*>(QStringLiteral("buttonSpinner")), nullptr);
    EXPECT_EQ(loading->findChild<QWidget*>(QStringLiteral("buttonText")), nullptr);
    QTest::mouseClick(loading->bouncing(), Qt::LeftButton);
    EXPECT_EQ(calls, 1) << "loading does not block presses";

    // A text with %{ and %} marks is drawn by the rich text widget, which needs the marks intact.
    auto* marked = add(new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("cancel %{now%}")}));
    EXPECT_NE(marked->findChild<CustomRichTextWidget*>(), nullptr);
    EXPECT_EQ(marked->shownText(), QStringLiteral("cancel %{now%}")) << "marked texts are not translated";

    for (const qreal sidePadding : {0.0, 7.0}) {
        auto* padded =
            add(new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("x"), .sidePadding = sidePadding}));
        const auto* row = padded->findChild<QWidget*>(QStringLiteral("buttonBox"))->layout();
        // The second item of the row has to be a spacer, or spacerItem() returns null. Its width
        // is 5 scaled units with a side padding of 0 as well as 7, so the padding must not leak
        // into the gap.
        EXPECT_EQ(row->itemAt(1)->spacerItem()->sizeHint().width(), qRound(units::h(5))) << sidePadding;
    }
}

TEST_F(ButtonsTest, LongTextsShrinkInStepsButNeverBelow10Pixels) {
    auto* narrow = new ButtonWidget({.onPressed = [] {},
                                     .text = QStringLiteral("a very long label that cannot fit in the button at all"),
                                     .contentSize = ContentSize::max});
    // The width is fixed before the button is added, so the label has too little room from its
    // first layout on and shrinks to the lower limit of 10.
    narrow->setFixedWidth(140);
    add(narrow);
    // The cast is unchecked, so the name buttonText must belong to a ShrinkTextLabel.
    auto* label = static_cast<ShrinkTextLabel*>(narrow->findChild<QWidget*>(QStringLiteral("buttonText")));
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->fittedPixelSize(), 10.0);

    auto* wide = add(new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("ok")}));
    auto* wideLabel = static_cast<ShrinkTextLabel*>(wide->findChild<QWidget*>(QStringLiteral("buttonText")));
    // The normal size is 16 * 0.8 = 12.8, from which a long text may shrink by 2.8 at the most
    // before it reaches 10.
    EXPECT_DOUBLE_EQ(wideLabel->fittedPixelSize(), 16 * 0.8) << "a text that fits keeps its size";
}

TEST_F(ButtonsTest, TwoButtonsRow) {
    int cancels = 0;
    int confirms = 0;
    auto* pair = add(new TwoButtonsRowWidget({.confirmText = QStringLiteral("save"),
                                              .onCancel = [&] { ++cancels; },
                                              .onConfirm = [&] { ++confirms; },
                                              .confirmEnabled = false}));
    // No cancel text is given, so this is the default one after translation.
    EXPECT_EQ(pair->cancelButton()->shownText(), QStringLiteral("Cancel"));
    EXPECT_EQ(pair->confirmButton()->backgroundColor(), AppColors::grey.s100);
    EXPECT_EQ(pair->confirmButton()->shownTextColor(), AppColors::grey.s400);
    // The two share the row equally, but an odd width cannot be halved: 301 pixels give 150 and
    // 151.
    EXPECT_LE(std::abs(pair->cancelButton()->width() - pair->confirmButton()->width()), 1);
    QTest::mouseClick(pair->confirmButton()->bouncing(), Qt::LeftButton);
    QTest::mouseClick(pair->cancelButton()->bouncing(), Qt::LeftButton);
    // Only the confirm button was disabled; the cancel button beside it must keep working.
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(cancels, 1);
}

// The curve is a static function of the progress from 0 to 1, so it is checked without a widget or
// a running animation. It rises from 1.0 to a peak of 1.3 at 0.35 and returns to 1.0, so the
// widget ends at its own size.
TEST(BounceOnChange, ScaleAnimation) {
    EXPECT_DOUBLE_EQ(BounceOnChangeWidget::scaleAnimation(0), 1.0);
    EXPECT_NEAR(BounceOnChangeWidget::scaleAnimation(0.35), 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(BounceOnChangeWidget::scaleAnimation(1), 1.0);
    EXPECT_GT(BounceOnChangeWidget::scaleAnimation(0.2), 1.0);
}

TEST_F(ButtonsTest, Gallery) {
    Gallery gallery(QStringLiteral("Buttons"));
    gallery.add("normal", new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("save")}));
    gallery.add("disabled", new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("save"), .enabled = false}));
    gallery.add("gradient, icon and suffix",
                new ButtonWidget({.onPressed = [] {},
                                  .icon = AppIcons::sync({.color = AppColors::white.s1, .width = units::h(14)}),
                                  .suffix = AppIcons::sync({.color = AppColors::white.s1, .width = units::h(12)}),
                                  .text = QStringLiteral("Sync now"),
                                  .gradient = true}));
    gallery.add(
        "disabled gradient",
        new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("Sync"), .enabled = false, .gradient = true}));
    gallery.add("loading", new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("save"), .loading = true}));
    gallery.add("marked text", new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("Accept %{terms%}")}));
    gallery.add("outline, min width", new ButtonWidget({.onPressed = [] {},
                                                        .text = QStringLiteral("+2"),
                                                        .color = QColor(Qt::transparent),
                                                        .borderColor = AppColors::grey.s5,
                                                        .height = units::h(30),
                                                        .textColor = AppColors::foreground.s1,
                                                        .contentSize = ContentSize::min}));
    // The pointer is kept because focus is given later, once the window is there.
    auto* focused = gallery.add("focused", new ButtonWidget({.onPressed = [] {}, .text = QStringLiteral("confirm")}));
    gallery.add(
        "cancel / confirm (disabled)",
        new TwoButtonsRowWidget(
            {.confirmText = QStringLiteral("save"), .onCancel = [] {}, .onConfirm = [] {}, .confirmEnabled = false}));
    gallery.add(
        "cancel / confirm",
        new TwoButtonsRowWidget({.confirmText = QStringLiteral("confirm"), .onCancel = [] {}, .onConfirm = [] {}}));
    gallery.show(640);
    // A widget has focus only within an active window, so this comes after show(). It also has to
    // come before save(), or the picture would lack the focused look.
    focused->setFocus();
    EXPECT_TRUE(focused->bouncing()->hasFocus());
    gallery.save(QStringLiteral("controls_buttons"));
}
