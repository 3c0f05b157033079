#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <stdexcept>

#include <QAbstractEventDispatcher>

#include "testing/await.h"

// A stack frame that has returned must stay poisoned for AddressSanitizer to
// see a late write into it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
#endif
#endif

using testing_support::await;
using testing_support::processEventsUntil;

namespace {

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay, std::shared_ptr<bool> finished) {
    co_await QCoro::sleepFor(delay);
    *finished = true;
    co_return 42;
}

QCoro::Task<> failAfter(std::chrono::milliseconds delay, std::shared_ptr<bool> finished) {
    co_await QCoro::sleepFor(delay);
    *finished = true;
    throw std::logic_error("late failure");
}

// Uses the stack where await() had its frame, so that a late write into that
// frame would land on live data.
int useTheStack(int depth) {
    volatile char buffer[512];
    for (auto& b : buffer) b = char(depth);
    return depth == 0 ? buffer[0] : useTheStack(depth - 1) + buffer[1];
}

TEST(AwaitTest, GivesTheValueOrRethrowsWhatTheTaskThrew) {
    auto finished = std::make_shared<bool>(false);
    EXPECT_EQ(await(answerAfter(std::chrono::milliseconds(1), finished)), 42);
    EXPECT_THROW(await(failAfter(std::chrono::milliseconds(1), finished)), std::logic_error);
}

TEST(AwaitTest, ATaskThatFinishesAfterTheTimeOutIsHarmless) {
    const struct {
        const char* name;
        std::function<void(std::shared_ptr<bool>)> awaitBriefly;
    } cases[] = {
        {"value",
         [](std::shared_ptr<bool> finished) {
             await(answerAfter(std::chrono::milliseconds(150), finished), std::chrono::milliseconds(10));
         }},
        {"exception",
         [](std::shared_ptr<bool> finished) {
             await(failAfter(std::chrono::milliseconds(150), finished), std::chrono::milliseconds(10));
         }},
    };
    for (const auto& c : cases) {
        auto finished = std::make_shared<bool>(false);
        try {
            c.awaitBriefly(finished);
            ADD_FAILURE() << c.name << ": the time-out did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "the awaited task did not finish in time") << c.name;
        }
        EXPECT_FALSE(*finished) << c.name;
        EXPECT_NE(useTheStack(8), -1);
        // The task finishes now, long after await() returned.
        ASSERT_TRUE(processEventsUntil([&] { return *finished; })) << c.name;
        testing_support::flushEvents();
    }
    // Awaiting still works afterwards.
    EXPECT_EQ(await(answerAfter(std::chrono::milliseconds(1), std::make_shared<bool>(false))), 42);
}

// An await keeps its deadline only while it waits: a long run of awaits
// leaves no timer behind for the event loop to keep.
TEST(AwaitTest, LeavesNoTimerBehind) {
    // A single-shot timer lives as a child of the event dispatcher until it fires.
    const auto timers = [] { return QAbstractEventDispatcher::instance()->children().size(); };
    const auto before = timers();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(await(answerAfter(std::chrono::milliseconds(0), std::make_shared<bool>())), 42);
    testing_support::flushEvents();
    EXPECT_EQ(timers(), before);
}

}  // namespace
