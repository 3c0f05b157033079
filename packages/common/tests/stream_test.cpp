#include <gtest/gtest.h>

#include <QObject>

#include "common/stream.h"
#include "testing/await.h"

using common::StreamController;
using testing_support::flushEvents;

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
