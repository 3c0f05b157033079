/*
 * Drives the floating panel of a minimized call against a fake window system and a controller that
 * has no room. The fixture builds a host, begins a call, minimizes it and waits until the host has
 * put up its panel; the tests then set the controller's observable values or send mouse events,
 * and read the panel's state back. The locale, service locator, window system, controller factory,
 * current call, kept corner and animation speed are shared by the whole process. The fixture
 * therefore prepares that state before the call begins and undoes much of it at the end, so two
 * fixtures must not be alive at once.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QTest>

#include "call_views_support.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/widgets/call_floating_panel.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_transcribing_indicator.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/fakes/fake_video_track.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace live_kit;
using live_kit::fakes::FakeVideoTrack;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// A controller that only counts microphone switches (no room).
class CountingController : public CallLiveKitController {
public:
    // Runs to its end without suspending, so both changes are made by the time the call returns.
    // `switches` shows how often the panel asked, while the flipped `micEnabled` is what the
    // button's look is checked against.
    QCoro::Task<> toggleMicrophone() override {
        ++switches;
        micEnabled.set(!micEnabled.value());
        co_return;
    }
    int switches = 0;
};

// The sid is derived from the identity, so `person("lee", "Lee Moran")` gets `PA_lee`, the value
// that `shownSid()` is compared with.
RoomParticipant person(const QString& identity, const QString& name, bool local = false) {
    RoomParticipant p;
    p.sid = QStringLiteral("PA_") + identity;
    p.identity = identity;
    p.name = name;
    p.isLocal = local;
    return p;
}

// A host the size of a workspace window holding a minimized call's panel.
struct PanelFixture {
    // The shared state is cleared and the fakes are installed before `ActiveCall::begin`, because
    // the call takes its controller from the factory. With `companion` set, the controller is
    // already marked when it is handed over, so the panel is built for a companion from the start.
    explicit PanelFixture(QSize size = {1000, 700}, bool companion = false) {
        shared::Translations::instance().setLocale("en", "en");
        common::ServiceLocator::instance().reset();  // no corner kept, no call
        shared::DesktopWindows::resetForTests();
        shared::DesktopWindows::setSystem(windows);
        shared::AppRouter::setNavigator(nullptr);
        CallLiveKitController::installFactory([this, companion] {
            auto made = std::make_unique<CountingController>();
            made->companion = companion;
            // The raw pointer is taken before ownership moves out with `return made`. It only
            // observes: it must not be used once the call has let go of its controller.
            controller = made.get();
            return made;
        });
        host = std::make_unique<CallPanelHost>(new QLabel(QStringLiteral("workspace")));
        host->resize(size);
        host->show();
        // These checks are EXPECT and not ASSERT because a fatal GoogleTest assertion returns from
        // its function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        call = ActiveCall::begin(QStringLiteral("Design review"));
        ActiveCall::setMinimized(true);
        // The panel is waited for, not assumed to exist at once. Tests may use `panel()` without a
        // null check directly after construction because of this wait.
        EXPECT_TRUE(processEventsUntil([this] { return host->panel() != nullptr; }));
    }
    // The call ends and its events run while the host still exists, and only then is the host
    // destroyed. The factory has to be removed as well, since its lambda captures `this` and would
    // outlive the fixture.
    ~PanelFixture() {
        if (ActiveCall::current()) ActiveCall::current()->end();
        flushEvents();
        host.reset();
        CallLiveKitController::installFactory(nullptr);
        shared::DesktopWindows::resetForTests();
        shared::motion::setDurationScale(1.0);
    }
    CallFloatingPanel* panel() const { return host->panel(); }
    // Presses the panel at `from` (panel coordinates of its video) and drags by `by`.
    void drag(QPoint by) {
        // The gesture is planned in screen coordinates because the video moves along with the
        // panel. A path in the video's own coordinates would shift under the hand with every step.
        QWidget* video = panel()->videoArea();
        const QPoint from = video->rect().center();
        // Where the hand is on the screen; the panel moves under it.
        const QPoint screenFrom = video->mapToGlobal(from);
        QTest::mousePress(video, Qt::LeftButton, Qt::NoModifier, from);
        // In steps, as a hand moves.
        for (int i = 1; i <= 4; ++i) {
            // Multiplying before dividing makes the last step land exactly on `by`. For `by` =
            // (40, 0) the hand is at 10, 20, 30 and 40. The local position is worked out anew each
            // time, from where the video is by then.
            const QPoint screen = screenFrom + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, video->mapFromGlobal(screen), screen, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(video, &move);
        }
        const QPoint screenEnd = screenFrom + by;
        QMouseEvent release(QEvent::MouseButtonRelease, video->mapFromGlobal(screenEnd), screenEnd, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(video, &release);
    }

    // Initialized here and not in the constructor body, so the fake already exists when the body
    // passes it to `DesktopWindows::setSystem`.
    std::shared_ptr<FakeMultiWindow> windows = std::make_shared<FakeMultiWindow>();
    std::unique_ptr<CallPanelHost> host;
    std::shared_ptr<ActiveCall> call;
    CountingController* controller = nullptr;
};

}  // namespace

// The expected corners follow from a panel of 300 x 233 and a margin of 24. The largest corner in
// 1000 x 700 is 1000 - 300 - 24 = 676 and 700 - 233 - 24 = 443. At 348 x 281 that limit is exactly
// 24, and one pixel more each way gives 25. In 200 x 150 the limit is negative, and the lower
// bound of 24 wins.
TEST(CallFloatingPanel, TheCornerIsKept24InsideTheArea) {
    struct Case {
        QPoint wanted;
        QSize area;
        QPoint corner;
    };
    const QList<Case> cases{
        // The first place: the bottom-right corner.
        {{1000 - 300 - 24, 700 - 233 - 24}, {1000, 700}, {676, 443}},
        {{-50, -80}, {1000, 700}, {24, 24}},
        {{5000, 5000}, {1000, 700}, {676, 443}},
        {{300, 200}, {1000, 700}, {300, 200}},
        // Too small for the panel: 24 from the top-left corner.
        {{100, 100}, {200, 150}, {24, 24}},
        {{100, 100}, {348, 281}, {24, 24}},
        {{100, 100}, {349, 282}, {25, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallFloatingPanel::clamp(c.wanted, c.area), c.corner)
            << c.wanted.x() << "," << c.wanted.y() << " in " << c.area.width() << "x" << c.area.height();
}

TEST(CallFloatingPanel, ShowsWhileTheCallIsMinimizedAndKeepsItsDraggedPlace) {
    PanelFixture f;
    ASSERT_NE(f.panel(), nullptr);
    EXPECT_EQ(f.panel()->corner(), QPoint(676, 443)) << "first at the bottom right";

    // Dragging past the left and top edges stops 24 from them.
    f.drag({-2000, -2000});
    EXPECT_EQ(f.panel()->corner(), QPoint(24, 24));
    EXPECT_FALSE(f.panel()->dragging());
    f.drag({150, 100});
    // The second drag counts from the clamped corner and not from where the hand overshot to: 24 +
    // 150 = 174 and 24 + 100 = 124.
    EXPECT_EQ(f.panel()->corner(), QPoint(174, 124));
    EXPECT_EQ(CallFloatingPanel::offset(), QPoint(174, 124));
    // A drag is not a tap; a tap on the video goes back to the call (which
    // here has no window and no navigator to go to, and says so).
    {
        // The log line stands in for the navigation: it must be missing after the drag and present
        // after the click. Both are checked in one capture, so the drag has to come first.
        testing_support::LogCapture log;
        f.drag({40, 0});
        EXPECT_FALSE(log.contains(QStringLiteral("Call: no navigator to show the call on")));
        EXPECT_EQ(f.panel()->corner(), QPoint(214, 124));
        QTest::mouseClick(f.panel()->videoArea(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_TRUE(log.contains(QStringLiteral("Call: no navigator to show the call on")));
        EXPECT_EQ(f.panel()->corner(), QPoint(214, 124));
    }

    // The call page comes back: the panel goes; the next minimize brings it back where it was.
    ActiveCall::setMinimized(false);
    // The old panel has to be gone before the call is minimized again, otherwise the next wait
    // could be met by the old panel and the kept corner would not be tested.
    ASSERT_TRUE(processEventsUntil([&] { return f.panel() == nullptr; }));
    ActiveCall::setMinimized(true);
    ASSERT_TRUE(processEventsUntil([&] { return f.panel() != nullptr; }));
    EXPECT_EQ(f.panel()->corner(), QPoint(214, 124));

    // The host shrinks: the corner is clamped again, with an animation.
    shared::motion::setDurationScale(0.01);
    // At 300 x 250 the limits are 300 - 324 = -24 and 250 - 257 = -7, so both coordinates fall
    // back to 24. The duration scale was lowered first so that the animation ends well within the
    // wait; the fixture's destructor sets it back.
    f.host->resize(300, 250);
    ASSERT_TRUE(processEventsUntil([&] { return f.panel()->corner() == QPoint(24, 24); }));

    // The call ends: the panel goes with it.
    f.call->end();
    ASSERT_TRUE(processEventsUntil([&] { return f.panel() == nullptr; }));
}

TEST(CallFloatingPanel, ASmallHostPinsThePanel24FromTheTopLeft) {
    PanelFixture f({200, 150});
    EXPECT_EQ(f.panel()->corner(), QPoint(24, 24));
    f.drag({300, 300});
    EXPECT_EQ(f.panel()->corner(), QPoint(24, 24));
}

TEST(CallFloatingPanel, ShowsTheFirstRemoteParticipantElseYourself) {
    PanelFixture f;
    EXPECT_EQ(f.panel()->tile(), nullptr) << "nobody yet";
    // The panel is read right after `set`, with no events run in between, so it has to follow the
    // participants synchronously.
    f.controller->participants.set({person("me", "Ana", true)});
    ASSERT_NE(f.panel()->tile(), nullptr);
    EXPECT_EQ(f.panel()->shownSid(), QStringLiteral("PA_me"));
    EXPECT_TRUE(f.panel()->tile()->showsNameLabel() || f.panel()->tile()->showsInitials());
    // The local person stands first and two remote ones follow, so `PA_lee` shows both that
    // oneself is passed over and that the list's order decides between the others.
    f.controller->participants.set({person("me", "Ana", true), person("lee", "Lee Moran"), person("bo", "Bo")});
    EXPECT_EQ(f.panel()->shownSid(), QStringLiteral("PA_lee"));
    f.controller->participants.set({});
    EXPECT_EQ(f.panel()->tile(), nullptr);
}

TEST(CallFloatingPanel, TheFooterSwitchesTheMicrophoneAndACompanionHasNone) {
    {
        // Each fixture has its own block, so the first one has cleaned up the shared state before
        // the companion's fixture installs its own factory.
        PanelFixture f;
        RoomRoundButton* mic = f.panel()->microphoneButton();
        ASSERT_NE(mic, nullptr);
        EXPECT_FALSE(mic->args().highlighted);
        QTest::mouseClick(mic, Qt::LeftButton, Qt::NoModifier, mic->rect().center());
        ASSERT_TRUE(processEventsUntil([&] { return f.controller->switches == 1; }));
        EXPECT_FALSE(f.controller->micEnabled.value());
        EXPECT_TRUE(mic->args().highlighted) << "off is highlighted";
        EXPECT_EQ(mic->args().fill, QColor(Qt::white));
        // The end button ends the call.
        QTest::mouseClick(f.panel()->endButton(), Qt::LeftButton, Qt::NoModifier,
                          f.panel()->endButton()->rect().center());
        ASSERT_TRUE(processEventsUntil([] { return ActiveCall::current() == nullptr; }));
    }
    {
        PanelFixture f({1000, 700}, true);
        EXPECT_EQ(f.panel()->microphoneButton(), nullptr);
        EXPECT_NE(f.panel()->expandButton(), nullptr);
        EXPECT_NE(f.panel()->endButton(), nullptr);
    }
}

TEST(CallFloatingPanel, LiveVideoWithTheLobbyChipAndTranscription) {
    PanelFixture f({720, 480});
    auto camera = std::make_shared<FakeVideoTrack>();
    // The inner block ends the painter before the image is pushed, since a QImage should not be
    // handed on while a QPainter is still active on it.
    QImage frame(640, 360, QImage::Format_RGB32);
    {
        QLinearGradient gradient(0, 0, 640, 360);
        gradient.setColorAt(0, QColor(0x1e, 0x3a, 0x5f));
        gradient.setColorAt(1, QColor(0x0f, 0x76, 0x6e));
        QPainter p(&frame);
        p.fillRect(frame.rect(), gradient);
        p.setBrush(QColor(0xf5, 0xd0, 0xa9));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(320, 150), 70, 80);
        p.setBrush(QColor(0x33, 0x41, 0x55));
        p.drawRoundedRect(QRect(200, 240, 240, 160), 60, 60);
    }
    camera->push(frame);
    RoomParticipant lee = person("lee", "Lee Moran");
    lee.videoPublications.append({QStringLiteral("TR_cam"), VideoSource::Camera, false, camera});
    f.controller->participants.set({person("me", "Ana", true), lee});
    f.controller->lobbyGuests.set({{QStringLiteral("g1"), QStringLiteral("Guest"), std::nullopt},
                                   {QStringLiteral("g2"), QStringLiteral("Guest 2"), std::nullopt}});
    f.controller->transcribing.set(true);
    flushEvents();
    // Compares the track object itself, so the tile must show the very track published by Lee, the
    // first remote participant.
    EXPECT_EQ(f.panel()->tile()->shownTrack(), camera);
    ASSERT_TRUE(f.panel()->lobbyChip()->isVisible());
    EXPECT_EQ(f.panel()->lobbyChip()->findChild<QLabel*>("panelLobbyText")->text(),
              "2 people are waiting in the lobby");
    EXPECT_TRUE(f.panel()->transcribingIndicator()->isVisible());
    EXPECT_EQ(f.panel()->titleLabel()->text(), "Design review");
    f.host->grab().save(live_kit::testing::screenshotPath(QStringLiteral("call_floating_panel.png")));
    // An empty lobby hides the chip at once: nothing runs the event loop between this line and the
    // check.
    f.controller->lobbyGuests.set({});
    EXPECT_FALSE(f.panel()->lobbyChip()->isVisible());
}
