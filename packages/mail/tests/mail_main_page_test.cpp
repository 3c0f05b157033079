/*
 * Drives the mail main page in a test window with a navigator, checking which layout it shows at a
 * given width and what survives a change of layout. A test shows a page, takes the controller from
 * it, then acts by clicking widgets or calling the controller, and settles or waits before reading
 * the result. The narrow layout opens its reader and composer as routes of their own, so those
 * tests note the navigator's depth first and compare against it after going back. The last tests
 * open a second page through the app module on top of an embedded one and check that the two keep
 * separate controllers.
 */
#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "mail/pages/mail_main_page.h"
#include "mail/pages/widgets/mail_compose.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_list.h"
#include "mail/pages/widgets/mail_list_rows.h"
#include "mail/pages/widgets/mail_reader.h"
#include "mail/pages/widgets/mail_sidebar.h"
#include "mail/routing/mail_app_router.h"
#include "mail_screen_fixture.h"
#include "testing/screenshot.h"

namespace mail_screen {
namespace {

using mail::MailMainPage;

// The four inbox messages put in by SetUp are what the later waits for a message count of 4 rely
// on.
class MailMainPageTest : public MailScreenTest {
protected:
    void SetUp() override {
        MailScreenTest::SetUp();
        repository->folders["inbox"] = mail_samples::messages(4);
        repository->folders["inbox"][0].body = "Hello there";
    }
    // Returns once no load is running and the mailbox is there, so a caller may read messages or
    // click rows right away. Tests that need the moment before that build the page themselves.
    MailMainPage* showPage(QSize size, bool embedded = true) {
        auto* page = new MailMainPage({.embedded = embedded, .makeController = [this] { return makeController(); }});
        show(page, size);
        waitUntil([&] { return !page->controller()->loading.value() && page->controller()->mailbox.value(); });
        settle();
        return page;
    }
    // Gives window, page and navigator the same size, so that a page pushed later gets it too, and
    // settles so that callers can read the new layout at once.
    void resizeTo(QWidget* page, QSize size) {
        window->resize(size);
        page->resize(size);
        navigator->resize(size);
        settle();
    }
};

// The boundary is inclusive: 900 is still wide and 899, one pixel less, is narrow.
TEST_F(MailMainPageTest, NineHundredIsWideAndCrossingItKeepsBothLayouts) {
    MailMainPage* page = showPage({900, 700});
    EXPECT_EQ(page->layoutShown(), "wide");
    EXPECT_EQ(page->sidebarBox()->width(), MailMainPage::kSidebarWidth);
    EXPECT_EQ(page->list()->width(), MailMainPage::kListWidth);
    mail::MailController* c = page->controller();
    c->startCompose();
    settle();
    mail::MailCompose* compose = page->reader()->compose();
    ASSERT_NE(compose, nullptr);
    compose->bodyEdit()->setFocus();
    QTest::keyClicks(compose->bodyEdit(), "Half a thought");
    // textCursor() returns a copy, so the moved caret counts only after setTextCursor(). Position
    // 4 lies just after "Half", away from the end at 14, so an editor refilled with the same text
    // would not pass by chance.
    QTextCursor caret = compose->bodyEdit()->textCursor();
    caret.setPosition(4);
    compose->bodyEdit()->setTextCursor(caret);
    saveScreenshot(page, "mail_page_wide_compose");

    resizeTo(page, {899, 700});
    EXPECT_EQ(page->layoutShown(), "narrow");
    EXPECT_EQ(page->backButton(), nullptr);  // embedded: the shell gives the frame
    // The narrow layout, built as the page first narrowed, places its compose button in its corner.
    QWidget* fab = page->composeButton();
    // Both corners come from QRect::bottomRight(), which lies one pixel inside the width and
    // height, so the difference is a plain 20 pixel margin. In a parent of 899 by 700 the corner
    // is (898, 699) and the button has to end at (878, 679).
    EXPECT_EQ(fab->geometry().bottomRight(), fab->parentWidget()->rect().bottomRight() - QPoint(20, 20));
    saveScreenshot(page, "mail_page_narrow");
    resizeTo(page, {1200, 700});
    EXPECT_EQ(page->layoutShown(), "wide");
    // The same composer, text and caret.
    EXPECT_EQ(page->reader()->compose(), compose);
    EXPECT_EQ(compose->bodyEdit()->toPlainText(), "Half a thought");
    EXPECT_EQ(compose->bodyEdit()->textCursor().position(), 4);
}

// The page is built by hand because showPage would show it. A null list pointer is how a layout
// not yet built is told, and settling while hidden gives a premature build the chance to appear.
TEST_F(MailMainPageTest, AHiddenPageBuildsNoLayoutUntilItShows) {
    auto* page = new MailMainPage({.embedded = true, .makeController = [this] { return makeController(); }});
    page->resize(1200, 700);
    settle();
    EXPECT_EQ(page->list(), nullptr);
    EXPECT_EQ(page->narrowList(), nullptr);
    show(page, {1200, 700});
    settle();
    EXPECT_EQ(page->layoutShown(), "wide");
    EXPECT_NE(page->list(), nullptr);
    EXPECT_EQ(page->narrowList(), nullptr) << "the narrow layout waits until the page is narrow";
}

TEST_F(MailMainPageTest, TheSidebarFoldsToARailIn160Ms) {
    // The test measures real time, so the motion has to run at its full length.
    shared::motion::setDurationScale(1);
    MailMainPage* page = showPage({1100, 700});
    // The fold is finished first, so that the timed run starts from the rail's full stop and
    // covers the whole way to the open width.
    page->controller()->sidebarCollapsed.set(true);
    waitUntil([&] { return page->sidebarBox()->width() == MailMainPage::kRailWidth; });
    QElapsedTimer clock;
    clock.start();
    page->controller()->sidebarCollapsed.set(false);
    // Every frame until the sidebar is whole: it passes widths in between. A
    // busy machine may sample too seldom to see them; then only the fold's
    // length tells, since a jump would end at once.
    bool between = false;
    qint64 last = 0;
    // The longest pause between two samples, the first counted from the start of the clock.
    // Samples at 10, 30 and 95 ms give pauses of 10, 20 and 65, so the widest is 65 and the check
    // for widths in between is skipped.
    qint64 widestGap = 0;
    waitUntil([&] {
        const int width = page->sidebarBox()->width();
        const qint64 at = clock.elapsed();
        widestGap = std::max(widestGap, at - last);
        last = at;
        between = between || (width > MailMainPage::kRailWidth && width < MailMainPage::kSidebarWidth);
        return width == MailMainPage::kSidebarWidth;
    });
    if (widestGap <= 50) EXPECT_TRUE(between) << "the sidebar grows, it does not jump";
    // A lower bound alone, a little under the 160 ms: a slow machine may take longer, but a jump
    // would end far sooner.
    EXPECT_GE(clock.elapsed(), 150);
}

TEST_F(MailMainPageTest, NarrowOpensTheReaderOnItsOwnPageAndBackClosesTheMessage) {
    MailMainPage* page = showPage({800, 700}, false);
    ASSERT_EQ(page->layoutShown(), "narrow");
    ASSERT_NE(page->backButton(), nullptr);
    EXPECT_EQ(page->title(), "Inbox");
    mail::MailController* c = page->controller();
    const int depth = navigator->depth();
    mail::MailListView* view = page->narrowList()->view();
    // The row is looked up by message id because the list model also holds header rows, so the
    // first message need not be row 0. The rectangle is in viewport coordinates, which is why the
    // click goes to the viewport.
    const QRect row = view->visualRect(view->listModel()->index(view->listModel()->rowOf(c->messages.at(0).id)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    ASSERT_EQ(navigator->depth(), depth + 1);
    ASSERT_NE(page->pushedReader(), nullptr);
    waitUntil([&] { return c->openMessage.value().has_value() && !c->threadLoading.value(); });
    EXPECT_EQ(page->pushedReader()->toolbar()->height(), 60);
    saveScreenshot(page->pushedReader(), "mail_page_narrow_reader");
    QWidget* back = page->pushedReader()->findChild<QWidget*>("mailReaderBack");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back->childAt(back->rect().center()), Qt::LeftButton);  // its press area
    waitUntil([&] { return navigator->depth() == depth; });
    settle();
    // Leaving the reader's route must also clear the open message in the controller, not just
    // remove the page.
    EXPECT_FALSE(c->openMessage.value().has_value());
}

// Going back closes the draft but keeps its text in newDraft, from which the next press of the
// compose button restores it. Discarding leaves the page as well, but drops newDraft.
TEST_F(MailMainPageTest, NarrowComposeKeepsANewMessageAcrossItsPages) {
    MailMainPage* page = showPage({800, 700});
    mail::MailController* c = page->controller();
    const int depth = navigator->depth();
    QTest::mouseClick(page->composeButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(page->pushedCompose(), nullptr);
    QTest::keyClicks(page->pushedCompose()->bodyEdit(), "Draft text");
    saveScreenshot(page->pushedCompose(), "mail_page_narrow_compose");
    shared::AppRouter::pop(page->pushedCompose());  // the system's back
    waitUntil([&] { return navigator->depth() == depth; });
    settle();
    EXPECT_EQ(c->draft.value(), nullptr);
    ASSERT_NE(c->newDraft, nullptr);
    QTest::mouseClick(page->composeButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(page->pushedCompose(), nullptr);
    EXPECT_EQ(page->pushedCompose()->bodyEdit()->toPlainText(), "Draft text");
    QTest::mouseClick(page->pushedCompose()->discardButton(), Qt::LeftButton);
    waitUntil([&] { return navigator->depth() == depth; });
    EXPECT_EQ(c->newDraft, nullptr);
}

TEST_F(MailMainPageTest, TheNarrowTitleAndDrawer) {
    MailMainPage* page = showPage({800, 700});
    mail::MailController* c = page->controller();
    c->selectTag("urgent");
    settle();
    EXPECT_EQ(page->title(), "Urgent");
    c->selectFolder("archive");
    settle();
    EXPECT_EQ(page->title(), "Archive");
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    EXPECT_TRUE(page->drawerOpen());
    EXPECT_EQ(page->drawer()->width(), MailMainPage::kDrawerWidth);
    EXPECT_FALSE(page->drawerSidebar()->isRail());
    saveScreenshot(page, "mail_page_drawer");
    // Crossing into the wide layout has to close a drawer that was left open.
    resizeTo(page, {1000, 700});
    EXPECT_FALSE(page->drawerOpen());
}

TEST_F(MailMainPageTest, UnavailableMailShowsItsViewEmbeddedAndPushed) {
    for (const bool embedded : {true, false}) {
        auto* page = new MailMainPage({.embedded = embedded, .makeController = [this] { return makeController(); }});
        show(page, {1000, 700});
        page->controller()->accessError.set(mail_domain::MailAccessError::noMailbox);
        settle();
        EXPECT_EQ(page->layoutShown(), "unavailable") << embedded;
        EXPECT_EQ(page->unavailableView()->title(), "No mailbox yet");
        // The view has a back button exactly when the page is not embedded.
        EXPECT_EQ(page->unavailableBack() != nullptr, !embedded);
        EXPECT_EQ(page->unavailableView()->retryButton()->isVisible(), false);
        if (!embedded) saveScreenshot(page, "mail_page_unavailable_pushed");
        // This error does not call for the unavailable view, so the page returns to the layout for
        // its width, which at 1000 is wide.
        page->controller()->accessError.set(mail_domain::MailAccessError::other);
        settle();
        EXPECT_EQ(page->layoutShown(), "wide");
        // The page goes before the registered controllers are reset, so the second round starts
        // with neither left over from the first.
        delete page;
        settle();
        shared::Controllers::reset();
    }
}

TEST_F(MailMainPageTest, APushedPageGoesBackByItsButtonInBothLayouts) {
    MailMainPage* embedded = showPage({1000, 700});
    EXPECT_EQ(embedded->wideBackButton(), nullptr);  // the shell gives the frame
    for (const QSize size : {QSize(1000, 700), QSize(800, 700)}) {
        resizeTo(embedded, size);
        const int depth = navigator->depth();
        mail::MailAppModule module;
        module.open();
        settle();
        ASSERT_EQ(navigator->depth(), depth + 1) << size.width();
        QWidget* top = navigator->topRoute()->widget();
        // The route's widget may be the page itself or a wrapper around it; both are accepted.
        auto* pushed =
            qobject_cast<MailMainPage*>(top) ? qobject_cast<MailMainPage*>(top) : top->findChild<MailMainPage*>();
        ASSERT_NE(pushed, nullptr);
        // The pushed page loads through a controller of its own, so its messages are waited for
        // separately from the embedded page's.
        waitUntil([&] { return pushed->controller()->messages.size() == 4; });
        settle();
        const bool wide = size.width() >= MailMainPage::kWideFrom;
        EXPECT_EQ(pushed->layoutShown(), wide ? "wide" : "narrow");
        QWidget* back = wide ? pushed->wideBackButton() : pushed->backButton();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->isVisible());
        if (wide) {
            // Over the panes, which keep their widths below it.
            const QRect shown(back->mapTo(pushed, QPoint(0, 0)), back->size());
            EXPECT_TRUE(QRect(0, 0, pushed->width(), MailMainPage::kTopBarHeight).contains(shown));
            EXPECT_EQ(pushed->list()->width(), MailMainPage::kListWidth);
            EXPECT_GE(pushed->list()->mapTo(pushed, QPoint(0, 0)).y(), MailMainPage::kTopBarHeight);
            saveScreenshot(pushed, "mail_page_pushed_wide");
        }
        QTest::mouseClick(back->childAt(back->rect().center()), Qt::LeftButton);  // its press area
        waitUntil([&] { return navigator->depth() == depth; });
        settle();
    }
    EXPECT_TRUE(embedded->isVisible());
}

TEST_F(MailMainPageTest, AnEmbeddedAndAPushedPageLiveSideBySide) {
    MailMainPage* embedded = showPage({1000, 700});
    mail::MailController* first = embedded->controller();
    ASSERT_TRUE(shared::Controllers::isRegistered<mail::MailController>(mail::MailController::kTag));
    const int depth = navigator->depth();
    mail::MailAppModule module;
    module.open();
    settle();
    ASSERT_EQ(navigator->depth(), depth + 1);
    ASSERT_EQ(navigator->topRoute()->settings().name, "MailMainPage");
    auto* pushed = navigator->findChild<MailMainPage*>();
    ASSERT_NE(pushed, nullptr);
    // Besides showing that the controllers differ, this makes sure the search did not return the
    // embedded page.
    ASSERT_NE(pushed->controller(), first);
    waitUntil([&] { return pushed->controller()->messages.size() == 4; });
    // Closing the pushed page leaves the embedded one with its controller.
    shared::AppRouter::pop(pushed);
    waitUntil([&] { return navigator->depth() == depth; });
    settle();
    // Compares addresses: the tag must still lead to the very controller the embedded page started
    // with, which the folder change below then shows to be working.
    EXPECT_EQ(&shared::Controllers::find<mail::MailController>(mail::MailController::kTag), first);
    first->selectFolder("archive");
    waitUntil([&] { return !first->loading.value(); });
    EXPECT_EQ(embedded->controller()->folderId.value(), "archive");
    // The event opens a page each time.
    module.open();
    module.open();
    settle();
    // Two more pages on top of the embedded one: opening again does not reuse a page that is
    // already there.
    EXPECT_EQ(navigator->depth(), depth + 2);
}

}  // namespace
}  // namespace mail_screen
