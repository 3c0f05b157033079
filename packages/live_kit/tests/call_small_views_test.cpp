// The call screens' small views: the round button's colours and presses, the
// transcribing indicator's motion, the ringing tile with a photo that fails
// and the audio output sheet.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include "call_views_support.h"
#include "live_kit/calls/widgets/audio_output_sheet.h"
#include "live_kit/calls/widgets/call_ringing_tile.h"
#include "live_kit/calls/widgets/call_transcribing_indicator.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/translations.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using namespace live_kit;
using live_kit::testing::paintDark;
using live_kit::testing::screenshotPath;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

// English texts, for the views that show translated keys.
struct English : ::testing::Environment {
    void SetUp() override { shared::Translations::instance().setLocale("en", "en"); }
};
// Registered while statics are initialised, because googletest needs its environments before
// RUN_ALL_TESTS. The framework owns and deletes the object; the variable exists only to make the
// call happen.
const auto* const english = ::testing::AddGlobalTestEnvironment(new English);

QIcon plainIcon() {
    QPixmap square(48, 48);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 5));
    painter.drawLine(24, 8, 24, 40);
    painter.drawLine(8, 24, 40, 24);
    // Painting ends before the pixmap goes into the icon, as a pixmap should not be copied while a
    // painter is active on it.
    painter.end();
    return QIcon(square);
}

// Advances the bars by `seconds` in ticks of `dt` with one source level.
void run(TranscribingBars& bars, double seconds, double dt, double level) {
    // The half tick absorbs rounding in the running sum. With 0.25 s and a dt of 0.05 it gives
    // exactly 5 ticks; comparing `done` alone could add a sixth when the sum lands just under
    // 0.25.
    for (double done = 0; done + dt / 2 < seconds; done += dt) bars.advance(dt, level);
}

}  // namespace

TEST(RoomRoundButton, ColoursFollowTheStyleHighlightAndGivenColours) {
    const QColor white(Qt::white), black(Qt::black), teal = QColor::fromRgba(0xFF0F766E);
    const QColor dark = QColor::fromRgba(0xFF0B1420), translucent(255, 255, 255, 36), red(Qt::red), blue(Qt::blue);
    struct Case {
        const char* what;
        bool darkBackground;
        bool highlighted;
        std::optional<QColor> fill;
        std::optional<QColor> icon;
        RoomRoundButton::Look look;
    };
    // Given colours win over the style, even when highlighted. The border belongs to the default
    // white circle on a light background: a given fill removes it, a given icon colour does not.
    const Case cases[] = {
        {"dark, off", true, false, {}, {}, {translucent, white, false}},
        {"dark, on", true, true, {}, {}, {white, black, false}},
        {"dark, given colours", true, true, red, blue, {red, blue, false}},
        {"light, off", false, false, {}, {}, {white, teal, true}},
        {"light, on", false, true, {}, {}, {dark, white, false}},
        {"light, given fill", false, false, red, {}, {red, teal, false}},
        {"light, given icon", false, false, {}, blue, {white, blue, true}},
    };
    for (const auto& c : cases) {
        RoomRoundButtonArgs args;
        args.darkBackground = c.darkBackground;
        args.highlighted = c.highlighted;
        args.fill = c.fill;
        args.iconColor = c.icon;
        const auto look = RoomRoundButton::lookFor(args);
        // The message prints the fill with its alpha, since the translucent white (alpha 36) would
        // otherwise read like the opaque one.
        EXPECT_EQ(look.fill, c.look.fill) << c.what << " fill " << look.fill.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(look.icon, c.look.icon) << c.what;
        EXPECT_EQ(look.border, c.look.border) << c.what;
    }
}

TEST(RoomRoundButton, ATapRunsTheActionALongPressTheOtherAndHighlightAnimatesIntoTheCircle) {
    int taps = 0, longPresses = 0;
    RoomRoundButtonArgs args;
    args.icon = plainIcon();
    args.onTap = [&] { ++taps; };
    args.onLongPress = [&] { ++longPresses; };
    args.diameter = 64;
    RoomRoundButton button(args);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_TRUE(processEventsUntil([&] { return taps == 1; }, 2s));
    EXPECT_EQ(longPresses, 0);

    // The second press waits until the first tap's burst is over, so the two gestures do not
    // overlap.
    ASSERT_TRUE(processEventsUntil([&] { return !button.inBurst(); }, 2s));
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    // The action has to run while the button is still down; the release comes only afterwards and
    // must not add a tap.
    EXPECT_TRUE(processEventsUntil([&] { return longPresses == 1; }, 5s));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    testing_support::settleAnimations();
    EXPECT_EQ(taps, 1) << "a long press is not a tap";

    // Off: a white circle; highlighted it turns dark over 200 ms.
    const auto pixelAtEdge = [&] {
        const QImage image = button.grab().toImage();
        // Samples at 15 % of the width and half the height: inside the circle but left of the icon
        // in its centre. Using the image's own size keeps the spot right when the grab is in
        // device pixels.
        return image.pixelColor(int(image.width() * 0.15), image.height() / 2);
    };
    EXPECT_EQ(pixelAtEdge(), QColor(Qt::white));
    QElapsedTimer clock;
    clock.start();
    button.setHighlighted(true);
    // Read before any events are processed, so the shown look cannot have reached its target yet.
    EXPECT_NE(button.shownLook(), RoomRoundButton::lookFor(button.args())) << "the change animates";
    ASSERT_TRUE(processEventsUntil([&] { return button.shownLook() == RoomRoundButton::lookFor(button.args()); }, 2s));
    // The clock started before the change, so it covers the whole animation. The 20 ms of slack
    // allows for timers that fire a little early.
    EXPECT_GE(clock.elapsed(), RoomRoundButton::kAnimationMs - 20);
    EXPECT_EQ(button.shownLook().fill, QColor::fromRgba(0xFF0B1420));
    EXPECT_EQ(pixelAtEdge(), QColor::fromRgba(0xFF0B1420));
}

TEST(TranscribingBars, IdleBarsStayLowAndTheLevelFallsSlowlyWhateverTheTickRate) {
    TranscribingBars idle;
    // 600 ticks of 1/60 s cover ten seconds of idle motion. With no level, a bar stays between its
    // floor of 0.2 and 0.06 above it.
    for (int tick = 0; tick < 600; ++tick) {
        idle.advance(1.0 / 60, 0);
        for (int i = 0; i < 5; ++i) {
            ASSERT_GE(idle.fraction(i), 0.2);
            ASSERT_LE(idle.fraction(i), 0.26 + 1e-12);
        }
    }

    // These steps split 0.25 s into 15, 36, 5 and 1 ticks. Equal results need an exponential blend
    // per tick; a fixed fraction per tick would make the speed depend on the frame rate.
    for (const double dt : {1.0 / 60, 1.0 / 144, 0.05, 0.25}) {
        TranscribingBars bars;
        run(bars, 0.25, dt, 1);
        // The rise has a rate of 14 per second: after 0.25 s the level is 1 - exp(-3.5), about
        // 0.97.
        EXPECT_NEAR(bars.level, 1 - std::exp(-14 * 0.25), 1e-9) << "rises fast, dt " << dt;
        run(bars, 3, dt, 1);
        const double top = bars.level;
        run(bars, 0.25, dt, 0);
        // Falling has a rate of 4 per second, so 0.25 s leaves exp(-1), about 37 %, of the top.
        // Dividing by `top` makes the check independent of how close to 1 the rise came.
        EXPECT_NEAR((top - bars.level) / top, 1 - std::exp(-1.0), 1e-6) << "63 % down in 0.25 s, dt " << dt;
        // Time adds up across the three runs: 0.25 + 3 + 0.25 s.
        EXPECT_NEAR(bars.t, 3.5, 1e-9);
    }
}

TEST(TranscribingBars, LevelsOutsideZeroToOneAreClampedAndTheMiddleBarReactsMost) {
    struct Case {
        double given;
        double same;
    };
    // Each odd input is paired with the valid level it must act like. NaN needs a case of its own:
    // it compares false with both bounds, so a plain clamp can let it through, and a level blended
    // from its previous value would then stay NaN.
    for (const auto& c : {Case{5, 1}, Case{-3, 0}, Case{1.0001, 1}, Case{std::nan(""), 0}}) {
        TranscribingBars a, b;
        run(a, 0.5, 0.02, c.given);
        run(b, 0.5, 0.02, c.same);
        EXPECT_DOUBLE_EQ(a.level, b.level) << c.given;
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(a.fraction(i), b.fraction(i)) << c.given;
    }
    TranscribingBars loud;
    run(loud, 2, 0.02, 0.25);  // sqrt: the level goes to 0.5
    // Two seconds at the rise rate leave a gap of about exp(-28), far below the tolerance.
    EXPECT_NEAR(loud.level, 0.5, 1e-6);
    double highest = 0;
    int which = -1;
    // Sets the time directly instead of calling advance(), so the level holds at 0.5 while the
    // bars go through ten seconds of motion.
    for (loud.t = 0; loud.t < 10; loud.t += 0.01)
        for (int i = 0; i < 5; ++i)
            if (loud.fraction(i) > highest) highest = loud.fraction(i), which = i;
    EXPECT_EQ(which, 2);
    // The peak is 0.66: the idle top of 0.26 plus 0.4 from the level. The tolerance is wider here
    // because steps of 0.01 s can just miss the exact top.
    EXPECT_NEAR(highest, 0.2 + 0.06 + 0.5 * 1.0 * 0.8, 1e-3);
}

TEST(CallTranscribingIndicator, TicksWhileShownAndFollowsItsSource) {
    double level = 1;
    // The source reads `level` by reference, so assigning it later steers the running indicator.
    CallTranscribingIndicator indicator(13, [&] { return level; });
    EXPECT_FALSE(indicator.ticking());
    EXPECT_EQ(indicator.accessibleName(), shared::tr("call_transcribing"));
    // The check above would also hold if tr() gave back the bare key; this one proves that a
    // translation was found.
    EXPECT_NE(indicator.accessibleName(), "call_transcribing");
    indicator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));
    EXPECT_TRUE(indicator.ticking());
    // At the rates tested above, the rise past 0.95 takes about 0.21 s and the fall below 0.3
    // about 0.3 s, so three seconds leave ample room.
    ASSERT_TRUE(processEventsUntil([&] { return indicator.bars().level > 0.95; }, 3s));
    level = 0;
    ASSERT_TRUE(processEventsUntil([&] { return indicator.bars().level < 0.3; }, 3s));
    indicator.hide();
    EXPECT_FALSE(indicator.ticking());
}

TEST(CallRingingTile, APhotoThatFailsShowsTheInitialsStillPulsing) {
    QTemporaryDir cache;
    shared::ImageLoaderOptions options;
    // One retry after 20 ms lets the photo reach its failed state quickly, and the fresh cache
    // folder holds no earlier copy that could be shown instead.
    options.retries = 1;
    options.retryDelay = 20ms;
    options.cacheDirectory = cache.path();
    shared::NetworkImageLoader::instance().setOptions(options);
    testing_support::FakeHttpServer server;
    server.on("GET", "/photo.png", testing_support::FakeReply::empty(500));
    CallRingingTile tile(QStringLiteral("ana maria de la cruz"), server.baseUrl() + "photo.png");
    tile.resize(260, 200);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    auto* photo = tile.avatar()->photo();
    ASSERT_TRUE(photo);
    ASSERT_TRUE(
        processEventsUntil([&] { return photo->state() == shared::CustomNetworkImageWidget::State::Failed; }, 10s));
    auto* badge = tile.avatar()->findChild<shared::InitialsBadgeWidget*>(QStringLiteral("initialsBadge"));
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isVisible());
    // The name has five words and the badge takes the first letters of the first four, so "cruz"
    // adds nothing.
    EXPECT_EQ(badge->initials(), "AMDL");
    EXPECT_TRUE(tile.pulsing());
    // The pulse runs between 0.4 and 0.9 and back.
    double low = 1, high = 0;
    processEventsUntil(
        [&] {
            // The wait doubles as the sampler: each check of the condition records the current
            // opacity. Starting at 1 and 0 lets the first sample replace both extremes.
            low = std::min(low, tile.pictureOpacity());
            high = std::max(high, tile.pictureOpacity());
            return low < 0.45 && high > 0.85;
        },
        5s);
    EXPECT_LT(low, 0.45);
    EXPECT_GT(high, 0.85);
    EXPECT_GE(low, 0.4 - 1e-9);
    EXPECT_LE(high, 0.9 + 1e-9);
    EXPECT_EQ(tile.findChild<QLabel*>("ringingCalling")->text(), shared::tr("call_calling"));
    tile.hide();
    EXPECT_FALSE(tile.pulsing());
}

TEST(AudioOutputSheet, ListsTheOutputsInOrderMarksTheCurrentAndCloses) {
    int closes = 0;
    const QList<AudioOutput> outputs{
        {"bt-1", AudioOutputKind::bluetooth}, {"spk", AudioOutputKind::speaker}, {"ear", AudioOutputKind::earpiece}};
    // The current output has the id of the second entry but the kind of the first, so only a
    // comparison by id marks the right row.
    AudioOutputSheet sheet(outputs, AudioOutput{"spk", AudioOutputKind::bluetooth}, [&] { ++closes; });
    sheet.resize(360, 300);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const auto rows = sheet.rows();
    ASSERT_EQ(rows.size(), 3);
    QList<bool> current;
    for (auto* row : rows) current.append(row->property("current").toBool());
    EXPECT_EQ(current, (QList<bool>{false, true, false})) << "equal ids are the same output";
    EXPECT_TRUE(static_cast<QLabel*>(rows[0])->text().contains("bt-1"));
    EXPECT_TRUE(sheet.handle()->isVisible()) << "outside the desktop dialog the sheet has its handle";
    EXPECT_EQ(sheet.findChild<QLabel*>("audioOutputTitle")->text(), shared::tr("call_audio_output"));

    sheet.setOutputs({}, std::nullopt);
    EXPECT_TRUE(sheet.rows().isEmpty()) << "no outputs: the header alone";
    // Looked up after the list was emptied, which shows that the sheet can still be closed when it
    // has no rows.
    auto* close = sheet.findChild<QWidget*>("audioOutputClose");
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_TRUE(processEventsUntil([&] { return closes == 1; }, 2s));
}

TEST(CallSmallViews, Screenshot) {
    QWidget stage;
    paintDark(stage);
    stage.resize(700, 300);
    int x = 20;
    // The four buttons stand 80 pixels apart at x = 20, 100, 180 and 260, which leaves x at 340
    // for the red one. `stage` is their parent and deletes them.
    for (const bool dark : {true, false})
        for (const bool highlighted : {false, true}) {
            RoomRoundButtonArgs args;
            args.icon = plainIcon();
            args.darkBackground = dark;
            args.highlighted = highlighted;
            args.diameter = 56;
            auto* button = new RoomRoundButton(args, &stage);
            button->move(x, 20);
            x += 80;
        }
    RoomRoundButtonArgs end;
    end.icon = plainIcon();
    end.fill = QColor(0xE5, 0x48, 0x4D);
    end.iconColor = Qt::white;
    (new RoomRoundButton(end, &stage))->move(x, 20);
    auto* indicator = new CallTranscribingIndicator(
        13, [] { return 0.6; }, &stage);
    indicator->move(440, 36);
    auto* tile = new CallRingingTile(QStringLiteral("Bea Ortiz"), QString(), &stage);
    tile->setGeometry(20, 100, 240, 180);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    // A source of 0.6 settles near its square root, 0.77, so 0.7 is within reach. The results of
    // both waits are ignored: they only pick a good moment for the picture, and a timeout still
    // takes one.
    processEventsUntil([&] { return indicator->bars().level > 0.7; }, 3s);
    processEventsUntil([&] { return tile->pictureOpacity() > 0.85; }, 3s);
    const QImage image = stage.grab().toImage();
    ASSERT_TRUE(image.save(screenshotPath("call_small_views.png")));
}
