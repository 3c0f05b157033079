/*
 * Drives the action menu, the popup menu with its submenus, and the confirm and message popups,
 * and checks placement, choice and closing. The action menu and the confirm popup are coroutines
 * that the tests start without awaiting: collect() or awaitClosed() writes the outcome into a
 * local, and the event loop is run until that local changes. The coroutines hold these locals by
 * reference, so each menu or dialog must have ended before its scope is left. The popup menu has
 * no result to await; its actions append to a list in the fixture.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "overlay_fixture.h"
#include "shared/popups/app_popup.h"
#include "shared/popups/confirm_popup_widget.h"
#include "shared/popups/message_popup_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/menus/desktop_action_menu.h"
#include "shared/widgets/menus/desktop_popup_menu.h"

using namespace shared;
using namespace overlay_test;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// "Reply" and "Reply again" carry the same letter in different case, which lets a test show that
// case is ignored and that the earlier entry wins. "Delete" has no letter, so no shortcut reaches
// it.
QList<DesktopMenuEntry<QString>> messageMenu() {
    return {DesktopMenuItem<QString>{"reply", VectorIcon("icons/copy.svg", {}, {}), "Reply", "R"},
            DesktopMenuItem<QString>{"forward", VectorIcon("icons/copy.svg", {}, {}), "Forward", "F"},
            DesktopMenuItem<QString>{"again", VectorIcon("icons/copy.svg", {}, {}), "Reply again", "r"},
            DesktopMenuDivider{},
            DesktopMenuItem<QString>{"delete", VectorIcon("icons/copy.svg", {}, {}), "Delete", std::nullopt, true}};
}

// Returns the first visible card, or null. A menu opened earlier must have finished closing, or
// its card could be found instead of the new one.
QWidget* actionCard(QWidget* root) { return findShown<QWidget>(root, "actionMenuCard"); }

// The counterpart of collect() for a dialog without a result. Callers drop the returned task, as a
// QCoro coroutine starts at once and runs on without it; `closed` must therefore live until the
// dialog ends.
QCoro::Task<> awaitClosed(QCoro::Task<> dialog, bool& closed) {
    co_await std::move(dialog);
    closed = true;
}

// Reads the size of `w`, so the caller has to be sure that the widget exists.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

}  // namespace

using OverlayMenus = FrameworkTest;

// The card goes 6 pixels below the anchor, or 6 above it when there is no room below, and keeps 8
// pixels from the sides of the view. With alignEnd its right edge, not its left, meets the anchor.
TEST_F(OverlayMenus, ActionMenuPlacesItselfInsideTheView) {
    const QSize view(1000, 700), card(220, 150);
    struct Case {
        QRectF anchor;
        bool alignEnd;
        QRect expected;
    };
    // Case 2 ends at the anchor: 300 - 220 = 80. Case 3 would reach 600 + 30 + 6 + 150 = 786 in a
    // view 700 high, so it goes above: 600 - 6 - 150 = 444. Case 4 is pushed left to 1000 - 8 -
    // 220 = 772. Case 5 would start at 2 - 220, so x becomes 8, while y is simply 2 + 6.
    for (const Case& c : {Case{QRectF(300, 200, 0, 0), false, QRect(300, 206, 220, 150)},
                          Case{QRectF(300, 200, 0, 0), true, QRect(80, 206, 220, 150)},
                          Case{QRectF(500, 600, 40, 30), false, QRect(500, 444, 220, 150)},
                          Case{QRectF(990, 100, 10, 10), false, QRect(772, 116, 220, 150)},
                          Case{QRectF(2, 2, 0, 0), true, QRect(8, 8, 220, 150)}}) {
        EXPECT_EQ(desktopActionMenuGeometry(view, card, c.anchor, c.alignEnd), c.expected);
    }
}

TEST_F(OverlayMenus, ActionMenuChoosesByShortcutClickAndClosesEmptyOnEscapeOrOutside) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width, layout.height);
        Pending<QString> chosen;
        collect(showDesktopActionMenu<QString>(m_window.get(), QRectF(100, 120, 0, 0), messageMenu(), false), chosen);
        settle();
        QWidget* card = actionCard(m_window.get());
        ASSERT_NE(card, nullptr);
        // The anchor has no height, so the top is 120 + 6. Even at the widest allowed 280 the card
        // ends at 380, inside the 420 window, so both layouts place it alike.
        EXPECT_EQ(card->pos(), QPoint(100, 126));
        EXPECT_GE(card->width(), 200);
        EXPECT_LE(card->width(), 280);
        saveScreenshot(m_window.get(), QStringLiteral("overlay_action_menu_%1").arg(layout.name));
        // A letter no item carries does nothing; a held key chooses only on its first press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        // The last argument marks the press as auto-repeat. A first press of F would choose
        // "forward"; this one must not.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f", true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        // Gives a wrongly accepted key the time to finish the menu before `done` is checked.
        flushEvents();
        EXPECT_FALSE(chosen.done);
        // Either case; the first of two items with one letter wins.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ShiftModifier);
        ASSERT_TRUE(processEventsUntil([&] { return chosen.done; }));
        EXPECT_EQ(chosen.value, "reply");
        settle();

        Pending<QString> clicked;
        collect(showDesktopActionMenu<QString>(m_window.get(), QRectF(100, 120, 0, 0), messageMenu(), false), clicked);
        settle();
        auto rows = actionCard(m_window.get())->findChildren<QWidget*>("menuRow");
        // The divider is not a "menuRow", so five entries give four rows and "delete" is row 3.
        ASSERT_EQ(rows.size(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // One Down in a freshly opened menu gives the second row, so the first one is already
        // current. The click below picks its own row, wherever the keys are.
        EXPECT_EQ(QApplication::focusWidget(), rows[1]);
        click(rows[3]);
        ASSERT_TRUE(processEventsUntil([&] { return clicked.done; }));
        EXPECT_EQ(clicked.value, "delete");
        settle();

        // Closing without a choice still completes the task, with an empty value. `done` is what
        // tells this from a menu that is still open.
        for (bool escape : {true, false}) {
            Pending<QString> none;
            collect(showDesktopActionMenu<QString>(m_window.get(), QRectF(100, 120, 0, 0), messageMenu(), false), none);
            settle();
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(findShown<QWidget>(m_window.get(), "actionMenuBarrier"), Qt::LeftButton, {},
                                  QPoint(layout.width - 5, layout.height - 5));
            ASSERT_TRUE(processEventsUntil([&] { return none.done; }));
            EXPECT_FALSE(none.value.has_value());
            settle();
        }
    }
}

class PopupMenuTest : public FrameworkTest {
protected:
    // Needs openWindow() first, as the window becomes the parent. The first row has both children
    // and an action of its own, so "parent" in `picked` would show that opening or using the
    // submenu ran the wrong action.
    DesktopPopupMenu* makeMenu(QPoint at) {
        // A factory and not a widget, because a widget can sit in only one row.
        const auto icon = [] { return VectorIcon("icons/copy.svg", QColor(0xFF3F4A5A), 18).widget(); };
        QList<DesktopPopupMenuItem> kinds;
        // `kind` is captured by value and points at a string literal, so it stays valid when the
        // action runs long after this loop.
        for (const char* kind : {"Direct", "Group", "Channel"})
            kinds << DesktopPopupMenuItem{icon, kind, [this, kind] { picked << kind; }, {}};
        QList<DesktopPopupMenuItem> items{
            DesktopPopupMenuItem{icon, "New conversation", [this] { picked << "parent"; }, kinds},
            DesktopPopupMenuItem{icon, "Mark all read", [this] { picked << "read"; }, {}},
            DesktopPopupMenuItem{icon, "Settings", [this] { picked << "settings"; }, {}}};
        auto* menu = new DesktopPopupMenu(
            items,
            [](QWidget* parent, bool isOpen, std::function<void()> toggle) {
                auto* button = new QPushButton(isOpen ? "open" : "more", parent);
                // The placement test takes the point (36, 36) of this button as its bottom right
                // corner, so the two must change together.
                button->setFixedSize(36, 36);
                // The button is also the context object, so the connection ends with it.
                QObject::connect(button, &QPushButton::clicked, button, toggle);
                return button;
            },
            240, m_window.get());
        menu->move(at);
        menu->show();
        return menu;
    }
    // One entry for each action run, in order, so an action that ran twice would show up.
    QStringList picked;
};

TEST_F(PopupMenuTest, HangsBelowItsAnchorAndOpensSubmenusOnHover) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width, layout.height);
        picked.clear();
        // The button starts 60 pixels from the right edge and is 36 wide, which leaves 24 beside
        // it: too little for a submenu on the right.
        DesktopPopupMenu* menu = makeMenu(QPoint(layout.width - 60, 20));
        click(menu->anchor());
        ASSERT_TRUE(processEventsUntil([&] { return menu->isOpen(); }));
        QWidget* card = menu->card();
        const QPoint anchorCorner = menu->anchor()->mapTo(m_window.get(), QPoint(36, 36));
        // QRect::right() is left + width - 1, hence the + 1. The right edges of card and button
        // line up, and the card hangs 8 pixels below the button.
        EXPECT_EQ(card->geometry().right() + 1, anchorCorner.x());
        EXPECT_EQ(card->geometry().top(), anchorCorner.y() + 8);
        ASSERT_EQ(menu->rows().size(), 3);
        // Entering the submenu row opens its submenu, to the left here (no room on the right).
        QTest::mouseMove(menu->rows()[0], QPoint(20, 20));
        ASSERT_TRUE(processEventsUntil([&] { return menu->submenuCard() != nullptr; }));
        if (layout.width >= 900) EXPECT_LT(menu->submenuCard()->geometry().right(), card->geometry().left());
        EXPECT_GE(menu->submenuCard()->geometry().left(), 0);
        saveScreenshot(m_window.get(), QStringLiteral("overlay_popup_menu_%1").arg(layout.name));
        // A plain row closes it again (the narrow window lays the submenu over
        // the rows); empty space in a card does nothing.
        if (layout.width >= 900) {
            QTest::mouseMove(menu->rows()[1], QPoint(20, 20));
            ASSERT_TRUE(processEventsUntil([&] { return menu->submenuCard() == nullptr; }));
        }
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(menu->isOpen());
        // Picking a child closes both cards, then runs the child's action.
        QTest::mouseMove(menu->rows()[0], QPoint(20, 20));
        // In the wide layout the submenu was closed above, so hovering has to open it a second
        // time.
        ASSERT_TRUE(processEventsUntil([&] { return menu->submenuCard() != nullptr; }));
        auto children = menu->submenuCard()->findChildren<QWidget*>("popupMenuRow");
        ASSERT_EQ(children.size(), 3);
        click(children[1]);
        // Checked with no wait after the click: the cards close and the action runs while the
        // click is being handled. "Group" alone in the list also shows that the parent row's own
        // action did not run.
        EXPECT_FALSE(menu->isOpen());
        EXPECT_EQ(picked, QStringList({"Group"}));
        delete menu;
        flushEvents();
    }
}

TEST_F(PopupMenuTest, AClosedCardOutlivingItsMenuStillPaints) {
    openWindow(1200, 800);
    DesktopPopupMenu* menu = makeMenu(QPoint(300, 40));
    click(menu->anchor());
    ASSERT_TRUE(processEventsUntil([&] { return menu->isOpen(); }));
    // A QPointer turns null when its widget is destroyed, which makes the card's lifetime visible
    // here.
    QPointer<QWidget> card = menu->card();
    // The pick's action ends the menu while its closed card waits for deletion.
    QTest::mouseClick(menu->rows()[1], Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(picked, QStringList({"read"}));
    // Nothing from the pick to the grab may run the event loop: the card is only waiting for its
    // deferred delete and could be gone before it is painted.
    delete menu;
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->grab().isNull());  // paints its rows without their menu
    // Delivers the pending deferred deletes, which shows that the card is freed even though its
    // menu went first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card);
}

TEST_F(PopupMenuTest, ClosesOnEscapeOutsideAndAnchorAndWorksFromTheKeyboard) {
    openWindow(1200, 800);
    DesktopPopupMenu* menu = makeMenu(QPoint(300, 40));
    click(menu->anchor());
    // The focus is awaited as well as the open state, because the keys that follow are meant for a
    // card that has it.
    ASSERT_TRUE(processEventsUntil([&] { return menu->isOpen() && menu->card()->hasFocus(); }));
    QTest::keyClick(menu->card(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isOpen());

    // The anchor belongs to the menu: only its toggle acts, also when it is
    // pressed as soon as the menu has opened, before the event loop turns again.
    click(menu->anchor());
    QCoreApplication::sendPostedEvents(menu);  // the deferred toggle, and nothing else
    ASSERT_TRUE(menu->isOpen());
    // If this press counted as one outside the card, it would close the menu and the button's
    // toggle would then open it again.
    click(menu->anchor());
    ASSERT_TRUE(processEventsUntil([&] { return !menu->isOpen(); }));
    // A second, late toggle would reopen the menu during this flush and fail the next check.
    flushEvents();
    EXPECT_FALSE(menu->isOpen());

    click(menu->anchor());
    ASSERT_TRUE(processEventsUntil([&] { return menu->isOpen() && menu->card()->hasFocus(); }));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(1000, 700));
    EXPECT_FALSE(menu->isOpen());

    // Down to the second row, Enter picks it; Right opens a submenu.
    click(menu->anchor());
    ASSERT_TRUE(processEventsUntil([&] { return menu->isOpen() && menu->card()->hasFocus(); }));
    // With the focus on the card itself no row is current yet, so this Down lands on the first
    // row, the one with children.
    QTest::keyClick(menu->card(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_NE(menu->submenuCard(), nullptr);
    // At x = 300 in a window 1200 wide there is room on the right, unlike in the hover test.
    EXPECT_GT(menu->submenuCard()->geometry().left(), menu->card()->geometry().right());
    // Right has put the keys on the first child, "Direct", so one Down gives "Group".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(picked, QStringList({"Group"}));
    EXPECT_FALSE(menu->isOpen());
}

TEST_F(OverlayMenus, ConfirmPopupKeepsItsWidthRuleAndRefusesDismissalWhenAsked) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        // The popup is handed the address of `busy`, so it has to outlive the popup, as do
        // `confirmed` and `closed`.
        Rx<bool> busy{false};
        int confirmed = 0;
        bool closed = false;
        awaitClosed(
            AppPopup::openConfirmPopup("Sign out?", "You will need to sign in again.", "confirm", [&] { ++confirmed; },
                                       {.canDismiss = false, .isLoading = &busy, .routeName = "signOut"}),
            closed);
        settle();
        auto* popup = findShown<ConfirmPopupWidget>(m_window.get());
        ASSERT_NE(popup, nullptr);
        // canDismiss = false leaves the cancel button out altogether; it is not merely disabled.
        EXPECT_EQ(popup->cancelButton(), nullptr);
        EXPECT_EQ(nav->routeNames().last(), "signOut");
        if (layout.width >= 900)
            EXPECT_LE(popup->card()->width(), 400);
        else
            EXPECT_GT(popup->card()->width(), 300);
        busy.set(true);
        // The button follows the value within set(), with no turn of the event loop between.
        EXPECT_TRUE(popup->confirmButton()->args().loading);
        busy.set(false);
        EXPECT_FALSE(popup->confirmButton()->args().loading);
        flushEvents();
        saveScreenshot(m_window.get(), QStringLiteral("overlay_confirm_popup_%1").arg(layout.name));
        QTest::keyClick(findShown<QWidget>(nav, "dialogBarrier"), Qt::Key_Escape);
        QTest::mouseClick(findShown<QWidget>(nav, "dialogBarrier"), Qt::LeftButton, {}, QPoint(3, 3));
        // Neither Escape nor a click on the barrier beside the card may remove the route; the
        // popup is the only one, so the depth stays 1.
        EXPECT_EQ(nav->depth(), 1);
        QTest::mouseClick(popup->confirmButton()->bouncing(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return confirmed == 1; }));
        // canDismiss = false does not hold back a pop made from code. It ends the awaited dialog,
        // which sets `closed` while that local still exists.
        nav->pop();
        ASSERT_TRUE(processEventsUntil([&] { return closed; }));
        settle();
    }
}

TEST_F(OverlayMenus, MessagePopupButtonWaitsForTheTermsAndTheCloseIconCancels) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        int pressed = 0, cancelled = 0;
        AppPopup::openMessagePopupWidget(
            "Delete your account?", [&] { ++pressed; },
            {.description = "This cannot be undone.", .enableButton = true, .onCancel = [&] { ++cancelled; }});
        settle();
        auto* popup = findShown<MessagePopupWidget>(m_window.get());
        ASSERT_NE(popup, nullptr);
        // No routeName was given, so the route gets a generated name that begins with "route".
        EXPECT_TRUE(nav->routeNames().last().startsWith("route"));
        // With enableButton set the button starts out disabled, and ticking the terms row is what
        // enables it.
        EXPECT_FALSE(popup->button()->args().enabled);
        saveScreenshot(m_window.get(), QStringLiteral("overlay_message_popup_%1").arg(layout.name));
        QWidget* row = popup->termsBox()->rows().first();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2));
        EXPECT_TRUE(popup->button()->args().enabled);
        // The click below has to count as a tap of its own, so the button must be out of its burst
        // first.
        ASSERT_TRUE(processEventsUntil([&] { return !popup->button()->bouncing()->inBurst(); }));
        settle();
        QTest::mouseClick(popup->button()->bouncing(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return pressed == 1; }));
        EXPECT_EQ(nav->depth(), 1);  // the single button leaves the card open
        QTest::mouseClick(popup->closeIcon(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(cancelled, 1);
        settle();

        AppPopup::openMessagePopupWidget("delete_account", [&] { ++pressed; }, {.doubleButton = true});
        settle();
        popup = findShown<MessagePopupWidget>(m_window.get());
        QTest::mouseClick(popup->buttonRow()->confirmButton()->bouncing(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        // One press comes from the single button above and one from here. With doubleButton the
        // confirm button closes the card itself, so the close icon is not needed.
        EXPECT_EQ(pressed, 2);
        settle();
    }
}
