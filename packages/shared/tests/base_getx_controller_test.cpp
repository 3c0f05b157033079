/*
 * Drives a controller through use cases whose answers the tests release by hand, so the pending
 * state can be checked before, during and after each launch. A launch puts its ids in the
 * controller's own list, and the app-wide root list follows after a turn of the event loop.
 * Results, errors and emitted events also travel through the loop, so the tests flush it or wait
 * on a condition before they check. Order matters in the checks: success calls back before the ids
 * are released, while failure releases them and shows the error first.
 */
#include <gtest/gtest.h>
#include <QPointer>

#include "common/completer.h"
#include "framework_fixture.h"
#include "shared/framework/base_getx_controller.h"
#include "testing/log_capture.h"

using namespace shared;
using common::Result;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// A use case whose answer the test gives when it wants.
class Controlled : public common::UseCase<int, QString> {
public:
    // Runs up to the await as soon as it is called, so lastParams is set by the time the launch
    // returns. The result then waits until a test completes the answer.
    QCoro::Task<Result<int>> call(QString params) override {
        lastParams = params;
        auto future = answer.future();
        co_return co_await std::move(future);
    }
    common::Completer<Result<int>> answer;
    QString lastParams;
};

class Immediate : public common::UseCase<int, QString> {
public:
    // Finishes without ever suspending, so the task already holds its result when the caller gets
    // it.
    QCoro::Task<Result<int>> call(QString) override { co_return Result<int>(common::Right<int>{3}); }
};

class ThrowsAtOnce : public common::UseCase<int, QString> {
public:
    // Has no co_await or co_return and so is no coroutine: the exception leaves call() itself,
    // before any task exists to carry it.
    QCoro::Task<Result<int>> call(QString) override { throw std::runtime_error("boom"); }
};

class FailsLater : public common::UseCase<int, QString> {
public:
    // Throws only after being resumed, so the exception is stored in the task and reaches whoever
    // awaits it, not the code that called call().
    QCoro::Task<Result<int>> call(QString) override {
        auto future = go.future();
        co_await std::move(future);
        throw std::runtime_error("late");
    }
    common::Completer<> go;
};

class Plain : public common::UseCaseNoEitherNoParams<int> {
public:
    QCoro::Task<int> call() override {
        auto future = answer.future();
        co_return co_await std::move(future);
    }
    common::Completer<int> answer;
};

// Has no Either to carry an error, so an exception is its one way to report failure.
class PlainFails : public common::UseCaseNoEitherNoReturn<int> {
public:
    QCoro::Task<> call(int) override {
        auto future = go.future();
        co_await std::move(future);
        throw std::runtime_error("plain failure");
    }
    common::Completer<> go;
};

class Screen : public BaseGetXController {
public:
    void onNewEvent(const EventViewModel& event) override { events << event.name; }
    QStringList events;
};

Result<int> value(int v) { return Result<int>(common::Right<int>{v}); }
// The body must be valid JSON text; "null" is accepted and gives a failure whose body holds no
// message.
Result<int> failure(const char* body, int status) {
    return Result<int>(common::Left<common::FailurePtr>{
        common::makeFailure<common::ServerFailure>(common::Json::parse(body), status)});
}

// Gives an empty string when no bar is shown, the same as for a bar with empty text. Tests that
// need to prove absence compare TopSnackBar::current() with nullptr instead.
QString shownSnackBar() {
    auto* bar = TopSnackBar::current();
    return bar ? bar->card()->message() : QString();
}

}  // namespace

class BaseController : public FrameworkTest {
protected:
    // The registry takes ownership of the screen, and the fixture keeps only the pointer that
    // put() returns.
    void SetUp() override {
        FrameworkTest::SetUp();
        screen = Controllers::put(std::make_unique<Screen>());
    }
    // Reads the app-wide list, which lags behind the screen's own one; flush events first, or the
    // check may see the old state.
    QList<QString> rootIds() { return rootPersistentController().pendingIds.value(); }

    Screen* screen = nullptr;
};

TEST_F(BaseController, SuccessRunsTheCallbackWhileTheIdsAreStillPending) {
    auto useCase = std::make_shared<Controlled>();
    QList<QString> idsInCallback;
    std::optional<int> got;
    screen->launchUseCase<int, QString>(useCase, "params", {"load"}, [&](const Result<int>& r) {
        idsInCallback = screen->pendingIds.value();
        got = r.right();
    });
    EXPECT_EQ(useCase->lastParams, "params");
    EXPECT_TRUE(screen->containPendingKey("load"));
    flushEvents();
    EXPECT_EQ(rootIds(), QList<QString>{"load"});

    useCase->answer.complete(value(5));
    // The wait ends on the callback's own result. The screen's list must then be empty without
    // another flush, while the root list still needs one.
    ASSERT_TRUE(processEventsUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, 5);
    EXPECT_EQ(idsInCallback, QList<QString>{"load"});
    EXPECT_TRUE(screen->pendingIds.isEmpty());
    flushEvents();
    EXPECT_TRUE(rootIds().isEmpty());
}

TEST_F(BaseController, FailureRemovesTheIdsThenShowsTheErrorThenCallsBack) {
    openWindow();
    auto useCase = std::make_shared<Controlled>();
    // Starts with a dummy entry so that the later isEmpty() check can pass only if the callback
    // really copied an empty list.
    QList<QString> idsInCallback{"unset"};
    QString barInCallback;
    bool called = false;
    screen->launchUseCase<int, QString>(useCase, "", {"save"}, [&](const Result<int>& r) {
        called = true;
        EXPECT_TRUE(r.isLeft());
        idsInCallback = screen->pendingIds.value();
        barInCallback = shownSnackBar();
    });
    useCase->answer.complete(failure(R"({"detail": "Name taken"})", 400));
    ASSERT_TRUE(processEventsUntil([&] { return called; }));
    EXPECT_TRUE(idsInCallback.isEmpty());
    EXPECT_EQ(barInCallback, "Name taken");
    // The value is read as alpha, red, green, blue: FF is opaque, CF is 207 and both 2A are 42, a
    // red background.
    EXPECT_EQ(TopSnackBar::current()->card()->background(), QColor::fromRgba(0xFFCF2A2A));
}

TEST_F(BaseController, NoSnackBarWhenSwitchedOffEmptyOrWithoutNavigator) {
    struct Case {
        bool window;
        bool handle;
        const char* body;
        int status;
    };
    // The first row switches error display off for the launch; the others leave it on and remove
    // something else that a bar needs.
    const Case cases[] = {
        {true, false, R"({"detail": "x"})", 400},  // the screen shows it itself
        {true, true, R"({"code": "c"})", 400},     // empty text
        {true, true, "null", -1},                  // no text at all
        {false, true, R"({"detail": "x"})", 400},  // no window has a navigator
    };
    for (const auto& c : cases) {
        if (c.window) openWindow();
        // Created anew in each round, so a log line from an earlier case can't satisfy the check
        // below.
        testing_support::LogCapture log;
        auto useCase = std::make_shared<Controlled>();
        bool called = false;
        screen->launchUseCase<int, QString>(
            useCase, "", {"op"}, [&](const Result<int>& r) { called = r.isLeft(); }, c.handle);
        useCase->answer.complete(failure(c.body, c.status));
        ASSERT_TRUE(processEventsUntil([&] { return called; }));
        EXPECT_EQ(TopSnackBar::current(), nullptr) << c.body;
        // The message is looked up whenever display is on, even if no bar can follow. The first
        // case must therefore leave no such log line, and the other three must.
        EXPECT_EQ(log.contains("parseErrorMessage"), c.handle);
        // Each round has to end with no navigator and no window, because the last case opens none
        // and depends on nothing being left from the round before.
        AppRouter::setNavigator(nullptr);
        m_window.reset();
    }
}

TEST_F(BaseController, ThrowingUseCaseIsShownAndNeverCalledBack) {
    openWindow();
    bool called = false;
    screen->launchUseCase<int, QString>(std::make_shared<ThrowsAtOnce>(), "", {"a", "b"},
                                        [&](const Result<int>&) { called = true; });
    // No events have run since the launch, so both the release of the two ids and the error bar
    // must happen inside the launch call itself.
    EXPECT_TRUE(screen->pendingIds.isEmpty());
    EXPECT_EQ(shownSnackBar(), "boom");
    // Lets the root list catch up, and gives a wrongly queued callback the chance to run before
    // called is checked.
    flushEvents();
    EXPECT_TRUE(rootIds().isEmpty());
    EXPECT_FALSE(called);
}

TEST_F(BaseController, FutureThatFailsStillReleasesItsIds) {
    openWindow();
    auto useCase = std::make_shared<FailsLater>();
    bool called = false;
    screen->launchUseCase<int, QString>(useCase, "", {"busy"}, [&](const Result<int>&) { called = true; });
    flushEvents();
    EXPECT_EQ(rootIds(), QList<QString>{"busy"});
    useCase->go.complete();
    // Waits for the ids to go, since the callback is expected never to run and can't serve as the
    // signal.
    ASSERT_TRUE(processEventsUntil([&] { return screen->pendingIds.isEmpty(); }));
    flushEvents();
    EXPECT_TRUE(rootIds().isEmpty());
    EXPECT_EQ(shownSnackBar(), "late");
    EXPECT_FALSE(called);
}

TEST_F(BaseController, FirstOfTwoLaunchesWithOneIdEndsTheBusyState) {
    auto first = std::make_shared<Controlled>();
    auto second = std::make_shared<Controlled>();
    int done = 0;
    screen->launchUseCase<int, QString>(first, "", {"sync"}, [&](const Result<int>&) { ++done; });
    screen->launchUseCase<int, QString>(second, "", {"sync"}, [&](const Result<int>&) { ++done; });
    flushEvents();
    // The root list keeps duplicates, one entry per launch, rather than a set of ids.
    EXPECT_EQ(rootIds(), (QList<QString>{"sync", "sync"}));
    first->answer.complete(value(1));
    ASSERT_TRUE(processEventsUntil([&] { return done == 1; }));
    flushEvents();
    EXPECT_FALSE(screen->containPendingKeys({"sync", "other"}));
    // One finished launch removes both equal entries, so "sync" no longer counts as busy although
    // the second use case is still running.
    EXPECT_TRUE(rootIds().isEmpty());
    second->answer.complete(value(2));
    // The second answer finds its id already gone and must still reach its callback.
    ASSERT_TRUE(processEventsUntil([&] { return done == 2; }));
}

TEST_F(BaseController, AnAnswerThatIsThereAtOnceArrivesAfterTheLaunchReturned) {
    bool called = false;
    screen->launchUseCase<int, QString>(std::make_shared<Immediate>(), "", {"quick"},
                                        [&](const Result<int>&) { called = true; });
    // Even a finished task is delivered through the event loop, so a caller can rely on the code
    // after its launch running before the callback.
    EXPECT_FALSE(called);
    EXPECT_TRUE(screen->containPendingKey("quick"));
    ASSERT_TRUE(processEventsUntil([&] { return called; }));
    EXPECT_TRUE(screen->pendingIds.isEmpty());
    flushEvents();
    EXPECT_TRUE(rootIds().isEmpty());
}

TEST_F(BaseController, EmptyIdListChangesNothing) {
    auto useCase = std::make_shared<Controlled>();
    QList<QList<QString>> changes;
    // The subscription has to stay in scope for the whole test. An empty record at the end means
    // that neither subscribing, launching nor finishing reported a change.
    auto sub = screen->pendingIds.listen([&](const QList<QString>& v) { changes << v; });
    bool called = false;
    screen->launchUseCase<int, QString>(useCase, "", {}, [&](const Result<int>&) { called = true; });
    useCase->answer.complete(value(1));
    ASSERT_TRUE(processEventsUntil([&] { return called; }));
    EXPECT_TRUE(changes.isEmpty());
    // Asking about no keys at all answers false, not true.
    EXPECT_FALSE(screen->containPendingKeys({}));
}

TEST_F(BaseController, NoEitherLaunchesCallBackThenReleaseAndNeverShow) {
    openWindow();
    auto plain = std::make_shared<Plain>();
    QList<QString> idsInCallback;
    std::optional<int> got;
    screen->launchUseCaseNoEitherNoParams<int>(plain, {"count"}, [&](const int& v) {
        got = v;
        idsInCallback = screen->pendingIds.value();
    });
    plain->answer.complete(9);
    ASSERT_TRUE(processEventsUntil([&] { return got.has_value(); }));
    // The value arrives while "count" is still pending, the same order as for a successful Either
    // launch.
    EXPECT_EQ(idsInCallback, QList<QString>{"count"});
    EXPECT_TRUE(screen->pendingIds.isEmpty());

    testing_support::LogCapture log;
    auto failing = std::make_shared<PlainFails>();
    bool called = false;
    screen->launchUseCaseNoEitherNoReturn<int>(failing, 1, {"write"}, [&] { called = true; });
    failing->go.complete();
    // A window is open here, so the missing bar shows that this kind of launch only logs its
    // error. The wait again uses the ids, as no callback comes.
    ASSERT_TRUE(processEventsUntil([&] { return screen->pendingIds.isEmpty(); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("plain failure"));
    EXPECT_EQ(TopSnackBar::current(), nullptr);
}

TEST_F(BaseController, ReceivesEventsOnceEvenAfterASecondInit) {
    // The screen was already set up by put(); a second subscription would make the event name
    // appear twice in the list below.
    screen->onInit();
    screen->emitEvent(EventViewModel("organizationChanged"));
    // Events are queued, so the emitter returns before a listener sees anything.
    EXPECT_TRUE(screen->events.isEmpty());
    flushEvents();
    EXPECT_EQ(screen->events, QStringList{"organizationChanged"});
}

TEST_F(BaseController, ClosingReleasesItsIdsAppWideButKeepsItsOwnList) {
    auto useCase = std::make_shared<Controlled>();
    screen->launchUseCase<int, QString>(useCase, "", {"upload"}, {});
    flushEvents();
    // Turns null once the object is destroyed, which lets the test prove the deletion without
    // touching the raw pointer.
    QPointer<Screen> alive = screen;
    Controllers::remove<Screen>();
    // Removal only schedules the deletion, so the screen can still be read here, before events are
    // processed.
    EXPECT_FALSE(screen->hasEventSubscription());
    EXPECT_EQ(screen->pendingIds.value(), QList<QString>{"upload"});
    flushEvents();
    EXPECT_TRUE(rootIds().isEmpty());

    // The controller is deleted before its use case answers: nothing breaks.
    rootPersistentController().addPendingIds({"upload"});
    // Deferred deletes are sent explicitly, because processing events outside a running event loop
    // may leave them queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive.isNull());
    useCase->answer.complete(value(1));
    flushEvents();
    flushEvents();
    // The id put back by hand must be gone too, although the controller that launched the use case
    // no longer exists.
    EXPECT_TRUE(rootIds().isEmpty());
}

TEST_F(BaseController, GetUseCaseReadsTheServiceLocator) {
    auto& locator = common::ServiceLocator::instance();
    locator.registerSingleton<Controlled>(std::make_shared<Controlled>());
    EXPECT_NE(screen->getUseCase<Controlled>(), nullptr);
    // The locator is shared by the whole process, so this also keeps the entry from reaching later
    // tests. A lookup after it throws instead of returning null.
    locator.unregister<Controlled>();
    EXPECT_THROW(screen->getUseCase<Controlled>(), std::out_of_range);
}
