#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <QLabel>

#include "fake_flat.h"
#include "shared/framework/navigator.h"
#include "tessival/create_view_error.h"
#include "tessival/displays.h"
#include "tessival/tessival.h"

using namespace tessival;

namespace {

// The guard of a window: answers with a stored value when told to.
struct Guard : WindowListenerCallbacks {
    std::function<void(bool)> pending;
    int asked = 0;
    // Keeps the answer instead of giving it, so the close stays undecided until the test calls
    // pending. That leaves room to check what happens while a user is still thinking.
    void onWindowClose(std::function<void(bool)> answer) override {
        ++asked;
        pending = std::move(answer);
    }
};

class ViewsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the bridge is made, since a reset also drops the event callback.
        fake::Plugin::get().reset();
        bridge = std::make_unique<FfiBridge>(fake::Plugin::get().api());
        placement = std::make_unique<WindowPositionCalculator>(
            WindowPositionCalculator::forScreens(bridge->api(), [] { return 1.0; }));
        ViewsManager::Timeouts t;
        // Shortened so that a test can sit a close wait out; the first-frame timeout keeps its
        // default.
        t.closeWaitMs = kCloseWaitMs;
        manager = std::make_unique<ViewsManager>(*bridge, host, clock, *placement, WindowOptions{}, t);
        manager->initMainView(nullptr);
        // The fake host never draws, so even the main window's first frame has to be reported by
        // hand.
        host.onFirstFrame(0);
    }
    // Opens windows whose engine views exist at once.
    void openWindows(QList<qint64> ids) {
        for (qint64 id : ids) {
            // Set before every create, so the native side hands out exactly the id asked for and
            // the ids may have gaps, as in {1, 3, 5}. The host lists the id before the create as
            // well, so the manager finds the engine view there.
            fake::Plugin::get().nextId = id;
            host.live << id;
            manager->createWindow(
                {}, [&](qint64 r) { manager->registerWindow(r, nullptr); }, nullptr);
            host.onFirstFrame(id);  // drawn at once
        }
    }
    // How long a close waits for a window that does not answer.
    static constexpr int kCloseWaitMs = 300;

    // Lets the steps deferred to the next turns and frames run.
    void settle() {
        // Timestamps are made up and little real time passes, so a close wait does not run out in
        // here. Steps of 200 ms exceed the 150 ms a fade lasts, so a fade ends on its second
        // frame.
        qint64 now = 1000;
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
            clock.frame(now += 200);
        }
    }
    // Runs turns with a frame each until `done` holds; false after five seconds.
    bool settleUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        qint64 now = 1000;
        // The condition is checked before the limit, so one that already holds returns true
        // without a turn. The limit is real time, unlike the frames' timestamps.
        while (!done()) {
            if (t.elapsed() > 5000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            clock.frame(now += 200);
        }
        return true;
    }
    // Runs turns with frames for `ms`: for what must not happen meanwhile.
    void settleFor(int ms) {
        QElapsedTimer t;
        t.start();
        qint64 now = 1000;
        // Real time has to pass here because close waits run on real timers; frames keep coming so
        // that nothing stalls for want of one.
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            clock.frame(now += 200);
        }
    }
    QList<qint64> destroyed() const { return fake::Plugin::get().destroyed; }

    // Members are destroyed in reverse order, so the manager goes before the placement, bridge,
    // clock and host it was built on.
    fake::Host host;
    fake::Clock clock;
    std::unique_ptr<FfiBridge> bridge;
    std::unique_ptr<WindowPositionCalculator> placement;
    std::unique_ptr<ViewsManager> manager;
};

TEST_F(ViewsManagerTest, ShiftsViewIdsAsTheExamplesSay) {
    // Ordinary run: main real 0, then 1, 2, 3.
    openWindows({1, 2, 3});
    // With the main window at real id 0 and no gap after it, a public id is the real id plus 1: 0,
    // 1, 2, 3 become 1, 2, 3, 4.
    EXPECT_EQ(manager->allShiftedWindowIds(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(manager->shiftedToReal(1), 0);
    EXPECT_EQ(manager->shiftedToReal(3), 2);
}

TEST(ViewIdShift, AfterARestartAndWithAReplacementMainWindow) {
    fake::Plugin::get().reset();
    FfiBridge bridge(fake::Plugin::get().api());
    fake::Host host;
    fake::Clock clock;
    WindowPositionCalculator placement(
        [] { return tessival::Display{QStringLiteral("1"), QSizeF(100, 100), {}, {}, {}, {}, {}}; });
    {
        // The scope ends this manager before the next is made on the same bridge.
        ViewsManager m(bridge, host, clock, placement, {});
        m.initMainView(nullptr);
        m.registerWindow(5, nullptr);
        m.registerWindow(6, nullptr);
        EXPECT_EQ(m.allShiftedWindowIds(), (QList<qint64>{1, 2, 3}));
        // The secondary ids begin at 5, and the shift of 3 closes the gap: 5 becomes 2 and 6
        // becomes 3. The main window, real id 0, still gets public id 1.
        EXPECT_EQ(m.shift(), 3);
    }
    {
        // The engine's first view is gone: a replacement main window is made.
        host.live = {3, 7};
        fake::Plugin::get().nextId = 7;
        WindowOptions main;
        main.size = QSizeF(1280, 820);
        main.title = QStringLiteral("Quorvel");
        ViewsManager m(bridge, host, clock, placement, main);
        // Has to come before initMainView, which then creates a window natively instead of taking
        // over view 0.
        m.setMainViewExisted(false);
        m.initMainView(nullptr);
        // Centred on a display of 100 x 100: (100 - 1280) / 2 is -590 and (100 - 820) / 2 is -360.
        // A window larger than the display is not pushed back inside.
        EXPECT_TRUE(fake::Plugin::get().calls.contains(QStringLiteral("create 1280x820 at -590,-360 \"Quorvel\"")))
            << fake::Plugin::get().calls.join('\n').toStdString();
        EXPECT_EQ(m.allRealWindowIds(), QList<qint64>{7});
        m.registerWindow(8, nullptr);
        // Here the main window itself has real id 7, so the shift is 6: 7 becomes 1 and 8 becomes
        // 2.
        EXPECT_EQ(m.shift(), 6);
        EXPECT_EQ(m.allShiftedWindowIds(), (QList<qint64>{1, 2}));
    }
    {
        fake::Plugin::get().nextId = -1;
        ViewsManager m(bridge, host, clock, placement, {});
        m.setMainViewExisted(false);
        // A failed main window throws and must leave no entry behind, as the next check shows.
        EXPECT_THROW(m.initMainView(nullptr), std::runtime_error);
        EXPECT_TRUE(m.allRealWindowIds().isEmpty());
    }
}

TEST(Placement, ScoresAndCentres) {
    tessival::Display left{QStringLiteral("a"), QSizeF(1000, 800), QPointF(0, 0), {}, QRectF(0, 0, 1000, 800), {}, {}};
    tessival::Display right{QStringLiteral("b"),
                            QSizeF(1000, 800),
                            QPointF(1000, 0),
                            QSizeF(1000, 760),
                            QRectF(1000, 0, 1000, 800),
                            {},
                            {}};
    struct Case {
        QPointF point;
        double leftScore;
    };
    const Case cases[] = {
        {QPointF(10, 10), 110},     // inside both rectangles
        {QPointF(1000, 10), 55},    // on the right edge: not contained, distance 0
        {QPointF(-500, 10), 27.5},  // 500 to the left: half the weights
    };
    // Touching the edge earns 55, half of the 110 for a point inside, and 500 away that halves
    // again to 27.5.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(DisplayMatcher::scoreOf(left, c.point, c.point), c.leftScore);
    EXPECT_EQ(DisplayMatcher::pick({left, right}, left, QPointF(1500, 10), QPointF(1500, 10)).id, QStringLiteral("b"));
    // The point lies far from every display in the list, yet the pick still comes from the list
    // and not from the second argument. Of two equal candidates either would carry the id "a".
    EXPECT_EQ(DisplayMatcher::pick({left, left}, right, QPointF(5000, 10), QPointF(5000, 10)).id, QStringLiteral("a"));
    tessival::Display noPhysical = left;
    noPhysical.physicalBounds.reset();
    // Without physical bounds only the rectangle of position and size counts, which gives 30; the
    // physical one accounts for the other 80 of the 110.
    EXPECT_DOUBLE_EQ(DisplayMatcher::scoreOf(noPhysical, QPointF(10, 10), QPointF(10, 10)), 30);

    WindowPositionCalculator calc([&] { return right; });
    // The height is taken from the visible 760, not the full 800, so y is 380 - 360 = 20. The x of
    // 1049.5 keeps its half pixel.
    EXPECT_EQ(calc.calcWindowPosition(QSizeF(901, 720)), QPointF(1000 + 500 - 450.5, 380 - 360));
    // A window of width 3000 starts at x = 0, left of the display's own edge at 1000: the centre
    // is kept and nothing is clamped.
    EXPECT_EQ(calc.calcWindowPosition(QSizeF(3000, 100)), QPointF(1000 + 500 - 1500, 330));
}

TEST(Placement, TheScreenCalculatorOutlivesTheTableItWasMadeFrom) {
    fake::Plugin::get().reset();
    std::optional<WindowPositionCalculator> calc;
    {
        tessival::FlatApi api = fake::Plugin::get().api();
        calc.emplace(WindowPositionCalculator::forScreens(api, [] { return 1.0; }));
        api = tessival::FlatApi{};  // the caller's table is emptied before it goes
    }
    // Centred in the fake's work area of 1920 x 1040.
    EXPECT_EQ(calc->calcWindowPosition(QSizeF(800, 600)), QPointF(560, 220));
}

TEST(Animation, FadesInFourFramesFiftyMillisecondsApart) {
    fake::Clock clock;
    QList<double> values;
    int shown = 0;
    ViewAnimationController animations(
        clock, [&](qint64, double v) { values << v; }, [&](qint64) { ++shown; });
    bool done = false;
    animations.animateOpen(3, true, [&] { done = true; });
    // The window is shown as soon as the fade is started, before any frame, already at opacity 0.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(values, QList<double>({0, 0}));  // set to 0, then the start value
    for (qint64 t : {1000, 1050, 1100}) {
        clock.frame(t);
        EXPECT_FALSE(done);
    }
    clock.frame(1150);
    EXPECT_TRUE(done);
    // The first frame's timestamp is the zero of the fade: 1000 gives 0, 1050 and 1100 are a third
    // and two thirds of 150 ms, and 1150 gives 1. The end value is then set once more, which makes
    // seven values out of two at the start and four frames.
    const QList<double> expected{0, 0, 0, easeIn(1.0 / 3), easeIn(2.0 / 3), 1, 1};
    ASSERT_EQ(values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-9) << i;
    EXPECT_LT(easeIn(1.0 / 3), 1.0 / 3);  // ease-in starts slowly

    // A newer animation stops the older one at its next frame.
    values.clear();
    bool openDone = false, closeDone = false;
    animations.animateOpen(3, true, [&] { openDone = true; });
    animations.animateClose(3, true, [&] { closeDone = true; });
    // Drops what both starts wrote at once, so that the list shows the next frame alone.
    values.clear();
    clock.frame(2000);
    // A fade that was overtaken still calls its callback; code waiting for the open to end would
    // otherwise hang.
    EXPECT_TRUE(openDone);
    EXPECT_EQ(values, QList<double>({1}));  // only the close fade's first frame
    clock.frame(2150);
    EXPECT_TRUE(closeDone);
}

TEST_F(ViewsManagerTest, ShowsANewWindowAfterItsFirstFrameOrAfterTenSeconds) {
    EXPECT_EQ(ViewsManager::Timeouts{}.firstFrameMs, 10000);
    fake::Plugin::get().nextId = 4;
    host.live << 4;
    // A value no window here gets, so the final check cannot pass before the callback has run.
    qint64 shownId = -2;
    WindowOptions options;
    options.size = QSizeF(900, 720);
    options.title = QStringLiteral("chat:7");
    manager->createWindow(
        options, [&](qint64 r) { manager->registerWindow(r, nullptr); }, [&](qint64 r) { shownId = r; });
    // A reference to the live list, so the checks below also see calls made after this line.
    const QStringList& calls = fake::Plugin::get().calls;
    // Centred in the work area: (1920 - 900) / 2 is 510 and (1040 - 720) / 2 is 160.
    EXPECT_TRUE(calls.contains(QStringLiteral("create 900x720 at 510,160 \"chat:7\"")))
        << calls.join('\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("title 4 chat:7")));
    // The window exists and has its title but stays hidden until the host reports the first frame
    // of view 4.
    EXPECT_FALSE(calls.contains(QStringLiteral("show 4")));
    host.onFirstFrame(4);
    EXPECT_TRUE(calls.contains(QStringLiteral("show 4")));
    EXPECT_TRUE(settleUntil([&] { return shownId == 4; }));
}

TEST_F(ViewsManagerTest, ClosesNewestFirstThenTheMainWindowThenQuits) {
    openWindows({1, 3, 5});
    fake::Plugin::get().calls.clear();
    bridge->softCloseWindow(0);
    // The fake sets quit only when window 0 is closed with confirm set, so this waits for the
    // whole cascade.
    ASSERT_TRUE(settleUntil([] { return fake::Plugin::get().quit; }));
    EXPECT_EQ(destroyed(), (QList<qint64>{5, 3, 1, 0}));
    EXPECT_TRUE(fake::Plugin::get().quit);
    const QStringList& calls = fake::Plugin::get().calls;
    EXPECT_LT(calls.indexOf(QStringLiteral("hide 0")), calls.lastIndexOf(QStringLiteral("close 0")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ignore 0 1")));
}

TEST_F(ViewsManagerTest, AGuardsRefusalResetsPreConfirmAndStopsTheCascade) {
    openWindows({1, 3, 5});
    Guard guard;
    manager->addListener(3, &guard);
    // Set straight in the fake, which goes by this flag to send the close request to the guard
    // instead of confirming it.
    fake::Plugin::get().preventClose[3] = true;
    bridge->softCloseWindow(0);
    ASSERT_TRUE(settleUntil([&] { return guard.asked == 1; }));
    // The user thinks longer than any close wait lasts.
    settleFor(2 * kCloseWaitMs);
    ASSERT_EQ(guard.asked, 1);
    // Window 5 is newer and has closed before 3 is asked. Neither 1 nor the main window may go
    // while the answer is open.
    EXPECT_EQ(destroyed(), (QList<qint64>{5}));
    // The flag stays set while the guard thinks, and only the refusal clears it; left set, a later
    // request would skip the pre-confirm step.
    EXPECT_TRUE(fake::Plugin::get().preConfirm[3]);
    guard.pending(false);
    ASSERT_TRUE(settleUntil([] { return !fake::Plugin::get().preConfirm[3]; }));
    settleFor(kCloseWaitMs);  // the cascade, stopped, closes nothing more meanwhile
    EXPECT_FALSE(fake::Plugin::get().preConfirm[3]);
    EXPECT_FALSE(fake::Plugin::get().preConfirm[0]);
    EXPECT_EQ(destroyed(), (QList<qint64>{5}));
    // A refusal stops the cascade but undoes nothing: 5 is gone, and 3, 1 and the main window
    // stay.
    EXPECT_EQ(manager->allRealWindowIds(), (QList<qint64>{0, 1, 3}));
    EXPECT_FALSE(fake::Plugin::get().quit);
}

TEST_F(ViewsManagerTest, AWindowThatNeverAnswersEndsTheWaitAsARefusal) {
    openWindows({1, 2});
    // Window 2 swallows its close request: the native side never answers.
    tessival::FlatApi api = fake::Plugin::get().api();
    auto realClose = api.closeWindow;
    // Static, so that the lambda below can reach the original function without a capture.
    static decltype(realClose) s_close = realClose;
    api.closeWindow = [](int64_t id) {
        if (id != 2) s_close(id);
    };
    // The manager was built on the old bridge, so it has to go before that bridge is replaced.
    manager.reset();
    bridge = std::make_unique<FfiBridge>(api);
    constexpr int kSilentWaitMs = 200;
    manager = std::make_unique<ViewsManager>(*bridge, host, clock, *placement, WindowOptions{},
                                             ViewsManager::Timeouts{10000, kSilentWaitMs});
    manager->initMainView(nullptr);
    // A new manager knows none of the windows opened before, though the host still lists their
    // views, so both are registered again.
    manager->registerWindow(1, nullptr);
    manager->registerWindow(2, nullptr);
    std::optional<bool> result;
    QElapsedTimer waiting;
    waiting.start();
    manager->closeView(2, [&](bool closed) { result = closed; });
    settle();
    // Many frames have passed but hardly any real time, so the close must still be undecided.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(settleUntil([&] { return result.has_value(); }));
    // A coarse timer may fire up to a twentieth early, rounded to whole milliseconds.
    EXPECT_GE(waiting.elapsed(), kSilentWaitMs * 9 / 10) << "the close waited its time out";
    EXPECT_FALSE(*result);
    // The main window's cascade stops at the silent window and stays open.
    bridge->softCloseWindow(0);
    // Twice the wait lets the cascade's own wait for window 2 run out, so the checks see its
    // outcome and not a cascade still under way.
    settleFor(2 * kSilentWaitMs);
    EXPECT_FALSE(fake::Plugin::get().quit);
    EXPECT_TRUE(manager->isRegistered(0));
}

TEST_F(ViewsManagerTest, ClosingAnUnknownWindowGivesFalseAtOnce) {
    std::optional<bool> result;
    manager->closeView(42, [&](bool r) { result = r; });
    // No turn of the event loop has run, so the callback was called inside closeView.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

TEST(Bridge, TextsAreCutAt8191BytesAndEventsBecomeMaps) {
    char buffer[8192];
    std::memset(buffer, 'x', sizeof buffer);
    // One character more than fits beside the terminator. The buffer was filled with 'x' first, so
    // a missing terminator would show in the length.
    FfiBridge::writeStr(buffer, QString(8192, QLatin1Char('a')));
    EXPECT_EQ(qstrlen(buffer), 8191u);
    FfiBridge::writeStr(buffer, QStringLiteral("ab"));
    // The end mark must be written right after the short text, or the rest of the longer one would
    // still be read.
    EXPECT_EQ(buffer[2], '\0');
    EXPECT_FALSE(FfiBridge::eventArguments("taskbarMenuItemSelected", -1, 3).contains(QStringLiteral("viewId")));
    // The same extra number gets its name from the event: 3 becomes "id" for a taskbar item, 7
    // becomes "token" for a created view. The taskbar event belongs to no window and so carries no
    // viewId.
    EXPECT_EQ(FfiBridge::eventArguments("taskbarMenuItemSelected", -1, 3).value(QStringLiteral("id")).toLongLong(), 3);
    EXPECT_EQ(FfiBridge::eventArguments("viewCreated", 2, 7).value(QStringLiteral("token")).toLongLong(), 7);
    // A null name turns into an empty text and the map is still made.
    EXPECT_EQ(FfiBridge::eventArguments(nullptr, 2, 0).value(QStringLiteral("eventName")).toString(), QString());
}

TEST_F(ViewsManagerTest, ClosingAWindowTakesItsPopupsAndDialogsAlongNewestDialogFirst) {
    openWindows({1});
    // The native side's dialogs and pop-ups of window 1; the program makes none itself.
    for (qint64 id : {7, 8, 9}) host.live << id;
    // The last argument is the parent, window 1, and it is what ties these entries to that
    // window's close.
    manager->registry().add(ViewRegistry::Kind::popup, 7, ViewEntry(nullptr, std::nullopt, 1));
    manager->registry().add(ViewRegistry::Kind::dialog, 8, ViewEntry(nullptr, std::nullopt, 1));
    manager->registry().add(ViewRegistry::Kind::dialog, 9, ViewEntry(nullptr, std::nullopt, 1));
    // Children are listed in the order they were added; the close walks the dialogs the other way.
    EXPECT_EQ(manager->registry().directDialogChildIds(1), (QList<qint64>{8, 9}));
    std::optional<bool> closed;
    manager->closeView(1, [&](bool r) { closed = r; });
    ASSERT_TRUE(settleUntil([&] { return closed.has_value(); }));
    EXPECT_TRUE(*closed);
    // The pop-up goes first, then the dialogs from the newest, 9 before 8, and the window itself
    // last, so no child outlives its parent.
    EXPECT_EQ(destroyed(), (QList<qint64>{7, 9, 8, 1}));
    for (qint64 id : {1, 7, 8, 9}) EXPECT_EQ(manager->registry().find(id), nullptr) << id;
    EXPECT_FALSE(fake::Plugin::get().quit);  // the main window stands
    EXPECT_TRUE(manager->isRegistered(0));
}

TEST_F(ViewsManagerTest, APopupClosedNativelyIsForgottenAndOnlyPopupsAre) {
    openWindows({1});
    host.live << 7;
    manager->registry().add(ViewRegistry::Kind::popup, 7, ViewEntry(nullptr, std::nullopt, 1));
    fake::Plugin::get().fire("popup-closed", 1);  // a window, not a pop-up
    fake::Plugin::get().fire("popup-closed", 42);
    EXPECT_TRUE(manager->isRegistered(1));
    fake::Plugin::get().fire("popup-closed", 7);
    EXPECT_FALSE(manager->registry().isPopup(7));
    EXPECT_TRUE(destroyed().isEmpty());  // the native side destroyed it already

    // A dialog's close records a null result.
    host.live << 8;
    manager->registry().add(ViewRegistry::Kind::dialog, 8, ViewEntry(nullptr, std::nullopt, 1));
    manager->closeView(8, nullptr);
    // Two levels: the optional says that the dialog was closed, the null value that it gave no
    // result. Both can be read right after closeView, with no turn in between, and a null callback
    // is accepted.
    ASSERT_TRUE(manager->dialogResult(8).has_value());
    EXPECT_TRUE(manager->dialogResult(8)->isNull());
}

TEST_F(ViewsManagerTest, WindowOperationsPassTheExistenceCheck) {
    openWindows({1});
    host.live << 8;
    manager->registry().add(ViewRegistry::Kind::dialog, 8, ViewEntry(nullptr, std::nullopt, 1));
    fake::Plugin::get().calls.clear();
    // fromId takes a public id, so the real id 8 is converted first.
    Tessival::fromId(manager->realToShifted(8)).show();
    Tessival::fromId(manager->realToShifted(8)).setPreventClose(true);
    EXPECT_TRUE(fake::Plugin::get().calls.contains(QStringLiteral("show 8")));
    // The close guard of a dialog is not passed on. Asking for the entry matters, as a missing one
    // would also read as false.
    EXPECT_FALSE(fake::Plugin::get().preventClose.contains(8));
    // A window that was never registered: nothing is sent, isVisible says true.
    EXPECT_TRUE(Tessival::fromId(40).isVisible());
    Tessival::fromId(40).hide();
    EXPECT_FALSE(fake::Plugin::get().calls.contains(QStringLiteral("hide %1").arg(manager->shiftedToReal(40))));
}

TEST_F(ViewsManagerTest, TaskbarTasksRunOnlyForARegisteredIndex) {
    int runs = 0;
    // Fired while no task is set, so an empty list has to be coped with.
    fake::Plugin::get().fire("taskbarMenuItemSelected", -1, 0);
    // Only index 1 holds something to run: 0 is a null entry, 2 and 5 lie past the end and -1
    // before the start.
    manager->taskbarCallbacks() = {nullptr, [&] { ++runs; }};
    for (qint64 index : {-1, 0, 2, 5})
        manager->onStaticCall(QStringLiteral("onEvent"),
                              FfiBridge::eventArguments("taskbarMenuItemSelected", -1, index));
    EXPECT_EQ(runs, 0);
    manager->onStaticCall(QStringLiteral("onEvent"), FfiBridge::eventArguments("taskbarMenuItemSelected", -1, 1));
    EXPECT_EQ(runs, 1);
}

TEST_F(ViewsManagerTest, ACloseWaitsForAWindowStillBeingCreated) {
    openWindows({1});
    // Lets the opening of window 1 finish, so that window 2 is the one create still under way.
    settle();
    // Window 2 is created but has not drawn yet.
    fake::Plugin::get().nextId = 2;
    host.live << 2;
    manager->createWindow(
        {}, [&](qint64 r) { manager->registerWindow(r, nullptr); }, nullptr);
    EXPECT_TRUE(manager->hasPendingCreates());
    fake::Plugin::get().calls.clear();
    // Window 2 is no child of window 1, yet its unfinished create holds this close back; its first
    // frame lets the close go on.
    bridge->softCloseWindow(1);
    settle();
    EXPECT_FALSE(fake::Plugin::get().preConfirm.value(1)) << "the close waits for the new window";
    host.onFirstFrame(2);
    ASSERT_TRUE(settleUntil([&] { return destroyed().contains(1); }));
    EXPECT_TRUE(fake::Plugin::get().preConfirm.value(1));
    EXPECT_TRUE(destroyed().contains(1));
}

TEST_F(ViewsManagerTest, NewWindowsTakeTheDefaultsAndFailuresThrow) {
    WindowOptions defaults;
    defaults.size = QSizeF(640, 480);
    defaults.title = QStringLiteral("Default");
    manager->setDefaultWindowOptions(defaults);
    WindowOptions options;
    // Only the title and full screen are set here, so the size must come from the defaults while
    // the title overrides them.
    options.title = QStringLiteral("Mine");
    options.fullScreen = true;
    fake::Plugin::get().nextId = 3;
    host.live << 3;
    manager->createWindow(options, nullptr, nullptr);
    const QStringList& calls = fake::Plugin::get().calls;
    // With the default size the centre gives (1920 - 640) / 2 = 640 and (1040 - 480) / 2 = 280.
    EXPECT_TRUE(calls.contains(QStringLiteral("create 640x480 at 640,280 \"Mine\""))) << calls.join('\n').toStdString();

    fake::Plugin::get().nextId = -1;
    try {
        manager->createWindow(
            options, [](qint64) { ADD_FAILURE() << "registered a failed window"; }, nullptr);
        // Reached only when createWindow returns normally, which for a failed create is itself a
        // failure.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to create view, tokenId: 0. Unhandled error");
    }
    EXPECT_EQ(createViewErrorMessage(createViewErrorFromCode(kCreateTimeoutCode)),
              QStringLiteral("Failed to create view, tokenId: 0. Error: timeout"));
    // A code that is not known falls back to the general error.
    EXPECT_EQ(createViewErrorFromCode(12345), CreateViewError::unhandled);
}

TEST_F(ViewsManagerTest, AWindowWhoseViewVanishedIsDisposedWithItsListeners) {
    openWindows({1, 2});
    Guard guard;
    manager->addListener(2, &guard);
    std::optional<bool> closed;
    manager->closeView(2, [&](bool r) { closed = r; });
    // The view disappears while the close is still under way, before the event loop has turned
    // once.
    host.live.removeAll(2);
    host.onViewsChanged();
    ASSERT_TRUE(settleUntil([&] { return closed.has_value(); }));
    EXPECT_FALSE(manager->isRegistered(2));
    ASSERT_TRUE(closed.has_value());
    // A view that is gone counts as closed, so the caller gets true rather than a wait that runs
    // out.
    EXPECT_TRUE(*closed);
    manager->onStaticCall(QStringLiteral("onEvent"), FfiBridge::eventArguments("close", 2, 0));
    // The listener was dropped with its window. It lives on this test's stack, so the manager must
    // not call it once the window is disposed of.
    EXPECT_EQ(guard.asked, 0);
}

TEST_F(ViewsManagerTest, SecondaryContentGetsItsShellAndTheMainWindowIsCaptured) {
    QWidget* mountedMain = nullptr;
    QWidget* mountedSecondary = nullptr;
    struct Keep : fake::Host {
        std::map<qint64, QWidget*> mounted;
        // Keeps the mounted widget for inspection, where the fake host deletes it at once.
        void mount(qint64 id, QWidget* content) override { mounted[id] = content; }
    } keep;
    keep.live = {0, 1};
    ViewsManager m(*bridge, keep, clock, *placement, WindowOptions{});
    m.initMainView([](qint64) { return new QLabel(QStringLiteral("main")); });
    const shared::NavigatorKey key = shared::makeNavigatorKey(QStringLiteral("window chat:1"));
    m.registerWindow(
        1, [](qint64 publicId) { return new QLabel(QString::number(publicId)); }, shared::ViewShellOverrides{key});
    mountedMain = keep.mounted[0];
    mountedSecondary = keep.mounted[1];
    ASSERT_TRUE(qobject_cast<MainAppShellCapture*>(mountedMain));
    ASSERT_TRUE(qobject_cast<ViewShellBrightnessSync*>(mountedSecondary));
    auto* shell = mountedSecondary->findChild<SharedEntryApp*>();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell->app());
    EXPECT_EQ(shell->app()->navigator(), key->navigator.data());
    auto* label = shell->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("2"));  // built with its public id
    // This host does not own what was mounted, so the test frees both widgets itself.
    delete mountedMain;
    delete mountedSecondary;
}

}  // namespace
