/*
 * Drives the CRM main page by clicks, drags and navigator pops, and checks what the page, its
 * bottom bar and the navigator report back. The tests of the main page sign in before they open
 * it, since its overview asks the meetings and feed fakes for data. Navigator depth is the usual
 * measure of what is open: 1 for the main page alone, 2 with a full-screen page above it. Taps act
 * at once while headers and pages may follow later, so the tests mix direct checks with settle()
 * and waitUntil(). The motion settings are global, and a test that changes them puts them back
 * before it ends.
 */
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

#include "common/detach.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/create/crm_create_sheet.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/pages/overview/crm_overview_controller.h"
#include "crm/pages/overview/crm_overview_page.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/routing/crm_router.h"
#include "crm_screen_fixture.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "testing/gestures.h"

namespace crm {
namespace {

using namespace crm_screens;

class CrmMainPageTest : public CrmScreenTest {
protected:
    // The window comes first, then the module opens the page into it. The wait stores each search
    // result in page as it tests it, so the pointer returned is the one that ended the wait.
    CrmMainPage* openMain(Layout layout = kNarrow) {
        openWindow(layout);
        CrmAppModule module;
        module.open();
        CrmMainPage* page = nullptr;
        waitUntil([&] { return (page = findShown<CrmMainPage>()) != nullptr; });
        settle();
        return page;
    }
    // Clicks the middle of the tab's cell in the bottom bar, so the bar's own hit testing picks
    // the tab. It does not settle, which lets callers look at the state in the middle of a
    // transition.
    static void tapTab(CrmMainPage* page, CrmTabItem tab) {
        click(page->bottomNav(), page->bottomNav()->cellRect(tab).center());
    }
    // Takes the first label found under the shown header as its title. No header and a header
    // without labels both give an empty string, so a wait can poll this while headers are being
    // exchanged.
    QString headerTitle(CrmMainPage* page) {
        QWidget* header = page->shownHeader();
        if (!header) return {};
        const auto labels = header->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
};

TEST_F(CrmMainPageTest, TheModuleOpensTheMainPageOnTheOverview) {
    signIn();
    // Used for the tag alone; openMain() opens the page through a module of its own.
    CrmAppModule module;
    EXPECT_EQ(module.eventTag(), QStringLiteral("openCrm"));
    CrmMainPage* page = openMain();
    EXPECT_EQ(m_navigator->depth(), 1);
    EXPECT_EQ(m_navigator->topRoute()->settings().name, QStringLiteral("CrmMainPage"));
    EXPECT_EQ(page->current(), CrmTabItem::overview);
    // Only the overview is built; its header sits in the header area.
    EXPECT_NE(page->tabPage(CrmTabItem::overview), nullptr);
    EXPECT_EQ(page->tabPage(CrmTabItem::chats), nullptr);
    EXPECT_EQ(page->tabPage(CrmTabItem::more), nullptr);
    waitUntil([&] { return headerTitle(page) == QLatin1String("Overview"); });
    // The navigation bar's close button leaves the CRM.
    QWidget* close = page->findChild<QWidget*>(QStringLiteral("miniAppClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    // Answers the first request of each fake with an empty result, so that look() gets the
    // overview with its data in and not while it waits.
    meetings->calls.value(0)->succeed({});
    feed->calls.value(0)->succeed({});
    look(QStringLiteral("main_narrow"));
    click(close);
    settle();
    // The main page was the only route, so closing it empties the navigator.
    EXPECT_EQ(m_navigator->depth(), 0);
}

// One page is kept for the whole walk, and each step starts on the tab where the last one ended:
// overview, chats, opportunities, more, opportunities, more.
TEST_F(CrmMainPageTest, TabsChangeByTapSwipeAndTheMorePage) {
    signIn();
    CrmMainPage* page = openMain();
    // A tap on the current tab changes nothing.
    tapTab(page, CrmTabItem::overview);
    EXPECT_EQ(page->current(), CrmTabItem::overview);
    EXPECT_FALSE(page->isAnimating());
    tapTab(page, CrmTabItem::chats);
    // Checked before settle(): the page and the bar take the new tab with the tap itself, while
    // the pager reaches page 1 later and has to be waited for.
    EXPECT_EQ(page->current(), CrmTabItem::chats);
    EXPECT_EQ(page->bottomNav()->current(), CrmTabItem::chats);
    settle();
    waitUntil([&] { return page->pager()->currentPage() == 1; });
    waitUntil([&] { return headerTitle(page) == QLatin1String("Chats"); });
    // A swipe to the left moves on to the opportunities.
    QWidget* chats = page->tabPage(CrmTabItem::chats);
    ASSERT_NE(chats, nullptr);
    // A negative distance drags to the left. On a page 400 px wide the drag starts near x = 200
    // and covers 200 px, which is enough to turn the page.
    testing_support::dragHorizontally(chats, chats->rect().center(), -chats->width() / 2);
    settle();
    EXPECT_EQ(page->current(), CrmTabItem::opportunities);
    EXPECT_EQ(page->bottomNav()->current(), CrmTabItem::opportunities);
    waitUntil([&] { return headerTitle(page) == QLatin1String("Opportunities"); });
    tapTab(page, CrmTabItem::more);
    settle();
    // The cast gives null both for a tab that is not built and for a page of another type, so the
    // one assertion covers both.
    auto* more = qobject_cast<CrmMorePage*>(page->tabPage(CrmTabItem::more));
    ASSERT_NE(more, nullptr);
    waitUntil([&] { return headerTitle(page) == QLatin1String("More"); });
    // The more page's Opportunities row switches the tab and pushes nothing.
    click(more->row(QStringLiteral("Opportunities")));
    EXPECT_EQ(page->current(), CrmTabItem::opportunities);
    settle();
    EXPECT_EQ(m_navigator->depth(), 1);
    // Contacts and Companies open the directory on their tab.
    tapTab(page, CrmTabItem::more);
    settle();
    // Both rows are clicked on the same more page: popping the directory returns to the main page,
    // still on that tab. Depth going 1, 2, 1 shows that the directory is a route of its own,
    // unlike the Opportunities row.
    for (const auto& [row, type] :
         {std::pair{"Contacts", crm::CrmRecordType::people}, std::pair{"Companies", crm::CrmRecordType::companies}}) {
        click(more->row(QString::fromUtf8(row)));
        crm::CrmContactsPage* directory = nullptr;
        waitUntil([&] { return (directory = findShown<crm::CrmContactsPage>()) != nullptr; });
        EXPECT_EQ(directory->type(), type) << row;
        EXPECT_EQ(m_navigator->depth(), 2);
        m_navigator->pop();
        settle();
        EXPECT_EQ(m_navigator->depth(), 1);
    }
}

// With the transitions at their real length, going from the overview to
// "more" passes the chats and opportunities pages: the tab stays "more".
TEST_F(CrmMainPageTest, MoreFromTheOverviewMarksNoPagePassed) {
    signIn();
    CrmMainPage* page = openMain();
    // Set only after the page is open, so that just the tab change runs at full length.
    shared::motion::setDurationScale(1);
    QList<CrmTabItem> seen;
    tapTab(page, CrmTabItem::more);
    waitUntil([&] {
        // Each poll records the tab of the bar and of the page until the pager rests on page 3.
        // Pages 1 and 2 are passed on the way, and a tab marked in passing would stay in the list
        // for the check below.
        seen << page->bottomNav()->current() << page->current();
        return page->pager()->currentPage() == 3 && !page->isAnimating();
    });
    for (CrmTabItem tab : seen) EXPECT_EQ(tab, CrmTabItem::more);
    shared::motion::setDurationScale(0);
}

// On a tab change the old header fades out where it stood while the new one
// fades in; with animations disabled the new one stands there at once.
TEST_F(CrmMainPageTest, TheHeaderCrossFadesOnATabChange) {
    signIn();
    CrmMainPage* page = openMain();
    waitUntil([&] { return headerTitle(page) == QLatin1String("Overview"); });
    const QPointer<QWidget> overview = page->shownHeader();
    // No value means that the widget has no opacity effect, that is, it is not fading; this
    // differs from an effect standing at 1. A null widget gives no value either.
    const auto opacity = [](QWidget* w) -> std::optional<qreal> {
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(w ? w->graphicsEffect() : nullptr))
            return fade->opacity();
        return std::nullopt;
    };
    // The 180 ms fade stretched five times, so that a busy machine still
    // looks at it while it runs.
    shared::motion::setDurationScale(5);
    tapTab(page, CrmTabItem::chats);
    // Once the title reads "Chats", shownHeader() is the new header, while the old one is still
    // reachable through the pointer taken before the tap.
    waitUntil([&] { return headerTitle(page) == QLatin1String("Chats"); });
    const QPointer<QWidget> chats = page->shownHeader();
    bool crossing = false;
    waitUntil([&] {
        // The limits leave out the two ends of the fade: 0.6 and 0.4 count as crossing, 0.98 and
        // 0.02 do not. The wait goes on until both effects are removed and the old header is
        // hidden, so the fade is sampled down to its end.
        const auto out = opacity(overview), in = opacity(chats);
        // Both show at once, the old one going as the new one comes.
        if (out && in && *out > 0.05 && *out < 0.95 && *in > 0.05 && *in < 0.95 && overview->isVisible())
            crossing = true;
        return !opacity(chats) && !opacity(overview) && !overview->isVisible();
    });
    EXPECT_TRUE(crossing);
    EXPECT_TRUE(chats->isVisible());

    // The scale is still 5 here, so an immediate change can only come from this switch and not
    // from a short duration.
    shared::motion::setAnimationsDisabled(true);
    tapTab(page, CrmTabItem::overview);
    waitUntil([&] { return headerTitle(page) == QLatin1String("Overview"); });
    EXPECT_FALSE(opacity(page->shownHeader()).has_value());
    EXPECT_FALSE(chats->isVisible());
    // An empty value takes the override away instead of forcing animations on. The scale then
    // returns to 0, and settle() lets the page come to rest.
    shared::motion::setAnimationsDisabled(std::nullopt);
    shared::motion::setDurationScale(0);
    settle();
}

TEST_F(CrmMainPageTest, TheBadgeShowsTheWholeCount) {
    signIn();
    CrmMainPage* page = openMain();
    EXPECT_TRUE(page->bottomNav()->badgeRect().isEmpty());
    // Three digits show that the count is written out and not cut to something like "99+".
    page->bottomNav()->setBadge(137);
    EXPECT_EQ(page->bottomNav()->badgeText(), QStringLiteral("137"));
    const QRect badge = page->bottomNav()->badgeRect();
    // The badge is never narrower than it is high, so it can widen with the digits, and it has to
    // stay inside the bar, where it would otherwise be clipped.
    EXPECT_GE(badge.width(), badge.height());
    EXPECT_TRUE(page->bottomNav()->rect().contains(badge));
    look(QStringLiteral("main_badge"));
    // Zero takes the badge away instead of showing a "0".
    page->bottomNav()->setBadge(0);
    EXPECT_TRUE(page->bottomNav()->badgeRect().isEmpty());
}

TEST_F(CrmMainPageTest, TheEmbeddedPageHasNoCloseButtonAndItsOwnOverview) {
    signIn();
    openWindow(kWide);
    // The page is made directly as a child of the navigator and not pushed as a route, so the test
    // itself has to size, show and delete it.
    auto* first = new CrmMainPage({.embedded = true}, m_navigator);
    first->setGeometry(m_navigator->rect());
    first->show();
    settle();
    QWidget* close = first->findChild<QWidget*>(QStringLiteral("miniAppClose"));
    ASSERT_NE(close, nullptr);
    // The embedded page still builds the close button and only hides it, which is why it is found
    // above and then checked for visibility.
    EXPECT_FALSE(close->isVisible());
    meetings->calls.value(0)->succeed({});
    feed->calls.value(0)->succeed({});
    look(QStringLiteral("main_wide"));
    auto* overview = qobject_cast<CrmOverviewPage*>(first->tabPage(CrmTabItem::overview));
    ASSERT_NE(overview, nullptr);
    // Copied before the delete, because the overview belongs to the page and cannot be asked
    // afterwards. The controller is registered under this tag and must be gone along with its
    // page.
    const QString tag = overview->tag();
    delete first;
    EXPECT_FALSE(shared::Controllers::isRegistered<CrmOverviewController>(tag));
}

TEST_F(CrmMainPageTest, TheCreateSheetClosesBeforeItOpensAnything) {
    // Both layouts run in one test. The TearDown() and SetUp() at the end of the loop give the
    // second layout a fresh fixture and leave one set up for the framework's own TearDown().
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        signIn();
        CrmMainPage* page = openMain(layout);
        // The sheet closes with each choice, so every step below opens a new one and takes its
        // pointer again.
        const auto openSheet = [&] {
            click(page->bottomNav(), page->bottomNav()->createRect().center());
            CrmCreateSheet* sheet = nullptr;
            waitUntil([&] { return (sheet = findShown<CrmCreateSheet>()) != nullptr; });
            settle();
            return sheet;
        };
        CrmCreateSheet* sheet = openSheet();
        // A dialog at desktop width, without the drag handle.
        EXPECT_EQ(sheet->dragHandle()->isVisible(), layout.width < 900);
        EXPECT_EQ(shared::DesktopSheetDialog::isShown(sheet), layout.width >= 900);
        look(QStringLiteral("create_sheet_") + QString::fromUtf8(layout.name));
        click(sheet->tile(QStringLiteral("Contact")));
        settle();
        EXPECT_EQ(findShown<CrmCreateSheet>(), nullptr);
        // The tile closes the sheet without leaving a message in the snack bar.
        EXPECT_TRUE(snackText().isEmpty());
        sheet = openSheet();
        click(sheet->quickCapture(1));
        settle();
        EXPECT_EQ(findShown<CrmCreateSheet>(), nullptr);
        sheet = openSheet();
        // "Deal" opens the board of the opportunity pipelines, full screen.
        click(sheet->tile(QStringLiteral("Deal")));
        settle();
        EXPECT_EQ(findShown<CrmCreateSheet>(), nullptr);
        // The main page and the board make 2; the sheet is no longer shown at this point.
        EXPECT_EQ(m_navigator->depth(), 2);
        auto* board = findShown<CrmPipelinePage>();
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->asList());
        m_navigator->pop();
        settle();
        EXPECT_EQ(m_navigator->depth(), 1);
        sheet = openSheet();
        click(sheet->closeButton());
        settle();
        EXPECT_EQ(findShown<CrmCreateSheet>(), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(CrmMainPageTest, AFullScreenPageCompletesWhenItIsPopped) {
    openWindow(kNarrow);
    bool done = false;
    QPointer<QWidget> shown;
    // The task ends only when the page is popped, so it runs detached while the test goes on. The
    // locals are passed as reference parameters and not captured: captures live in the lambda
    // object, which is gone after this statement, while the coroutine keeps its parameters until
    // it ends.
    common::detach(
        [](bool& done, QPointer<QWidget>& shown) -> QCoro::Task<> {
            co_await CrmAppRouter::openFullScreen([&shown](QWidget* context) -> QWidget* {
                auto* page = new QLabel(QStringLiteral("A record"), context);
                shown = page;
                return page;
            });
            done = true;
        }(done, shown),
        QStringLiteral("a full-screen page"));
    settle();
    ASSERT_TRUE(shown);
    // The builder has run and the page is up, but the awaiting code has not moved on; only the pop
    // below lets it set the flag.
    EXPECT_FALSE(done);
    m_navigator->pop();
    waitUntil([&] { return done; });
    // A contact's page is one of them: it shows, and completes once popped.
    done = false;
    common::detach(
        [](bool& done) -> QCoro::Task<> {
            co_await CrmAppRouter::openContactPage(7);
            done = true;
        }(done),
        QStringLiteral("a contact"));
    waitUntil([] { return findShown<CrmContactPage>() != nullptr; });
    settle();
    EXPECT_FALSE(done);
    m_navigator->pop();
    waitUntil([&] { return done; });
}

TEST_F(CrmMainPageTest, TheMorePageShowsTheSignedInPerson) {
    struct Case {
        const char* job;
        const char* line;
    };
    // A job title of two spaces counts as none, so the second case expects the e-mail address in
    // its place.
    for (const Case c : {Case{"Account manager", "Account manager"}, Case{"  ", "demo@quorvel.test"}}) {
        shared::CurrentUserModel user = demoUser();
        user.jobTitle = QString::fromUtf8(c.job);
        signIn(user);
        CrmMainPage* page = openMain();
        tapTab(page, CrmTabItem::more);
        settle();
        auto* more = qobject_cast<CrmMorePage*>(page->tabPage(CrmTabItem::more));
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->profileCard()->findChild<QLabel*>(QStringLiteral("crmProfileName"))->text(),
                  QStringLiteral("Dana Pop"));
        EXPECT_EQ(more->profileCard()->findChild<QLabel*>(QStringLiteral("crmProfileLine"))->text(),
                  QString::fromUtf8(c.line));
        QWidget* avatar = more->profileCard()->findChild<QWidget*>(QStringLiteral("crmProfileAvatar"));
        ASSERT_NE(avatar, nullptr);
        // The initials are the first letters of the two parts of the name.
        EXPECT_EQ(avatar->findChild<QLabel*>()->text(), QStringLiteral("DP"));
        look(QStringLiteral("more_narrow"));
        // The next case signs in a different user, so it needs a fresh fixture.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace crm
