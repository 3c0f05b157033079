#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolTip>

#include "conversation_screens/actions/emoji_pickers.h"
#include "conversation_screens/actions/message_hover_toolbar.h"
#include "menus_fixture.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/hover_actions.h"

using conversation::EmojiGridWidget;
using conversation::HoverToolbarButton;
using conversation::MessageHoverToolbar;
using conversation_domain::MessageEntity;

namespace {

const QString kHeart = QString::fromUtf16(u"\u2764\uFE0F");
const QString kThumb = QString::fromUtf16(u"\U0001F44D");

// The messages page's desktop chat list over the open conversation, with the
// actions component's toolbar and menus.
struct ToolbarFixture : MenusFixture {
    // `dress` may add to the list's options (what the page adds to the actions').
    explicit ToolbarFixture(const std::function<void(shared::ChatWidget::Options&)>& dress = {}) : MenusFixture(1100) {
        shared::ChatWidget::Options o;
        o.rowStore = &controller->rowStore;
        o.currentUserId = QStringLiteral("me");
        o.isDesktop = true;
        actions->attachTo(o);
        if (dress) dress(o);
        list = new shared::ChatWidget(std::move(o), page);
        list->resize(page->size());
        list->show();
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return list->messageRect("m57").has_value(); }));
    }
    void pointAt(const QString& rowId) {
        const QPoint centre = list->messageRect(rowId)->center().toPoint();
        QTest::mouseMove(list, centre + QPoint(1, 1));
        QTest::mouseMove(list, centre);
    }
    MessageHoverToolbar* toolbar() const { return qobject_cast<MessageHoverToolbar*>(list->hoverActions()->toolbar()); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    shared::ChatWidget* list = nullptr;
};

}  // namespace

TEST(HoverToolbar, ItsButtonsFollowTheActionsItIsGiven) {
    const struct {
        const char* what;
        bool react, reply, forward;
        QStringList layout;
    } cases[] = {
        {"the menu alone", false, false, false, {"more"}},
        {"reply and forward without reactions", false, true, true, {"reply", "forward", "_", "more"}},
        {"forward alone", false, false, true, {"forward", "_", "more"}},
        {"everything",
         true,
         true,
         true,
         {kThumb, kHeart, QString::fromUtf16(u"\U0001F602"), QString::fromUtf16(u"\U0001F62E"), "add_reaction", "|",
          "reply", "forward", "more"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList calls;
        MessageHoverToolbar toolbar(
            {kHeart}, c.react ? std::function<void(QString)>([&](QString e) { calls << "react " + e; }) : nullptr,
            c.reply ? std::function<void()>([&] { calls << "reply"; }) : nullptr,
            c.forward ? std::function<void()>([&] { calls << "forward"; }) : nullptr,
            [](QRect) -> QCoro::Task<> { co_return; });
        toolbar.show();
        EXPECT_EQ(toolbar.layoutNames(), c.layout);
        if (!c.react) continue;
        // The user's heart is highlighted and offers its removal.
        HoverToolbarButton* heart = toolbar.button(kHeart);
        EXPECT_TRUE(heart->active());
        EXPECT_EQ(heart->toolTip(), shared::tr("remove_reaction"));
        EXPECT_FALSE(toolbar.button(kThumb)->active());
        EXPECT_EQ(toolbar.button(kThumb)->toolTip(), shared::tr("reaction_like"));
        // The tip shows after the pointer has rested on the button for 500 ms.
        QTest::mouseMove(heart, heart->rect().center());
        QTest::qWait(HoverToolbarButton::kToolTipMs / 2);
        EXPECT_FALSE(QToolTip::isVisible());
        EXPECT_TRUE(testing_support::processEventsUntil([] { return QToolTip::isVisible(); }));
        EXPECT_EQ(QToolTip::text(), shared::tr("remove_reaction"));
        for (const char* name : {"reply", "forward"}) {
            QWidget* b = toolbar.button(name);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        }
        QTest::mouseClick(heart, Qt::LeftButton, {}, heart->rect().center());
        EXPECT_EQ(calls, QStringList({"reply", "forward", "react " + kHeart}));
    }
}

TEST(HoverToolbar, OverTheListItOffersWhatTheMessageAllows) {
    ToolbarFixture f;
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.toolbar() != nullptr; }));
    EXPECT_EQ(f.toolbar()->layoutNames().mid(4), QStringList({"add_reaction", "|", "reply", "forward", "more"}));
    f.screenshot("message_hover_toolbar");
    // An agent chat: copying only, so "more" alone.
    f.kind("agent");
    f.pointAt("m58");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return f.toolbar() && f.list->hoverActions()->messageKey() != std::optional<QString>("m57"); }));
    EXPECT_EQ(f.toolbar()->layoutNames(), QStringList({"more"}));
    // A tap on a quick reaction toggles it on the message.
    f.kind("group");
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.toolbar() && f.toolbar()->button(kThumb); }));
    f.click(f.toolbar()->button(kThumb));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.requests.isEmpty(); }));
    EXPECT_TRUE(f.requests.first().startsWith("PUT /chat/api/messages/m57/reactions/"));
    EXPECT_TRUE(f.controller->myReactions(f.row("m57")).contains(kThumb));
}

// A reaction leaves the toolbar where it stood, so the next click lands on
// the button it aimed at; a button's tip goes when its toolbar goes, also
// without the pointer leaving it first.
TEST(HoverToolbar, AReactionKeepsTheToolbarInPlaceAndATipGoesWithItsButton) {
    ToolbarFixture f;
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.toolbar() && f.toolbar()->button(kThumb); }));
    HoverToolbarButton* thumb = f.toolbar()->button(kThumb);
    QTest::mouseMove(thumb, thumb->rect().center());
    const QRect before = f.list->hoverActions()->toolbarGeometry();
    f.click(thumb);
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return f.controller->myReactions(f.row("m57")).contains(kThumb); }));
    testing_support::flushEvents();
    EXPECT_EQ(f.list->hoverActions()->toolbarGeometry(), before) << "the toolbar moved under the pointer";
}

// A button's tip that still waits for its delay never shows once its toolbar
// went under a resting pointer.
TEST(HoverToolbar, AButtonsTipNeverShowsAfterItsToolbarWent) {
    MessageHoverToolbar toolbar(
        {}, nullptr, [] {}, nullptr, [](QRect) -> QCoro::Task<> { co_return; });
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    QWidget* reply = toolbar.button("reply");
    ASSERT_NE(reply, nullptr);
    QTest::mouseMove(&toolbar, QPoint(1, 1));
    QTest::mouseMove(reply, reply->rect().center());
    QTest::qWait(HoverToolbarButton::kToolTipMs / 2);
    // The pointer stays where it was: no leave reaches the button.
    toolbar.hide();
    QTest::qWait(HoverToolbarButton::kToolTipMs);
    EXPECT_FALSE(QToolTip::isVisible()) << "the tip outlived its button: " << QToolTip::text().toStdString();
    QToolTip::hideText();
}

TEST(HoverToolbar, AnOpenMenuKeepsTheToolbarAndMoreActive) {
    ToolbarFixture f;
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.toolbar() != nullptr; }));
    HoverToolbarButton* more = f.toolbar()->button("more");
    EXPECT_EQ(more->toolTip(), shared::tr("more"));
    f.click(more);
    ASSERT_TRUE(f.waitForRoute("desktopActionMenu"));
    // The "more" menu has no reply or forward; it opens at the button.
    EXPECT_TRUE(f.toolbar()->menuOpen());
    EXPECT_TRUE(more->active());
    EXPECT_TRUE(more->toolTip().isEmpty());
    f.screenshot("message_hover_more_menu");
    // The pointer leaves the message for the menu: the toolbar stays.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.list, &leave);
    QTest::qWait(shared::HoverActions::kLeaveDelayMs * 2);
    EXPECT_TRUE(f.list->hoverActions()->shown());
    QTest::keyClick(f.nav->focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(f.waitForNoRoute());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !f.list->hoverActions()->shown(); }));
    EXPECT_TRUE(f.requests.isEmpty());
}

TEST(HoverToolbar, TheEmojiPickerReactsWithThePickedEmojiAndADismissedOneWithNothing) {
    ToolbarFixture f;
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.toolbar() != nullptr; }));
    f.click(f.toolbar()->button("add_reaction"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    EXPECT_EQ(f.list->hoverActions()->holds(), 1);
    QTest::keyClick(f.nav->focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(f.waitForNoRoute());
    testing_support::flushEvents();
    EXPECT_TRUE(f.requests.isEmpty());
    EXPECT_TRUE(f.controller->myReactions(f.row("m57")).isEmpty());

    // The closed picker's barrier goes with the event loop's deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.pointAt("m58");
    f.pointAt("m57");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return f.toolbar() && f.list->hoverActions()->messageKey() == std::optional<QString>("m57"); }));
    f.click(f.toolbar()->button("add_reaction"));
    ASSERT_TRUE(f.waitForRoute("popupMenu"));
    auto* grid = f.shown<EmojiGridWidget>();
    ASSERT_TRUE(grid);
    f.screenshot("emoji_picker");
    // The rocket, on the grid's eleventh row, after scrolling to it.
    const int rocket = int(EmojiGridWidget::emoji().indexOf(QString::fromUtf16(u"\U0001F680")));
    grid->scrollTo(grid->maxScroll());
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(rocket).center().toPoint());
    ASSERT_TRUE(f.waitForNoRoute());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.requests.isEmpty(); }));
    EXPECT_TRUE(f.controller->myReactions(f.row("m57")).contains(QString::fromUtf16(u"\U0001F680")));
}

TEST(EmojiPicker, NinetySixEmojiInEightColumnsAboveTheAnchorAndInsideTheWindow) {
    const QStringList& emoji = EmojiGridWidget::emoji();
    ASSERT_EQ(emoji.size(), 96);
    EXPECT_EQ(emoji.first(), QString::fromUtf16(u"\U0001F600"));
    EXPECT_EQ(emoji.last(), QString::fromUtf16(u"\U0001F327\uFE0F"));
    int withSelector = 0;
    for (const QString& e : emoji) withSelector += e.endsWith(QChar(0xFE0F));
    EXPECT_EQ(withSelector, 4);
    EXPECT_TRUE(emoji.contains(QString::fromUtf16(u"\U0001FAF6")));
    EXPECT_TRUE(emoji.contains(QString::fromUtf16(u"\u2B50")));

    const struct {
        const char* what;
        QPoint anchor;
        QRect card;
    } cases[] = {
        {"room above", {300, 500}, {300, 244, 328, 248}},
        {"near the top: moved down", {300, 40}, {300, 8, 328, 248}},
        {"near the right edge: moved left", {900, 500}, {1000 - 8 - 328, 244, 328, 248}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenusFixture f(1000);
        auto* anchor = new QWidget(f.page);
        anchor->setGeometry(QRect(c.anchor, QSize(30, 30)));
        anchor->show();
        common::detach(conversation::showEmojiPicker(anchor), QStringLiteral("picker"));
        ASSERT_TRUE(f.waitForRoute("popupMenu"));
        QWidget* card = f.nav->findChild<QWidget*>("popupMenuCard");
        EXPECT_EQ(card->geometry(), c.card);
        auto* grid = f.shown<EmojiGridWidget>();
        EXPECT_EQ(grid->size(), QSize(328, 248));
        EXPECT_NEAR(grid->cellRect(8).top() - grid->cellRect(0).top(),
                    grid->cellRect(1).left() - grid->cellRect(0).left(), 0.01);
        EXPECT_GT(grid->maxScroll(), 0) << "twelve rows: more than the box shows";
    }
}

// The keys reach what the pointer does: Tab brings a current message (the
// newest wholly in view) with its toolbar, whose buttons, the message and
// its reaction chips take the ring in the order they are drawn; Enter
// presses the stop; Up and Down move the current message; Escape lets it go
// and Up and Down scroll the list again, as they do after a click.
TEST(HoverToolbar, TheKeysWalkAMessagesToolbarAndItsChipsAndLeaveScrollingAlone) {
    QStringList chipsTapped;
    ToolbarFixture f([&](shared::ChatWidget::Options& o) {
        o.onReactionTap = [&](const shared::ChatRow& row, const shared::MessageReaction& reaction) {
            chipsTapped << row.id + u' ' + reaction.emoji;
        };
    });
    auto* before = new QPushButton(QStringLiteral("before"), f.page);
    before->move(4, 4);
    before->show();
    QWidget::setTabOrder(before, f.list);
    f.nav->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.nav.get()));
    const auto top = [&](const QString& id) { return f.list->rowRect(id).value_or(QRectF()).top(); };

    // A click: the keys scroll, no message is current.
    QTest::mouseClick(f.list, Qt::LeftButton, {}, QPoint(f.list->width() / 2, 60));
    ASSERT_TRUE(f.list->hasFocus());
    const QString newest = f.list->visibleRowIds().last();
    const qreal atFoot = top(newest);
    QTest::keyClick(f.list, Qt::Key_Up);
    EXPECT_EQ(f.list->currentMessage(), std::nullopt);
    EXPECT_GT(top(newest), atFoot) << "Up scrolled nothing";
    QTest::keyClick(f.list, Qt::Key_End);

    // Tab from the control before the list: the newest message wholly in view, its toolbar's first button.
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(f.list->hasFocus());
    ASSERT_TRUE(f.list->currentMessage().has_value());
    EXPECT_EQ(*f.list->currentMessage(), newest);
    const QRectF newestRect = *f.list->messageRect(newest);
    EXPECT_GE(newestRect.top(), 0);
    EXPECT_LE(newestRect.bottom(), f.list->height());
    ASSERT_TRUE(f.toolbar());
    EXPECT_EQ(f.list->hoverActions()->messageKey(), f.list->currentMessage());
    const auto thumbRect = [&] {
        HoverToolbarButton* thumb = f.toolbar()->button(kThumb);
        return QRect(f.list->mapFromGlobal(thumb->mapToGlobal(QPoint())), thumb->size());
    };
    EXPECT_EQ(f.list->focusedStopRect()->toRect(), thumbRect());
    auto* ring = f.nav->findChild<QWidget*>(QStringLiteral("hoverToolbarKeyRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(QRect(ring->mapTo(f.nav.get(), QPoint()), ring->size()),
              QRect(f.toolbar()->button(kThumb)->mapTo(f.nav.get(), QPoint()), QSize(30, 30)));
    f.screenshot("message_keys_toolbar_ring");

    // Up moves the current message to "m57", the ring on the message itself;
    // Backtab walks its toolbar from "more" back to the thumb.
    const QString current = QStringLiteral("m57");
    for (int i = 0; i < 6 && f.list->currentMessage() != std::optional<QString>(current); ++i)
        QTest::keyClick(f.list, Qt::Key_Up);
    ASSERT_EQ(f.list->currentMessage(), std::optional<QString>(current));
    EXPECT_EQ(f.list->focusedStopRect()->toRect(), f.list->messageRect(current)->adjusted(-4, -4, 4, 4).toRect());
    ASSERT_TRUE(f.toolbar());
    EXPECT_EQ(f.list->hoverActions()->messageKey(), std::optional<QString>(current));
    QTest::keyClick(f.list, Qt::Key_Backtab);
    EXPECT_EQ(
        f.list->focusedStopRect()->toRect().topLeft(),
        QRect(f.list->mapFromGlobal(f.toolbar()->button("more")->mapToGlobal(QPoint())), QSize(30, 30)).topLeft());
    for (int i = 0; i < 10 && f.list->focusedStopRect()->toRect() != thumbRect(); ++i)
        QTest::keyClick(f.list, Qt::Key_Backtab);
    ASSERT_EQ(f.list->focusedStopRect()->toRect(), thumbRect());

    // Enter on the thumb reacts; its chip under the message is the stop after the message.
    QTest::keyClick(f.list, Qt::Key_Return);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.requests.isEmpty(); }));
    EXPECT_TRUE(f.requests.first().startsWith(QStringLiteral("PUT /chat/api/messages/%1/reactions/").arg(current)));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.list->chipCentre(current, kThumb).has_value(); }));
    const auto onChip = [&] {
        const auto stop = f.list->focusedStopRect();
        return stop && stop->height() < 40 && stop->contains(*f.list->chipCentre(current, kThumb));
    };
    std::optional<QRectF> last;
    for (int i = 0; i < 12 && !onChip(); ++i) {
        QTest::keyClick(f.list, Qt::Key_Tab);
        ASSERT_TRUE(f.list->hasFocus()) << "the focus left before the chip";
        ASSERT_TRUE(f.list->focusedStopRect().has_value());
        if (last) {
            const QRectF now = *f.list->focusedStopRect();
            EXPECT_TRUE(now.top() >= last->top() - 1 || now.left() > last->left())
                << "a stop at " << now.x() << ',' << now.y() << " after one at " << last->x() << ',' << last->y();
        }
        last = f.list->focusedStopRect();
    }
    ASSERT_TRUE(onChip());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return f.list->chipScale(current, kThumb) >= 1; }));
    testing_support::flushEvents();
    f.screenshot("message_keys_chip_ring");
    QTest::keyClick(f.list, Qt::Key_Space);
    EXPECT_EQ(chipsTapped, QStringList{current + u' ' + kThumb});

    // Down and Up move the current message and its toolbar.
    QTest::keyClick(f.list, Qt::Key_Down);
    ASSERT_TRUE(f.list->currentMessage().has_value());
    const QString next = *f.list->currentMessage();
    EXPECT_NE(next, current);
    EXPECT_EQ(f.list->hoverActions()->messageKey(), std::optional<QString>(next));
    QTest::keyClick(f.list, Qt::Key_Up);
    EXPECT_EQ(f.list->currentMessage(), std::optional<QString>(current));

    // Escape lets it go: the ring and the toolbar go, Up scrolls again.
    QTest::keyClick(f.list, Qt::Key_Escape);
    EXPECT_EQ(f.list->currentMessage(), std::nullopt);
    EXPECT_EQ(f.list->focusedStopRect(), std::nullopt);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !f.list->hoverActions()->shown(); }));
    const qreal standing = top(current);
    QTest::keyClick(f.list, Qt::Key_Up);
    EXPECT_GT(top(current), standing);

    // Backtab from the list's stops leaves it for the control before it.
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(f.list->currentMessage().has_value());
    QTest::keyClick(f.list, Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(f.list->currentMessage(), std::nullopt);
}
