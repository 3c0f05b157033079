// The participant tile and the full-screen screen-share view with fake
// participants and video tracks: what is shown, the frame, hovering and the
// way back.
#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "call_views_support.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_screen_share_view.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/fakes/fake_video_track.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "testing/await.h"

using namespace live_kit;
using live_kit::fakes::FakeVideoTrack;
using live_kit::testing::paintDark;
using live_kit::testing::screenshotPath;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

// The tile's background, which shows where no picture covers it. Pixels are compared for exact
// equality, so this must match the colour the tile paints. The value reads alpha first, so 0xFF
// makes it opaque.
const QColor kTileFill = QColor::fromRgba(0xFF1B2430);

// A single flat colour, so a frame scaled to any tile size still gives the exact same value at a
// sampled pixel.
QImage solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A camera-like picture: a lit face shape on a room background.
QImage portrait() {
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wall(0, 0, 640, 360);
    wall.setColorAt(0, QColor(0x35, 0x4f, 0x6a));
    wall.setColorAt(1, QColor(0x1c, 0x2b, 0x3a));
    painter.fillRect(image.rect(), wall);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xe0, 0xb0, 0x90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(320, 170), 70, 90);
    painter.setBrush(QColor(0x2e, 0x5e, 0x8e));
    // The shape runs from y 270 to 410 in a picture 360 high, so its lower end is cut off by the
    // image edge and it reads as shoulders.
    painter.drawRoundedRect(QRectF(200, 270, 240, 140), 60, 60);
    return image;
}

QImage desktop() {
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xf4, 0xf7));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1280, 48), QColor(0x0f, 0x76, 0x6e));
    painter.fillRect(QRect(40, 90, 520, 580), Qt::white);
    painter.fillRect(QRect(600, 90, 640, 280), QColor(0xdd, 0xe6, 0xf0));
    painter.fillRect(QRect(600, 400, 640, 270), QColor(0xfd, 0xe6, 0xc8));
    painter.setPen(QColor(0x10, 0x18, 0x28));
    QFont font = painter.font();
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QRect(40, 90, 520, 120), Qt::AlignCenter, QStringLiteral("Quarterly plan"));
    return image;
}

// One person with two tracks that outlive each participant value. Every call of with() hands out
// the same two track objects, so passing a new value to setParticipant changes the person's state,
// not the tracks, and a test can read what a track was told before and after.
struct People {
    std::shared_ptr<FakeVideoTrack> camera = std::make_shared<FakeVideoTrack>();
    std::shared_ptr<FakeVideoTrack> screen = std::make_shared<FakeVideoTrack>();

    // The screen has three states: nullopt means no screen publication at all, true a publication
    // that is muted, false a running share. The microphone is muted in each result, which the name
    // label and chip checks rely on; a test that wants it open changes the copy it got.
    RoomParticipant with(bool cameraMuted, std::optional<bool> screenMuted, bool speaking = false) const {
        RoomParticipant p;
        p.identity = QStringLiteral("sso-2");
        p.name = QStringLiteral("Bea Ortiz");
        p.speaking = speaking;
        p.microphoneMuted = true;
        // The camera goes in first, so a tile that simply took the first unmuted publication would
        // show the camera and fail the "camera and screen" case.
        p.videoPublications.append({QStringLiteral("TR_cam"), VideoSource::Camera, cameraMuted, camera});
        if (screenMuted)
            p.videoPublications.append({QStringLiteral("TR_screen"), VideoSource::ScreenShare, *screenMuted, screen});
        return p;
    }
};

struct TileTest : ::testing::Test {
    void SetUp() override {
        // The locale and the view size live in shared instances that outlast a test, so they are
        // set again before each one and before any widget is built.
        shared::Translations::instance().setLocale("en", "en");
        shared::ScreenScale::instance().setViewSize({1280, 800});
        // Both tracks hold a frame before a tile exists, so a tile can be checked as soon as it is
        // exposed. The colours differ so that one pixel tells which track is painted.
        people.camera->push(solid({320, 180}, Qt::green));
        people.screen->push(solid({320, 180}, Qt::magenta));
    }
    // Returns a tile that is already on screen, as painted sizes and pointer input are checked
    // right after. The wait uses EXPECT because the ASSERT macros need a function that returns
    // void. The caller owns the tile, and resetting it is how a test makes it go.
    std::unique_ptr<CallParticipantTile> tile(CallParticipantTileArgs args, QSize size = {300, 300}) {
        auto made = std::make_unique<CallParticipantTile>(std::move(args));
        made->resize(size);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        return made;
    }
    // The point is in image pixels, which equal widget coordinates only at a device pixel ratio of
    // 1. The grab renders the children too, so a label or button at that point would be sampled
    // instead of the picture.
    QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

    People people;
    int fullScreens = 0;
    // Captures the fixture, which outlives the tiles made in a test body. The count is never reset
    // within a test, so later checks expect running totals.
    std::function<void()> onFullScreen = [this] { ++fullScreens; };
};

}  // namespace

TEST_F(TileTest, AScreenShowsBeforeTheCameraFittedWholeAndACameraCoversTheTile) {
    struct Case {
        const char* what;
        bool cameraMuted;
        std::optional<bool> screenMuted;
        bool compact;
        // Null stands for no track to show, in which case the initials are expected.
        std::shared_ptr<FakeVideoTrack> shown;
        bool offersFullScreen;
        QColor topMiddle;  // letterbox fill for a fitted screen, the picture for a camera
    };
    const Case cases[] = {
        {"camera and screen", false, false, false, people.screen, true, kTileFill},
        {"camera and a muted screen", false, true, false, people.camera, false, Qt::green},
        {"a muted camera alone", true, std::nullopt, false, nullptr, false, kTileFill},
        {"screen on a compact tile", false, false, true, people.screen, false, kTileFill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case passes the callback, yet only the first expects full screen to be offered: a
        // callback is not enough without a visible share on a tile that is not compact.
        auto t = tile({people.with(c.cameraMuted, c.screenMuted), "Bea Ortiz", c.compact, onFullScreen});
        EXPECT_EQ(t->shownTrack(), c.shown);
        EXPECT_EQ(t->showsInitials(), c.shown == nullptr);
        EXPECT_EQ(t->offersFullScreen(), c.offersFullScreen);
        EXPECT_EQ(t->testAttribute(Qt::WA_TransparentForMouseEvents), !c.offersFullScreen)
            << "a tile without full screen reacts to no pointer input";
        EXPECT_EQ(t->showsNameLabel(), !c.compact);
        // A 320x180 frame fitted into 300x300 is scaled by 300/320 to about 300x169, leaving bars
        // of some 65 pixels above and below, so y 20 hits the fill and y 150 the picture. A
        // covering camera is scaled by 300/180 to about 533x300, so y 20 is picture as well.
        EXPECT_EQ(pixel(*t, {150, 20}), c.topMiddle);
        if (c.shown) EXPECT_EQ(pixel(*t, {150, 150}), c.shown == people.screen ? QColor(Qt::magenta) : Qt::green);
    }
}

// The own tile is labelled "You" and shows the user's own initials.
TEST_F(TileTest, TheOwnTileShowsTheUsersInitialsUnderItsLabel) {
    CallParticipantTileArgs args{people.with(true, std::nullopt), "You"};
    // The participant is still "Bea Ortiz" and the label "You", so "AP" can only come from this
    // name.
    args.avatarName = QStringLiteral("Ana Petrescu");
    auto t = tile(std::move(args));
    auto* badge = t->findChild<shared::InitialsBadgeWidget*>("tileInitials");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->initials(), "AP");
}

TEST_F(TileTest, TheInitialsAvatarAndTheNameLabelWithAMutedMicrophone) {
    // The last three values are no screen stage, not edge to edge, and a label lift of 10 pixels.
    auto t = tile({people.with(true, std::nullopt), "ana maria de la cruz", false, nullptr, false, false, 10});
    auto* badge = t->findChild<shared::InitialsBadgeWidget*>("tileInitials");
    ASSERT_TRUE(badge);
    // Five words give four letters: the first letters of the first four words, in capitals, and
    // "cruz" is dropped.
    EXPECT_EQ(badge->initials(), "AMDL");
    EXPECT_EQ(badge->color(), shared::ColorUtils::colorForString("ana maria de la cruz"));
    auto* label = t->findChild<QWidget*>("tileNameLabel");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->property("microphoneMuted").toBool());
    // 24 scaled from the left, 12 scaled plus the lift above the bottom.
    EXPECT_EQ(label->x(), qRound(shared::units::w(24)));
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge. The 300 is
    // the default height from tile(). If 12 scaled to exactly 12, the edge would be at 300 - 12 -
    // 10 = 278.
    EXPECT_EQ(label->geometry().bottom() + 1, qRound(300 - shared::units::h(12) - 10));
}

TEST_F(TileTest, ASpeakerGetsATealBorderOverTwoHundredMsButNeverEdgeToEdgeOrOnAScreenStage) {
    const QColor teal = QColor::fromRgba(0xFF0F766E);
    struct Case {
        const char* what;
        bool edgeToEdge;
        bool screenStage;
        bool compact;
        // QColor compares all channels, so a case without a border needs exactly Qt::transparent;
        // teal with alpha 0 would not be equal.
        QColor border;
        qreal radius;
    };
    const Case cases[] = {
        {"framed", false, false, false, teal, shared::units::r(40)},
        {"compact", false, false, true, teal, shared::units::r(24)},
        {"edge to edge", true, false, false, Qt::transparent, 0},
        {"screen stage", false, true, false, Qt::transparent, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = tile({people.with(false, false), "Bea", c.compact, onFullScreen, c.screenStage, c.edgeToEdge});
        // The tile starts with a silent participant, so the border seen later comes from the
        // change to speaking and not from construction.
        EXPECT_EQ(t->borderColor().alpha(), 0);
        t->setParticipant(people.with(false, false, true));
        // Checked before any events are processed, so a border that jumped straight to teal would
        // be caught here. The 2 s below is only an upper limit that leaves room for a slow
        // machine.
        if (c.border.alpha() > 0) EXPECT_NE(t->borderColor(), c.border) << "the border fades in";
        EXPECT_TRUE(processEventsUntil([&] { return t->borderColor() == c.border; }, 2s));
        EXPECT_DOUBLE_EQ(t->cornerRadius(), c.radius);
    }
}

TEST_F(TileTest, HoveringAShareShowsTheFullScreenButtonAndADoubleClickGoesFullScreen) {
    auto t = tile({people.with(false, false), "Bea", false, onFullScreen});
    auto* button = t->findChild<RoomRoundButton*>("tileFullScreen");
    ASSERT_TRUE(button);
    // Wherever the pointer was left, it is now outside.
    QEvent outside(QEvent::Leave);
    // sendEvent delivers at once, so the next line already sees the result without a wait.
    QApplication::sendEvent(t.get(), &outside);
    EXPECT_FALSE(t->fullScreenButtonClickable());
    EXPECT_EQ(button->toolTip(), shared::tr("call_full_screen"));

    QTest::mouseMove(t.get(), QPoint(150, 150));
    ASSERT_TRUE(processEventsUntil([&] { return t->hovered(); }, 2s));
    // The exact comparison needs the fade to end on 1.0 itself, not merely near it.
    EXPECT_TRUE(processEventsUntil([&] { return t->fullScreenButtonOpacity() == 1.0; }, 2s));
    EXPECT_TRUE(t->fullScreenButtonClickable());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(processEventsUntil([&] { return fullScreens == 1; }, 2s));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(t.get(), &leave);
    // Clicks are refused as soon as the pointer leaves, while the button may still be fading out;
    // the opacity is waited for separately.
    EXPECT_FALSE(t->fullScreenButtonClickable());
    EXPECT_TRUE(processEventsUntil([&] { return t->fullScreenButtonOpacity() == 0.0; }, 2s));

    // A double click also delivers ordinary presses and releases. The total must go from 1 to
    // exactly 2, so those must not trigger full screen on their own.
    QTest::mouseDClick(t.get(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(fullScreens, 2);

    // A screen stage goes full screen on a double click and has no button.
    auto stage = tile({people.with(false, false), "Bea", false, onFullScreen, true});
    EXPECT_TRUE(stage->isScreenStage());
    // On a stage the button still exists as a child and is only hidden. The result is used without
    // a null check, so a tile that stopped creating it would crash this test.
    EXPECT_FALSE(stage->findChild<RoomRoundButton*>("tileFullScreen")->isVisible());
    QTest::mouseDClick(stage.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(fullScreens, 3);
}

TEST_F(TileTest, TheShownTrackIsToldItsPaintedSizeAndNothingOnceHidden) {
    auto t = tile({people.with(false, std::nullopt), "Bea", false, nullptr}, {320, 240});
    ASSERT_FALSE(people.camera->paintedSizes.isEmpty());
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize(320, 240));
    EXPECT_TRUE(people.camera->watched());
    // The share starts: the screen is shown, the camera is not painted any more.
    t->setParticipant(people.with(false, false));
    // A default QSize is invalid (-1 by -1) and is what the track is told when nobody paints it;
    // it is not equal to a size of 0 by 0.
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize());
    // The size told is that of the whole tile, not of the fitted picture, which would be 320x180
    // here.
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(320, 240));
    t->hide();
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize());
}

TEST_F(TileTest, ATrackTwoTilesShowIsPaintedUntilTheLastOneGoes) {
    // The stage makes a tile again when its role changes: the new one shows
    // the camera before the old one is hidden and goes.
    auto old = tile({people.with(false, std::nullopt), "Bea", false, nullptr}, {320, 240});
    auto next = tile({people.with(false, std::nullopt), "Bea", true, nullptr}, {160, 120});
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize(320, 240));  // the larger one
    old->hide();
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize(160, 120));
    old.reset();
    // The old tile already withdrew when it was hidden. Destroying it must not withdraw the size
    // of the tile that remains.
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize(160, 120));
    next->resize(200, 150);
    // The remaining tile is smaller than the old one was, so this also shows that the earlier
    // maximum of 320x240 is not kept.
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize(200, 150));
    next.reset();
    EXPECT_EQ(people.camera->paintedSizes.last(), QSize());
}

TEST_F(TileTest, TheScreenShareViewPaintsTheScreenLargeWhileItShowsAndTheTileKeepsItPaintedAfter) {
    // The stage's tile stays under the full-screen view: the screen is sent
    // and scaled for the larger of the two, and for the tile once the view goes.
    auto t = tile({people.with(false, false), "Bea", true, nullptr}, {280, 175});
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(280, 175));
    auto view = std::make_unique<CallScreenShareView>(
        people.with(false, false), "Bea Ortiz", nullptr, [] {}, nullptr);
    view->resize(1200, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(1200, 700));
    view->resize(900, 560);
    // The view shrinks but is still larger than the tile's 280x175, so its new size is the one
    // that counts.
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(900, 560));
    // The share muted: the view lets go of the track.
    view->setSharer(people.with(false, true));
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(280, 175));
    // The view has already let go of the track, so destroying it must leave the tile's size in
    // place.
    view.reset();
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize(280, 175));
    t.reset();
    EXPECT_EQ(people.screen->paintedSizes.last(), QSize());
}

TEST_F(TileTest, TheScreenShareViewGoesBackOnceWhenTheShareEndsAndEscapeComeTogether) {
    // Declared before the view, so the counter is still alive while the view that refers to it is
    // destroyed.
    int backs = 0;
    auto* header = new QLabel(QStringLiteral("Weekly sync · 12:04"));
    CallScreenShareView view(
        people.with(false, false), "Bea Ortiz", nullptr, [&] { ++backs; }, header);
    view.resize(900, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.shownTrack(), people.screen);
    // The test never sets the focus, so the view has to take it when shown. Key presses go to the
    // focused widget, and without focus Escape would not reach the view in real use.
    EXPECT_TRUE(view.hasFocus());
    auto* chip = view.findChild<QWidget*>("screenShareChip");
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->findChild<QLabel*>()->property("microphoneMuted").toBool());

    view.setSharer(people.with(false, true));
    QTest::keyClick(&view, Qt::Key_Escape);
    // This waits the full 300 ms when all is well, giving a second call time to arrive. The exact
    // count is checked afterwards, as zero calls would also pass here.
    EXPECT_FALSE(processEventsUntil([&] { return backs > 1; }, 300ms));
    EXPECT_EQ(backs, 1);
    // The view lives on the stack, so leaving may mark it as gone and call back, but it must not
    // delete itself.
    EXPECT_TRUE(view.gone());

    struct Case {
        const char* what;
        std::function<void(CallScreenShareView&)> leave;
    };
    const Case ways[] = {
        {"escape", [](CallScreenShareView& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
        {"exit button",
         [](CallScreenShareView& v) {
             auto* exit = v.findChild<QWidget*>("screenShareExit");
             QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
         }},
        {"double click", [](CallScreenShareView& v) { QTest::mouseDClick(&v, Qt::LeftButton, {}, QPoint(450, 300)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        int count = 0;
        CallScreenShareView other(
            people.with(false, false), "Bea", nullptr, [&] { ++count; }, nullptr);
        other.resize(600, 400);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        way.leave(other);
        // The second attempt comes before events are processed and must add nothing. For the exit
        // button this also means the button must still be found after the first click.
        way.leave(other);
        // The call back may come later through the event loop, so the first is waited for, and
        // then another 100 ms must pass without a second.
        EXPECT_TRUE(processEventsUntil([&] { return count == 1; }, 2s));
        EXPECT_FALSE(processEventsUntil([&] { return count > 1; }, 100ms));
    }

    int none = 0;
    // With no sharer there is nothing to show, so the view asks to go back by itself, even though
    // it is never shown. The call has to come from the event loop, after the constructor has
    // returned to its caller.
    CallScreenShareView empty(
        std::nullopt, "Bea", nullptr, [&] { ++none; }, nullptr);
    EXPECT_EQ(none, 0) << "never in the middle of a build";
    EXPECT_TRUE(processEventsUntil([&] { return none == 1; }, 2s));
}

TEST_F(TileTest, Screenshots) {
    people.camera->push(portrait());
    people.screen->push(desktop());
    QWidget stage;
    paintDark(stage);
    // The width is the three tiles with 10 pixel gaps: 10 + 400 + 10 + 300 + 10 + 240 + 10 = 980.
    // Changing a tile's geometry below means adjusting this too.
    stage.resize(980, 330);
    auto live = people.with(false, std::nullopt, true);
    live.microphoneMuted = false;
    // The stage is the parent and deletes the tiles, unlike those from tile(), which the test
    // owns.
    auto* camera = new CallParticipantTile({live, "Bea Ortiz", false, nullptr}, &stage);
    camera->setGeometry(10, 10, 400, 300);
    auto* initials = new CallParticipantTile({people.with(true, std::nullopt), "Cy Adeyemi", false, nullptr}, &stage);
    initials->setGeometry(420, 10, 300, 300);
    auto* compact = new CallParticipantTile({people.with(false, std::nullopt), "Bea", true, nullptr}, &stage);
    compact->setGeometry(730, 10, 240, 180);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    // The speaker's border fades in, so the picture is taken only once it is opaque; an earlier
    // grab would catch it at some random strength.
    ASSERT_TRUE(processEventsUntil([&] { return camera->borderColor().alpha() == 255; }, 2s));
    ASSERT_TRUE(stage.grab().save(screenshotPath("call_participant_tiles.png")));

    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    // The highlighted button sits between two plain ones, so the picture shows both looks side by
    // side.
    for (const bool highlighted : {false, true, false}) {
        RoomRoundButtonArgs args;
        args.icon = QIcon::fromTheme("media-record");
        args.darkBackground = true;
        args.highlighted = highlighted;
        // The layout belongs to the controls widget, so adding a button makes that widget its
        // parent and owner.
        row->addWidget(new RoomRoundButton(args));
    }
    CallScreenShareView view(
        people.with(false, false), "Bea Ortiz", controls, [] {},
        new QLabel(QStringLiteral("<span style='color:white'>Weekly sync · 12:04</span>")));
    view.resize(1100, 640);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.grab().save(screenshotPath("call_screen_share_view.png")));
}
