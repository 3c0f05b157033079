#include <gtest/gtest.h>

#include <memory>

#include <QObject>

#include "common/stream.h"
#include "testing/await.h"

using common::StreamController;
using common::StreamDelivery;
using common::Subscription;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

const char* deliveryName(StreamDelivery delivery) { return delivery == StreamDelivery::Sync ? "sync" : "async"; }

}  // namespace

TEST(Stream, DeliversAfterAddReturnsInOrderWithoutReplay) {
    StreamController<int> controller;
    QList<int> first;
    auto sub = controller.stream().listen([&](const int& v) { first << v; });

    controller.add(1);
    controller.add(2);
    EXPECT_TRUE(first.isEmpty());  // not inside add()

    QList<int> late;
    auto lateSub = controller.stream().listen([&](const int& v) { late << v; });
    flushEvents();
    EXPECT_EQ(first, (QList<int>{1, 2}));
    EXPECT_TRUE(late.isEmpty());  // joined after the events were added

    controller.add(3);
    flushEvents();
    EXPECT_EQ(late, QList<int>{3});
}

TEST(Stream, SubscriptionsAndContextsEndListeners) {
    StreamController<int> controller(common::StreamDelivery::Sync);
    int calls = 0;
    {
        auto sub = controller.stream().listen([&](const int&) { ++calls; });
        controller.add(1);
    }
    controller.add(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(controller.hasListener());

    auto* context = new QObject;
    auto sub = controller.stream().listen([&](const int&) { ++calls; }, context);
    delete context;
    controller.add(3);
    EXPECT_EQ(calls, 1);
}

TEST(Stream, CancelledBeforeDeliveryGetsNothing) {
    StreamController<int> controller;
    int calls = 0;
    auto sub = controller.stream().listen([&](const int&) { ++calls; });
    controller.add(1);
    sub.cancel();
    flushEvents();
    EXPECT_EQ(calls, 0);
}

TEST(Stream, BufferedStreamKeepsEventsForItsFirstListener) {
    auto controller = StreamController<QString>::buffered();
    controller.add("a");
    controller.add("a");
    QStringList seen;
    auto sub = controller.stream().listen([&](const QString& v) { seen << v; });
    controller.add("b");
    flushEvents();
    EXPECT_EQ(seen, (QStringList{"a", "a", "b"}));
}

// Every event reaches the one callback a listener gave, state and all; an
// empty callback is never called.
TEST(Stream, ListenerKeepsItsOneCallbackForEveryEvent) {
    StreamController<int> controller(StreamDelivery::Sync);
    QList<int> counts;
    auto counting = controller.stream().listen([&counts, count = 0](const int&) mutable { counts << ++count; });
    auto empty = controller.stream().listen(nullptr);
    controller.add(7);
    controller.add(7);
    controller.add(7);
    EXPECT_EQ(counts, (QList<int>{1, 2, 3}));
}

// A listener may end its own subscription from inside its call: what it holds
// stays alive until the call returns, is let go after it, and nothing more
// arrives.
TEST(Stream, ListenerEndingItsOwnSubscriptionKeepsItsStateUntilItReturns) {
    for (const StreamDelivery delivery : {StreamDelivery::Sync, StreamDelivery::Async}) {
        SCOPED_TRACE(deliveryName(delivery));
        StreamController<int> controller(delivery);
        auto held = std::make_shared<QString>(QStringLiteral("held"));
        const std::weak_ptr<QString> watch = held;
        QStringList seen;
        std::optional<bool> heldDuringCall;
        Subscription sub;
        sub = controller.stream().listen([&, held = std::move(held)](const int& v) {
            sub.cancel();
            heldDuringCall = !watch.expired();
            seen << *held + QString::number(v);
        });

        controller.add(1);
        controller.add(2);
        ASSERT_TRUE(processEventsUntil([&] { return heldDuringCall.has_value(); }));
        flushEvents();
        EXPECT_TRUE(*heldDuringCall);
        EXPECT_EQ(seen, QStringList{"held1"});
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(controller.hasListener());
    }
}

// A listener cancelled by another one during a delivery is skipped from then
// on, the others still get the event.
TEST(Stream, ListenerCancelledByAnotherDuringDeliveryIsSkipped) {
    for (const StreamDelivery delivery : {StreamDelivery::Sync, StreamDelivery::Async}) {
        SCOPED_TRACE(deliveryName(delivery));
        StreamController<int> controller(delivery);
        QStringList seen;
        Subscription first;
        Subscription second;
        Subscription third;
        first = controller.stream().listen([&](const int& v) {
            seen << QStringLiteral("first%1").arg(v);
            second.cancel();
        });
        second = controller.stream().listen([&](const int& v) { seen << QStringLiteral("second%1").arg(v); });
        third = controller.stream().listen([&](const int& v) {
            seen << QStringLiteral("third%1").arg(v);
            first.cancel();  // it has had its call already
        });

        controller.add(1);
        controller.add(2);
        ASSERT_TRUE(processEventsUntil([&] { return seen.size() >= 3; }));
        flushEvents();
        EXPECT_EQ(seen, (QStringList{"first1", "third1", "third2"}));
    }
}

// A listener that adds an event while it runs may be cancelled by another
// listener of that nested event; it still finishes its own call with what it
// holds.
TEST(Stream, ListenerCancelledByAnotherWhileItRunsFinishesItsCall) {
    StreamController<int> controller(StreamDelivery::Sync);
    auto held = std::make_shared<QString>(QStringLiteral("outer"));
    const std::weak_ptr<QString> watch = held;
    QStringList seen;
    std::optional<bool> heldAfterCancel;
    Subscription outer;
    Subscription canceller;
    outer = controller.stream().listen([&, held = std::move(held)](const int& v) {
        if (v == 1) {
            controller.add(2);  // the other listener cancels this one in there
            heldAfterCancel = !watch.expired();
        }
        seen << *held + QString::number(v);
    });
    canceller = controller.stream().listen([&](const int& v) {
        seen << QStringLiteral("canceller%1").arg(v);
        if (v == 2) outer.cancel();
    });

    controller.add(1);
    controller.add(3);
    EXPECT_EQ(heldAfterCancel, std::optional(true));
    EXPECT_EQ(seen, (QStringList{"outer2", "canceller2", "outer1", "canceller1", "canceller3"}));
    EXPECT_TRUE(watch.expired());
}
