/*
 * Drives a real, shown ChatWidget with synthetic mouse, touch and key input, and checks what it
 * lays out, paints and reports back. The fixture owns the row store, the highlighted id, a
 * recording URL launcher and the list of callback calls; options() wires these into the widget and
 * show() builds and exposes it. A test usually fills the store, adjusts the options, shows the
 * widget, acts, and then reads geometry or recorded calls. Results that need the event loop, such
 * as animations, timers and coroutines, are waited for with processEventsUntil, while the effects
 * of a direct call are checked at once. Free helper functions build the rows, and one test saves
 * screenshots of typical screens.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointingDevice>
#include <QTest>
#include <QVBoxLayout>

#include "screenshot.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/chat/chat_widget.h"
#include "testing/await.h"

using namespace shared;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Stands in for the system's launcher, so a clicked link ends up in a list of strings and no
// browser opens. Both answers are true, so the caller takes the path of a successful launch.
class LinkRecorder : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
    QCoro::Task<bool> launch(const QUrl& url, LaunchMode) override {
        opened << url.toString();
        co_return true;
    }
    QStringList opened;
};

const QString kMe = QStringLiteral("me");

// Reads the clock on each call, so two rows built with the same argument can differ by the time
// between the calls. Tests that need equal times take one value and reuse it.
common::DateTime minutesAgo(int minutes) { return common::DateTime::now().addSeconds(-60LL * minutes); }

ChatRow textRow(const QString& id, const QString& author, const QString& text, common::DateTime at) {
    return ChatRow::textRow(id, author, at, text);
}

// A conversation of `count` alternating messages, one a minute, ending now.
QList<ChatRow> conversation(int count, const QString& prefix = QStringLiteral("m")) {
    // Ids are the prefix and the index, and rows run from oldest to newest. With a count of 3, m0
    // is the user's and three minutes old, m1 and m2 are Ana's, and m2 is one minute old. A second
    // batch for the same store needs another prefix to keep its ids distinct.
    QList<ChatRow> rows;
    for (int i = 0; i < count; ++i)
        rows << textRow(prefix + QString::number(i), i % 3 == 0 ? kMe : QStringLiteral("ana"),
                        QStringLiteral("Message number %1 with a few words in it").arg(i), minutesAgo(count - i));
    return rows;
}

// What the callbacks set in options() have reported, in order of arrival. Tests that loop over
// cases assign an empty value at the start of each pass, because the fixture object lives through
// the whole loop.
struct Calls {
    QList<std::pair<QString, QPoint>> menus;
    QStringList mentions;
    QList<qint64> focused;
    QList<std::pair<QString, MessageReaction>> reactions;
    QStringList replies;
};

// A chat list over a store, shown at a size, with every callback recorded.
class ChatWidgetTest : public ::testing::Test {
protected:
    // The launcher is set through a static call and so is shared by the process. It has to be in
    // place before a test clicks a link, and TearDown takes it out again.
    void SetUp() override { UrlLauncherUtils::setLauncher(links); }
    void TearDown() override {
        // The widget goes first, while the store and the launcher it was wired to still exist.
        // Clearing the launcher and the haptics handler then keeps a later test from reaching this
        // test's objects.
        widget.reset();
        UrlLauncherUtils::setLauncher(nullptr);
        Haptics::setHandler({});
    }

    // The result points into this fixture and its callbacks capture it, so it must not outlive the
    // fixture. Tests change single fields on the returned value before they pass it to show().
    ChatWidget::Options options(bool desktop, bool people = true) {
        ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = kMe;
        o.currentUserFirstName = QStringLiteral("Dana");
        o.isDesktop = desktop;
        o.isPeopleChat = people;
        o.senderNameOf = [](const ChatRow& row) -> std::optional<QString> {
            return row.authorId == kMe ? QStringLiteral("Dana Demo") : QStringLiteral("Ana Pop");
        };
        o.onMessageMenu = [this](const ChatRow& row, QPoint at) { calls.menus.append({row.id, at}); };
        o.onMentionTap = [this](const QString& id) { calls.mentions << id; };
        o.onFocusMessage = [this](qint64 seq) { calls.focused << seq; };
        o.onReactionTap = [this](const ChatRow& row, const MessageReaction& r) { calls.reactions.append({row.id, r}); };
        o.swipeReplyOf = [this](const ChatRow& row) -> std::function<void()> {
            // The reply runs later, when the swipe ends, so the closure holds its own copy of the
            // id and not the row reference it was made from.
            return [this, id = row.id] { calls.replies << id; };
        };
        o.highlightedId = &highlighted;
        return o;
    }

    ChatWidget& show(ChatWidget::Options o, QSize size = {420, 760}) {
        // A second call in one test replaces the widget. The new one is built before the
        // assignment destroys the old one, so for a moment both stand over the same store.
        widget = std::make_unique<ChatWidget>(std::move(o));
        widget->resize(size);
        widget->show();
        // Geometry and input are meaningful once the window is exposed. EXPECT is used because
        // ASSERT returns without a value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        return *widget;
    }

    // In the widget's own coordinates, rounded to a whole pixel. The row must have a rectangle:
    // the result is dereferenced without a check, so scroll the row into view first.
    QPoint centreOf(const QString& rowId) const { return widget->rowRect(rowId)->center().toPoint(); }

    // The widget gets the addresses of the store and of the highlighted id. Members are destroyed
    // in reverse order, so the widget, declared last, goes before what it points to; keep it last.
    ChatRowStore store;
    Rx<std::optional<QString>> highlighted;
    std::shared_ptr<LinkRecorder> links = std::make_shared<LinkRecorder>();
    Calls calls;
    std::unique_ptr<ChatWidget> widget;
};

}  // namespace

TEST_F(ChatWidgetTest, AClickOnALinkOpensItsAddressWithoutTrailingPunctuation) {
    // The bare address is followed by a bracket and a full stop, which belong to the sentence and
    // must be left out. The second address has no scheme and is expected to open with https in
    // front.
    store.setRows({textRow("a", "ana", "read https://example.org/page). now", minutesAgo(1)),
                   textRow("b", kMe, "[the **docs**](www.docs.test/x) please", minutesAgo(0))});
    show(options(false));
    const auto bare = widget->textPosition("a", "https");
    ASSERT_TRUE(bare);
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, bare->toPoint());
    // Launching goes through a coroutine, so the address may arrive after the click has returned.
    // Waiting for the count also keeps the index below within range.
    ASSERT_TRUE(processEventsUntil([&] { return links->opened.size() == 1; }));
    EXPECT_EQ(links->opened[0].toStdString(), "https://example.org/page");

    // Any word of a markdown link's label opens the link's address.
    const auto label = widget->textPosition("b", "docs");
    ASSERT_TRUE(label);
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, label->toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return links->opened.size() == 2; }));
    EXPECT_EQ(links->opened[1].toStdString(), "https://www.docs.test/x");
    // Neither click may also count as a request for the message menu.
    EXPECT_TRUE(calls.menus.isEmpty());
}

TEST_F(ChatWidgetTest, MentionsTapOnlyWithTheCallback) {
    for (const bool withCallback : {true, false}) {
        calls = {};
        links->opened.clear();
        // The text carries the id in a token, and the metadata maps that id to a name. The row
        // shows the name, which is why the test looks for "@Ana" and expects the callback to
        // receive "sso7".
        const ChatRow row = textRow("a", "ana", "hi <@sso7> there, see https://after.test", minutesAgo(1))
                                .withMetadata({{"mentions", QVariantMap{{"sso7", "Ana Pop"}}}});
        store.setRows({row});
        auto o = options(false);
        // An empty function means that mentions do not react. The second pass checks that such a
        // click is dropped and is not treated as a link.
        if (!withCallback) o.onMentionTap = nullptr;
        show(std::move(o));
        const auto at = widget->textPosition("a", "@Ana");
        ASSERT_TRUE(at);
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, at->toPoint());
        // Checked straight after the click, without running the event loop: the mention callback
        // is called while the click is handled.
        EXPECT_EQ(calls.mentions, withCallback ? QStringList{"sso7"} : QStringList{}) << withCallback;
        // A link clicked after the mention is the first and only address
        // opened: the mention opened none before it.
        const auto link = widget->textPosition("a", "https");
        ASSERT_TRUE(link);
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, link->toPoint());
        ASSERT_TRUE(processEventsUntil([&] { return !links->opened.isEmpty(); })) << withCallback;
        EXPECT_EQ(links->opened, QStringList{"https://after.test"}) << withCallback;
        // Repeated after the link click, which must not have reported the mention a second time.
        EXPECT_EQ(calls.mentions.size(), withCallback ? 1 : 0) << withCallback;
    }
}

TEST_F(ChatWidgetTest, TheSecondaryButtonOpensTheMenuOnTheDesktopOnly) {
    for (const bool desktop : {true, false}) {
        calls = {};
        store.setRows(conversation(3));
        show(options(desktop), desktop ? QSize(1100, 700) : QSize(420, 700));
        const QPoint at = centreOf("m1");
        QTest::mouseClick(widget.get(), Qt::RightButton, {}, at);
        if (desktop) {
            ASSERT_EQ(calls.menus.size(), 1);
            EXPECT_EQ(calls.menus[0].first, "m1");
            // The click is given in widget coordinates, and the callback must get the same point
            // in global ones, where a popup menu is placed.
            EXPECT_EQ(calls.menus[0].second, widget->mapToGlobal(at));
        } else {
            EXPECT_TRUE(calls.menus.isEmpty());
        }
    }
}

TEST_F(ChatWidgetTest, ALongPressGivesTheMenuTheGlobalPosition) {
    store.setRows(conversation(3));
    show(options(false));
    const QPoint at = centreOf("m2");
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, at);
    // The button stays down while the event loop runs, since the press becomes long by time alone.
    // Releasing before the menu has been reported would make this an ordinary click.
    ASSERT_TRUE(processEventsUntil([&] { return !calls.menus.isEmpty(); }, std::chrono::seconds(3)));
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(calls.menus[0].first, "m2");
    EXPECT_EQ(calls.menus[0].second, widget->mapToGlobal(at));
    // The release that ends a long press must not act as a click as well.
    EXPECT_TRUE(links->opened.isEmpty());
}

TEST_F(ChatWidgetTest, ATouchSwipeRepliesFromSixtyFourAndAMouseDragNever) {
    // Static, so one touch device is registered for the process however often this body runs.
    static QPointingDevice* touchscreen = QTest::createTouchDevice();
    struct Case {
        const char* name;
        // Distances are in pixels to the right. The two cases stand on either side of the
        // threshold: 60 is short of it, and 64 is the first distance that replies.
        int distance;
        int haptics;
        bool replies;
    } cases[] = {{"60 springs back", 60, 0, false}, {"64 replies", 64, 1, true}};
    for (const Case& c : cases) {
        calls = {};
        int haptics = 0;
        Haptics::setHandler([&] { ++haptics; });
        store.setRows(conversation(3));
        show(options(false));
        const QPoint start = centreOf("m1");
        QTest::touchEvent(widget.get(), touchscreen).press(0, start);
        // The finger moves in steps of 10, as a real one would, and not in one jump. For 64 the
        // loop stops at 60 and the move after it adds the last 4; for 60 that move repeats the
        // same point. The one pixel downwards keeps the path from being perfectly level.
        for (int x = 10; x <= c.distance; x += 10)
            QTest::touchEvent(widget.get(), touchscreen).move(0, start + QPoint(x, 1));
        QTest::touchEvent(widget.get(), touchscreen).move(0, start + QPoint(c.distance, 1));
        // Read before the release: the row follows the finger one to one, so nothing is taken off
        // for the distance that starts the drag.
        EXPECT_NEAR(widget->swipeOffset("m1"), c.distance, 0.5) << c.name;
        QTest::touchEvent(widget.get(), touchscreen).release(0, start + QPoint(c.distance, 1));
        // One tick for the whole gesture, given when it reaches the threshold, and none when it
        // falls short.
        EXPECT_EQ(haptics, c.haptics) << c.name;
        EXPECT_EQ(calls.replies, c.replies ? QStringList{"m1"} : QStringList{}) << c.name;
        // The row returns to its place whether or not it replied. The wait also lets the mouse
        // part below start from a row at rest, as it uses the widget of the last case.
        EXPECT_TRUE(processEventsUntil([&] { return widget->swipeOffset("m1") == 0; })) << c.name;
    }

    // The same movement with the mouse swipes nothing.
    calls = {};
    const QPoint start = centreOf("m1");
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, start);
    for (int x = 10; x <= 90; x += 10) QTest::mouseMove(widget.get(), start + QPoint(x, 0));
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, start + QPoint(90, 0));
    EXPECT_EQ(widget->swipeOffset("m1"), 0);
    EXPECT_TRUE(calls.replies.isEmpty());
    // A drag held for nine moves must not turn into a long press either.
    EXPECT_TRUE(calls.menus.isEmpty());
}

TEST_F(ChatWidgetTest, MiddleClickAutoscrollFollowsThePointerAndStopsAtTheExtent) {
    store.setRows(conversation(200));
    auto o = options(false);
    // The test needs room towards the end of the list, which a list that opens at its newest row
    // would not have.
    o.reversedList = false;
    show(std::move(o));
    // A row near the foot of the view, still on it after the view moves by 631.
    const QString first = widget->visibleRowIds().last();
    const qreal top = widget->rowRect(first)->top();
    // The half second of scrolling below moves the row up by about 631 pixels. A top beyond 640
    // leaves it at least 9 pixels inside the view, so its rectangle can still be read.
    ASSERT_GT(top, 640);
    const QPoint anchor(200, 300);
    QTest::mouseClick(widget.get(), Qt::MiddleButton, {}, anchor);
    ASSERT_TRUE(widget->autoScroll().active());

    // Moves go straight to the list, so that its own frames do not tick in
    // between and the test's ticks alone drive the time.
    const auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &move);
    };
    // Within the dead zone nothing moves.
    moveTo(anchor + QPoint(0, 12));
    // The ticks take a time in milliseconds, and a full second passes between these two. An offset
    // of 12 that scrolled at all would show clearly by then, hence the exact comparison.
    widget->autoScrollTick(0);
    widget->autoScrollTick(1000);
    EXPECT_EQ(widget->rowRect(first)->top(), top);

    // 112 below: about 1,262 px/s towards the end of the list.
    moveTo(anchor + QPoint(0, 112));
    // The same time as the tick before, so no time passes at the new offset yet. The next tick is
    // half a second later, and 1,261.9 pixels a second for 0.5 seconds gives the 631 expected
    // below.
    widget->autoScrollTick(1000);
    widget->autoScrollTick(1500);
    ASSERT_TRUE(widget->rowRect(first));
    EXPECT_NEAR(top - widget->rowRect(first)->top(), 1261.9 / 2, 1.0);

    // Far beyond the end it stops there without overshooting.
    for (int t = 2000; t < 60000; t += 1000) widget->autoScrollTick(t);
    EXPECT_TRUE(widget->atEnd());
    const QString last = store.rows().last().id;
    // No composer is set here, so the foot of the list is the height of the widget.
    EXPECT_NEAR(widget->rowRect(last)->bottom(), widget->height(), 0.5);

    // Any press stops it.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, anchor);
    EXPECT_FALSE(widget->autoScroll().active());
}

TEST_F(ChatWidgetTest, NewRowsAnimateInAndKeepTheViewAtTheEnd) {
    store.setRows(conversation(60));
    show(options(false));
    ASSERT_TRUE(widget->atEnd());
    // Without an index the rows are added after the last one.
    store.insertRows({textRow("new", "ana", "just now", common::DateTime::now())});
    const auto progress = widget->insertProgress("new");
    ASSERT_TRUE(progress);
    // No events have run since the insertion, so the animation has to be near its start. A row
    // that appeared complete at once would give 1 here.
    EXPECT_LT(*progress, 0.5);
    EXPECT_TRUE(widget->atEnd());
    // The row already stands at the foot while it is still animating in; the view does not wait
    // for the animation to catch up.
    EXPECT_NEAR(widget->rowRect("new")->bottom(), widget->height(), 0.5);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(processEventsUntil([&] { return widget->insertProgress("new") == 1.0; }));
    // The clock starts after the insertion, when up to half of the progress may have passed by the
    // check above. At least half of the duration must then remain.
    EXPECT_GE(clock.elapsed(), ChatWidget::insertAnimationMs / 2);
}

TEST_F(ChatWidgetTest, OlderRowsPutInFrontLeaveTheVisibleRowsInPlace) {
    store.setRows(conversation(40));
    int pages = 0;
    auto o = options(false);
    // Completes at once and adds no rows, so the list sees a finished request and the test merely
    // counts it.
    o.onLoadOlder = [&]() -> QCoro::Task<> {
        ++pages;
        co_return;
    };
    show(std::move(o));
    const QStringList visible = widget->visibleRowIds();
    QList<QRectF> before;
    // Rectangles are kept as they are and compared without a tolerance below, so even a shift of
    // part of a pixel fails.
    for (const QString& id : visible) before << *widget->rowRect(id);
    // Index 0 puts the rows before the oldest one, so each index the list held moves up by 50
    // while the view has to stay where it is.
    store.insertRows(conversation(50, "old"), 0);
    EXPECT_EQ(widget->visibleRowIds(), visible);
    for (int i = 0; i < visible.size(); ++i) EXPECT_EQ(*widget->rowRect(visible[i]), before[i]) << i;
    // The new rows are not laid out until they come into view.
    EXPECT_LT(widget->cachedLayouts(), 40 + 10);

    // Scrolling to the older end asks for the page before.
    widget->scrollBy(-100000);
    EXPECT_GE(pages, 1);
}

TEST_F(ChatWidgetTest, ScrollToRowCentresTheRowAndOpeningLaysOutOnlyTheScreen) {
    QList<ChatRow> rows = conversation(100000);
    store.setRows(rows);
    show(options(false));
    EXPECT_TRUE(widget->atEnd());
    EXPECT_EQ(widget->estimatedPosition(), 1);
    // Opening must cost about a screen's work and not grow with the 100,000 rows in the store.
    EXPECT_LT(widget->cachedLayouts(), 100);
    // The scroll is a task that finishes when the row has arrived, so the geometry below is read
    // at rest.
    await(store.scrollToRow("m500", std::chrono::milliseconds(250), 380));
    const auto rect = widget->rowRect("m500");
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->center().y(), widget->height() / 2.0, 1);
    // The view has passed over some 99,500 rows. The low count shows that the rows in between were
    // skipped and not laid out on the way.
    EXPECT_LT(widget->cachedLayouts(), 200);
    // The rows never laid out count at the height measured so far.
    EXPECT_NEAR(widget->estimatedPosition(), 500.0 / 100000, 0.002);
    // A row on screen glides there too.
    const QString near = widget->visibleRowIds().last();
    await(store.scrollToRow(near, std::chrono::milliseconds(120), 380));
    EXPECT_NEAR(widget->rowRect(near)->center().y(), widget->height() / 2.0, 1);
}

// A row whose text streams in is laid out again alone; a change of its
// standing (here its time) lays its neighbours out again too.
TEST_F(ChatWidgetTest, ARowGrowingInPlaceIsLaidOutAloneAndItsNeighboursKeepTheirs) {
    QHash<QString, int> builds;
    auto streamed = [](const QString& id, const QString& text, common::DateTime at) {
        return ChatRow::customRow(id, QStringLiteral("ana"), at, {{QStringLiteral("streamed"), text}});
    };
    // One value for the three streamed rows, so their times are exactly equal and a change of text
    // leaves the standing of s2 as it was.
    const common::DateTime at = minutesAgo(1);
    QList<ChatRow> rows = conversation(6);
    rows << streamed("s1", "one", at) << streamed("s2", "two", at) << streamed("s3", "three", at);
    store.setRows(rows);
    auto o = options(false);
    o.customRowBuilder = [&](const ChatRow& row, qreal width) -> std::optional<ChatElement> {
        // Counts how often each row is built, which is how the test tells a row laid out again
        // from one that kept its layout.
        ++builds[row.id];
        ChatElement element;
        // The height grows with the text, so a new layout shows in the geometry: "two" has 3
        // characters and gives 32, and the longer text has 24 and gives 116.
        element.size = QSizeF(width - 40, 20 + 4 * row.meta(QStringLiteral("streamed")).toString().size());
        element.paint = [](QPainter&, const QRectF&) {};
        return element;
    };
    show(std::move(o));
    const qreal heightBefore = widget->rowRect("s2")->height();

    builds.clear();
    store.updateRowContent(store.row("s2").value(), streamed("s2", "two and a few more words", at));
    // Paints before returning, so a layout put off until the next paint is counted as well.
    widget->repaint();
    // The whole table is compared: a neighbour that was built fails this, and so does s2 built
    // twice.
    EXPECT_EQ(builds, (QHash<QString, int>{{"s2", 1}}));
    EXPECT_GT(widget->rowRect("s2")->height(), heightBefore);
    EXPECT_NEAR(widget->rowRect("s3")->bottom(), widget->height(), 0.5) << "the newest row stays at the foot";

    // A new time is a new standing: the rows around it are laid out again.
    builds.clear();
    store.updateRowContent(store.row("s2").value(), streamed("s2", "two", minutesAgo(30)));
    widget->repaint();
    // One build each, although s2 is both changed and a neighbour of the other two.
    EXPECT_EQ(builds, (QHash<QString, int>{{"s1", 1}, {"s2", 1}, {"s3", 1}}));
}

TEST_F(ChatWidgetTest, IdleTimeLaysOutTheRowsAheadAndTheCacheFollowsTheScreen) {
    store.setRows(conversation(100000));
    show(options(false));
    const qreal view = widget->height();
    // Scrolling a view towards the older rows finds them laid out while the list was idle.
    for (int page = 0; page < 3; ++page) {
        // Laying out ahead happens in the event loop. Once it has stopped, the count below holds
        // still until the test scrolls.
        ASSERT_TRUE(processEventsUntil([&] { return !widget->prefetching(); })) << page;
        const qsizetype ready = widget->cachedLayouts();
        // More than the visible rows have to be ready, or the scroll that follows could not do
        // without new layouts.
        EXPECT_GT(ready, widget->visibleRowIds().size() + 5) << page;
        // Forty pixels less than the view, so consecutive pages overlap. The count is read right
        // after it, with no events in between, so a layout made by the scroll itself would show.
        widget->scrollBy(-(view - 40));
        EXPECT_EQ(widget->cachedLayouts(), ready) << page;
    }
    // Without idle time between two scrolls the second one lays rows out itself.
    ASSERT_TRUE(processEventsUntil([&] { return !widget->prefetching(); }));
    widget->scrollBy(-(view - 40));
    const qsizetype before = widget->cachedLayouts();
    // No events run between the two scrolls, so nothing was prepared for this one. That proves the
    // equal counts above came from idle work and not from a count that never changes.
    widget->scrollBy(-(view - 40));
    EXPECT_GT(widget->cachedLayouts(), before);

    // A long way through the history keeps the layouts of the rows around the screen only.
    qsizetype most = 0;
    for (int page = 0; page < 200; ++page) {
        widget->scrollBy(-(view - 40));
        ASSERT_TRUE(processEventsUntil([&] { return !widget->prefetching(); })) << page;
        // Taken at each stop and not at the end alone, so a cache that grows on the way and is
        // trimmed later fails too.
        most = std::max(most, widget->cachedLayouts());
    }
    EXPECT_LT(most, 120);
}

TEST_F(ChatWidgetTest, ChipsTakeTapsAndANewEmojiGrowsIn) {
    const QList<MessageReaction> three{{"👍", 1, false}, {"🎉", 2, true}, {"❤", 1, false}};
    ChatRow row =
        textRow("a", "ana", "party tonight", minutesAgo(1)).withMetadata({{"reactions", QVariant::fromValue(three)}});
    store.setRows({row});
    show(options(false));
    // Chips that are there when the row is first shown stand at full size at once; the growing is
    // kept for those that come later.
    for (const auto& r : three) EXPECT_EQ(widget->chipScale("a", r.emoji), 1);
    const auto chip = widget->chipCentre("a", "🎉");
    ASSERT_TRUE(chip);
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, chip->toPoint());
    ASSERT_EQ(calls.reactions.size(), 1);
    EXPECT_EQ(calls.reactions[0].first, "a");
    // The callback gets the chip's whole reaction, with its count of 2 and the mark that the user
    // takes part, and not just the emoji.
    EXPECT_EQ(calls.reactions[0].second, three[1]);

    QList<MessageReaction> four = three;
    // Two changes in one update: the first chip goes from 1 to 2, which bumps it, and the fourth
    // is new, which makes it grow in. The other two are unchanged and must stay at rest.
    four[0].count = 2;
    four << MessageReaction{"🔥", 1, false};
    store.updateRow(row, row.withMetadata({{"reactions", QVariant::fromValue(four)}}));
    // Read before any events run, so the new chip has barely started to grow.
    EXPECT_LT(widget->chipScale("a", "🔥"), 0.2);
    EXPECT_EQ(widget->chipScale("a", "🎉"), 1);
    EXPECT_TRUE(processEventsUntil([&] { return widget->chipScale("a", "👍") > 1.05; }));  // the bump
    EXPECT_TRUE(
        processEventsUntil([&] { return widget->chipScale("a", "🔥") == 1 && widget->chipScale("a", "👍") == 1; }));
}

namespace {
QVariant reactionList(QList<MessageReaction> reactions) { return QVariant::fromValue(std::move(reactions)); }

// Values taken while an animation plays, with the time each was taken at.
struct Samples {
    QList<std::pair<qint64, qreal>> values;
    bool rising() const {
        // Compares each value with the one before it and lets it step back by up to 0.01, so
        // rounding does not count as a change of direction. A list with fewer than two values
        // passes.
        for (int i = 1; i < values.size(); ++i)
            if (values[i].second < values[i - 1].second - 0.01) return false;
        return true;
    }
    bool falling() const {
        for (int i = 1; i < values.size(); ++i)
            if (values[i].second > values[i - 1].second + 0.01) return false;
        return true;
    }
    // When the last value was first reached.
    qint64 settledAt() const {
        // Compares exactly, from the front. For 0 at 0 ms, 0.6 at 50, 1 at 120 and 1 at 140 the
        // answer is 120, the first time at the final value and not the last sample. An empty list
        // gives -1.
        for (const auto& [at, value] : values)
            if (value == values.last().second) return at;
        return -1;
    }
};
}  // namespace

TEST_F(ChatWidgetTest, AChipTheUserJoinsBumpsAndTurnsToTheAccentOverItsTime) {
    store.setRows({textRow("a", "ana", "party tonight", minutesAgo(1))
                       .withMetadata({{"reactions", reactionList({{"👍", 1, false}, {"🎉", 1, false}})}})});
    auto o = options(false);
    // As the screen does: a tap on a chip reacts with its emoji, or takes the reaction back.
    o.onReactionTap = [this](const ChatRow& row, const MessageReaction& tapped) {
        // Works on a copy of the list in the row's metadata and hands the store a new row, which
        // is how the widget learns of the change.
        QList<MessageReaction> reactions = row.meta("reactions").value<QList<MessageReaction>>();
        for (MessageReaction& r : reactions)
            if (r.emoji == tapped.emoji) {
                // Reads the old state before it is flipped: leaving takes one off the count and
                // joining adds one.
                r.count += r.mine ? -1 : 1;
                r.mine = !r.mine;
            }
        store.updateRow(row, row.withMetadata({{"reactions", reactionList(reactions)}}));
    };
    show(std::move(o));
    EXPECT_EQ(widget->chipSelection("a", "👍"), 0);

    // The order matters, because the second pass takes back the reaction that the first one added
    // to the same row.
    for (const bool joins : {true, false}) {
        Samples look;
        qreal biggest = 0;
        QElapsedTimer clock;
        // Started before the click, so the time measured includes the whole animation and cannot
        // come out short.
        clock.start();
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, widget->chipCentre("a", "👍")->toPoint());
        // Just after the click the chip must still look nearly as it did before it. A chip that
        // switched at once would be a whole 1 away.
        EXPECT_NEAR(widget->chipSelection("a", "👍"), joins ? 0 : 1, 0.3) << joins;
        // The condition doubles as the sampler: each time it is asked it records one more value,
        // and it ends the wait when the widget has stopped animating.
        ASSERT_TRUE(processEventsUntil([&] {
            // The look first, then the time: a sample is never timed before the look it holds.
            const qreal selection = widget->chipSelection("a", "👍");
            look.values.append({clock.elapsed(), selection});
            biggest = qMax(biggest, widget->chipScale("a", "👍"));
            return !widget->animating();
        })) << joins;
        EXPECT_EQ(look.values.last().second, joins ? 1 : 0) << joins;
        EXPECT_TRUE(joins ? look.rising() : look.falling()) << joins;
        // (Less a millisecond: the list and the test read two clocks of whole milliseconds.)
        EXPECT_GE(look.settledAt(), ReactionChipsState::lookMs - 1) << joins;
        // Joining bumps the chip; leaving plays nothing. The other chip stays as it is.
        if (joins) {
            EXPECT_GT(biggest, 1.05);
        } else {
            // The maximum starts from 0, so exactly 1 means that the chip was seen at its normal
            // size and never above it.
            EXPECT_EQ(biggest, 1);
        }
        EXPECT_EQ(widget->chipSelection("a", "🎉"), 0) << joins;
    }
}

TEST_F(ChatWidgetTest, TheChipRowGrowsAndShrinksSmoothlyWhenChipsComeAndGo) {
    store.setRows(conversation(20));
    // The last of 20 rows, so it stands at the foot, where a change of height also tests that the
    // view holds on to the end.
    const QString id = QStringLiteral("m19");
    // The desktop layout is needed because the secondary button opens the menu there, and the test
    // uses that menu callback to add the reaction.
    auto o = options(true, false);
    // As the screen does with the menu's "react:👍", and with a tap on one's own chip.
    o.onMessageMenu = [this](const ChatRow& row, QPoint) {
        store.updateRow(row, row.withMetadata({{"reactions", reactionList({{"👍", 1, true}})}}));
    };
    o.onReactionTap = [this](const ChatRow& row, const MessageReaction&) {
        store.updateRow(row, row.withMetadata({{"reactions", reactionList({})}}));
    };
    show(std::move(o), {1100, 700});
    // The height without chips, against which both directions are measured.
    const qreal plain = widget->rowRect(id)->height();

    // Runs the action and samples the row's height until the animation is over. The clock starts
    // before the action for the same reason as above: a later start could make the duration look
    // too short.
    const auto follow = [&](const std::function<void()>& act) {
        Samples height;
        QElapsedTimer clock;
        clock.start();
        act();
        EXPECT_TRUE(processEventsUntil([&] {
            const QRectF rect = *widget->rowRect(id);
            height.values.append({clock.elapsed(), rect.height()});
            // The newest row stays at the foot while it changes size.
            EXPECT_NEAR(rect.bottom(), widget->height(), 0.5);
            return !widget->animating();
        }));
        return height;
    };
    const Samples growing =
        follow([&] { QTest::mouseClick(widget.get(), Qt::RightButton, {}, widget->rowRect(id)->center().toPoint()); });
    // From the row's own height (and the 4 above the chips) up to a line of chips.
    EXPECT_LT(growing.values.first().second, plain + 4 + 6);
    // The first sample is below the plain height plus 10 and the last above it plus 24, so at
    // least 14 pixels of growth are seen and a jump to the full height fails.
    EXPECT_GT(growing.values.last().second, plain + 4 + 20);
    EXPECT_TRUE(growing.rising());
    EXPECT_GE(growing.settledAt(), ChipRowResize::durationMs - 1);

    const Samples shrinking =
        follow([&] { QTest::mouseClick(widget.get(), Qt::LeftButton, {}, widget->chipCentre(id, "👍")->toPoint()); });
    // The first sample must be within 6 pixels of the full height: the row keeps its room at
    // first, although its chips are already gone from the data.
    EXPECT_GT(shrinking.values.first().second, growing.values.last().second - 6);
    EXPECT_NEAR(shrinking.values.last().second, plain, 0.5);
    EXPECT_TRUE(shrinking.falling());
    EXPECT_GE(shrinking.settledAt(), ChipRowResize::durationMs - 1);
}

TEST_F(ChatWidgetTest, AQuoteWithASeqFocusesItsMessage) {
    store.setRows(
        {textRow("q", "ana", "original", minutesAgo(3)),
         textRow("a", kMe, "answer", minutesAgo(2))
             .withMetadata({{"replyTo", QVariant::fromValue(ReplyQuote{"Ana Pop", "original", 42})}}),
         textRow("b", kMe, "answer again", minutesAgo(1))
             .withMetadata({{"replyTo", QVariant::fromValue(ReplyQuote{"Ana Pop", "original", std::nullopt})}})});
    show(options(false));
    for (const char* id : {"a", "b"}) {
        // The quoted text also stands in row q as its own message. Searching by row id finds the
        // quote inside the answer.
        const auto quote = widget->textPosition(id, "original");
        ASSERT_TRUE(quote) << id;
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, quote->toPoint());
    }
    // Both quotes were clicked, and the single entry comes from the one with a seq. The other has
    // none, so there is nothing to focus and no call is made.
    EXPECT_EQ(calls.focused, QList<qint64>{42});
}

TEST_F(ChatWidgetTest, TheComposerStandsOverTheFootAndTheListKeepsItsHeightFree) {
    store.setRows(conversation(30));
    show(options(false));
    auto* composer = new QLabel(QStringLiteral("Write a message"));
    composer->setFixedHeight(64);
    widget->setComposer(composer);
    // The composer's height reaches the list through the event loop, so the geometry below is read
    // after it has been taken over.
    ASSERT_TRUE(processEventsUntil([&] { return widget->composerHeight() == 64; }));
    // In the 420 by 760 widget the composer starts at 696 and takes the full width; the newest row
    // has to end at that same 696.
    EXPECT_EQ(composer->geometry(), QRect(0, widget->height() - 64, widget->width(), 64));
    EXPECT_NEAR(widget->rowRect(store.rows().last().id)->bottom(), widget->height() - 64, 0.5);
}

TEST_F(ChatWidgetTest, ADragSelectsMessageTextOnTheDesktopOnlyAndCopyTakesIt) {
    for (const bool desktop : {true, false}) {
        store.setRows({textRow("a", "ana", "please select these words for me", minutesAgo(1))});
        show(options(desktop), desktop ? QSize(1100, 600) : QSize(420, 600));
        const QPoint from = widget->textPosition("a", "select")->toPoint();
        const QPoint to = widget->textPosition("a", "for")->toPoint();
        QTest::mousePress(widget.get(), Qt::LeftButton, {}, from);
        // Moves in five equal steps, so the widget sees a drag in progress and not just a press
        // and a distant release.
        for (int i = 1; i <= 5; ++i) QTest::mouseMove(widget.get(), from + (to - from) * i / 5);
        QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, to);
        if (!desktop) {
            EXPECT_TRUE(widget->selectedText().isEmpty());
            continue;
        }
        const QString selected = widget->selectedText();
        // The first letter is left out, as the press lands near it and the selection may begin on
        // either side of it.
        EXPECT_TRUE(selected.contains("elect these words")) << selected.toStdString();
        EXPECT_FALSE(selected.contains("please")) << selected.toStdString();
        // The selection must be one unbroken piece of the text as it is shown.
        EXPECT_TRUE(QString("please select these words for me").contains(selected));
        // The clipboard is shared and outlives the test. Emptying it first means that the text
        // read below can only come from this copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(widget.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
        EXPECT_TRUE(calls.menus.isEmpty());
        // A click elsewhere clears it.
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(550, 20));
        EXPECT_TRUE(widget->selectedText().isEmpty());
    }
}

TEST_F(ChatWidgetTest, ThinkingDotsKeepMovingWhileOnScreenOnly) {
    store.setRows({textRow("u", kMe, "question", minutesAgo(1)), ChatRow::textRow("t", "thinking", minutesAgo(0), "")});
    auto o = options(false, false);
    show(std::move(o));
    const QImage first = widget->grab().toImage();
    // Each check paints the widget afresh and compares it with the first picture, so one differing
    // frame is enough to show movement.
    ASSERT_TRUE(processEventsUntil([&] { return widget->grab().toImage() != first; }));
    EXPECT_TRUE(widget->animating());
    store.removeRow(store.rows().last());
    // Without the thinking row nothing else here moves, so the widget has to stop asking for
    // frames.
    EXPECT_TRUE(processEventsUntil([&] { return !widget->animating(); }));
}

TEST_F(ChatWidgetTest, TheGreetingShowsTheFirstNameInTheAccent) {
    // Pixels of the greeting's two colours: the accent of its marked part and its dark text.
    const auto inks = [](const QImage& image) {
        const auto near = [](QRgb p, QRgb c) {
            // Each colour channel may be off by less than 16, which still counts the slightly
            // blended pixels at the edges of letters.
            return qAbs(qRed(p) - qRed(c)) < 16 && qAbs(qGreen(p) - qGreen(c)) < 16 && qAbs(qBlue(p) - qBlue(c)) < 16;
        };
        // The left edges start at the image width, so the first matching pixel sets them. A colour
        // that is not found keeps the width, which is why the counts have to be checked along with
        // the edges.
        int accent = 0, dark = 0, accentLeft = image.width(), darkLeft = image.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (near(p, qRgb(0x0F, 0x76, 0x6E))) ++accent, accentLeft = qMin(accentLeft, x);
                if (near(p, qRgb(0x0A, 0x1F, 0x1D))) ++dark, darkLeft = qMin(darkLeft, x);
            }
        return std::tuple{accent, dark, accentLeft, darkLeft};
    };
    for (const QString& name : {QStringLiteral("Dana"), QString()}) {
        store.setRows({});
        auto o = options(false);
        o.currentUserFirstName = name;
        show(std::move(o));
        ASSERT_TRUE(processEventsUntil([&] { return widget->greetingProgress() == 1; }));
        const auto [accent, dark, accentLeft, darkLeft] = inks(widget->grab().toImage());
        EXPECT_GT(dark, 200) << name.toStdString();
        if (name.isEmpty()) {
            // Without a name the greeting has no marked part, so not a single pixel may carry the
            // accent.
            EXPECT_EQ(accent, 0);
        } else {
            // The name comes after the words before it.
            EXPECT_GT(accent, 100);
            EXPECT_GT(accentLeft, darkLeft + 100);
        }
    }
}

namespace {
// The screens a person looks at: people chats and other lists in both layouts.
QList<ChatRow> showcase() {
    const auto at = [](int minutesBack) { return minutesAgo(minutesBack); };
    const QList<MessageReaction> reactions{{"👍", 3, true}, {"🎉", 1, false}};
    // This is 1,470 minutes, or 24 and a half hours, back: far from the other rows, which are
    // between 40 and 4 minutes old.
    ChatRow yesterday = textRow("y1", "ana", "Did you send the **contract** to the client?", minutesAgo(60 * 24 + 30));
    ChatRow reply =
        textRow("r1", kMe, "Yes, this morning. Details at https://docs.quorvel.test/contract.", at(40))
            .withMetadata(
                {{"replyTo", QVariant::fromValue(ReplyQuote{"Ana Pop", "Did you send the contract to the client?", 3})},
                 {"mentions", QVariantMap{}}});
    // The status is not an argument of the row factories, so it is set on the finished row. The
    // rows here cover seen, delivered and sending.
    reply.status = ChatRowStatus::seen;
    ChatRow g1 = textRow("g1", "ana", "Great, thanks <@sso9>!", at(30))
                     .withMetadata({{"mentions", QVariantMap{{"sso9", "Dana Demo"}}}});
    // Three messages of one author within two minutes, carrying a mention, text styles, a link and
    // reactions between them.
    ChatRow g2 = textRow("g2", "ana", "I'll check the _numbers_ ~~today~~ tomorrow.", at(29));
    ChatRow g3 = textRow("g3", "ana", "And the meeting notes are [here](https://notes.quorvel.test/42)", at(28))
                     .withMetadata({{"reactions", QVariant::fromValue(reactions)}});
    ChatRow sys = ChatRow::systemRow("s1", "sys", at(20), "Ana added Mihai to the conversation");
    ChatRow fwd = textRow("f1", "mihai", "Forwarding the schedule for next week", at(15))
                      .withMetadata({{"forwarded", QVariant::fromValue(ForwardedFrom{"Ioana Rus"})}});
    ChatRow jumbo = textRow("j1", kMe, "🎉🎉", at(10));
    jumbo.status = ChatRowStatus::delivered;
    ChatRow mine1 = textRow("me1", kMe, "On my way 🚗", at(5));
    mine1.status = ChatRowStatus::delivered;
    ChatRow mine2 = textRow("me2", kMe, "Be there in ten minutes, keep a seat for me please", at(4))
                        .withMetadata({{"edited", true}, {"pinned", true}});
    mine2.status = ChatRowStatus::sending;
    ChatRow file =
        ChatRow::fileRow("me2:a1", kMe, at(4), "/tmp/plan.pdf", "quarterly-plan.pdf", 245000, "application/pdf");
    // The order is the order on screen, oldest first, as conversation() also gives it.
    return {yesterday, reply, g1, g2, g3, sys, fwd, jumbo, mine1, mine2, file};
}

QList<ChatRow> agentShowcase() {
    const auto at = [](int minutesBack) { return minutesAgo(minutesBack); };
    // The answer holds a table, a quote and a list, and the row after it shows the moving dots, so
    // this screen does not come to rest.
    return {textRow("u1", kMe, "Summarise this week's open deals", at(6)),
            textRow("a1", "agent",
                    "Here is the **summary**:\n\n| Deal | Stage |\n|---|---|\n| Northwind | Proposal |\n| Contoso | "
                    "Won |\n\n> Two deals need a follow-up.\n\n- Call Northwind\n- Send the invoice",
                    at(5)),
            textRow("u2", kMe, "Thanks! Remind me on Friday", at(2)), ChatRow::textRow("t1", "thinking", at(1), "")};
}
}  // namespace

TEST_F(ChatWidgetTest, ScreensInPhoneAndDesktopLayouts) {
    struct Case {
        const char* name;
        bool desktop, people;
        QSize size;
        bool agent;
    } cases[] = {
        {"chat_people_phone", false, true, {420, 860}, false},  {"chat_people_desktop", true, true, {1100, 860}, false},
        {"chat_agent_phone", false, false, {420, 860}, true},   {"chat_agent_desktop", true, false, {1100, 860}, true},
        {"chat_list_desktop", true, false, {1100, 860}, false},
    };
    for (const Case& c : cases) {
        store.setRows(c.agent ? agentShowcase() : showcase());
        show(options(c.desktop, c.people), c.size);
        // Set once the widget is shown, and cleared at the end of each pass so that the next set
        // is a change again. The agent rows have no g3, yet the highlight still has to run to its
        // end there.
        highlighted.set(QStringLiteral("g3"));
        auto* composer = new QLabel(QStringLiteral("  Write a message…"));
        composer->setFixedHeight(56);
        composer->setStyleSheet("background: white; border-top: 1px solid #D7DCE2; color: #8A95A4;");
        widget->setComposer(composer);
        ASSERT_TRUE(processEventsUntil([&] { return widget->composerHeight() == 56; }));
        // Waits for the highlight itself and not for the widget to stop animating, which would
        // never happen with the thinking dots on screen.
        ASSERT_TRUE(processEventsUntil([&] { return widget->highlightProgress() == 1; })) << c.name;
        // The composer takes 56 pixels from the foot after the list was shown at its end, and the
        // list must still count as being there.
        EXPECT_TRUE(widget->atEnd()) << c.name;
        saveScreenshot(widget.get(), c.name);
        highlighted.set(std::nullopt);
    }
    // An empty store brings up the greeting, which has to finish fading in before the picture is
    // taken.
    store.setRows({});
    show(options(false));
    ASSERT_TRUE(processEventsUntil([&] { return widget->greetingProgress() == 1; }));
    saveScreenshot(widget.get(), "chat_empty_phone");
}

TEST_F(ChatWidgetTest, TheGreetingFadesInByItsOwnFrames) {
    store.setRows({});
    show(options(false));
    // It starts fading in at its first paint, which the window's showing brought.
    const qreal first = widget->greetingProgress();
    EXPECT_LT(first, 1);
    ASSERT_TRUE(widget->animating());
    // The list paints the frames of the fade itself, up to the whole greeting.
    qreal last = first;
    bool monotonic = true;
    ASSERT_TRUE(processEventsUntil([&] {
        // Once false it stays false, so a single step back anywhere in the fade is remembered. The
        // test itself paints nothing here, so progress comes from the widget's own frames.
        monotonic = monotonic && widget->greetingProgress() >= last;
        last = widget->greetingProgress();
        return last == 1;
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(processEventsUntil([&] { return !widget->animating(); }));
}

TEST_F(ChatWidgetTest, TheKeysScrollTheListOnceItHasTheFocus) {
    store.setRows(conversation(300));
    int older = 0;
    int newest = 0;
    auto o = options(true);
    o.onLoadOlder = [&]() -> QCoro::Task<> {
        ++older;
        co_return;
    };
    o.onShowNewest = [&] { ++newest; };
    show(std::move(o));
    // A click in the top right corner, away from the messages, gives the list the focus that key
    // events need.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(widget->width() - 4, 4));
    ASSERT_TRUE(widget->hasFocus());
    const QString last = store.rows().last().id;
    const auto topOf = [&](const QString& id) { return widget->rowRect(id)->top(); };

    // Up and Down move by a step, Page Up and Page Down by nearly a screen.
    const qreal atEnd = topOf(last);
    QTest::keyClick(widget.get(), Qt::Key_Up);
    // Scrolling towards older rows moves the content down, so the top of the last row grows by the
    // step of 48.
    EXPECT_NEAR(topOf(last), atEnd + 48, 0.5);
    QTest::keyClick(widget.get(), Qt::Key_Down);
    EXPECT_NEAR(topOf(last), atEnd, 0.5);
    EXPECT_TRUE(widget->atEnd());
    const QStringList firstScreen = widget->visibleRowIds();
    QTest::keyClick(widget.get(), Qt::Key_PageUp);
    const QStringList secondScreen = widget->visibleRowIds();
    EXPECT_FALSE(widget->atEnd());
    EXPECT_LT(store.indexOf(secondScreen.first()), store.indexOf(firstScreen.first()));
    // Nearly a screen: the rows of the last line show again at the foot.
    EXPECT_TRUE(firstScreen.contains(secondScreen.last()));
    QTest::keyClick(widget.get(), Qt::Key_PageDown);
    // The page down undoes the page up exactly, so both use the same distance.
    EXPECT_EQ(widget->visibleRowIds(), firstScreen);

    // Home: the oldest row held, and older ones are asked for; End: the newest.
    QTest::keyClick(widget.get(), Qt::Key_Home);
    EXPECT_EQ(widget->visibleRowIds().first(), "m0");
    EXPECT_NEAR(topOf("m0"), 0, 0.5);
    // Exactly one request since the list was shown: neither the steps nor the page up asked for
    // older rows, and Home asks once.
    EXPECT_EQ(older, 1);
    QTest::keyClick(widget.get(), Qt::Key_End);
    EXPECT_TRUE(widget->atEnd());
    EXPECT_EQ(newest, 0) << "every row is held: the list ends at its own foot";
    // A window of a longer history: End asks for the newest messages.
    store.setNewerBeyond(true);
    QTest::keyClick(widget.get(), Qt::Key_End);
    EXPECT_EQ(newest, 1);
    // With a modifier the keys are not the list's.
    QTest::keyClick(widget.get(), Qt::Key_Home, Qt::ControlModifier);
    // The list was at its end before the key, and Home without a modifier would have taken it to
    // the oldest row.
    EXPECT_TRUE(widget->atEnd());
}

// Records the parts of a widget that are painted.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(event)->rect();
        // Returning false lets the event go on to the widget, which paints as usual; the recorder
        // just looks on.
        return false;
    }
    QList<QRect> rects;
};

TEST_F(ChatWidgetTest, AScrollPaintsOnceThenOnlyTheFadingIndicatorAndThenNothing) {
    store.setRows(conversation(300));
    show(options(true));
    auto* composer = new QLabel(QStringLiteral("composer"));
    composer->setMinimumHeight(60);
    widget->setComposer(composer);
    // The window's first paints and the composer's arrival have to be over, with the queue flushed
    // after them, or they would be recorded as part of the scroll.
    ASSERT_TRUE(processEventsUntil([&] { return widget->composerHeight() > 0 && !widget->animating(); }));
    testing_support::flushEvents();
    // Both recorders are destroyed before the widget, at the end of the test. Qt removes an event
    // filter when its object is destroyed, so no event reaches them later.
    PaintRecorder list;
    PaintRecorder foot;
    widget->installEventFilter(&list);
    composer->installEventFilter(&foot);

    widget->scrollBy(-200);
    ASSERT_TRUE(processEventsUntil([&] { return !list.rects.isEmpty(); }));
    // The indicator stands, fades and goes; then the frames stop.
    ASSERT_TRUE(processEventsUntil([&] { return widget->animating(); }, std::chrono::seconds(3)));
    // The wait before this one is needed: while the indicator merely stands nothing animates, and
    // this condition would hold before the fade had begun.
    ASSERT_TRUE(processEventsUntil([&] { return !widget->animating(); }, std::chrono::seconds(3)));
    const QRect listArea(0, 0, widget->width(), widget->height() - composer->height());
    EXPECT_EQ(list.rects.first(), listArea) << "the scroll paints the list, not the composer";
    // At least one frame after the scroll, so the loop below has something to check.
    EXPECT_GE(list.rects.size(), 2);
    for (qsizetype i = 1; i < list.rects.size(); ++i) {
        EXPECT_LE(list.rects[i].width(), 8) << "frame " << i << " paints more than the indicator";
        EXPECT_LE(list.rects[i].bottom(), listArea.bottom());
    }
    EXPECT_TRUE(foot.rects.isEmpty()) << "the composer is painted with the list's frames";
    // Still: nothing more is painted.
    const qsizetype painted = list.rects.size();
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The event loop ran for 200 ms, and a timer or animation still asking for frames would have
    // added to the count.
    EXPECT_EQ(list.rects.size(), painted);
}

TEST_F(ChatWidgetTest, RowsLetGoAtEitherEndLeaveTheVisibleRowsInPlace) {
    store.setRows(conversation(300));
    show(options(false));
    // Far enough from the foot that the rows taken away at either end are not among the visible
    // ones.
    widget->scrollBy(-8000);
    const QStringList visible = widget->visibleRowIds();
    QList<QRectF> before;
    for (const QString& id : visible) before << *widget->rowRect(id);
    store.removeRows(0, 50);
    // The size is read after the first removal: 250 rows are left, so this takes indexes 200 to
    // 249, which are m250 to m299. The first call took m0 to m49.
    store.removeRows(store.size() - 50, 50);
    store.setNewerBeyond(true);
    EXPECT_EQ(widget->visibleRowIds(), visible);
    for (int i = 0; i < visible.size(); ++i) EXPECT_EQ(*widget->rowRect(visible[i]), before[i]) << i;

    // At the foot of a window the newer rows that come stay below the view.
    widget->scrollBy(100000);
    const QStringList foot = widget->visibleRowIds();
    EXPECT_EQ(foot.last(), store.rows().last().id);
    // Added after the last row while the view stands at the foot. As the store is marked as a
    // window, the view does not follow, unlike in a list that holds the newest row.
    store.insertRows(conversation(20, "newer"));
    EXPECT_EQ(widget->visibleRowIds(), foot);
    widget->scrollBy(100000);
    EXPECT_EQ(widget->visibleRowIds().last(), "newer19");
}

TEST_F(ChatWidgetTest, TheFootOfAWindowAsksForTheNewerRows) {
    store.setRows(conversation(300));
    int newer = 0;
    auto o = options(false);
    o.onLoadNewer = [&]() -> QCoro::Task<> {
        ++newer;
        co_return;
    };
    show(std::move(o));
    // Leaves the foot and comes back to it, which would ask for newer rows if the store were
    // marked as a window.
    widget->scrollBy(-100);
    widget->scrollBy(100);
    EXPECT_EQ(newer, 0) << "every row is held";
    store.setNewerBeyond(true);
    widget->scrollBy(-3000);
    EXPECT_EQ(newer, 0) << "far from the foot";
    widget->scrollBy(100000);
    // Reaching the foot asks once, and the finished request, which brought no rows, is not
    // repeated by itself.
    EXPECT_EQ(newer, 1);
}
