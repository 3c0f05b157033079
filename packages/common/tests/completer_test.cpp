#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QTimer>

#include "common/completer.h"
#include "testing/await.h"

using common::Completer;
using namespace std::chrono_literals;

namespace {

struct Outcome {
    bool ended = false;
    std::optional<int> value;
    bool programEnding = false;
};

QCoro::Task<> wait(Completer<int> completer, Outcome& outcome) {
    try {
        outcome.value = co_await completer.future();
    } catch (const common::ProgramEndingError&) {
        outcome.programEnding = true;
    }
    outcome.ended = true;
}

}  // namespace

TEST(Completer, AwaitersGetTheValueOrTheError) {
    Completer<int> later;
    Outcome waiting;
    wait(later, waiting);
    EXPECT_FALSE(waiting.ended);
    later.complete(3);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return waiting.ended; }));
    EXPECT_EQ(waiting.value, 3);
    Outcome after;
    wait(later, after);  // completed already: at once
    EXPECT_TRUE(after.ended);
    EXPECT_EQ(after.value, 3);
}

// When the program's event loop ends, nothing could complete what is still
// pending: its awaiters fail instead of staying suspended, and kept work
// (completed through the loop, as a credential write is) finishes first.
TEST(Completer, WhatStillWaitsWhenTheEventLoopEndsFailsAfterKeptWorkFinished) {
    Completer<int> plain;
    Completer<int> kept;
    kept.keepAtExit(10s);
    Outcome plainOutcome;
    Outcome keptOutcome;
    wait(plain, plainOutcome);
    wait(kept, keptOutcome);
    // The loop ends; the kept one is completed by an event posted as it
    // ends, which comes only while the end lets kept work finish.
    QTimer::singleShot(0, QCoreApplication::instance(), [kept] {
        QCoreApplication::quit();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [kept]() mutable { kept.complete(7); }, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    // Done as the loop ended; the awaiters resume as the program's end
    // delivers what is left (the runner does after its loop).
    EXPECT_TRUE(kept.isCompleted());
    EXPECT_TRUE(plain.isCompleted());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return plainOutcome.ended && keptOutcome.ended; }));
    EXPECT_TRUE(plainOutcome.ended);
    EXPECT_TRUE(plainOutcome.programEnding);
    EXPECT_TRUE(keptOutcome.ended);
    EXPECT_EQ(keptOutcome.value, 7);

    // A loop that runs again (as a test's does) has completers as before.
    Completer<int> next;
    Outcome nextOutcome;
    wait(next, nextOutcome);
    QTimer::singleShot(0, QCoreApplication::instance(), [next]() mutable { next.complete(1); });
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return nextOutcome.ended; }));
    EXPECT_EQ(nextOutcome.value, 1);
}
