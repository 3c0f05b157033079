#include <chrono>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "common/pause.h"
#include "testing/await.h"

using namespace std::chrono_literals;
using common::Pause;
using testing_support::processEventsUntil;

namespace {

// Waits once, then lets go of the pause at once, as an owner that ends when
// its wait ends would.
QCoro::Task<> waitThenDrop(std::unique_ptr<Pause>& pause, std::chrono::milliseconds interval,
                           std::optional<bool>& ranOut) {
    ranOut = co_await pause->wait(interval);
    pause.reset();
}

// Counts the turns of a polling loop until its pause is interrupted.
QCoro::Task<> poll(Pause& pause, int& turns, bool& ended) {
    while (co_await pause.wait(10ms)) ++turns;
    ended = true;
}

TEST(Pause, EndsWhenItsTimeIsUpOrAtOnceWhenInterruptedAndItsOwnerMayGoRightAfter) {
    const struct {
        const char* name;
        std::chrono::milliseconds interval;
        bool interrupt;
    } cases[] = {{"the time runs out", 20ms, false}, {"interrupted", 1h, true}};
    for (const auto& c : cases) {
        auto pause = std::make_unique<Pause>();
        Pause* const held = pause.get();
        std::optional<bool> ranOut;
        waitThenDrop(pause, c.interval, ranOut);
        EXPECT_FALSE(ranOut) << c.name;
        EXPECT_TRUE(held->isWaiting()) << c.name;
        if (c.interrupt) {
            held->interrupt();
            // Resumed before interrupt() returned: no turn of the event loop needed.
            ASSERT_TRUE(ranOut) << c.name;
        } else {
            ASSERT_TRUE(processEventsUntil([&] { return ranOut.has_value(); })) << c.name;
        }
        EXPECT_EQ(*ranOut, !c.interrupt) << c.name;
        EXPECT_EQ(pause, nullptr) << c.name;
    }
}

TEST(Pause, AnInterruptedPollingLoopEndsBeforeTheInterruptReturns) {
    Pause pause;
    int turns = 0;
    bool ended = false;
    poll(pause, turns, ended);
    ASSERT_TRUE(processEventsUntil([&] { return turns >= 2; }));
    pause.interrupt();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(pause.isWaiting());
    const int before = turns;
    pause.interrupt();  // nothing waits: nothing happens
    testing_support::flushEvents();
    EXPECT_EQ(turns, before);
}

}  // namespace
