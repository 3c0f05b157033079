/*
 * Checks observable values and lists, the binding of a value to a widget, and the workers that
 * react to changes. The tests change a value, collect what the listener receives in a local list
 * or counter, and compare that with the expected calls. Plain listeners, ever and once are checked
 * straight after the change, without running events. debounce and interval answer later, so their
 * tests must let the event loop run before they look.
 */
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "shared/framework/rx.h"
#include "shared/framework/workers.h"
#include "testing/await.h"

using namespace shared;
using namespace std::chrono_literals;

TEST(Rx, TellsListenersOnlyOfRealChangesUnlessRefreshed) {
    Rx<int> count{0};
    QList<int> seen;
    auto sub = count.listen([&](const int& v) { seen << v; });
    count.set(1);
    // Setting 1 again adds nothing to seen. refresh then repeats the unchanged 2, and update turns
    // 2 into 12, which gives 1, 2, 2, 12.
    count.set(1);
    count = 2;
    count.refresh();
    count.update([](int& v) { v += 10; });
    EXPECT_EQ(seen, (QList<int>{1, 2, 2, 12}));
    sub.cancel();
    count.set(3);
    EXPECT_EQ(seen.size(), 4);
}

TEST(RxList, ChangesTellOnceWithTheWholeList) {
    RxList<QString> ids;
    QList<QList<QString>> seen;
    auto sub = ids.listen([&](const QList<QString>& v) { seen << v; });
    ids.addAll({"a", "b", "a"});
    ids.add("c");
    EXPECT_EQ(ids.removeWhere([](const QString& s) { return s == "a"; }), 2);
    EXPECT_EQ(ids.removeWhere([](const QString& s) { return s == "zzz"; }), 0);  // nothing removed: silent
    ids.addAll({});
    ids.clear();
    // Four calls come from addAll, add, the first removeWhere and clear. The empty addAll is as
    // silent as the removal without a match, so the cleared list is entry 3.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], (QList<QString>{"a", "b", "a"}));
    EXPECT_EQ(seen[2], (QList<QString>{"b", "c"}));
    EXPECT_TRUE(seen[3].isEmpty());
}

TEST(Bind, UpdatesTheWidgetAndEndsWithIt) {
    Rx<QString> title{"first"};
    auto* label = new QLabel;
    int applied = 0;
    bind<QString>(title, label, [label, &applied](const QString& t) {
        ++applied;
        label->setText(t);
    });
    EXPECT_EQ(label->text(), "first");
    title.set("second");
    EXPECT_EQ(label->text(), "second");
    delete label;
    title.set("third");  // the binding ended with the label
    // One call came from bind itself, with "first", and one from "second".
    EXPECT_EQ(applied, 2);
    EXPECT_FALSE(title.hasListeners());
}

TEST(Workers, EverAndOnce) {
    Rx<int> value{0};
    QList<int> everSeen, onceSeen;
    Worker a = ever<int>(value, [&](const int& v) { everSeen << v; });
    Worker b = once<int>(value, [&](const int& v) { onceSeen << v; });
    value.set(1);
    value.set(2);
    EXPECT_EQ(everSeen, (QList<int>{1, 2}));
    EXPECT_EQ(onceSeen, (QList<int>{1}));
    a.dispose();
    value.set(3);
    EXPECT_EQ(everSeen.size(), 2);
}

TEST(Workers, EndWithTheirContext) {
    Rx<int> value{0};
    int calls = 0;
    auto* context = new QObject;
    // w is still in scope when the context is deleted, so it is the context's end that stops the
    // calls here.
    Worker w = ever<int>(
        value, [&](const int&) { ++calls; }, context);
    value.set(1);
    delete context;
    value.set(2);
    EXPECT_EQ(calls, 1);
}

TEST(Workers, DebounceWaitsForQuietAndGivesTheLatestValue) {
    // Long enough that changes a fifth of it apart stay inside it on a loaded machine.
    constexpr auto kQuiet = 300ms;
    Rx<int> value{0};
    QList<int> seen;
    QElapsedTimer sinceLast;
    qint64 quietBeforeCall = -1;
    Worker w = debounce<int>(
        value,
        [&](const int& v) {
            seen << v;
            quietBeforeCall = sinceLast.elapsed();
        },
        kQuiet);
    // The changes come 60 ms apart, well inside the 300 ms period, so each one starts the wait
    // again.
    value.set(1);
    QTest::qWait(int((kQuiet / 5).count()));
    value.set(2);
    QTest::qWait(int((kQuiet / 5).count()));
    value.set(3);
    sinceLast.start();
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, (QList<int>{3}));
    // A coarse timer may fire up to a twentieth early, rounded to whole milliseconds.
    EXPECT_GE(quietBeforeCall, kQuiet.count() * 9 / 10) << "the call waits a quiet period after the last change";
    QTest::qWait(int((kQuiet + kQuiet / 2).count()));  // a second quiet period: nothing more comes
    EXPECT_EQ(seen.size(), 1);
}

TEST(Workers, IntervalCallsAtMostOncePerPeriod) {
    Rx<int> value{0};
    QList<int> seen;
    Worker w = interval<int>(
        value, [&](const int& v) { seen << v; }, 80ms);
    value.set(1);
    value.set(2);
    value.set(3);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !seen.isEmpty(); }));
    // Three changes in one period give a single call with the latest value, not the first.
    EXPECT_EQ(seen, (QList<int>{3}));
    value.set(4);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.last(), 4);
}
