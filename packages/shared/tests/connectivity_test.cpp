/*
 * Drives the internet connection controller and the offline banner with a fake monitor, and the
 * system monitor on the real machine. A change event serves as a prompt to ask the monitor again:
 * the flag follows the answer to that check, not the list in the event. The banner host in turn
 * follows the controller, so its tests start the controller before they make the host. Checks are
 * coroutines and the banner is animated, so the tests process events until a condition holds
 * before they compare.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>

#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/connectivity/internet_connection_controller.h"
#include "shared/connectivity/offline_banner_host.h"
#include "testing/log_capture.h"

using namespace shared;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The operating system's connectivity as the test sets it.
class FakeConnectivity : public ConnectivityMonitor {
public:
    // kinds is what the next check answers, and checks counts the calls so that a test can wait
    // for one more.
    explicit FakeConnectivity(QList<ConnectivityResult> kinds) : kinds(std::move(kinds)) {}

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override {
        ++checks;
        co_return kinds;
    }
    common::Stream<QList<ConnectivityResult>> onConnectivityChanged() override { return changes.stream(); }

    // The system changes its connection and says so.
    void change(QList<ConnectivityResult> now) {
        // The new kinds must be in place before the event goes out, since the controller reacts by
        // calling checkConnectivity and would otherwise read the old ones.
        kinds = std::move(now);
        changes.add(kinds);
    }

    QList<ConnectivityResult> kinds;
    int checks = 0;
    common::StreamController<QList<ConnectivityResult>> changes;
};

using CR = ConnectivityResult;

}  // namespace

class Connectivity : public FrameworkTest {
protected:
    // The flush lets the controller's first check finish, so a test begins with checks at 1 and
    // the flag set. The fake is shared with the controller, which lets the test change the
    // connection afterwards.
    InternetConnectionController* start(QList<CR> kinds) {
        fake = std::make_shared<FakeConnectivity>(std::move(kinds));
        auto* c = Controllers::put(std::make_unique<InternetConnectionController>(fake));
        flushEvents();
        return c;
    }
    std::shared_ptr<FakeConnectivity> fake;
};

TEST_F(Connectivity, TheFlagFollowsEachFreshCheckAndNoneWithAnotherKindIsOffline) {
    testing_support::LogCapture log;
    auto* c = start({CR::wifi});
    EXPECT_TRUE(c->isOnline.value());
    EXPECT_TRUE(log.contains("InternetConnectionController [ConnectivityResult.wifi]"));
    EXPECT_EQ(&internetConnectionController(), c);

    struct Step {
        QList<CR> kinds;
        bool online;
    };
    for (const Step& s : {Step{{CR::none}, false}, Step{{CR::ethernet}, true}, Step{{CR::none, CR::vpn}, false},
                          Step{{CR::ethernet, CR::wifi}, true}}) {
        // Waiting for exactly one more check shows that the event led to a single fresh reading;
        // the flush afterwards lets its result reach the flag.
        const int before = fake->checks;
        fake->change(s.kinds);
        ASSERT_TRUE(processEventsUntil([&] { return fake->checks == before + 1; }));
        flushEvents();
        EXPECT_EQ(c->isOnline.value(), s.online) << connectivityListText(s.kinds).toStdString();
    }
}

TEST_F(Connectivity, AChangeEventWhoseCheckStillAgreesChangesNothing) {
    auto* c = start({CR::wifi});
    int told = 0;
    auto sub = c->isOnline.listen([&](const bool&) { ++told; });
    fake->changes.add({CR::none});  // the event says offline, the fresh check still says wifi
    // Two checks: the one at the start and the one the event asked for.
    ASSERT_TRUE(processEventsUntil([&] { return fake->checks == 2; }));
    flushEvents();
    EXPECT_TRUE(c->isOnline.value());
    EXPECT_EQ(told, 0);
}

TEST_F(Connectivity, OnlyAResumeAfterAHideChecksAgain) {
    auto* c = start({CR::wifi});
    ASSERT_EQ(fake->checks, 1);
    // Without a hide before it, a resume is ignored and the count stays at 1.
    c->onResumed();
    flushEvents();
    EXPECT_EQ(fake->checks, 1);

    testing_support::LogCapture log;
    c->onHidden();
    // Set directly rather than through change(), so no event is sent and the resume alone can
    // bring about the second check.
    fake->kinds = {CR::none};
    c->onResumed();
    flushEvents();
    EXPECT_EQ(fake->checks, 2);
    EXPECT_FALSE(c->isOnline.value());
    EXPECT_FALSE(c->wasHidden);
    EXPECT_TRUE(log.contains("InternetConnectionController onResumed"));
}

TEST_F(Connectivity, ClosingTheControllerStopsListening) {
    start({CR::wifi});
    // Removal closes the controller while the test still holds the fake, so the fake can send an
    // event that nobody should answer.
    Controllers::remove<InternetConnectionController>();
    flushEvents();
    const int before = fake->checks;
    fake->change({CR::none});
    flushEvents();
    EXPECT_EQ(fake->checks, before);
}

class OfflineBanner : public Connectivity {
protected:
    // Puts the host at 600 by 300 in the test window. The known height lets a test see that the
    // child gets the full 300 back once the strip is gone.
    OfflineBannerHost* makeHost() {
        openWindow(600, 300);
        auto* content = new QLabel(QStringLiteral("Workspace"));
        content->setAlignment(Qt::AlignCenter);
        content->setAutoFillBackground(true);
        auto* host = new OfflineBannerHost(content, m_window.get());
        host->setGeometry(0, 0, 600, 300);
        host->show();
        return host;
    }
    // qFuzzyCompare compares relative to the smaller value, so next to 0 it would reject even a
    // tiny remainder. Adding 1 to both sides avoids that: 1e-13 against 0 becomes 1 + 1e-13
    // against 1, which counts as equal.
    static bool settled(OfflineBannerHost* host, qreal t) { return qFuzzyCompare(host->progress() + 1, t + 1); }
};

TEST_F(OfflineBanner, StartingOfflineShowsTheRedStripAtOnce) {
    start({CR::none});
    auto* host = makeHost();
    EXPECT_TRUE(host->isOffline());
    // Compared exactly and without waiting, because a start while offline must not slide the strip
    // in.
    EXPECT_EQ(host->progress(), 1.0);
    EXPECT_EQ(host->strip()->height(), OfflineBannerHost::kStripHeight);
    EXPECT_EQ(host->child()->y(), OfflineBannerHost::kStripHeight);
    EXPECT_EQ(host->stripText(), "You are offline");
    const QImage shot = host->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), QColor::fromRgba(OfflineBannerHost::kOfflineColor));
    saveScreenshot(host, "offline_banner_offline");
}

TEST_F(OfflineBanner, BackOnlineShowsTealForTwoSecondsFromTheLastChange) {
    start({CR::wifi});
    auto* host = makeHost();
    EXPECT_EQ(host->progress(), 0.0);
    EXPECT_FALSE(host->strip()->isVisible());

    fake->change({CR::none});
    ASSERT_TRUE(processEventsUntil([&] { return settled(host, 1.0); }));
    EXPECT_TRUE(host->isOffline());

    fake->change({CR::wifi});
    ASSERT_TRUE(processEventsUntil([&] { return host->isShowingOnline(); }));
    EXPECT_EQ(host->stripText(), "Back online");
    // Half of the online time is used up here. A timer left over from this first reconnection
    // would end the second one early, which the elapsed time below would show.
    QTest::qWait(OfflineBannerHost::kOnlineMs / 2);
    // Offline again inside the two seconds: red at once, the timer is gone.
    fake->change({CR::none});
    ASSERT_TRUE(processEventsUntil([&] { return host->isOffline(); }));
    EXPECT_FALSE(host->isShowingOnline());

    fake->change({CR::wifi});
    ASSERT_TRUE(processEventsUntil([&] { return host->isShowingOnline(); }));
    QElapsedTimer since;
    // The clock starts only once the test has seen the online state, a little after the banner's
    // own timer, so the measured time can come out short; the 50 ms below allow for that.
    since.start();
    ASSERT_TRUE(processEventsUntil([&] { return settled(host, 1.0); }));
    saveScreenshot(host, "offline_banner_back_online");
    const QImage shot = host->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), QColor::fromRgba(OfflineBannerHost::kOnlineColor));

    ASSERT_TRUE(processEventsUntil([&] { return !host->isShown(); }, std::chrono::seconds(4)));
    EXPECT_GE(since.elapsed(), OfflineBannerHost::kOnlineMs - 50);
    // isShown() turns false before the strip has slid away, so the child's place is checked only
    // after the animation has settled.
    ASSERT_TRUE(processEventsUntil([&] { return settled(host, 0.0); }));
    EXPECT_EQ(host->child()->y(), 0);
    EXPECT_EQ(host->child()->height(), 300);
}

// The answer depends on the machine, so only its form is checked: never empty, and none never
// beside another kind. The text function has no such rule and prints the mixed list as given.
TEST(SystemConnectivity, ReportsAtLeastOneKindAndNoneOnlyAlone) {
    SystemConnectivityMonitor monitor;
    const auto kinds = testing_support::await(monitor.checkConnectivity());
    ASSERT_FALSE(kinds.isEmpty());
    if (kinds.contains(ConnectivityResult::none)) EXPECT_EQ(kinds.size(), 1);
    EXPECT_EQ(connectivityListText({ConnectivityResult::none, ConnectivityResult::wifi}),
              "[ConnectivityResult.none, ConnectivityResult.wifi]");
}

// A monitor made to start later answers no check before it starts, and each
// check waiting then; the controller it serves reads the connectivity then.
TEST_F(Connectivity, AMonitorStartedLaterAnswersTheChecksThatWaitedOnceItStarts) {
    auto monitor = std::make_shared<SystemConnectivityMonitor>(SystemConnectivityMonitor::Start::later);
    testing_support::LogCapture log;
    Controllers::put(std::make_unique<InternetConnectionController>(monitor));
    std::optional<QList<ConnectivityResult>> answer;
    // The monitor comes in as a parameter, not as a capture, so the coroutine's frame holds its
    // own shared pointer while it is suspended. The answer is only a reference and has to outlive
    // the task.
    auto check = [](std::shared_ptr<SystemConnectivityMonitor> m,
                    std::optional<QList<ConnectivityResult>>& out) -> QCoro::Task<> {
        out = co_await m->checkConnectivity();
    };
    auto waiting = check(monitor, answer);
    flushEvents();
    EXPECT_FALSE(monitor->isStarted());
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(log.contains("InternetConnectionController [")) << "the controller read the connectivity early";

    monitor->start();
    // Two waiters are released by the one start: the task above, and the controller's own first
    // check, which shows in the log.
    ASSERT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->isEmpty());
    ASSERT_TRUE(processEventsUntil([&] { return log.contains("InternetConnectionController ["); }));
    // Started once: a second start changes nothing, and a new check answers at once.
    monitor->start();
    EXPECT_FALSE(testing_support::await(monitor->checkConnectivity()).isEmpty());
    Controllers::remove<InternetConnectionController>();
}
