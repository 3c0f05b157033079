/*
 * Drives a chat list with mouse moves and hand-made enter and leave events, and checks when its
 * hover toolbar appears, where it stands and when it goes. Each test first calls show, which fills
 * the store and puts a new list on a page, then pointAt, which brings the pointer over one
 * message. The outcome is read back through hover(). Hiding is timed, so the tests run the event
 * loop for a set while, either to see the toolbar go or to prove that it stays.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "common/completer.h"
#include "common/detach.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/hover_actions.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

const QString kMe = QStringLiteral("me");

// A desktop chat list on a page of the app's navigator, whose toolbar
// builder makes a plain 150 x 36 toolbar, or none for messages without actions.
class HoverActionsTest : public FrameworkTest {
protected:
    // The list is a child of its page and is destroyed with it, so the pointer is dropped before
    // the base class starts taking things down.
    void TearDown() override {
        list = nullptr;
        FrameworkTest::TearDown();
    }

    // Makes m0 to m39 a minute apart, the oldest first. Even rows are by "ana" and odd ones by the
    // current user, so a test picks the side of the bubble by the number; m38 has a very short
    // text to get a narrow bubble. A test may call this again, after which list points to the
    // newest one.
    void show(bool people, QSize size = {1100, 700}) {
        QList<ChatRow> rows;
        for (int i = 0; i < 40; ++i)
            rows << ChatRow::textRow(QStringLiteral("m%1").arg(i), i % 2 ? kMe : "ana",
                                     common::DateTime::now().addSeconds(-60 * (40 - i)),
                                     i == 38 ? QStringLiteral("ok") : QStringLiteral("Message number %1").arg(i));
        store.setRows(rows);
        ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = kMe;
        o.isDesktop = true;
        o.isPeopleChat = people;
        o.hoverToolbarBuilder = [this](const ChatRow& row) -> QWidget* {
            // Counted before the check for m37, so a call that yields no toolbar counts as well.
            ++built;
            if (row.id == QLatin1String("m37")) return nullptr;  // no actions
            auto* toolbar = new QWidget;
            toolbar->setObjectName(QStringLiteral("toolbar"));
            toolbar->setFixedSize(150, 36);
            toolbar->setAutoFillBackground(true);
            return toolbar;
        };
        Navigator* navigator = openWindow(size.width(), size.height());
        auto* page = new QWidget;
        list = new ChatWidget(std::move(o), page);
        list->resize(size);
        common::detach(navigator->push(AppRouter::pageRoute(page, {QStringLiteral("chat"), {}})), "chat page");
        framework_test::settle();
    }

    const HoverActions& hover() const { return *list->hoverActions(); }
    QRect toolbarInWindow() const { return hover().toolbarGeometry(); }

    // The row must have a rectangle in the current list, as the result of messageRect is
    // dereferenced unchecked.
    void pointAt(const QString& rowId) {
        // A move to where the pointer already is may not arrive: come from next to it.
        const QPoint centre = list->messageRect(rowId)->center().toPoint();
        QTest::mouseMove(list, centre + QPoint(1, 1));
        QTest::mouseMove(list, centre);
    }
    // sendEvent delivers before it returns, and the pointer itself isn't moved.
    void leaveList() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list, &leave);
    }
    // The event goes to the toolbar's parent, not to the toolbar, so a toolbar must exist when
    // this is called.
    void enterToolbar(QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(hover().toolbar()->parentWidget(), &event);
    }

    ChatRowStore store;
    ChatWidget* list = nullptr;
    int built = 0;
};

}  // namespace

TEST_F(HoverActionsTest, TheToolbarStandsAboveTheHoveredMessage) {
    const struct {
        const char* name;
        bool people;
        QString row;
    } cases[] = {{"others' bubble: over its end", true, "m36"},
                 {"own bubble: over its start", true, "m39"},
                 {"a bubble narrower than 80", true, "m38"},
                 {"a desktop row: 24 in from its end", false, "m36"}};
    for (const auto& c : cases) {
        show(c.people);
        pointAt(c.row);
        ASSERT_TRUE(hover().shown()) << c.name;
        const QRectF message = *list->messageRect(c.row);
        const QRect toolbar = toolbarInWindow();
        EXPECT_EQ(toolbar.size(), QSize(150, 36)) << c.name;
        // The toolbar is 36 high and starts 34 above the message, so it overlaps the message by 2
        // pixels.
        EXPECT_EQ(toolbar.top(), qRound(message.top() - 34)) << c.name;
        // A bubble 200 wide gives 80, so 70 of the toolbar's 150 pixels reach past its end; one 50
        // wide gives 50, and the toolbar starts level with the bubble's left edge.
        const qreal e = qMin<qreal>(80, message.width());
        if (!c.people) {
            // Left plus width is used because QRect::right() is one less than the true edge.
            EXPECT_EQ(toolbar.left() + toolbar.width(), qRound(message.right() - 24)) << c.name;
        } else if (store.rows()[store.indexOf(c.row)].authorId != kMe) {
            EXPECT_EQ(toolbar.left(), qRound(message.right() - e)) << c.name;
        } else {
            EXPECT_EQ(toolbar.left() + toolbar.width(), qRound(message.left() + e)) << c.name;
        }
        if (c.row == "m38") EXPECT_LT(message.width(), 80) << c.name;
        saveScreenshot(m_window.get(), QStringLiteral("chat_hover_toolbar_%1").arg(c.people ? "people" : "rows"));
    }
}

TEST_F(HoverActionsTest, AMessageWithoutActionsNeverShowsAToolbar) {
    show(true);
    pointAt("m37");
    QTest::mouseMove(list, list->messageRect("m37")->center().toPoint() + QPoint(2, 0));
    testing_support::flushEvents();
    EXPECT_FALSE(hover().shown());
    EXPECT_EQ(hover().toolbar(), nullptr);
    // Three moves inside m37 led to one call: a refusal is remembered while the pointer stays on
    // the message.
    EXPECT_EQ(built, 1);
}

TEST_F(HoverActionsTest, EightyMillisecondsToReachTheToolbar) {
    show(true);
    pointAt("m36");
    ASSERT_TRUE(hover().shown());
    // Leaving the message and entering the toolbar at once keeps it.
    leaveList();
    enterToolbar(QEvent::Enter);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(processEventsUntil([&] { return !hover().shown(); }, std::chrono::milliseconds(200)));
    // Leaving both hides it 80 ms later.
    enterToolbar(QEvent::Leave);
    // The clock starts just after the leave was sent and so may read a little short of the full
    // delay, hence the 5 ms allowed below.
    clock.restart();
    EXPECT_TRUE(hover().shown());
    ASSERT_TRUE(processEventsUntil([&] { return !hover().shown(); }));
    EXPECT_GE(clock.elapsed(), HoverActions::kLeaveDelayMs - 5);
}

TEST_F(HoverActionsTest, HeldMenusKeepTheToolbarUntilBothEnd) {
    show(true);
    pointAt("m36");
    ASSERT_TRUE(hover().shown());
    const HoverToolbarHold::Hold hold = HoverToolbarHold::maybeOf(hover().toolbar());
    ASSERT_TRUE(hold);
    EXPECT_FALSE(HoverToolbarHold::maybeOf(list));  // outside a host: nothing
    common::Completer<bool> menu, picker;
    // The completer is taken by value, so each coroutine keeps its own copy for as long as it
    // waits.
    auto waitFor = [](common::Completer<bool> done) -> QCoro::Task<> { co_await done.future(); };
    hold(waitFor(menu));
    hold(waitFor(picker));
    leaveList();
    EXPECT_FALSE(processEventsUntil([&] { return !hover().shown(); }, std::chrono::milliseconds(200)));
    menu.complete(true);
    EXPECT_FALSE(processEventsUntil([&] { return !hover().shown(); }, std::chrono::milliseconds(150)));
    // The 40 ms limit below is shorter than the 80 ms leave delay, so it passes only if no new
    // delay is started.
    picker.complete(true);
    // The last hold ends with the pointer elsewhere: hidden at once.
    ASSERT_TRUE(processEventsUntil([&] { return !hover().shown(); }, std::chrono::milliseconds(40)));
    EXPECT_EQ(hover().holds(), 0);
}

TEST_F(HoverActionsTest, TheToolbarFollowsAScroll) {
    show(true);
    pointAt("m30");
    ASSERT_TRUE(hover().shown());
    const int before = toolbarInWindow().top();
    // A negative amount moves the messages down: a toolbar at 300 has to end up at 360.
    list->scrollBy(-60);
    list->repaint();
    ASSERT_TRUE(processEventsUntil([&] { return toolbarInWindow().top() == before + 60; }));
    EXPECT_EQ(toolbarInWindow().top(), qRound(list->messageRect("m30")->top() - 34));
}
