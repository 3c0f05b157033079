// The painted conversation rows on the offscreen platform, driven by real
// mouse events: the badge bounce, swipes, selection, the join pill, the
// avatars and the presence dot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "conversation/list/conversation_list_model.h"
#include "conversation_screens/list/conversations_list_widget.h"
#include "conversation_screens/widgets/conversation_avatars.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/screenshot.h"

using conversation::ConversationListModel;
using conversation::ConversationsListOptions;
using conversation::ConversationsListWidget;
using conversation::ConversationViewItem;
using conversation_domain::ConversationKind;
using conversation_domain::PresenceLevel;
using Part = ConversationsListWidget::Part;

namespace {

// Makes a plain row whose title follows from its id, with no last message and one fixed creation
// time, so rows differ only in what a test sets on them.
ConversationViewItem row(const QString& id, ConversationKind kind, qint64 unread = 0) {
    ConversationViewItem item;
    item.id = id;
    item.title = QStringLiteral("Chat ") + id;
    item.kind = kind;
    item.unreadCount = unread;
    item.createdAt = common::DateTime::utc(2024, 3, 5, 9, 30);
    return item;
}

// Holds one model, at most one shown list over it, and the ids the list reported as tapped. Tests
// fill the model, call show, and then act with mouse or wheel events on the viewport. Language,
// services and motion are shared by the whole process, so they are set or reset around each test.
class ListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        // A fresh wiring: no register of live calls is installed.
        common::ServiceLocator::instance().reset();
    }
    void TearDown() override {
        // The list goes first, while the services it was built with are still there.
        list.reset();
        common::ServiceLocator::instance().reset();
        // Some tests set the scale to 0; the next one must find normal durations.
        shared::motion::setDurationScale(1);
    }

    // Replaces any earlier list, so a reference from a former call is dead after this one. The
    // width is the window's; the height is 600 in all tests that do not resize.
    ConversationsListWidget& show(ConversationsListOptions options, bool desktop = false, int width = 420) {
        options.desktop = desktop;
        // Overwrites any onTap in the options: taps are read from the list of ids.
        options.onTap = [this](const QString& id) { taps << id; };
        list = std::make_unique<ConversationsListWidget>(&model, options);
        list->resize(width, 600);
        list->show();
        // Row and part rectangles are asked for right after this, so the window must be up. This
        // is an EXPECT because the ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        return *list;
    }

    // In viewport coordinates, which is why the mouse events go to the viewport and not to the
    // list.
    QPoint centreOf(int index) { return list->visualRect(model.index(index)).center(); }

    // Presses at the centre of the row, moves sideways in six steps and releases at the full
    // distance. With dx of -300 the moves are at -50, -100 and so on to -300, so the list sees a
    // growing drag and not one jump.
    void drag(int index, int dx) {
        QWidget* viewport = list->viewport();
        const QPoint from = centreOf(index);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            // A move during a drag names no button as its cause but reports the left one as held.
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx * step / 6, 0)),
                             viewport->mapToGlobal(QPointF(from + QPoint(dx * step / 6, 0))), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    // Declared before the list, which points at it: members are destroyed in reverse order, so the
    // model outlives its view.
    ConversationListModel model;
    std::unique_ptr<ConversationsListWidget> list;
    QStringList taps;
};

TEST_F(ListWidgetTest, BadgesBounceOnlyWhenACountChangesToAtLeastOne) {
    model.assign({row("a", ConversationKind::dm, 2), row("b", ConversationKind::group, 3),
                  row("c", ConversationKind::channel, 5)});
    show({});
    // Shown first: nothing bounces.
    for (const char* id : {"a", "b", "c"}) EXPECT_FALSE(list->isBouncing(id)) << id;
    struct Case {
        const char* id;
        qint64 to;
        bool bounces;
    };
    // The counts go from 2 to 3, from 3 to 0 and from 5 to 5. Only the first is both a change and
    // at least one.
    for (const Case& c : {Case{"a", 3, true}, Case{"b", 0, false}, Case{"c", 5, false}}) {
        SCOPED_TRACE(c.id);
        model.change(c.id, [&](ConversationViewItem& r) { r.unreadCount = c.to; });
        EXPECT_EQ(list->isBouncing(c.id), c.bounces);
    }
    // The bounce's curve: up to 1.3 at 35 %, back to 1 at its end.
    EXPECT_DOUBLE_EQ(ConversationsListWidget::bounceScale(0), 1.0);
    EXPECT_NEAR(ConversationsListWidget::bounceScale(0.35), 1.3, 1e-6);
    EXPECT_GT(ConversationsListWidget::bounceScale(0.2), 1.1);
    EXPECT_DOUBLE_EQ(ConversationsListWidget::bounceScale(1), 1.0);
    // Lets the bounce of "a" run out, so the checks below see its resting state.
    ASSERT_TRUE(testing_support::settleAnimations());
    EXPECT_FALSE(list->isBouncing("a"));
    EXPECT_EQ(list->badgeScale("a"), 1.0);
    // A row first met in a new page records its count without bouncing.
    model.putOnTop(row("d", ConversationKind::dm, 4));
    EXPECT_FALSE(list->isBouncing("d"));
}

TEST_F(ListWidgetTest, SwipeUncoversMoreAndArchiveOneRowAtATime) {
    QList<QString> archived, more;
    model.assign(
        {row("a", ConversationKind::dm), row("b", ConversationKind::group), row("agent", ConversationKind::agent)});
    show({.onArchive = [&](const ConversationViewItem& r) { archived << r.id; },
          .onMore = [&](const ConversationViewItem& r) { more << r.id; }});
    drag(0, -300);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return list->openRowId() == QStringLiteral("a"); }));
    // The row stops at 44 % of the viewport, about 185 pixels of 420, although the drag went 300.
    EXPECT_NEAR(list->swipeOffset("a"), 0.44 * list->viewport()->width(), 1);
    EXPECT_FALSE(list->partRect(0, Part::more).isEmpty());
    EXPECT_FALSE(list->partRect(0, Part::archive).isEmpty());
    EXPECT_LT(list->partRect(0, Part::more).left(), list->partRect(0, Part::archive).left());
    // A short drag snaps back; opening another row closes the first.
    drag(1, -300);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return list->openRowId() == QStringLiteral("b"); }));
    // At most one row is open, so by the time "b" has opened, "a" is back at 0.
    EXPECT_EQ(list->swipeOffset("a"), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->partRect(1, Part::archive).center());
    EXPECT_EQ(archived, QList<QString>{"b"});
    // Pressing an action also closes its row.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !list->openRowId(); }));
    // Neither the two drags nor the press on the action counted as a tap on a row.
    EXPECT_TRUE(taps.isEmpty());
    // A tap elsewhere closes an open row without opening anything.
    drag(0, -300);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return list->openRowId().has_value(); }));
    // Row 0 is open and the click lands on row 1. It is used up by the closing, so no tap is
    // reported for either row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !list->openRowId(); }));
    EXPECT_TRUE(taps.isEmpty());
    // Agent rows never swipe.
    EXPECT_FALSE(list->swipeable(2));
    drag(2, -300);
    // A swipe that began by mistake would have its chance to move the row here, before the offset
    // is read.
    testing_support::flushEvents();
    EXPECT_EQ(list->swipeOffset("agent"), 0);
    EXPECT_TRUE(more.isEmpty());
}

TEST_F(ListWidgetTest, RowsWithoutActionsOrInSelectionModeDoNotSwipe) {
    model.assign({row("a", ConversationKind::dm)});
    show({});
    EXPECT_FALSE(list->swipeable(0));
    list.reset();
    // One action is enough to make a row swipe; with none there is nothing to uncover.
    show({.onArchive = [](const ConversationViewItem&) {}});
    EXPECT_TRUE(list->swipeable(0));
    list->setSelecting(true);
    EXPECT_FALSE(list->swipeable(0));
}

TEST_F(ListWidgetTest, SelectionTapsFlipTheTickAndStillReportTheTap) {
    model.assign({row("a", ConversationKind::dm), row("b", ConversationKind::dm)});
    // With a call to join on both rows, the pill's absence below can only come from the selection
    // mode.
    conversation::ConversationListCalls::of()->joinable = [](const QString&) { return true; };
    show({});
    EXPECT_FALSE(list->partRect(0, Part::joinPill).isEmpty());
    list->setSelecting(true);
    EXPECT_TRUE(list->partRect(0, Part::joinPill).isEmpty());  // no join pill while selecting
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_TRUE(model.at(1).isSelected);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_FALSE(model.at(1).isSelected);
    // Ticking and unticking each report the tap, so whoever listens must tell selecting from
    // opening.
    EXPECT_EQ(taps, (QStringList{"b", "b"}));
}

TEST_F(ListWidgetTest, TheJoinPillFollowsTheHookAndJoinsInsteadOfOpening) {
    model.assign({row("a", ConversationKind::group), row("b", ConversationKind::group)});
    QStringList joined;
    conversation::ConversationListCalls::of()->joinable = [](const QString& id) { return id == QStringLiteral("b"); };
    conversation::ConversationListCalls::of()->join = [&](const QString& id, const QString&) { joined << id; };
    show({});
    EXPECT_TRUE(list->partRect(0, Part::joinPill).isEmpty());
    // Taken from the painted list, so the click lands wherever language and scale put the pill.
    const QRect pill = list->partRect(1, Part::joinPill);
    ASSERT_FALSE(pill.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pill.center());
    EXPECT_EQ(joined, QStringList{"b"});
    // The pill lies inside the row, yet a press on it calls join alone.
    EXPECT_TRUE(taps.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(0));
    EXPECT_EQ(taps, QStringList{"a"});
}

// The last column of the pill's label ink: pixels light enough to be the
// white label on the green pill, right of the icon.
int lastLabelInk(const QImage& picture, const QRect& pill) {
    // The label starts 9 + 13 + 4 = 26 design units into the pill. One pixel less allows for
    // rounding.
    const int from = pill.left() + int(shared::units::h(9 + 13 + 4)) - 1;
    // Stays -1 when no label pixel is found, which then fails the comparison with the whole label.
    int last = -1;
    // The caller may pass a pill widened beyond the picture, so the columns stop at its edge.
    for (int x = from; x <= std::min(pill.right(), picture.width() - 1); ++x)
        for (int y = pill.top(); y <= pill.bottom(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            // The smallest channel tells white from green: it is 255 in white but 34 in the green
            // 0x22A447. The limit of 140 lies near the middle, so the faint edge pixels of letters
            // do not count.
            if (std::min({c.red(), c.green(), c.blue()}) > 140) last = x;
        }
    return last;
}

// Measures the label by its ink: the last light column in the grabbed list is compared with that
// of the same text drawn with room to spare.
TEST_F(ListWidgetTest, TheJoinPillShowsItsWholeLabelInEveryLanguageAndScale) {
    struct Case {
        const char* locale;
        QSizeF view;  // the main view the design units scale for
    };
    // Views of 700 and more high scale by 0.85, lower ones by more.
    const Case cases[] = {
        {"en", {420, 844}}, {"en", {1600, 1000}}, {"ro", {1600, 1000}}, {"de", {420, 560}}, {"ru", {900, 620}}};
    conversation::ConversationListCalls::of()->joinable = [](const QString&) { return true; };
    // The scale is shared by the process, so the size is kept and put back after the loop.
    const QSizeF viewBefore = shared::ScreenScale::instance().viewSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " at " + std::to_string(int(c.view.width())) + "x" +
                     std::to_string(int(c.view.height())));
        // Scale and language are set before the list is made, so it is laid out with them from the
        // start.
        shared::ScreenScale::instance().setViewSize(c.view);
        shared::Translations::instance().setLocale(QString::fromLatin1(c.locale), QString::fromLatin1(c.locale));
        model.assign({row("a", ConversationKind::group)});
        show({}, false, 420);
        const QRect pill = list->partRect(0, Part::joinPill);
        ASSERT_FALSE(pill.isEmpty());
        const QImage picture = list->viewport()->grab().toImage();
        // The same label drawn unclipped where the pill starts it.
        QImage whole(picture.size(), QImage::Format_ARGB32);
        // The pill's own green, so that the same limit separates ink from ground in both pictures.
        whole.fill(QColor(0x22A447));
        {
            // The braces end the painter before the image is read.
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(shared::TextStyles::bold.builder(12, Qt::white).font());
            p.setPen(Qt::white);
            const qreal start = pill.left() + shared::units::h(9 + 13 + 4);
            // 1000 pixels of width and no clipping let the longest label run out whole.
            p.drawText(QRectF(start, pill.top(), 1000, pill.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shared::tr(QStringLiteral("join_call")));
        }
        const int shown = lastLabelInk(picture, pill);
        // Looks up to 400 pixels past the pill, or a label longer than the pill would be measured
        // as if it were cut too.
        const int needed = lastLabelInk(whole, pill.adjusted(0, 0, 400, 0));
        // One pixel of difference is allowed for the antialiased edge of the last letter.
        EXPECT_GE(shown, needed - 1) << "the label is cut at " << shown << " of " << needed;
        EXPECT_LT(needed, pill.right() - int(shared::units::h(4))) << "the label reaches the pill's end";
        // The list goes before the next case changes the scale and language under it.
        list.reset();
    }
    // A view of no size would scale widths by nothing: one of 0.85 then.
    shared::ScreenScale::instance().setViewSize(viewBefore.isEmpty() ? QSizeF(420, 844) : viewBefore);
}

TEST_F(ListWidgetTest, TheStatusEmojiShowsOnlyWhileTheStatusIsActive) {
    auto withStatus = [](const QString& id, std::optional<common::DateTime> expires) {
        auto item = row(id, ConversationKind::dm);
        item.status = conversation_domain::MemberStatusEntity{QStringLiteral("🌴"), QStringLiteral("Away"), expires};
        return item;
    };
    // A status without an end stays active; one that ended in 2020 is past, though the row still
    // carries it.
    model.assign({withStatus("on", std::nullopt), withStatus("ended", common::DateTime::utc(2020, 1, 1))});
    show({});
    EXPECT_FALSE(list->partRect(0, Part::statusEmoji).isEmpty());
    EXPECT_TRUE(list->partRect(1, Part::statusEmoji).isEmpty());
    // The rectangle and the hit test must agree, or a press on the emoji would reach another part.
    EXPECT_EQ(list->hitTest(list->partRect(0, Part::statusEmoji).center()).part, Part::statusEmoji);
}

// Rows keep their laid-out texts while they stay on screen; whatever moves,
// changes or ticks, the list must paint exactly what a new list over the same
// rows paints, and a row put on top is drawn, hit and ticked at the top.
TEST_F(ListWidgetTest, ARowPutOnTopShowsAtTheTopAndPaintsLikeANewList) {
    // With no durations, no half-run animation can make two paintings differ.
    shared::motion::setDurationScale(0);
    QList<ConversationViewItem> rows;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        auto item = row(id, ConversationKind::dm);
        conversation_domain::MessageEntity last;
        last.id = QStringLiteral("m-") + id;
        last.senderId = QStringLiteral("u-") + id;
        last.senderName = QStringLiteral("Sam Sender");
        last.text = QStringLiteral("Said in ") + id;
        item.lastMessage = last;
        rows << item;
    }
    model.assign(rows);
    show({}, true, 380);
    const auto paint = [](ConversationsListWidget& target) {
        QImage image(target.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        target.viewport()->render(&painter);
        return image;
    };
    const auto samePaintAsANewList = [&] {
        // The new list has laid out nothing yet, so it shows what the model says now. Size,
        // selection mode and selected row are copied from the old list; any difference left is a
        // stale row in the old one.
        ConversationsListWidget fresh(&model, {.desktop = true});
        fresh.resize(list->size());
        fresh.setSelecting(list->isSelecting());
        fresh.setSelectedId(QStringLiteral("d"));
        fresh.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        // The mouse has left: no hover on either list.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list.get(), &leave);
        return paint(*list) == paint(fresh);
    };
    list->setSelectedId(QStringLiteral("d"));
    // Fills the kept layouts. Without this the old list would lay rows out afresh later, and a
    // stale one could not show up.
    paint(*list);  // every row laid out once

    // The controller's way: the row as it stands, with a new last message, on top.
    ConversationViewItem moved = *model.find("d");
    conversation_domain::MessageEntity newer = *moved.lastMessage;
    newer.id = QStringLiteral("m-d2");
    newer.text = QStringLiteral("A newer word, quite a bit longer than the one before it");
    moved.lastMessage = newer;
    moved.title = QStringLiteral("Dee renamed");
    model.putOnTop(moved);
    EXPECT_EQ(model.ids(), (QStringList{"d", "a", "b", "c", "e", "f"}));
    EXPECT_EQ(list->indexAt(centreOf(0)).row(), 0);
    EXPECT_EQ(list->visualRect(model.index(0)).top(), 0);
    EXPECT_TRUE(samePaintAsANewList()) << "the moved row shows its new title and text, the others shift down";
    // The highlight went up with the row: the top slot has the selected colour, the second not.
    const QImage shown = paint(*list);
    // A point near the row's left edge, where the background shows.
    const QPoint inTop(list->visualRect(model.index(0)).left() + 12, centreOf(0).y());
    const QPoint inSecond(list->visualRect(model.index(1)).left() + 12, centreOf(1).y());
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    EXPECT_EQ(shown.pixelColor(inTop).rgb() & 0xFFFFFF, 0xE7F4EFu);
    EXPECT_NE(shown.pixelColor(inSecond).rgb() & 0xFFFFFF, 0xE7F4EFu);

    // Ticked in selection mode, moved again: it keeps its tick and is still hit at the top.
    list->setSelecting(true);
    // After the move the order is d, a, b, c, e, f, so index 3 is "c".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(3));
    ASSERT_TRUE(model.find("c")->isSelected);
    model.putOnTop(*model.find("c"));
    EXPECT_EQ(model.at(0).id, "c");
    EXPECT_TRUE(model.at(0).isSelected);
    EXPECT_TRUE(samePaintAsANewList()) << "the tick moved with the row";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(0));
    EXPECT_FALSE(model.find("c")->isSelected);
    // Both clicks reported "c", at index 3 and then at index 0: the hit follows the row, not the
    // slot.
    EXPECT_EQ(taps, (QStringList{"c", "c"}));
    EXPECT_TRUE(samePaintAsANewList()) << "the untick repaints the row";

    // A change in place and a removal repaint the rows they touch.
    list->setSelecting(false);
    model.change("b", [](ConversationViewItem& r) { r.title = QStringLiteral("Bee"); });
    // Removing "a" shifts the rows below it up, while "b" changes its title in place.
    model.remove("a");
    EXPECT_TRUE(samePaintAsANewList());
}

// Colours the rows paint: the presence dot by level and call, the badge by muting.
TEST_F(ListWidgetTest, PresenceDotsAndBadgesPaintTheirColours) {
    struct Case {
        const char* id;
        PresenceLevel level;
        bool inCall;
        QRgb dot;
    };
    // The last case is idle and in a call: the call's colour wins over the level's.
    const QList<Case> cases{{"active", PresenceLevel::active, false, 0x22A447},
                            {"idle", PresenceLevel::idle, false, 0xF5A524},
                            {"offline", PresenceLevel::offline, false, 0x9AA3AF},
                            {"idlecall", PresenceLevel::idle, true, 0xEF4444}};
    QList<ConversationViewItem> rows;
    for (const Case& c : cases) {
        auto item = row(c.id, ConversationKind::dm);
        item.peerSsoId = QStringLiteral("sso-") + c.id;
        item.presenceLevel = c.level;
        item.inCall = c.inCall;
        rows << item;
    }
    // The fifth row, index 4, is the group looked at after the loop.
    auto group = row("group", ConversationKind::group, 4);
    group.isMuted = true;
    rows << group;
    model.assign(rows);
    show({});
    const QImage picture = list->viewport()->grab().toImage();
    const qreal a = shared::units::h(46);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        const QRect slot = list->visualRect(model.index(i));
        const qreal left = 16;
        // The dot's centre lies 7 - 1 = 6 units in from the avatar's right and bottom edges. At a
        // scale of 0.85 the avatar is 39.1 wide, so x is 16 + 39.1 - 5.1 = 50.
        const QPointF dotCentre(left + a + shared::units::h(1) - shared::units::h(7),
                                slot.center().y() + a / 2 + shared::units::h(1) - shared::units::h(7));
        EXPECT_EQ(picture.pixelColor(dotCentre.toPoint()).rgb() & 0xFFFFFF, cases[i].dot);
    }
    // A group has no single presence: no dot, the avatar's colour there.
    const QRect groupSlot = list->visualRect(model.index(4));
    // The same place on the group's avatar, 6 units in from both edges.
    const QPoint groupCorner(int(16 + a - shared::units::h(6)),
                             int(groupSlot.center().y() + a / 2 - shared::units::h(6)));
    EXPECT_NE(picture.pixelColor(groupCorner).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ConversationAvatars, TheStarHasTwentyTwoPointsInsideItsBox) {
    const QRectF box(0, 0, 46, 46);
    const QPainterPath star = conversation::ConversationAvatars::starPath(box);
    // Half a pixel of slack for rounding in the outline.
    EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(star.boundingRect()));
    // Points reach the rim; the inner corners lie 10 % of the radius inside it.
    int rimCrossings = 0;
    bool inside = false;
    // Steps of a tenth of a degree. 22 points lie about 16.4 degrees apart, so some 164 probes
    // fall on each and none is stepped over.
    for (int i = 0; i < 3600; ++i) {
        const qreal angle = i * 2 * M_PI / 3600;
        // The radius of 21.7 lies between the inner corners, at 23 - 2.3 = 20.7, and the rim at
        // 23, so the circle leaves the star between any two points.
        const QPointF probe(23 + 21.7 * std::cos(angle), 23 + 21.7 * std::sin(angle));
        const bool now = star.contains(probe);
        // Counts only the way in, once per point. This relies on the walk starting between two
        // points: one lying across angle zero would be counted at both ends.
        if (now && !inside) ++rimCrossings;
        inside = now;
    }
    EXPECT_EQ(rimCrossings, 22);
    // 20.5 is inside the inner corners, so it belongs to the star whether a point or a corner lies
    // above it.
    EXPECT_TRUE(star.contains(QPointF(23, 23 - 20.5)));
    EXPECT_TRUE(star.contains(QPointF(23, 23)));
}

TEST(ConversationAvatars, AGroupWithoutAPictureKeepsItsColouredSquare) {
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    conversation::ConversationAvatars::paintGroup(painter, QRectF(5, 5, 50, 50), QColor(0x336699));
    // The painting must be finished before pixels are read.
    painter.end();
    // Seven pixels in from the left edge at half height, well away from the rounded corners.
    EXPECT_EQ(image.pixelColor(12, 30).rgb() & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(image.pixelColor(5, 5).rgb() & 0xFFFFFF, 0xFFFFFFu);  // the corner is rounded off
    conversation::GroupAvatarWidget empty(QColor(0x336699), 46, QString());
    EXPECT_FALSE(empty.showsPicture());
}

}  // namespace

namespace {
// Twenty group rows named by prefix and number, "a0" to "a19", so an id tells its page and place.
QList<ConversationViewItem> pageOf(const QString& prefix) {
    QList<ConversationViewItem> page;
    for (int i = 0; i < 20; ++i) page << row(prefix + QString::number(i), ConversationKind::group);
    return page;
}

// One notch up: an angle delta of 120, with no pixel delta, sent to the middle of the viewport.
void wheelUp(QWidget* viewport) {
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}
}  // namespace

TEST_F(ListWidgetTest, PagesPutInFrontOrLetGoAtTheTopLeaveTheShownRowsInPlace) {
    shared::motion::setDurationScale(0);
    model.assign(pageOf("a"));
    model.appendPage(pageOf("b"));
    model.appendPage(pageOf("c"));
    // Leaves the 40 rows of "b" and "c" with a page let go above them, which is what the list can
    // ask back.
    model.releaseFirstPage();
    int asked = 0;
    ConversationsListOptions options;
    options.onNearTop = [&] { ++asked; };
    auto& l = show(options);
    l.verticalScrollBar()->setValue(l.verticalScrollBar()->maximum());
    EXPECT_EQ(asked, 0) << "far from the top";
    // The id of the row at a height in the viewport. The height must lie on a row, since the index
    // is not checked.
    const auto shownAt = [&](int y) { return model.at(l.indexAt(QPoint(20, y)).row()).id; };

    // Up by the wheel until the first screenful shows and the list asks.
    for (int step = 0; step < 100 && asked == 0; ++step) wheelUp(l.viewport());
    // The loop also ends after 100 turns without a request, which is told apart here.
    ASSERT_GT(asked, 0);
    const QString top = shownAt(30);
    // The exact top, not just the row: an id alone would miss a shift of a few pixels.
    const int y = l.visualRect(model.index(int(model.indexOf(top)))).top();
    model.prependPage(pageOf("a"), true);
    EXPECT_EQ(model.at(0).id, "a0");
    // 20 rows came in above, so the scroll value must have grown by their height for the same row
    // to stay here.
    EXPECT_EQ(shownAt(30), top);
    EXPECT_EQ(l.visualRect(model.index(int(model.indexOf(top)))).top(), y);
    saveScreenshot(&l, QStringLiteral("conversation_list_page_back_in_front"));

    // Nothing is let go above any more: the top asks no more.
    const int before = asked;
    for (int step = 0; step < 100 && l.verticalScrollBar()->value() > 0; ++step) wheelUp(l.viewport());
    EXPECT_EQ(l.verticalScrollBar()->value(), 0);
    EXPECT_EQ(asked, before);

    // Down at the end, the first page goes and the rows shown stay.
    l.verticalScrollBar()->setValue(l.verticalScrollBar()->maximum());
    // Probed near the lower edge this time, as the view stands at the end of the list.
    const QString bottom = shownAt(l.viewport()->height() - 30);
    // The whole page goes at once, and the number of rows let go is returned.
    EXPECT_EQ(model.releaseFirstPage(), 20);
    EXPECT_EQ(shownAt(l.viewport()->height() - 30), bottom);
    EXPECT_EQ(asked, before) << "the end of the list is no first screenful";
}
