/*
 * Tests the forward, reactions and readers sheets and the pinned messages bar. Some tests open a
 * sheet through the router or the message actions inside MenusFixture and wait for its route;
 * others construct the widget directly and do without the navigator. The forward sheet hands back
 * a task with an optional result: true after a successful send, nothing after a close. PendingSend
 * withholds the answer to a send, which lets a test look at the sheet while it is sending. Long
 * lists are checked by the count of painted lines, so they must be on screen before that count
 * means anything.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include "common/completer.h"
#include "conversation_screens/bars/pinned_messages_bar.h"
#include "conversation_screens/routing/message_sheets.h"
#include "conversation_screens/sheets/forward_message_sheet.h"
#include "conversation_screens/sheets/message_readers_sheet.h"
#include "conversation_screens/sheets/reactions_sheet.h"
#include "menus_fixture.h"
#include "shared/framework/translations.h"
#include "sheets/sheet_frame.h"
#include "testing/animations.h"
#include "testing/await.h"

namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::ConversationViewItem;
using conversation::ForwardMessageSheet;
using conversation::MessageReadersSheet;
using conversation::PinnedMessagesBar;
using conversation::ReactionsSheet;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageReactionEntity;
using conversation_domain::TextMap;

namespace {

// The strings are copied, so callers may pass pointers into temporaries. Agent id and support flag
// keep their defaults, which makes the item a valid forwarding target.
ConversationViewItem item(const char* id, const char* title) {
    ConversationViewItem i;
    i.id = QString::fromLatin1(id);
    i.title = QString::fromLatin1(title);
    i.kind = conversation_domain::ConversationKind::group;
    return i;
}

void click(QWidget* w) {
    // A fatal assertion leaves this helper alone, not the test that called it. A null widget is
    // thus reported without a crash here, and the test goes on.
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A click on the line of a conversation in the forward sheet's painted list.
void clickRow(ForwardMessageSheet* sheet, const char* id) {
    // The box is in viewport coordinates and can exist for a line scrolled out of sight, so the
    // line must be in view for the click to reach it.
    const auto box = sheet->rowRect(QString::fromLatin1(id));
    ASSERT_TRUE(box) << id;
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, box->center());
}

// A pending answer of the forwarding that the test gives when it wants.
struct PendingSend {
    common::Completer<bool> answer;
    QList<QStringList> calls;
    // The returned function points back to this object, which must therefore stay in place and
    // outlive it. The ids are recorded before the future is handed out, so they can be checked
    // while the answer is pending.
    std::function<QCoro::Task<bool>(QStringList)> onSend() {
        return [this](QStringList ids) {
            calls << ids;
            return answer.future();
        };
    }
};

}  // namespace

TEST(ForwardSheet, SearchChoiceOrderAndOneSend) {
    for (const int width : {600, 1000}) {
        SCOPED_TRACE(width);
        MenusFixture f(width);
        PendingSend pending;
        // The task is kept, not awaited: the test has to work the sheet first, and the result is
        // there once the sheet closes.
        auto result = ConversationAppRouter::openForwardMessageSheet(
            {item("a", "Alpha"), item("b", "Sales team"), item("c", "Design")}, pending.onSend());
        ASSERT_TRUE(f.waitForRoute("forwardMessageSheet"));
        auto* sheet = f.nav->findChild<ForwardMessageSheet*>();
        // The sheet puts the focus in the search field on its own, which may happen some time
        // after the route is up.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return sheet->searchField()->hasFocus(); }));
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900) << "the handle is the phone's";
        // The search ignores case ("TEAM" finds "Sales team") and treats blanks alone as no query.
        // The empty query comes last so that all three lines are back for the clicks that follow.
        const struct {
            const char* query;
            QStringList visible;
        } searches[] = {{"TEAM", {"b"}}, {"   ", {"a", "b", "c"}}, {"zzz", {}}, {"", {"a", "b", "c"}}};
        for (const auto& s : searches) {
            sheet->searchField()->clear();
            QTest::keyClicks(sheet->searchField(), s.query);
            EXPECT_EQ(sheet->visibleIds(), s.visible) << s.query;
            EXPECT_EQ(sheet->emptyLabel()->isVisible(), s.visible.isEmpty()) << s.query;
            for (const char* id : {"a", "b", "c"})
                EXPECT_EQ(sheet->rowRect(id).has_value(), s.visible.contains(id)) << s.query << id;
        }
        // Nothing chosen: the button does nothing.
        click(sheet->sendButton());
        EXPECT_TRUE(pending.calls.isEmpty());
        // A, B, A again: B then A.
        clickRow(sheet, "a");
        // The selection goes from a to a, b, then b, then b, a: a second tap removes the line and
        // a third appends it at the end.
        clickRow(sheet, "b");
        clickRow(sheet, "a");
        clickRow(sheet, "a");
        EXPECT_EQ(sheet->selected(), QStringList({"b", "a"}));
        f.screenshot(width < 900 ? "forward_sheet_phone" : "forward_sheet_dialog");
        // Two quick taps send once; while sending, rows and close are inert.
        click(sheet->sendButton());
        click(sheet->sendButton());
        // One call, with the ids in the order of choice, not of the list. The second tap came
        // while the first was still waiting for its answer.
        EXPECT_EQ(pending.calls, QList<QStringList>({{"b", "a"}}));
        EXPECT_TRUE(sheet->sending());
        clickRow(sheet, "c");
        click(sheet->closeButton());
        EXPECT_EQ(sheet->selected(), QStringList({"b", "a"}));
        EXPECT_EQ(f.topRoute(), "forwardMessageSheet");
        pending.answer.complete(true);
        EXPECT_EQ(testing_support::await(std::move(result)), std::optional<bool>(true));
    }
}

// Every conversation of a long list is one line of one painted list: a frame
// paints only the lines in view, and a line far down is reached by the wheel
// and chosen by a click.
TEST(ForwardSheet, FiveThousandConversationsAreOnePaintedList) {
    MenusFixture f(1000);
    PendingSend pending;
    QList<ConversationViewItem> many;
    for (int i = 0; i < 5000; ++i) {
        const QByteArray id = "c" + QByteArray::number(i);
        many << item(id.constData(), ("Conversation " + QByteArray::number(i)).constData());
    }
    auto result = ConversationAppRouter::openForwardMessageSheet(many, pending.onSend());
    ASSERT_TRUE(f.waitForRoute("forwardMessageSheet"));
    auto* sheet = f.nav->findChild<ForwardMessageSheet*>();
    auto* list = sheet->list();
    const auto painted = [&] {
        list->viewport()->update();
        return testing_support::processEventsUntil([&] { return list->lastPaintedRows() > 0; });
    };
    ASSERT_TRUE(painted());
    // The upper bound is the whole lines that fit plus two, for the ones cut off at the top and
    // bottom: a viewport 400 high gives 400 / 56 + 2 = 9.
    const int inView = list->viewport()->height() / 56 + 2;
    EXPECT_LE(list->lastPaintedRows(), inView);
    EXPECT_TRUE(sheet->findChildren<QLabel*>().size() < 10) << "no widget per line";

    // A middle click on the scroll bar takes the list near the 4,000th line,
    // the wheel the rest of the way.
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::MiddleButton, {}, QPoint(bar->width() / 2, bar->height() * 4 / 5));
    const QString far = QStringLiteral("c3999");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] {
            const auto box = sheet->rowRect(far);
            if (box && list->viewport()->rect().contains(box->center())) return true;
            // A box whose top is greater than 0 but which is not in view lies below, so the wheel
            // turns down (-120); otherwise it turns up. A jump that lands short of the line or
            // past it is corrected either way.
            const int down = box && box->top() > 0 ? -120 : 120;
            QWheelEvent wheel(QPointF(list->viewport()->rect().center()),
                              list->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, down), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            // sendEvent delivers at once and does not take ownership, which is why the event can
            // live on the stack. Returning false has the next round turn one more notch, for up to
            // ten seconds.
            QCoreApplication::sendEvent(list->viewport(), &wheel);
            return false;
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(painted());
    EXPECT_LE(list->lastPaintedRows(), inView);
    clickRow(sheet, "c3999");
    EXPECT_EQ(sheet->selected(), QStringList({far}));
    f.screenshot("forward_sheet_long");
    click(sheet->closeButton());
    EXPECT_EQ(testing_support::await(std::move(result)), std::nullopt);
}

TEST(ForwardSheet, WithoutConversationsItSaysSoAndClosingGivesNoResult) {
    MenusFixture f(1000);
    PendingSend pending;
    // An empty list still opens the sheet, with a message in place of the lines. Closing it
    // without a send completes the task with no value.
    auto result = ConversationAppRouter::openForwardMessageSheet({}, pending.onSend());
    ASSERT_TRUE(f.waitForRoute("forwardMessageSheet"));
    auto* sheet = f.nav->findChild<ForwardMessageSheet*>();
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), shared::tr("forward_no_conversations"));
    f.screenshot("forward_sheet_empty");
    click(sheet->closeButton());
    EXPECT_EQ(testing_support::await(std::move(result)), std::nullopt);
}

TEST(ForwardSheet, ThePageReportsTheResultOfForwarding) {
    const struct {
        const char* what;
        int status;
        bool send;
        const char* snack;
    } cases[] = {{"forwarded", 200, true, "message_forwarded"},
                 {"refused", 500, true, "forward_failed"},
                 {"closed without sending", 200, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenusFixture f(1000);
        // The fake server answers the forwarding request with this status; 500 has to end in
        // forward_failed.
        f.forwardStatus = c.status;
        f.targets = {item("x", "Sales team"), item("ag", "Agent"), item("sp", "Support")};
        // Either mark is enough to leave a conversation out: the agent has just an agent id, the
        // support one just the flag.
        f.targets[1].agentId = QStringLiteral("agent-1");
        f.targets[2].isSupport = true;
        common::detach(f.actions->forward(f.row("m58")), QStringLiteral("forward"));
        ASSERT_TRUE(f.waitForRoute("forwardMessageSheet"));
        auto* sheet = f.nav->findChild<ForwardMessageSheet*>();
        EXPECT_EQ(sheet->visibleIds(), QStringList({"x"})) << "agent and support conversations are left out";
        if (c.send) {
            clickRow(sheet, "x");
            click(sheet->sendButton());
        } else {
            click(sheet->closeButton());
        }
        ASSERT_TRUE(f.waitForNoRoute());
        if (c.send) {
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.snack() == shared::tr(c.snack); }));
            EXPECT_EQ(f.requests.size(), 1);
        } else {
            testing_support::flushEvents();
            EXPECT_EQ(f.snack(), "");
            EXPECT_TRUE(f.requests.isEmpty());
        }
    }
}

TEST(ReactionsSheet, TabsPeopleAndTheCurrentUserFirst) {
    const QString thumb = QString::fromUtf16(u"\U0001F44D");
    const QString laugh = QString::fromUtf16(u"\U0001F602");
    // The people keep the order in which they are written here: bo, me, cy. cy has an empty name,
    // which is shown as "?".
    const QList<MessageReactionEntity> reactions{{thumb, 3, true, TextMap({{"bo", "Bo"}, {"me", "Me"}, {"cy", ""}})},
                                                 {laugh, 1, false, TextMap({{"bo", "Bo"}})}};
    const struct {
        const char* what;
        QString initial;
        QString me;
        QString chosen;
        QStringList people;
    } cases[] = {
        {"the user first, then the map's order", thumb, "me", thumb, {"you_key", "Bo", "?"}},
        {"an emoji not listed: the first tab", "x", "me", thumb, {"you_key", "Bo", "?"}},
        {"nobody signed in", thumb, "", thumb, {"Bo", "Me", "?"}},
        {"the second tab", laugh, "me", laugh, {"Bo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReactionsSheet sheet(reactions, c.initial, c.me);
        EXPECT_EQ(sheet.chosen()->emoji, c.chosen);
        QStringList expected;
        // you_key in the table stands for the translated word for the current user, which is
        // looked up here at run time.
        for (const QString& p : c.people) expected << (p == "you_key" ? shared::tr("you_key") : p);
        EXPECT_EQ(sheet.peopleLabels(), expected);
        EXPECT_TRUE(sheet.tab(c.chosen)->property("chosen").toBool());
    }
    // A tap on a tab chooses it; a new list without the chosen emoji falls back to the first.
    ReactionsSheet sheet(reactions, thumb, "me");
    click(sheet.tab(laugh));
    EXPECT_EQ(sheet.chosen()->emoji, laugh);
    // The chosen laugh is missing from the new list, so the choice moves to the first entry; an
    // empty list leaves no choice at all.
    sheet.setReactions({reactions[0]});
    EXPECT_EQ(sheet.chosen()->emoji, thumb);
    sheet.setReactions({});
    EXPECT_FALSE(sheet.chosen());
}

// The people of a popular reaction are one painted list: only the lines in
// view are painted, and a change of tab fills the same list.
TEST(ReactionsSheet, ManyPeopleAreOnePaintedList) {
    const QString thumb = QString::fromUtf16(u"\U0001F44D");
    const QString laugh = QString::fromUtf16(u"\U0001F602");
    TextMap people;
    for (int i = 0; i < 300; ++i) people.insert(QStringLiteral("u%1").arg(i), QStringLiteral("Member %1").arg(i));
    const QList<MessageReactionEntity> reactions{{thumb, 300, false, people},
                                                 {laugh, 1, false, TextMap({{"bo", "Bo"}})}};
    ReactionsSheet sheet(reactions, thumb, "me");
    sheet.resize(420, 500);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto* list = sheet.people();
    ASSERT_TRUE(list);
    EXPECT_EQ(sheet.peopleLabels().size(), 300);
    EXPECT_LT(sheet.findChildren<QLabel*>().size(), 20) << "no widget per person";
    // repaint() paints before it returns, but not for a hidden widget, hence the wait for exposure
    // above.
    list->viewport()->repaint();
    EXPECT_GT(list->lastPaintedRows(), 0);
    EXPECT_LT(list->lastPaintedRows(), 40) << "only the lines in view";
    EXPECT_GT(list->contentHeight(), list->viewport()->height()) << "it scrolls";
    click(sheet.tab(laugh));
    EXPECT_EQ(sheet.people(), list) << "the same list shows the other tab";
    EXPECT_EQ(sheet.peopleLabels(), QStringList({"Bo"}));
}

TEST(ReactionsSheet, TheRouterShowsItAsASheetAndNothingForNoReactions) {
    for (const int width : {600, 1000}) {
        MenusFixture f(width);
        // With no reactions no route is pushed. The events run first, since the call may return
        // before a sheet would be up.
        common::detach(ConversationAppRouter::openReactionsSheet({}, "x", "me"), QStringLiteral("reactions"));
        testing_support::flushEvents();
        EXPECT_EQ(f.nav->depth(), 0);
        const QString thumb = QString::fromUtf16(u"\U0001F44D");
        common::detach(ConversationAppRouter::openReactionsSheet(
                           {{thumb, 2, true, TextMap({{"me", "Me Name"}, {"bo", "Bo Name"}})},
                            {QString::fromUtf16(u"\u2764\uFE0F"), 1, false, TextMap({{"cy", "Cy Name"}})}},
                           thumb, "me"),
                       QStringLiteral("reactions"));
        ASSERT_TRUE(f.waitForRoute("reactionsSheet"));
        auto* sheet = f.nav->findChild<ReactionsSheet*>();
        EXPECT_EQ(sheet->handle()->isVisible(), width < 900);
        f.screenshot(width < 900 ? "reactions_sheet_phone" : "reactions_sheet_dialog");
    }
}

TEST(ReadersSheet, AMemberMovesToReadByWhileItIsOpen) {
    for (const int width : {600, 1000}) {
        SCOPED_TRACE(width);
        MenusFixture f(width);
        // Nobody but the user has read the user's own message m57 so far.
        const auto member = [](const char* id) {
            ConversationMemberEntity m;
            m.ssoId = id;
            m.displayName = QString::fromLatin1(id) + " Name";
            m.isActive = true;
            return m;
        };
        // The user is a member too but appears in neither section, so the two others give counts
        // of 0 and 2.
        f.controller->members = {member("me"), member("bo"), member("cy")};
        common::detach(f.actions->onMessageMenuAction(f.row("m57"), "readers", std::nullopt, {}),
                       QStringLiteral("readers"));
        ASSERT_TRUE(f.waitForRoute("messageReadersSheet"));
        auto* sheet = f.nav->findChild<MessageReadersSheet*>();
        const QString readBy = shared::tr("read_by");
        const QString notRead = shared::tr("not_read");
        EXPECT_EQ(sheet->shownLines(),
                  QStringList({readBy + " · 0", shared::tr("read_by_nobody"), notRead + " · 2", "bo Name", "cy Name"}));
        f.screenshot(width < 900 ? "readers_sheet_phone" : "readers_sheet_dialog");
        // Bo's read marker passes the message.
        f.publish(Json{{"event", "member.read"},
                       {"data", {{"conversation_id", "c1"}, {"sso_id", "bo"}, {"last_read_seq", 57}}}});
        // Marker 57 reaches m57, so bo changes sections: the counts go from 0 and 2 to 1 and 1,
        // and the line for nobody disappears. The open sheet follows the event without being
        // reopened.
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            return sheet->shownLines() == QStringList({readBy + " · 1", "bo Name", notRead + " · 1", "cy Name"});
        })) << sheet->shownLines().join(" / ").toStdString();
        click(sheet->closeButton());
        ASSERT_TRUE(f.waitForNoRoute());
    }
}

// The readers of a message in a big channel are one painted list of both
// sections: only the lines in view are painted.
TEST(ReadersSheet, ABigChannelsReadersAreOnePaintedList) {
    QList<ConversationMemberEntity> read;
    QList<ConversationMemberEntity> notRead;
    // Members 0, 3, 6 and so on have read it: 40 of 120, leaving 80.
    for (int i = 0; i < 120; ++i) {
        ConversationMemberEntity m;
        m.ssoId = QStringLiteral("u%1").arg(i);
        m.displayName = QStringLiteral("Member %1").arg(i);
        (i % 3 == 0 ? read : notRead) << m;
    }
    // The struct takes the unread members first although the sheet shows them second. The callback
    // refers to the two local lists, which must outlive the sheet.
    MessageReadersSheet sheet([&] { return conversation::MessageReaders{notRead, read}; }, nullptr);
    sheet.resize(420, 500);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QStringList lines = sheet.shownLines();
    ASSERT_EQ(lines.size(), 2 + 120);
    EXPECT_EQ(lines.first(), shared::tr("read_by") + " · 40");
    EXPECT_EQ(lines[41], shared::tr("not_read") + " · 80");
    sheet.list()->viewport()->repaint();
    EXPECT_GT(sheet.list()->lastPaintedRows(), 0);
    // 500 is the height of the sheet and the list inside it is no taller, so 500 / 30 + 2 = 18 is
    // the bound.
    EXPECT_LE(sheet.list()->lastPaintedRows(), 500 / 30 + 2);
    EXPECT_GT(sheet.list()->contentHeight(), sheet.list()->viewport()->height()) << "it scrolls";
}

TEST(PinnedBar, MarksTitlesCyclingAndReset) {
    EXPECT_EQ(PinnedMessagesBar::marks(1, 0), (PinnedMessagesBar::Marks{1, 0}));
    EXPECT_EQ(PinnedMessagesBar::marks(0, 0), (PinnedMessagesBar::Marks{1, 0}));
    EXPECT_EQ(PinnedMessagesBar::marks(3, 2), (PinnedMessagesBar::Marks{3, 2}));
    // Ten pins share four marks. The expected mark is k * 4 / 10 in whole numbers, so pin 7 gives
    // 28 / 10 = 2.
    const int tenMarks[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(PinnedMessagesBar::marks(10, k), (PinnedMessagesBar::Marks{4, tenMarks[k]}));

    const auto message = [](const char* id, const char* text, std::optional<QString> subject = std::nullopt) {
        MessageEntity m;
        m.id = QString::fromLatin1(id);
        m.text = QString::fromLatin1(text);
        m.subject = subject;
        return m;
    };
    // Runs of spaces and line breaks shrink to one blank. A subject wins over the text once
    // trimmed, unless nothing is left of it.
    EXPECT_EQ(PinnedMessagesBar::preview(message("p", "one\n\ntwo   three ")), "one two three");
    EXPECT_EQ(PinnedMessagesBar::preview(message("p", "body", QStringLiteral("  A subject "))), "A subject");
    EXPECT_EQ(PinnedMessagesBar::preview(message("p", "body", QStringLiteral("  "))), "body");

    for (const int count : {1, 3, 10}) {
        SCOPED_TRACE(count);
        QList<MessageEntity> pinned;
        // The id is the position in the list, so ids and indexes can be compared directly below.
        for (int i = 0; i < count; ++i) pinned << message(QString::number(i).toLatin1(), "text");
        QStringList opened;
        QStringList unpinned;
        QWidget window;
        window.resize(600, 100);
        PinnedMessagesBar bar(
            pinned, [&](const MessageEntity& m) { opened << m.id; }, [&](const MessageEntity& m) { unpinned << m.id; },
            &window);
        bar.setGeometry(0, 0, 600, PinnedMessagesBar::kHeight);
        window.show();
        QStringList titles;
        // One click more than there are pins, to come back round to the first: with three pins, 0,
        // 1, 2, 0 are opened.
        for (int i = 0; i < count + 1; ++i) {
            // Read before the click, which opens the shown message and moves on to the next.
            titles << bar.title();
            QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(100, 20));
        }
        QStringList expectedOpened;
        QStringList expectedTitles;
        for (int i = 0; i < count + 1; ++i) {
            expectedOpened << QString::number(i % count);
            expectedTitles << (count == 1 ? shared::tr("pinned_message")
                                          : shared::tr("pinned_message_of",
                                                       {QString::number(i % count + 1), QString::number(count)}));
        }
        EXPECT_EQ(opened, expectedOpened);
        EXPECT_EQ(titles, expectedTitles);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.unpinRect().center());
        EXPECT_EQ(unpinned, QStringList({QString::number(bar.shownIndex())}));
        if (count == 3) {
            // The animated change must finish first, or the picture would catch the bar half way
            // between two pins.
            EXPECT_TRUE(testing_support::settleAnimations()) << "the switch to the next pin ends";
            window.grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/pinned_bar.png");
        }
    }
    // Unpinning the last of three while it is shown: the position starts again.
    QList<MessageEntity> three{message("a", "x"), message("b", "y"), message("c", "z")};
    // Without callbacks open() still moves the position on, which is what the next steps rely on.
    PinnedMessagesBar bar(three, {}, {});
    bar.resize(600, PinnedMessagesBar::kHeight);
    bar.open();
    bar.open();
    EXPECT_EQ(bar.index(), 2);
    // Position 2 no longer exists; the bar goes back to 0, not to 1, the last remaining pin.
    bar.setPinned({three[0], three[1]});
    EXPECT_EQ(bar.index(), 0);
    bar.setPinned({});
    EXPECT_EQ(bar.height(), 0);
    EXPECT_FALSE(bar.isVisibleTo(nullptr) && bar.height() > 0);
}
