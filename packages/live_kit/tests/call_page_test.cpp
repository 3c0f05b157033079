/*
 * Tests the call screens from the pure layout, duration and icon functions up to whole calls in a
 * fake desktop. Most screen tests open a call through `CallsAppRouter`, wait until its controller
 * is connected, and then click widgets or change the fake room, HTTP replies and pushed frames.
 * They read the outcome from the page, the snack bar, the request counts and `ActiveCall`. Much of
 * the work finishes through the event loop, so results are mostly awaited with
 * `processEventsUntil`. Replies and hooks that shape a call's start have to be set before the call
 * is opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "call_screen_fixture.h"
#include "call_views_support.h"
#include "common/detach.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/widgets/call_controls.h"
#include "live_kit/calls/widgets/call_lobby_banner.h"
#include "live_kit/calls/widgets/call_participant_tile.h"
#include "live_kit/calls/widgets/call_ringing_tile.h"
#include "live_kit/calls/widgets/call_screen_share_view.h"
#include "live_kit/calls/widgets/call_stage.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "live_kit/fakes/fake_video_track.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// A default `QPoint` is (0, 0) and stands for the centre, so the exact top-left pixel cannot be
// asked for. A null widget fails the test but leaves only this helper; the calling test runs on.
void click(QWidget* widget, QPoint at = {}) {
    ASSERT_NE(widget, nullptr);
    if (at.isNull()) at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void save(QWidget* widget, const char* name) {
    widget->grab().save(live_kit::testing::screenshotPath(QString::fromLatin1(name)));
}

// Adds an open microphone to the fixture's plain person. The tests look the tile up by a sid built
// from the identity, such as `PA_bo` for `bo`.
RoomParticipant remote(const QString& identity, const QString& name) {
    auto p = CallControllerFixture::person(identity, name);
    p.hasMicrophone = true;
    p.microphoneMuted = false;
    return p;
}

}  // namespace

// ---- layout rules ----

TEST(CallStageLayout, TheGridPicksTheWidestTileAndCentresTheRows) {
    // Tiles are 16:9 with gaps of 8. Four in 1000 x 600 make two columns: 2 x 495.5 + 8 = 999,
    // which leaves 0.5 on each side. Two rows of 278.71875 and a gap take 565.4375, which leaves
    // 17.28125 above and below. A single tile in the last row is centred at (1000 - 495.5) / 2 =
    // 252.25. In the short area the height decides, and the area's own origin is added: 10 + (800
    // - 159.5) / 2 = 330.25.
    const struct {
        const char* name;
        QRectF area;
        int count;
        QSizeF tile;
        QList<QPointF> origins;
    } cases[] = {
        {"four in 1000 x 600",
         {0, 0, 1000, 600},
         4,
         {495.5, 278.71875},
         {{0.5, 17.28125}, {504, 17.28125}, {0.5, 304}, {504, 304}}},
        {"three in 1000 x 600: two over one, centred",
         {0, 0, 1000, 600},
         3,
         {495.5, 278.71875},
         {{0.5, 17.28125}, {504, 17.28125}, {252.25, 304}}},
        {"one in a short wide area", {10, 20, 800, 90}, 1, {159.5, 89.71875}, {{330.25, 20.140625}}},
        {"no room at all", {0, 0, 0, 0}, 2, {0, 0}, {}},
        {"an area of negative height", {0, 0, 300, -40}, 3, {0, 0}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto boxes = callGridBoxes(k.area, k.count);
        // An area without room still gives one box for each participant, of size zero, so a caller
        // can pair boxes with tiles by index. Only a count of zero gives an empty list.
        ASSERT_EQ(boxes.size(), k.count);
        for (int i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].width(), k.tile.width(), 1e-6);
            EXPECT_NEAR(boxes[i].height(), k.tile.height(), 1e-6);
            // The cases without room list no origins, so for them the sizes are checked and the
            // positions are left open.
            if (i < k.origins.size()) {
                EXPECT_NEAR(boxes[i].left(), k.origins[i].x(), 1e-6) << i;
                EXPECT_NEAR(boxes[i].top(), k.origins[i].y(), 1e-6) << i;
            }
        }
    }
    EXPECT_TRUE(callGridBoxes({0, 0, 100, 100}, 0).isEmpty());
}

// The function takes microseconds. Every case adds 999,999 of them, so the text must cut off the
// started second and not round it up: 59,999,999 still reads 00:59. Hours appear from 3600 seconds
// on, without a leading zero, and go on past a day, as in 25:00:09.
TEST(CallStageLayout, DurationsReadAsMinutesOrHours) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "00:00"},
                 {59, "00:59"},
                 {61, "01:01"},
                 {3599, "59:59"},
                 {3600, "1:00:00"},
                 {61 * 60 + 5, "1:01:05"},
                 {10 * 3600, "10:00:00"},
                 {25 * 3600 + 9, "25:00:09"}};
    for (const auto& k : cases)
        EXPECT_EQ(formatCallDuration(k.seconds * 1'000'000 + 999'999), QString::fromLatin1(k.text)) << k.seconds;
}

TEST(CallIcons, EachIconIsAStrokeSvgInTheGivenColour) {
    // An alpha of 128 is 128 / 255, about 0.502. The expected prefix stops after `0.50` without a
    // closing quote, so further decimals do not matter. The colour is written in lower case
    // without its alpha, which goes into `stroke-opacity`.
    const QString svg = lucideSvg(LucideIcon::micOff, QColor(0x12, 0xAB, 0x0F, 128));
    EXPECT_TRUE(svg.startsWith(QStringLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#12ab0f" stroke-opacity="0.50)")))
        << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral(R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)")));
    EXPECT_TRUE(svg.endsWith(lucideMarkup(LucideIcon::micOff) + QStringLiteral("</svg>")));
    const LucideIcon all[] = {LucideIcon::mic,      LucideIcon::micOff,      LucideIcon::video,
                              LucideIcon::videoOff, LucideIcon::screenShare, LucideIcon::screenShareOff,
                              LucideIcon::captions, LucideIcon::captionsOff};
    QSet<QString> distinct;
    for (const auto icon : all) {
        distinct.insert(lucideMarkup(icon));
        const QImage picture = lucidePixmap(icon, Qt::white, 24, 1).toImage();
        ASSERT_EQ(picture.size(), QSize(24, 24));
        // Counts the pixels that are not fully transparent. More than 20 of the 576 means the
        // markup was really drawn, which comparing strings could not show.
        int inked = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) inked += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << int(icon);
    }
    // The set drops duplicates, so a size of 8 proves that no two icons share the same markup.
    EXPECT_EQ(distinct.size(), 8);
}

// ---- navigation ----

TEST(CallScreens, ACallOpensOneCallWindowThatConnectsAndAsksBeforeClosing) {
    CallScreenFixture f;
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() && f.current() && f.current()->connected.value(); }));
    // The call window is found by its key and not by a fixed number. Dereferencing the result
    // relies on the wait above having seen the window's page.
    const auto id = *shared::DesktopWindows::windowIdOf(QStringLiteral("call"));
    auto* window = f.windows->window(id);
    EXPECT_EQ(window->options.minimumSize, QSize(420, 480));
    EXPECT_EQ(window->options.size, QSize(960, 680));
    EXPECT_EQ(window->options.title, "Design");
    EXPECT_TRUE(CallPage::isShowing());
    CallPage* page = f.windowPage();
    EXPECT_EQ(page->titleLabel()->text(), "Design");
    EXPECT_FALSE(page->minimizeButton()->isVisible());  // a window does not minimize

    // Another call press brings this window forward and starts nothing.
    const int focused = window->focusCount;
    CallsAppRouter::openCallPage(QStringLiteral("conv-2"), QStringLiteral("Other"), true);
    CallsAppRouter::openJoinCallPage(QStringLiteral("c9"), QStringLiteral("Other"));
    flushEvents();
    EXPECT_EQ(f.windowCount(), 2);
    // Both presses, the start of another conversation's call and the join, end in the same window
    // being focused, hence plus two. The window count of 2 is the main window and the one call
    // window.
    EXPECT_EQ(window->focusCount, focused + 2);
    EXPECT_EQ(f.requests(QStringLiteral("/chat/api/conversations/conv-1/calls/")), 1);

    // Closing the window asks; "stay" keeps the call, Enter leaves it.
    EXPECT_TRUE(window->preventClose);
    // The close is detached and not awaited, because the test itself has to answer the dialog that
    // the close brings up.
    common::detach(window->closeWindow(), QStringLiteral("close"));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dialog = window->widget->findChild<QWidget*>("leaveCallDialog")); }));
    save(window->widget, "call_leave_dialog.png");
    click(dialog->findChild<QPushButton*>("callStay"));
    flushEvents();
    EXPECT_TRUE(f.current() && f.current()->connected.value());
    EXPECT_TRUE(f.callWindowOpen());

    common::detach(window->closeWindow(), QStringLiteral("close"));
    // Closing asks again after a "stay", so one refusal does not use up the question. The lookup
    // assigns `dialog` anew before the key goes to it.
    ASSERT_TRUE(processEventsUntil([&] { return (dialog = window->widget->findChild<QWidget*>("leaveCallDialog")); }));
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !f.callWindowOpen(); }));
    // The call was connected, so leaving it must be told to the server, exactly once. The window
    // may close before that request is counted, which is why the count is awaited separately.
    EXPECT_TRUE(processEventsUntil([&] { return f.leaves() == 1; }));
    EXPECT_EQ(ActiveCall::current(), nullptr);
    EXPECT_FALSE(CallPage::isShowing());
}

TEST(CallScreens, TheEndButtonBeforeTheConnectLeavesAtOnceWithoutALeaveRequest) {
    CallScreenFixture f;
    // The hook is set before the call opens because it has to reach the room before its connect
    // starts. With the connect held, the page stays in its connecting state long enough to press
    // the end button.
    f.prepareRoom = [](fakes::FakeCallRoom& room) { room.holdConnect = true; };
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() && !f.rooms.isEmpty(); }));
    CallPage* page = f.windowPage();
    ASSERT_TRUE(processEventsUntil([&] { return page->statusText()->text() == "Connecting…"; }));
    save(page->window(), "call_connecting.png");
    click(page->controls()->end());
    ASSERT_TRUE(processEventsUntil([&] { return !f.callWindowOpen(); }));
    // That no request was sent cannot be awaited, so pending work is given time first; a leave
    // request still on its way would then be counted.
    CallScreenFixture::settle();
    EXPECT_EQ(ActiveCall::current(), nullptr);
    EXPECT_EQ(f.leaves(), 0);
}

// Known codes get their own text, while an unknown code and a reply without a body share the
// general one. The microphone case also has a 500 reply waiting, so its different text shows that
// the refused permission decides the message and not the reply.
TEST(CallScreens, AFailedStartSaysWhyAndLeaves) {
    const struct {
        const char* name;
        FakeReply reply;
        bool microphone;
        const char* text;
    } cases[] = {
        {"a full call", FakeReply::json(409, Json{{"code", "call_full"}}), true, "This call is full"},
        {"an ended call", FakeReply::json(409, Json{{"code", "call_not_live"}}), true, "This call has ended"},
        {"an unknown code", FakeReply::json(400, Json{{"code", "odd"}}), true, "The call could not be started"},
        {"no answer", FakeReply::empty(500), true, "The call could not be started"},
        {"no microphone", FakeReply::empty(500), false, "Allow the microphone to join calls"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a new fixture, so no snack bar text, reply or current call carries over
        // from the case before.
        CallScreenFixture f;
        f.permissions->microphone = k.microphone;
        f.http.on("POST", "/chat/api/conversations/conv-1/calls/", k.reply);
        CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
        ASSERT_TRUE(processEventsUntil([&] { return f.snackBar() == QString::fromUtf8(k.text); }))
            << f.snackBar().toStdString();
        EXPECT_TRUE(processEventsUntil([&] { return !f.callWindowOpen(); }));
        CallScreenFixture::settle();
        EXPECT_EQ(ActiveCall::current(), nullptr);
    }
}

// A companion's join refused with `not_in_call` closes the window and brings up a question in
// place of an error message. Confirming it joins again, this time as an ordinary participant.
TEST(CallScreens, ACompanionNoLongerInTheCallIsOfferedToJoinAgain) {
    CallScreenFixture f;
    f.http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(403, Json{{"code", "not_in_call"}}));
    CallsAppRouter::openJoinCallPage(QStringLiteral("c1"), QStringLiteral("Design"), true);
    ASSERT_TRUE(processEventsUntil(
        [&] { return !f.callWindowOpen() && f.requests(QStringLiteral("/chat/api/calls/c1/join/")) == 1; }));
    CallScreenFixture::settle();
    QWidget* join = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        // Cleared on each pass, so that a button found earlier but hidden or gone by now is not
        // kept. The whole application is searched because the dialog does not belong to the call
        // window, which has closed.
        join = nullptr;
        for (auto* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("confirmButton") && w->isVisible()) join = w;
        return join != nullptr;
    }));
    auto* title = join->window()->findChild<QLabel*>(QStringLiteral("confirmTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "You are no longer in the call");
    EXPECT_TRUE(f.snackBar().isEmpty());
    // The companion attempt must not ask for the microphone. This is checked before the confirm,
    // since the ordinary join that follows is a different case.
    EXPECT_EQ(f.permissions->microphoneAsks, 0);
    // Replaces the refusal before the confirm is pressed; otherwise the second join would get the
    // same 403.
    f.http.on("POST", "/chat/api/calls/c1/join/", FakeReply::json(200, sessionJson("c1")));
    auto* button = qobject_cast<shared::ButtonWidget*>(join);
    ASSERT_NE(button, nullptr);
    // The click goes to the inner widget that `bouncing()` returns and not to the `ButtonWidget`
    // around it.
    click(button->bouncing());
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    EXPECT_FALSE(f.current()->companion);  // an ordinary join this time
}

TEST(CallScreens, TheRunningCallComesBackAsAPushedPageWithoutItsWindow) {
    CallScreenFixture f;
    auto call = ActiveCall::begin(QStringLiteral("Design"));
    // The call is started on its controller directly, without any page or window. `openActiveCall`
    // then has a running call to show and pushes its page in window 0, so the window count stays
    // at 1.
    ASSERT_TRUE(f.await(call->controller()->start(QStringLiteral("conv-1"), QStringLiteral("Design"), false)));
    CallsAppRouter::openActiveCall();
    ASSERT_TRUE(processEventsUntil([&] { return CallPage::isShowing(); }));
    auto* navigator = f.windows->window(0)->navigator;
    auto* page = navigator->findChild<CallPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(f.windowCount(), 1);
    EXPECT_TRUE(page->minimizeButton()->isVisible());
    // Minimizing while connected keeps the call for the floating panel.
    click(page->minimizeButton());
    ASSERT_TRUE(processEventsUntil([&] { return !CallPage::isShowing(); }));
    EXPECT_TRUE(ActiveCall::minimized());
    EXPECT_EQ(ActiveCall::current(), call);
    EXPECT_TRUE(call->controller()->connected.value());
    EXPECT_TRUE(processEventsUntil([&] { return ActiveCall::panel().value() == call; }));
}

// A new call ends the one whose page is still on screen (or sliding out):
// the old page sees its controller gone, paints and takes clicks without it,
// and touches nothing of the new call (the sanitizer sees any stale read).
TEST(CallScreens, APageWhoseCallEndedUnderItPaintsAndClicksWithoutItsController) {
    CallScreenFixture f;
    auto first = ActiveCall::begin(QStringLiteral("Design"));
    ASSERT_TRUE(f.await(first->controller()->start(QStringLiteral("conv-1"), QStringLiteral("Design"), false)));
    CallsAppRouter::openActiveCall();
    ASSERT_TRUE(processEventsUntil([&] { return CallPage::isShowing(); }));
    QPointer<CallPage> page = f.windows->window(0)->navigator->findChild<CallPage*>();
    ASSERT_TRUE(page);
    // A guarded pointer, because the controller goes away while the test still holds `first`.
    // Holding the `ActiveCall` therefore does not keep its controller alive once the call has
    // ended.
    QPointer<CallLiveKitController> ended = first->controller();

    auto second = ActiveCall::begin(QStringLiteral("Other"));
    ASSERT_TRUE(processEventsUntil([&] {
        // Objects given to `deleteLater` are not deleted by plain event processing outside a
        // running event loop, so those deletions are sent by hand on each pass. Without this the
        // wait for `ended` could run out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !ended;
    }));
    ASSERT_TRUE(page) << "the old page is still there";
    CallLiveKitController* now = second->controller();
    // The state of the new call is noted before the old page is clicked. A page that looked up the
    // current call in place of its own would switch these values.
    const bool micBefore = now->micOn.value();
    const bool cameraBefore = now->cameraEnabled.value();
    page->stage()->sync();
    EXPECT_FALSE(page->grab().isNull());
    click(page->controls()->microphone());
    click(page->controls()->camera());
    click(page->controls()->screenShare());
    flushEvents();
    EXPECT_EQ(now->micOn.value(), micBefore);
    EXPECT_EQ(now->cameraEnabled.value(), cameraBefore);
    EXPECT_FALSE(now->screenSharing.value());
}

TEST(CallScreens, AnOfficeRoomDuringACallHangsItUpFirst) {
    CallScreenFixture f;
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    const auto first = ActiveCall::current();
    // An optional, so that "the join was not called" can be told apart from "called without
    // video".
    std::optional<bool> joinVideo;
    const bool opened = f.await(CallsAppRouter::openRoomCall(
        [](const QString& code) { return code == "room_full" ? std::optional<QString>("Room full") : std::nullopt; },
        [&](bool video) -> QCoro::Task<common::Result<call_domain::CallSessionEntity>> {
            joinVideo = video;
            co_return common::Right<call_domain::CallSessionEntity>{call_domain::CallSessionEntity{
                call_domain::CallEntity{.id = QStringLiteral("room-call"), .status = call_domain::CallStatus::active},
                {QStringLiteral("wss://rooms.test/rtc"), QStringLiteral("t"), QStringLiteral("k")}}};
        },
        QStringLiteral("Blue room"), true));
    EXPECT_TRUE(opened);
    // Checked as soon as the opening has finished: by then the first call has sent its leave
    // request, so the two calls do not overlap on the server.
    EXPECT_EQ(f.leaves(), 1);  // the first call was left
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    EXPECT_NE(ActiveCall::current(), first);
    EXPECT_EQ(joinVideo, true);
    ASSERT_TRUE(processEventsUntil([&] { return f.windowPage() != nullptr; }));
    EXPECT_EQ(f.windowPage()->activeCall(), ActiveCall::current());
    EXPECT_EQ(f.windowPage()->titleLabel()->text(), "Blue room");
    // The result must exist and already be completed, as the room's own connect has finished by
    // now. The null check comes first because the next line dereferences it.
    ASSERT_TRUE(ActiveCall::current()->connectResult);
    EXPECT_TRUE(ActiveCall::current()->connectResult->isCompleted());
}

TEST(CallScreens, AResumedPageWithoutACallStartsNothingAndLeaves) {
    CallScreenFixture f;
    CallsAppRouter::showCall(CallPage::resumed(), QString());
    flushEvents();
    EXPECT_TRUE(processEventsUntil([&] { return !f.callWindowOpen(); }));
    EXPECT_EQ(ActiveCall::current(), nullptr);
    // Not a single request may go out: a resumed page finds its call in `ActiveCall` and must not
    // start one when there is none.
    EXPECT_TRUE(f.http.requests().isEmpty());
}

// ---- the stage, controls and banner on a live call ----

TEST(CallScreens, TheStageShowsASpotlightThenAGridWithRingingTiles) {
    CallScreenFixture f;
    // This session is not used as a reply. Only its `call` part is sent later, as a `call.updated`
    // frame, so Cy starts ringing in a call that is already running.
    Json ringing = sessionJson("c1");
    ringing["call"]["participants"] =
        Json::array({{{"user", {{"sso_id", "cy"}, {"display_name", "Cy Rung"}}}, {"state", "ringing"}}});
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    CallPage* page = f.windowPage();
    CallStage* stage = page->stage();

    // Alone: one edge-to-edge tile.
    ASSERT_EQ(stage->participantTiles().size(), 1);
    EXPECT_EQ(stage->participantTiles()[0]->geometry(), stage->rect());
    EXPECT_EQ(stage->pictureInPicture(), nullptr);

    // Two: the other fills the stage, oneself in a small picture.
    f.room().addRemote(remote(QStringLiteral("bo"), QStringLiteral("Bo")));
    ASSERT_TRUE(processEventsUntil([&] { return stage->pictureInPicture() != nullptr; }));
    EXPECT_FALSE(stage->isGrid());
    // Sizes are in scaled units, so the expected values go through `shared::units`, with one pixel
    // allowed for rounding. `QRect::right()` is the last pixel inside, hence the extra 1 when the
    // right margin is worked out.
    const QRect pip = stage->pictureInPicture()->geometry();
    EXPECT_NEAR(pip.width(), shared::units::w(100), 1);
    EXPECT_NEAR(pip.height(), shared::units::h(140), 1);
    EXPECT_NEAR(stage->width() - pip.right() - 1, shared::units::w(12), 1);
    save(page->window(), "call_one_to_one.png");

    // Someone is rung: the grid, with a ringing tile.
    f.publish(CallControllerFixture::frame("call.updated", {{"call", ringing["call"]}}));
    // Only two people are in the call, which alone would give the spotlight. The ringing person is
    // what switches the stage to the grid.
    ASSERT_TRUE(processEventsUntil([&] { return stage->isGrid() && stage->ringingTiles().size() == 1; }));
    EXPECT_EQ(stage->ringingTiles()[0]->objectName(), "ringing_cy");
    const QRect a = stage->participantTiles()[0]->geometry();
    // The tile's sides are whole pixels, so the ratio can miss 16:9 slightly; 0.02 allows for
    // that.
    EXPECT_NEAR(double(a.width()) / a.height(), 16.0 / 9.0, 0.02);
    save(page->window(), "call_grid_ringing.png");

    // A speaking change reaches only the speaker's tile.
    auto* boTile = stage->tileOf(QStringLiteral("PA_bo"));
    ASSERT_NE(boTile, nullptr);
    auto bo = remote(QStringLiteral("bo"), QStringLiteral("Bo"));
    bo.speaking = true;
    bo.audioLevel = 0.8;
    f.room().updateRemote(bo);
    flushEvents();
    EXPECT_EQ(stage->tileOf(QStringLiteral("PA_bo")), boTile);  // the same tile, updated in place
}

// Walks along the row of one connected call: microphone switch, device menu, screen share, then
// transcription. The steps build on each other, since the call and its controls stay the same
// throughout.
TEST(CallScreens, TheControlRowFollowsTheCall) {
    CallScreenFixture f;
    f.devices->setDevices(
        {{"m1", "Desk mic", "audioinput", {}}, {"m2", "  ", "audioinput", {}}, {"s1", "Speakers", "audiooutput", {}}});
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    auto* controls = f.windowPage()->controls();
    auto& c = *f.current();
    ASSERT_NE(controls->microphone(), nullptr);
    // The chevron is awaited because the device list reaches the button after the connect. The
    // clicks below depend on it: one aims at the round part on the left, the other 8 pixels from
    // the right edge.
    ASSERT_TRUE(processEventsUntil([&] { return controls->microphone()->hasChevron(); }));
    EXPECT_TRUE(controls->transcription()->isVisible());

    // The microphone part switches the microphone.
    click(controls->microphone(), QPoint(controls->microphone()->height() / 2, controls->microphone()->height() / 2));
    ASSERT_TRUE(processEventsUntil([&] { return !c.micOn.value(); }));
    EXPECT_EQ(controls->microphone()->fill(), QColor(Qt::white));
    // The chevron opens the device menu.
    const QPoint chevron(controls->microphone()->width() - 8, controls->microphone()->height() / 2);
    click(controls->microphone(), chevron);
    ASSERT_TRUE(processEventsUntil([&] { return controls->microphone()->menu() != nullptr; }));
    QMenu* menu = controls->microphone()->menu();
    // Writes the menu as plain text: `|` is an empty separator, `*` a checked entry and `~` a
    // disabled one. Headings are disabled, and so is the device in use. The microphone whose label
    // is only spaces appears as "Other device".
    QStringList items;
    for (auto* action : menu->actions())
        items << (action->isSeparator() && action->text().isEmpty()
                      ? QStringLiteral("|")
                      : action->text() + (action->isChecked() ? "*" : "") + (action->isEnabled() ? "" : "~"));
    EXPECT_EQ(items, QStringList({"Microphone~", "Desk mic*~", "Other device", "|", "Speaker~", "Speakers*~"}));
    save(menu, "call_device_menu.png");
    for (auto* action : menu->actions())
        if (action->text() == "Other device") action->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return c.selectedMicrophoneId.value() == QStringLiteral("m2"); }));
    // The choice must reach the room as well, not just the controller's selected id.
    EXPECT_EQ(f.room().audioInputId(), QStringLiteral("m2"));
    menu->close();

    // Cancelling the source dialog shares nothing; a picked source is shared.
    std::optional<QString> pick;
    // The picker captures `pick` by reference, so one picker serves both taps: it returns nothing
    // at first and `screen:0` once that has been assigned. `pick` must outlive the clicks.
    controls->setSourcePicker([&](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return pick; });
    click(controls->screenShare());
    flushEvents();
    EXPECT_FALSE(c.screenSharing.value());
    // The next tap once the button's debounce has passed.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(1200));
    pick = QStringLiteral("screen:0");
    click(controls->screenShare());
    ASSERT_TRUE(processEventsUntil([&] { return c.screenSharing.value(); }));
    EXPECT_EQ(f.room().sharedSource, "screen:0");
    EXPECT_TRUE(
        processEventsUntil([&] { return controls->screenShare()->shownLook().fill == QColor::fromRgba(0xFF0F766E); }));

    // A refused transcription says so.
    f.http.on("POST", "/chat/api/calls/c1/transcription/", FakeReply::json(403, Json::object()));
    // The refusal carries no code, so the general text about the transcription is expected.
    click(controls->transcription());
    EXPECT_TRUE(processEventsUntil([&] { return f.snackBar() == "The transcription could not be switched"; }));
}

TEST(CallScreens, ACompanionRowHasNoMicrophone) {
    CallScreenFixture f;
    CallsAppRouter::openJoinCallPage(QStringLiteral("c1"), QStringLiteral("Design"), true);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    auto* controls = f.windowPage()->controls();
    EXPECT_EQ(controls->microphone(), nullptr);
    // The camera button is still there without the microphone, and it comes before the screen
    // share.
    EXPECT_LT(controls->camera()->x(), controls->screenShare()->x());
}

TEST(CallScreens, TheLobbyBannerAnswersGuestsOneAtATime) {
    CallScreenFixture f;
    f.http.on("POST", "/chat/api/conversations/conv-1/calls/",
              FakeReply::json(201, sessionJson("c1", "active", "m-1")));
    Json many = Json::array();
    for (int i = 1; i <= 8; ++i)
        many.push_back({{"id", "g" + std::to_string(i)}, {"name", i == 2 ? "" : "Guest " + std::to_string(i)}});
    f.http.on("GET", "/chat/api/meetings/m-1/lobby/", FakeReply::json(200, Json{{"waiting", many}}));
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->lobbyGuests.value().size() == 8; }));
    auto* banner = f.windowPage()->lobbyBanner();
    ASSERT_TRUE(processEventsUntil([&] { return banner->isVisible(); }));
    EXPECT_EQ(banner->headerText(), "8 people are waiting in the lobby");
    EXPECT_LE(banner->height(), CallLobbyBanner::kMaxHeight);
    // Eight guests overflow the banner's list, which scrolls once laid out.
    EXPECT_TRUE(processEventsUntil([&] { return banner->list()->verticalScrollBar()->maximum() > 0; }));
    // Looks for a label that reads exactly "Guest". The others read "Guest 1", "Guest 3" and so
    // on, so only the guest without a name can match.
    bool guestShown = false;
    for (auto* label : banner->findChildren<QLabel*>()) guestShown |= label->text() == "Guest";
    EXPECT_TRUE(guestShown);
    save(f.windowPage()->window(), "call_lobby_banner.png");

    // While g1's answer runs its buttons wait; g3's stay usable.
    f.http.on("POST", "/chat/api/meetings/m-1/lobby/g1/admit/",
              FakeReply::json(200, Json{{"waiting", Json::array()}}).after(std::chrono::milliseconds(300)));
    click(banner->admitButton("g1"));
    // The buttons are read right after the click, while the reply is still held back for 300 ms,
    // so they must be disabled before the request is answered. Only g1's pair waits.
    EXPECT_FALSE(banner->admitButton("g1")->isEnabled());
    EXPECT_FALSE(banner->declineButton("g1")->isEnabled());
    EXPECT_TRUE(banner->admitButton("g3")->isEnabled());
    click(banner->admitButton("g1"));  // ignored while the first runs
    // The reply's empty `waiting` list replaces all eight guests at once, not just the one who was
    // admitted. The banner then hides, as it has nobody to list.
    ASSERT_TRUE(processEventsUntil([&] { return f.current()->lobbyGuests.value().isEmpty(); }));
    EXPECT_EQ(f.requests(QStringLiteral("/chat/api/meetings/m-1/lobby/g1/admit/")), 1);
    EXPECT_TRUE(processEventsUntil([&] { return !banner->isVisible(); }));

    // One guest: the single title; a refused answer says so.
    f.publish(CallControllerFixture::frame(
        "meeting.lobby",
        {{"meeting_id", "m-1"}, {"call_id", "c1"}, {"waiting", Json::array({{{"id", "g9"}, {"name", "Nine"}}})}}));
    ASSERT_TRUE(processEventsUntil([&] { return banner->isVisible(); }));
    EXPECT_EQ(banner->headerText(), "Someone is waiting in the lobby");
    // The same code gives the same text as for a failed start, so the lobby's answers share that
    // wording.
    f.http.on("POST", "/chat/api/meetings/m-1/lobby/g9/decline/", FakeReply::json(403, Json{{"code", "call_full"}}));
    click(banner->declineButton("g9"));
    EXPECT_TRUE(processEventsUntil([&] { return f.snackBar() == "This call is full"; }));
    // A refusal leaves the guest waiting, so the button has to become usable again for another
    // try.
    EXPECT_TRUE(processEventsUntil([&] { return banner->declineButton("g9")->isEnabled(); }));
}

TEST(CallScreens, InvitedBusyPeopleAreNamed) {
    CallScreenFixture f;
    QSet<QString> excluded;
    // The picker is held in static state and refers to a local variable, so it must be taken out
    // again before this test's variables are gone.
    CallPage::callPeoplePicker() = [&](QSet<QString> ids) -> QCoro::Task<std::optional<QList<QString>>> {
        excluded = ids;
        co_return QList<QString>{"bo", "cy", "di"};
    };
    // Names come from the call's participants where they are known there. `bo` and `cy` are listed
    // with display names, while `di` is not among the participants and is shown by id, which gives
    // "Busy: Bo, Cy, di". `ed` is in the call but not in the busy list, so he is left out.
    Json invited = callJson("c1");
    invited["participants"] = Json::array({{{"user", {{"sso_id", "bo"}, {"display_name", "Bo"}}}, {"state", "busy"}},
                                           {{"user", {{"sso_id", "cy"}, {"display_name", "Cy"}}}, {"state", "busy"}},
                                           {{"user", {{"sso_id", "ed"}}}, {"state", "joined"}}});
    f.http.on("POST", "/chat/api/calls/c1/invite/",
              FakeReply::json(200, Json{{"call", invited}, {"busy", {"bo", "cy", "di"}}}));
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    auto* add = f.windowPage()->addPeopleButton();
    ASSERT_TRUE(processEventsUntil([&] { return add->isVisible(); }));
    click(add);
    EXPECT_TRUE(processEventsUntil([&] { return f.snackBar() == "Busy: Bo, Cy, di"; })) << f.snackBar().toStdString();
    CallPage::callPeoplePicker() = nullptr;
}

// The header of a running call: the add-people button lies inside the page,
// and the status line keeps room for its whole text when people join and
// make it longer.
TEST(CallScreens, TheHeaderKeepsItsButtonInsideAndItsStatusWhole) {
    CallScreenFixture f;
    CallPage::callPeoplePicker() = [](QSet<QString>) -> QCoro::Task<std::optional<QList<QString>>> {
        co_return std::nullopt;
    };
    // The guard also clears the static picker when a failed ASSERT returns early, so the tests
    // after this one do not inherit it.
    const auto unset = qScopeGuard([] { CallPage::callPeoplePicker() = nullptr; });
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    CallPage* page = f.windowPage();
    auto* add = page->addPeopleButton();
    ASSERT_TRUE(processEventsUntil([&] { return add->isVisible(); }));
    EXPECT_TRUE(page->rect().contains(add->geometry())) << "the button lies at " << add->x() << " of " << page->width();
    // `right()` is the last pixel inside, so the margin is the page width minus 1 minus that. With
    // a width of 960 and a scale of 1, a right edge at 943 gives 16.
    EXPECT_NEAR(page->width() - 1 - add->geometry().right(), shared::units::w(16), 1);

    auto* status = page->findChild<CallStatusText*>(QStringLiteral("callStatusText"));
    ASSERT_TRUE(status);
    // Only the length is compared, so the test does not depend on the exact wording, just on the
    // text growing when Bo and Cy join.
    const QString before = status->text();
    f.room().addRemote(remote(QStringLiteral("bo"), QStringLiteral("Bo")));
    f.room().addRemote(remote(QStringLiteral("cy"), QStringLiteral("Cy")));
    ASSERT_TRUE(processEventsUntil([&] { return status->text().size() > before.size(); }))
        << status->text().toStdString();
    // The label is laid out again after its text has changed, so the width is awaited. Comparing
    // with `sizeHint()` shows that the longer text is not cut off.
    EXPECT_TRUE(processEventsUntil([&] { return status->width() >= status->sizeHint().width(); }))
        << "the status line \"" << status->text().toStdString() << "\" has " << status->width() << " of "
        << status->sizeHint().width() << " pixels";
    page->grab().save(screenshotPath(QStringLiteral("call_header_three_people.png")));
}

TEST(CallScreens, ASharedScreenSitsBesideThePictureAndGoesFullScreen) {
    CallScreenFixture f;
    CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
    ASSERT_TRUE(processEventsUntil([&] { return f.current() && f.current()->connected.value(); }));
    CallPage* page = f.windowPage();
    CallStage* stage = page->stage();
    // Bo shares a screen: a slide with a title bar and some text lines.
    auto screen = std::make_shared<fakes::FakeVideoTrack>();
    // A light slide with a dark bar and six lines that grow shorter, from 900 down to 450 pixels.
    // This makes the shared screen easy to recognize in the saved pictures.
    QImage slide(1280, 720, QImage::Format_RGB32);
    slide.fill(QColor(0xF3, 0xF4, 0xF6));
    {
        QPainter p(&slide);
        p.fillRect(0, 0, 1280, 90, QColor(0x0F, 0x76, 0x6E));
        for (int i = 0; i < 6; ++i) p.fillRect(80, 160 + i * 80, 900 - i * 90, 28, QColor(0x9C, 0xA3, 0xAF));
    }
    screen->push(slide);
    auto bo = remote(QStringLiteral("bo"), QStringLiteral("Bo"));
    // The track is published as a screen share and not as a camera, which is what puts the
    // full-screen button on the stage.
    bo.videoPublications = {{QStringLiteral("TR_screen"), VideoSource::ScreenShare, false, screen}};
    f.room().addRemote(bo);
    ASSERT_TRUE(
        processEventsUntil([&] { return stage->fullScreenButton() && stage->fullScreenButton()->isVisible(); }));
    const QRect pip = stage->pictureInPicture()->geometry();
    const QRect main = stage->tileOf(QStringLiteral("PA_bo"))->geometry();
    EXPECT_LT(main.right(), pip.left());               // the screen beside the picture
    EXPECT_GE(main.top(), int(page->topInset()) - 1);  // between the bars
    // `bottom() + 1` is the first row below the picture, so the button starts a gap of 12 scaled
    // units further down and is as wide as the picture.
    EXPECT_EQ(stage->fullScreenButton()->geometry().top(), pip.bottom() + 1 + int(shared::units::h(12)));
    EXPECT_EQ(stage->fullScreenButton()->width(), pip.width());
    save(page->window(), "call_shared_screen.png");

    click(stage->fullScreenButton());
    ASSERT_TRUE(processEventsUntil([&] { return page->fullScreenView() != nullptr; }));
    // The sid names whose screen fills the page, so it must be Bo's. It is empty again once the
    // view has closed, which is what the last check waits for.
    EXPECT_EQ(page->fullScreenSid(), QStringLiteral("PA_bo"));
    flushEvents();
    save(page->window(), "call_full_screen.png");
    // Escape goes back to the stage.
    QTest::keyClick(static_cast<QWidget*>(page->fullScreenView()), Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !page->fullScreenSid(); }));
}
