/*
 * Checks the mail sidebar on its own, as an open column, a narrow rail and a drawer, and then the
 * whole wide page with messages dragged from the list onto folders. The sidebar tests put a
 * MailSidebar over a controller and compare what each row reports in look() with the controller's
 * state after clicks and keys. The drag tests let MailMainPage make its own controller and send
 * press, move and release to the list, then follow the drop through the hint, the snack bar, the
 * list and the repository's log. Snack bars and lists change before the repository answers, so
 * late effects are waited for.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolTip>

#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "mail_screen_fixture.h"
#include "testing/screenshot.h"

using namespace mail;
using namespace mail_screen;
using namespace mail_samples;

namespace {

class MailSidebarTest : public MailScreenTest {
protected:
    MailSidebar* sidebarOver(MailController* c, bool wide = true, std::function<void()> onPicked = {}) {
        // Every use of Compose is counted in `composes`, and the window shown below becomes the
        // sidebar's owner.
        auto* sidebar =
            new MailSidebar({.controller = c, .onCompose = [this] { ++composes; }, .onPicked = onPicked, .wide = wide});
        show(sidebar, {224, 640});
        return sidebar;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    int composes = 0;
};

TEST_F(MailSidebarTest, CountsBadgesAndTheCardFollowTheMailbox) {
    // Before the mailbox: an empty card, no dot, no rows.
    auto* waiting = new MailController();
    // This controller is never started nor given to shared::Controllers, so the mailbox stays
    // unset and the test has to delete it itself.
    MailSidebar* empty = sidebarOver(waiting);
    EXPECT_TRUE(empty->addressLabel()->text().isEmpty());
    EXPECT_TRUE(empty->mailboxLabel()->text().isEmpty());
    EXPECT_FALSE(empty->hasStatusDot());
    EXPECT_FALSE(empty->folderRow("inbox"));
    // The sidebar goes before the controller it was built on, so it never holds a dangling
    // pointer.
    delete empty;
    delete waiting;

    MailController* c = startController();
    MailSidebar* sidebar = sidebarOver(c);
    EXPECT_EQ(sidebar->addressLabel()->text(), kMe.email);
    EXPECT_EQ(sidebar->mailboxLabel()->text(), "Personal mailbox");
    EXPECT_TRUE(sidebar->hasStatusDot());
    // The inbox shows its 3 unread as a pill and the other folders use a plain count. Drafts and
    // Scheduled have nothing unread and show their totals, 2 and 1, while Archive shows 2 unread
    // out of 7. Starred has 1 unread in the sample but shows neither number.
    const struct {
        const char* id;
        int pill, count;
    } rows[] = {{"inbox", 3, 0},   {"starred", 0, 0}, {"drafts", 0, 2}, {"scheduled", 0, 1}, {"sent", 0, 0},
                {"archive", 0, 2}, {"spam", 0, 0},    {"trash", 0, 1},  {"clients", 0, 1}};
    for (const auto& r : rows) {
        ASSERT_TRUE(sidebar->folderRow(r.id)) << r.id;
        EXPECT_EQ(sidebar->folderRow(r.id)->look().pill, r.pill) << r.id;
        EXPECT_EQ(sidebar->folderRow(r.id)->look().count, r.count) << r.id;
    }
    // The row sits in a holder inside its group, hence the two steps up.
    EXPECT_EQ(sidebar->folderRow("clients")->parentWidget()->parentWidget(), sidebar->group("mail_your_folders"));
    EXPECT_TRUE(sidebar->folderRow("inbox")->look().selected);
    EXPECT_EQ(sidebar->tagRow("urgent")->look().tint, QColor::fromRgba(0xFFE5484D));
    layout_checks::expectTidy(sidebar);
    saveScreenshot(sidebar, "mail_sidebar_open");

    // A count that changes updates its row in place.
    QPointer<MailSidebarRow> inbox = sidebar->folderRow("inbox");
    repository->mailbox.folders[0].unreadEmails = 7;
    common::detach(c->loadMailbox(), "refresh");
    // The QPointer turns null if the sidebar replaces the row, and the wait would then never
    // succeed. Reaching 7 through it shows that the same widget was updated.
    waitUntil([&] { return inbox && inbox->look().pill == 7; });
}

TEST_F(MailSidebarTest, RowsSelectFoldersAndTagsAndGroupsFold) {
    MailController* c = startController();
    int picked = 0;
    MailSidebar* sidebar = sidebarOver(c, true, [&] { ++picked; });
    click(sidebar->folderRow("archive"));
    EXPECT_EQ(c->folderId.value(), "archive");
    EXPECT_TRUE(sidebar->folderRow("archive")->look().selected);
    EXPECT_FALSE(sidebar->folderRow("inbox")->look().selected);
    click(sidebar->tagRow("finance"));
    EXPECT_EQ(c->tagId.value(), "finance");
    EXPECT_TRUE(sidebar->tagRow("finance")->look().selected);
    EXPECT_FALSE(sidebar->folderRow("archive")->look().selected);  // a tag selected: no folder is
    // A second click on the selected tag clears the selection instead of picking it again.
    click(sidebar->tagRow("finance"));
    EXPECT_FALSE(c->tagId.value());
    // Archive, the tag, and the tag once more: the click that clears a selection is reported too.
    EXPECT_EQ(picked, 3);
    // Enter on a focused row picks it too.
    sidebar->folderRow("spam")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sidebar->folderRow("spam"), Qt::Key_Return);
    EXPECT_EQ(c->folderId.value(), "spam");

    // Folding "Tags" hides its rows; the rail shows them again without the header.
    MailSidebarGroup* tags = sidebar->group("mail_tags");
    click(tags->header());
    EXPECT_TRUE(tags->isFolded());
    // Asked relative to the sidebar, so the answer depends on the widgets in between and not on
    // whether the window is on screen.
    EXPECT_FALSE(sidebar->tagRow("urgent")->isVisibleTo(sidebar));
    // The final angle can be read at once because the fixture sets the motion scale to zero.
    EXPECT_EQ(tags->chevronAngle(), -90);
    click(sidebar->collapseButton());
    EXPECT_TRUE(c->sidebarCollapsed.value());
    EXPECT_TRUE(sidebar->isRail());
    EXPECT_TRUE(sidebar->tagRow("urgent")->isVisibleTo(sidebar));
    EXPECT_FALSE(tags->header()->isVisibleTo(sidebar));
    EXPECT_TRUE(sidebar->folded().contains("mail_tags"));  // kept for later
    EXPECT_EQ(sidebar->collapseButton()->hint(), "Expand menu");
    click(sidebar->collapseButton());
    // Leaving the rail hides the tags again, so the fold was only overruled by the rail and not
    // forgotten.
    EXPECT_FALSE(sidebar->tagRow("urgent")->isVisibleTo(sidebar));
    EXPECT_EQ(sidebar->collapseButton()->hint(), "Collapse menu");
}

TEST_F(MailSidebarTest, TheRailShowsIconsDotsAndTooltipsAfterTheirPause) {
    MailController* c = startController();
    // Set before the sidebar is made, to check that it starts as a rail and does not merely turn
    // into one.
    c->sidebarCollapsed.set(true);
    MailSidebar* sidebar = sidebarOver(c);
    // show() has given both widgets the width of the open column, so they are narrowed to the
    // rail's 56 pixels by hand.
    sidebar->resize(56, 640);
    window->resize(56, 640);
    MailSidebarRow* inbox = sidebar->folderRow("inbox");
    EXPECT_TRUE(inbox->look().rail);
    EXPECT_EQ(inbox->look().pill, 3);  // painted as a dot
    EXPECT_TRUE(sidebar->composeButton()->text().isEmpty());
    // The rail has no room for the label, so the hint is what still names the button.
    EXPECT_EQ(sidebar->composeButton()->hint(), "Compose");
    EXPECT_FALSE(sidebar->addressLabel()->isVisibleTo(sidebar));
    QTest::mouseMove(inbox, inbox->rect().center());
    waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == "Inbox"; });
    layout_checks::expectTidy(sidebar);
    saveScreenshot(sidebar, "mail_sidebar_rail");
    QTest::mouseMove(sidebar->composeButton(), sidebar->composeButton()->rect().center());
    // The text is compared as well, because the tooltip of the inbox row may still be on screen
    // when the wait starts.
    waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == "Compose"; });
    click(sidebar->composeButton());
    EXPECT_EQ(composes, 1);
}

// What Qt shows for a tooltip: rich text when the text looks like it, else
// the text itself.
QString shownText(const QString& tip) {
    QTextDocument shown;
    // If the name went out unescaped, the markup would be rendered and "Clients & co" would come
    // back, so getting the tags back as typed shows that they were escaped.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    return shown.toPlainText();
}

// A folder's or a tag's name comes from the server: its tooltip shows it as
// it is, never as markup.
TEST_F(MailSidebarTest, NamesFromTheServerShowInTooltipsAsTheyAre) {
    const QString name = QStringLiteral("<b>Clients</b> & <i>co</i>");
    // A row needs no sidebar or controller: all it shows comes from setLook, so the name can be
    // tested alone.
    auto* row = new MailSidebarRow([] {}, nullptr);
    row->setLook({.name = name, .icon = {}, .rail = true});
    show(row, {56, 40});
    QTest::mouseMove(row, row->rect().center());
    waitUntil([&] { return QToolTip::isVisible(); });
    EXPECT_EQ(shownText(QToolTip::text()), name);

    // The chip is never shown; its tooltip is read straight from the widget, without a mouse or a
    // pause.
    const MailTagChip chip({QStringLiteral("t"), name, 0xFF3B82F6});
    EXPECT_EQ(shownText(chip.toolTip()), name);
    // Escaping must not spoil ordinary names, so one without markup has to come through unchanged.
    EXPECT_EQ(mailPlainToolTip(QStringLiteral("Inbox")), QStringLiteral("Inbox")) << "a plain name stays as it is";
}

TEST_F(MailSidebarTest, SettingsAndNewSayComingSoonAndTheDrawerHasNoToggle) {
    MailController* c = startController();
    MailSidebar* sidebar = sidebarOver(c, false);
    EXPECT_FALSE(sidebar->collapseButton());
    c->sidebarCollapsed.set(true);
    EXPECT_FALSE(sidebar->isRail());  // never a rail in the drawer
    // The buttons are cast to one common type so that they can share a list.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(sidebar->settingsButton()),
                                    static_cast<QAbstractButton*>(sidebar->group("mail_your_folders")->addButton()),
                                    static_cast<QAbstractButton*>(sidebar->group("mail_tags")->addButton())}) {
        ASSERT_TRUE(button);
        click(button);
        EXPECT_EQ(snackText(), "Coming soon");
    }
    // None of the three buttons has changed the selected folder.
    EXPECT_EQ(c->folderId.value(), "inbox");
    EXPECT_EQ(sidebar->group("mail_tags")->addButton()->hint(), "New");
    EXPECT_EQ(sidebar->settingsButton()->hint(), "Mail settings");
}

// The whole wide page: rows dragged from the list onto the sidebar with the mouse.
class MailDropTest : public MailScreenTest {
protected:
    void SetUp() override {
        MailScreenTest::SetUp();
        QList<MailMessageEntity> inbox = messages(5);
        // The messages are m0 to m4, with m1 and m3 starred. The drag tests count on this pattern
        // to tell a mixed selection from one that is starred throughout.
        inbox[1] = starred(inbox[1]);
        inbox[3] = starred(inbox[3]);
        repository->folders.insert("inbox", inbox);
        // The page makes its own controller from this function, which carries the test's clock and
        // timer, so startController is not used here and `c` is only borrowed from the page.
        page = new MailMainPage({.embedded = true, .makeController = [this] { return makeController(); }});
        show(page, {1100, 700});
        c = page->controller();
        waitUntil([&] { return c->messages.size() == 5; });
    }
    QPoint rowCenter(int messageIndex) {
        MailListView* view = page->list()->view();
        // The row is looked up by id, so the helper does not assume that a message's index is also
        // its row in the view.
        const int row = view->listModel()->rowOf(c->messages.at(messageIndex).id);
        return view->visualRect(view->listModel()->index(row)).center();
    }
    // Presses on the row, moves onto the folder's row (by its centre) and
    // lets go there, or leaves the drag with Escape.
    void drag(int messageIndex, const QString& folderId, bool release = true) {
        MailListView* view = page->list()->view();
        QWidget* viewport = view->viewport();
        const QPoint from = rowCenter(messageIndex) + QPoint(60, 0);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // The press alone starts nothing; the move of 12 pixels is what turns it into a drag, and
        // the check below stops the helper if it did not.
        QTest::mouseMove(viewport, from + QPoint(0, 12));
        ASSERT_TRUE(view->dragging());
        MailSidebarRow* target = page->sidebar()->folderRow(folderId);
        // All events go to the viewport that received the press, even over the sidebar. The centre
        // of the folder's row is therefore translated through screen coordinates into the
        // viewport's own, where it lies outside the list.
        const QPoint over = viewport->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mouseMove(viewport, over);
        if (release) QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
    }

    MailMainPage* page = nullptr;
    MailController* c = nullptr;
};

TEST_F(MailDropTest, FoldersAcceptByTheirKindAndDimTheOthers) {
    drag(0, "archive", false);
    MailSidebar* sidebar = page->sidebar();
    EXPECT_EQ(c->dragData.value()->folderId, "inbox");
    EXPECT_EQ(c->dropHint.value(), "Move to Archive");
    EXPECT_TRUE(sidebar->folderRow("archive")->look().over);
    // The folder dragged from, Drafts, Scheduled and Sent refuse the message, and the rest accept
    // it. Starred accepts because m0 has no star yet.
    const struct {
        const char* id;
        bool accepting;
    } rows[] = {{"inbox", false},  {"starred", true}, {"drafts", false}, {"scheduled", false}, {"sent", false},
                {"archive", true}, {"spam", true},    {"trash", true},   {"clients", true}};
    for (const auto& r : rows) {
        EXPECT_TRUE(sidebar->folderRow(r.id)->look().dragging) << r.id;
        EXPECT_EQ(sidebar->folderRow(r.id)->look().accepting, r.accepting) << r.id;
    }
    EXPECT_TRUE(sidebar->tagRow("urgent")->look().dragging);  // dimmed too
    EXPECT_FALSE(sidebar->tagRow("urgent")->look().accepting);
    saveScreenshot(window.get(), "mail_drag_over_archive");
    // Over a folder that refuses: no hint; Escape ends the drag without a drop.
    MailListView* view = page->list()->view();
    MailSidebarRow* sent = sidebar->folderRow("sent");
    QTest::mouseMove(view->viewport(), view->viewport()->mapFromGlobal(sent->mapToGlobal(sent->rect().center())));
    EXPECT_FALSE(c->dropHint.value());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(c->dragData.value());
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(c->messages.size(), 5);
    // The button is still down after Escape. Letting go over the sidebar must not count as a drop,
    // which the empty log confirms.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton);
    EXPECT_TRUE(repository->updates.isEmpty());

    // Only starred messages: Starred refuses; one unstarred among them: "Star".
    c->checkedIds.set({c->messages.at(1).id, c->messages.at(3).id});
    drag(1, "starred", false);
    // The drag began on a checked row, so it carries every checked message and not just the one
    // under the mouse.
    EXPECT_EQ(c->dragData.value()->messages.size(), 2);
    EXPECT_FALSE(sidebar->folderRow("starred")->look().accepting);
    EXPECT_FALSE(c->dropHint.value());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton);
    EXPECT_TRUE(repository->updates.isEmpty());
    c->checkedIds.set({c->messages.at(0).id, c->messages.at(1).id});
    drag(1, "starred", false);
    EXPECT_EQ(c->dropHint.value(), "Star");
    QTest::mouseRelease(view->viewport(), Qt::LeftButton);
    // The message counts both conversations in the drag, although only m0 has to be changed on the
    // server.
    EXPECT_EQ(snackText(), "2 conversations starred");
    waitUntil([&] { return c->messages.at(0).isStarred && c->checkedIds.value().isEmpty(); });
    ASSERT_EQ(repository->updates.size(), 1);  // the starred one is not asked again
}

TEST_F(MailDropTest, ADropMovesAtOnceAndTellsWhatTheServerRefused) {
    // The ids are kept because the indexes shift as soon as the drop takes the messages out of the
    // list.
    const QString first = c->messages.at(0).id, second = c->messages.at(2).id;
    c->checkedIds.set({first, second});
    repository->refused.insert(second);
    // With `hold` set the repository logs the changes but does not answer, so the checks after the
    // drop see what the screen does on its own.
    repository->hold.emplace();
    drag(0, "trash");
    // Told before the server answers, and gone from the list at once.
    EXPECT_EQ(snackText(), "2 conversations moved to Trash");
    EXPECT_FALSE(snackIsError());
    EXPECT_EQ(c->messages.size(), 3);
    // rowOf gives -1 for a message that is not in the list.
    EXPECT_EQ(page->list()->view()->listModel()->rowOf(first), -1);
    EXPECT_FALSE(c->dragData.value());
    EXPECT_FALSE(c->dropHint.value());
    // The server moves one and refuses the other: the reload lists it again.
    repository->hold->complete();
    // Emptied so that later changes, such as the star below, are answered at once. Calls already
    // waiting hold their own copy of the completer and are not disturbed.
    repository->hold.reset();
    waitUntil([&] { return snackIsError(); });
    EXPECT_EQ(snackText(), "Couldn't move 1 conversation");
    // Five messages less the two dropped made 3, and the refused one coming back makes 4.
    waitUntil([&] { return c->messages.size() == 4; });
    EXPECT_GE(page->list()->view()->listModel()->rowOf(second), 0);
    EXPECT_EQ(repository->folders.value("trash").value(0).id, first);

    // One message on Starred reads "Conversation starred".
    drag(3, "starred");
    // The list now runs m1, m2, m3, m4, so index 3 is m4, which has no star and can be dropped on
    // Starred. A single message gets its own wording, without a number.
    EXPECT_EQ(snackText(), "Conversation starred");
}

}  // namespace
