/*
 * Checks the app-wide controller that carries events and the list of pending ids. Both work
 * through the event loop: a call queues its effect, and flushEvents lets it happen, so the tests
 * look at the state before and after the flush.
 */
#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "shared/framework/root_persistent_controller.h"

using namespace shared;
using testing_support::flushEvents;

using EventBus = FrameworkTest;

TEST_F(EventBus, DeliversLaterInOrderWithoutReplay) {
    auto& root = rootPersistentController();
    root.addNewEvent(EventViewModel("lost"));  // nobody listens yet
    QStringList seen;
    auto sub = root.events().listen([&](const EventViewModel& e) {
        seen << e.name;
        // An event added from inside a listener queues behind those already waiting, so it is seen
        // after "updateProfile".
        if (e.name == "first") root.addNewEvent(EventViewModel("fromListener"));
    });
    root.addNewEvent(EventViewModel("first"));
    root.addNewEvent(EventViewModel("updateProfile", 42));
    EXPECT_TRUE(seen.isEmpty());  // never inside addNewEvent
    flushEvents();
    EXPECT_EQ(seen, (QStringList{"first", "updateProfile", "fromListener"}));
}

TEST_F(EventBus, PayloadIsReadAsTheExpectedType) {
    EventViewModel event("conversationRead", QString("thread-7"));
    ASSERT_NE(event.dataAs<QString>(), nullptr);
    EXPECT_EQ(*event.dataAs<QString>(), "thread-7");
    // A payload of another type and a missing payload both read as null, so callers must test the
    // pointer.
    EXPECT_EQ(event.dataAs<int>(), nullptr);
    EXPECT_EQ(EventViewModel("logout").dataAs<QString>(), nullptr);
}

// Duplicates are kept on adding, giving a, b, a; one removal of "a" then takes out both.
TEST_F(EventBus, PendingIdsFollowOneTickLaterAndRemoveEveryOccurrence) {
    auto& root = rootPersistentController();
    EXPECT_EQ(&root, &rootPersistentController());  // one instance
    root.addPendingIds({"a", "b"});
    root.addPendingIds({"a"});
    root.addPendingIds({});
    EXPECT_TRUE(root.pendingIds.isEmpty());
    flushEvents();
    EXPECT_EQ(root.pendingIds.value(), (QList<QString>{"a", "b", "a"}));
    root.removePendingIds({"a"});
    // The removal is queued too, so the size is still 3.
    EXPECT_EQ(root.pendingIds.size(), 3);
    flushEvents();
    EXPECT_EQ(root.pendingIds.value(), QList<QString>{"b"});

    // Added and at once removed: the list ends as it was, in call order.
    root.addPendingIds({"c"});
    root.removePendingIds({"c"});
    flushEvents();
    EXPECT_EQ(root.pendingIds.value(), QList<QString>{"b"});
}

TEST_F(EventBus, SurvivesOrdinaryRemoval) {
    rootPersistentController();
    // The controller is persistent: an ordinary remove is refused with false and leaves it
    // registered.
    EXPECT_FALSE(Controllers::remove<RootPersistentController>());
    EXPECT_TRUE(Controllers::isRegistered<RootPersistentController>());
}
