/*
 * Drives the CRM's chats tab, from the main page down to the list's model, with faked conversation
 * requests. A request stays in conversations->inbox until the test calls succeed() or fail() on
 * it, so a test decides when an answer comes and in which order. Answers pass through
 * CrmChatsController to one model per filter, and from there to the counts, the empty states and
 * the unread badge. Tests that show the page begin with openChats(), which makes the first "all"
 * request, so inbox[0] is that request in each of them.
 */
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include "common/detach.h"
#include "crm/pages/chats/crm_chats_controller.h"
#include "crm/pages/chats/crm_chats_page.h"
#include "crm/pages/crm_main_page.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/images/network_image_loader.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "testing/fake_http_server.h"
#include "testing/gestures.h"
#include "testing/pictures.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using crm_domain::CrmConversationEntity;
using crm_domain::CrmConversationsPageEntity;
using namespace crm_screens;

// The same arguments give an equal entity, since the time is fixed and the text comes from the
// title. Tests can therefore build a list a second time to work out what the page should show.
CrmConversationEntity chat(const QString& id, const QString& title, qint64 unread = 0) {
    CrmConversationEntity c;
    c.id = id;
    c.title = title;
    c.channel = QStringLiteral("whatsapp");
    c.channelCode = QStringLiteral("whatsapp");
    c.unreadCount = unread;
    c.lastMessageText = QStringLiteral("Hello from ") + title;
    c.lastMessageAt = common::DateTime::local(2026, 3, 5, 9, 30);
    return c;
}

// Ids run from "from" to from + count - 1, and the unread count is the id modulo 3. So chats(10,
// 5) gives ids 10 to 14 with 1, 2, 0, 1 and 2 unread.
QList<CrmConversationEntity> chats(int from, int count) {
    QList<CrmConversationEntity> out;
    for (int i = from; i < from + count; ++i)
        out << chat(QString::number(i), QStringLiteral("Client %1").arg(i), i % 3);
    return out;
}

class CrmChatsTest : public CrmScreenTest {
protected:
    // The main page on its chats tab, with the "all" view's first request made.
    CrmMainPage* openChats(Layout layout = kNarrow) {
        signIn();
        openWindow(layout);
        // The page's clock stands half an hour after the time chat() stamps, so the day of the
        // test run plays no part in it.
        auto* page = new CrmMainPage(
            {.embedded = true, .now = [] { return common::DateTime::local(2026, 3, 5, 10, 0); }}, m_navigator);
        // The page is put straight into the navigator rather than opened by a route. It has to be
        // sized by hand, and a child added to a visible parent stays hidden until show().
        page->setGeometry(m_navigator->rect());
        page->show();
        settle();
        // The bottom bar is one widget that holds the tabs as cells, so the click goes to the
        // middle of a cell's rectangle.
        click(page->bottomNav(), page->bottomNav()->cellRect(CrmTabItem::chats).center());
        settle();
        m_page = qobject_cast<CrmChatsPage*>(page->tabPage(CrmTabItem::chats));
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a pointer, so this check is an EXPECT and the caller runs on after a failure.
        EXPECT_NE(m_page, nullptr);
        return page;
    }
    // Null while nothing has been asked. It follows the newest request, so a test that wants to
    // answer an older one later must keep that call in a variable first.
    InboxCall lastInbox() const { return conversations->inbox.isEmpty() ? nullptr : conversations->inbox.last(); }
    // Adds to what the field already holds: "ab" and then "c" leave "abc". A test that wants other
    // text clears the field first.
    void type(const QString& text) {
        QLineEdit* input = m_page->searchReveal()->field()->input();
        input->setFocus();
        QTest::keyClicks(input, text);
    }
    // Null until openChats() has run.
    CrmChatsPage* m_page = nullptr;
    // The detached loadMore() writes here through a reference, perhaps after a failed ASSERT has
    // left the test body. A member is still there then, where a local would be gone. Starting as
    // "failed" makes a later "success" prove that the write took place.
    CrmLoadMore m_more = CrmLoadMore::failed;
};

TEST_F(CrmChatsTest, TheViewsAskForTheirScopeAndStateOnceEach) {
    CrmMainPage* main = openChats();
    // The "all" view was asked for with the page, before the tab showed: once.
    ASSERT_EQ(conversations->inbox.size(), 1);
    EXPECT_EQ(conversations->inbox[0]->asked.scope, QStringLiteral("all"));
    EXPECT_EQ(conversations->inbox[0]->asked.state, std::nullopt);
    EXPECT_EQ(conversations->inbox[0]->asked.search, std::nullopt);
    // A first page is asked for without a number; later pages carry the number the server gave as
    // "next".
    EXPECT_EQ(conversations->inbox[0]->asked.page, std::nullopt);
    // No count at all before the view has been asked for, which differs from the "0" of a view
    // answered with an empty list.
    EXPECT_EQ(m_page->countOf(CrmChatsFilter::mine), std::nullopt);
    EXPECT_EQ(m_page->emptyState(CrmChatsFilter::all), QStringLiteral("loading"));
    // A "next" in the answer means more rows exist than are held, and this is what puts the plus
    // sign in "20+".
    conversations->inbox[0]->succeed({.next = 2, .conversations = chats(1, 20)});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 20; });
    EXPECT_EQ(m_page->countOf(CrmChatsFilter::all), QStringLiteral("20+"));
    // The badge counts the unread of the loaded "all" rows.
    qint64 unread = 0;
    // Ids 1 to 18 hold six rounds of 1 + 2 + 0, and ids 19 and 20 add 1 and 2, so the badge reads
    // 21.
    for (const auto& c : chats(1, 20)) unread += c.unreadCount;
    EXPECT_EQ(main->bottomNav()->badgeText(), QString::number(unread));
    look(QStringLiteral("chats_narrow"));

    const struct {
        CrmChatsFilter filter;
        const char* scope;
        std::optional<QString> state;
    } cases[] = {{CrmChatsFilter::mine, "my", QStringLiteral("open")},
                 {CrmChatsFilter::unassigned, "unassigned", QStringLiteral("open")},
                 {CrmChatsFilter::closed, "all", QStringLiteral("done")}};
    // The filter's number is also its tab's index: 0 is "all" and 1 is "mine". Closed chats have
    // no scope of their own; they are "all" with the state "done".
    for (const auto& c : cases) {
        m_page->selectTab(int(c.filter));
        settle();
        // lastInbox() may be null, and the next lines dereference it, so the test stops here in
        // that case.
        ASSERT_TRUE(lastInbox());
        EXPECT_EQ(lastInbox()->asked.scope, QString::fromUtf8(c.scope));
        EXPECT_EQ(lastInbox()->asked.state, c.state);
        // Answering before the next lap takes this view out of "loading", so the wait below can
        // see its empty text.
        lastInbox()->succeed({});
        waitUntil([&] { return m_page->emptyState(c.filter) == shared::tr(QStringLiteral("crm_chats_empty")); });
    }
    // One request from opening the page and one for each of the three views in the table.
    EXPECT_EQ(conversations->inbox.size(), 4);
    // Back on "all": no second request.
    m_page->selectTab(0);
    settle();
    EXPECT_EQ(conversations->inbox.size(), 4);
    EXPECT_EQ(m_page->countOf(CrmChatsFilter::closed), QStringLiteral("0"));
}

// Follows one search through its life: typed in two bursts, answered, carried to another tab,
// replaced by blanks and closed. The request count is checked at each stage, since a search list
// that was already fetched must not be fetched again.
TEST_F(CrmChatsTest, ASearchWaitsForTheTypingToStopAndFollowsTheTabs) {
    openChats();
    // Without a "next" these five rows are the whole list. They come back unchanged when the
    // search ends.
    conversations->inbox[0]->succeed({.conversations = chats(1, 5)});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 5; });
    click(m_page->searchButton());
    settle();
    ASSERT_TRUE(m_page->searchReveal()->isRevealed());
    type(QStringLiteral("ab"));
    // The pause has to stay shorter than kSearchDelayMs. The "c" then arrives while the delay
    // still runs and starts it afresh, so "ab" is never asked for.
    QTest::qWait(150);
    type(QStringLiteral("c"));
    waitUntil([&] { return conversations->inbox.size() == 2; });
    EXPECT_EQ(lastInbox()->asked.search, QStringLiteral("abc"));
    EXPECT_EQ(lastInbox()->asked.scope, QStringLiteral("all"));
    // One whole delay and a margin more, so a second request for the same text would have gone out
    // by now and would be counted.
    QTest::qWait(CrmChatsController::kSearchDelayMs + 100);
    EXPECT_EQ(conversations->inbox.size(), 2);
    // The server's answer is narrowed again here: "Zed" matches nothing of "abc".
    CrmConversationEntity match = chat(QStringLiteral("a1"), QStringLiteral("Abc Foods"));
    CrmConversationEntity other = chat(QStringLiteral("z1"), QStringLiteral("Zed"));
    // Neither the title nor the last message of this row contains "abc", so nothing in it can
    // match by chance.
    other.lastMessageText = QStringLiteral("nothing");
    lastInbox()->succeed({.conversations = {match, other}});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 1; });
    EXPECT_EQ(m_page->model(CrmChatsFilter::all)->at(0).id, QStringLiteral("a1"));
    // Another tab asks for its own search list, once.
    m_page->selectTab(1);
    settle();
    ASSERT_EQ(conversations->inbox.size(), 3);
    EXPECT_EQ(lastInbox()->asked.search, QStringLiteral("abc"));
    EXPECT_EQ(lastInbox()->asked.scope, QStringLiteral("my"));
    lastInbox()->succeed({});
    // The state is empty or "loading" until the answer has arrived, so both are waited out before
    // the text is compared.
    waitUntil([&] {
        return !m_page->emptyState(CrmChatsFilter::mine).isEmpty() &&
               m_page->emptyState(CrmChatsFilter::mine) != QLatin1String("loading");
    });
    EXPECT_EQ(m_page->emptyState(CrmChatsFilter::mine), shared::tr(QStringLiteral("crm_chats_no_match"), {"abc"}));
    m_page->selectTab(0);
    settle();
    // Each tab keeps its own search result: going back shows the one matching row without asking
    // the server.
    EXPECT_EQ(conversations->inbox.size(), 3);
    EXPECT_EQ(m_page->model(CrmChatsFilter::all)->rowCount(), 1);
    // Blanks only ask for nothing; closing the search shows the plain rows again at once.
    m_page->searchReveal()->field()->input()->clear();
    // The field was cleared first, or the blanks would only lengthen "abc" and the search would go
    // on.
    type(QStringLiteral("   "));
    QTest::qWait(CrmChatsController::kSearchDelayMs + 100);
    EXPECT_EQ(conversations->inbox.size(), 3);
    // The five plain rows were held beside the search rows all along, so they return without a
    // request.
    EXPECT_EQ(m_page->model(CrmChatsFilter::all)->rowCount(), 5);
    click(m_page->searchButton());
    settle();
    EXPECT_FALSE(m_page->searchReveal()->isRevealed());
    EXPECT_EQ(m_page->model(CrmChatsFilter::all)->rowCount(), 5);
    EXPECT_EQ(conversations->inbox.size(), 3);
}

// Two ways a next page can end: it is merged by id into the rows held, or it is thrown away
// because a refresh began while it was on its way.
TEST_F(CrmChatsTest, PagesAddOnlyNewRowsAndAPullDownDropsARunningNextPage) {
    openChats();
    CrmChatsController* controller = m_navigator->findChild<CrmMainPage*>()->chats();
    conversations->inbox[0]->succeed({.next = 2, .conversations = chats(1, 10)});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 10; });
    // A next page that repeats row 10 adds it once.
    common::detach(
        [](CrmChatsController* c, CrmLoadMore& out) -> QCoro::Task<> {
            // The controller and the result are parameters because the lambda is a temporary: a
            // coroutine keeps its parameters in its own frame, while captures would be gone after
            // the first wait.
            out = co_await c->loadMore(CrmChatsFilter::all);
        }(controller, m_more),
        QStringLiteral("more"));
    // Checked without waiting, since loadMore() sends its request before it first suspends.
    ASSERT_EQ(conversations->inbox.size(), 2);
    EXPECT_EQ(lastInbox()->asked.page, 2);
    // The view's rows and the header's unread total follow the held rows.
    const auto followsTheHeldRows = [&] {
        // The expected total is worked out from the controller's own rows, so the same check
        // serves after any answer. The unread total is 10 for ids 1 to 10, 15 once ids 11 to 14
        // have joined, and 3 when ids 1 to 3 are left.
        const QList<CrmConversationEntity>& held = controller->listOf(CrmChatsFilter::all).items.value();
        qint64 unread = 0;
        for (const CrmConversationEntity& c : held) unread += c.unreadCount;
        EXPECT_EQ(m_page->model(CrmChatsFilter::all)->rows(), held);
        EXPECT_EQ(controller->unreadTotal(), unread);
    };
    followsTheHeldRows();
    // Ids 10 to 14 arrive and 10 is already held, so 10 rows become 14 and not 15.
    lastInbox()->succeed({.next = 3, .conversations = chats(10, 5)});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 14; });
    EXPECT_EQ(m_more, CrmLoadMore::success);
    followsTheHeldRows();
    // A next page on its way, then a pull-down: the next page's answer is dropped.
    common::detach(
        [](CrmChatsController* c, CrmLoadMore& out) -> QCoro::Task<> {
            out = co_await c->loadMore(CrmChatsFilter::all);
        }(controller, m_more),
        QStringLiteral("more"));
    ASSERT_EQ(conversations->inbox.size(), 3);
    // Kept because lastInbox() will return the pull-down's request once that is made.
    InboxCall next = lastInbox();
    QListView* list = m_page->list(CrmChatsFilter::all);
    // The pull must begin with the list at its top; further down, a drag would scroll the rows
    // instead.
    list->scrollToTop();
    testing_support::dragVertically(list->viewport(), QPoint(list->viewport()->width() / 2, 20), 200);
    waitUntil([&] { return conversations->inbox.size() == 4; });
    EXPECT_EQ(lastInbox()->asked.page, std::nullopt);
    // These ids are all new, so an answer wrongly accepted would show as 19 rows. The events are
    // flushed before the count to give that a chance to happen.
    next->succeed({.next = 4, .conversations = chats(100, 5)});
    testing_support::flushEvents();
    EXPECT_EQ(m_page->model(CrmChatsFilter::all)->rowCount(), 14);
    // A refreshed first page replaces the held rows instead of joining them: 14 become 3, and
    // without a "next" the count has no plus sign.
    lastInbox()->succeed({.conversations = chats(1, 3)});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 3; });
    EXPECT_EQ(m_page->countOf(CrmChatsFilter::all), QStringLiteral("3"));
    followsTheHeldRows();
}

// The failure comes while no rows are held, so the error text and its button take the list's
// place. The test then retries and ends by deleting the page.
TEST_F(CrmChatsTest, AFailedFirstPageOffersTryAgainOnlyWithoutRows) {
    CrmMainPage* main = openChats();
    conversations->inbox[0]->fail(503);
    waitUntil(
        [&] { return m_page->emptyState(CrmChatsFilter::all) == shared::tr(QStringLiteral("crm_chats_load_failed")); });
    ASSERT_TRUE(m_page->retryButton(CrmChatsFilter::all)->isVisible());
    look(QStringLiteral("chats_failed"));
    click(m_page->retryButton(CrmChatsFilter::all));
    ASSERT_EQ(conversations->inbox.size(), 2);
    // An unread count above 99 checks that the badge shows the number in full.
    CrmConversationEntity big = chat(QStringLiteral("b"), QStringLiteral("Big"), 137);
    lastInbox()->succeed({.conversations = {big}});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 1; });
    EXPECT_EQ(main->bottomNav()->badgeText(), QStringLiteral("137"));
    // The tag is read while the page exists, because the controller's registration is looked up by
    // it after the page is gone.
    const QString tag = main->chatsTag();
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmChatsController>(tag));
    delete main;
    EXPECT_FALSE(shared::Controllers::isRegistered<CrmChatsController>(tag));
}

// Checks two static functions of the page, so no window is opened.
TEST_F(CrmChatsTest, PreviewsAndTimesReadAsAPersonWouldSayThem) {
    CrmConversationEntity c = chat(QStringLiteral("1"), QStringLiteral("Ana"));
    // Bold markers go, the ends are trimmed and a run of blanks inside becomes a single one.
    c.lastMessageText = QStringLiteral("  **bold**   move  ");
    EXPECT_EQ(CrmChatsPage::previewOf(c), QStringLiteral("bold move"));
    c.lastMessageText.clear();
    // The attachment count is used when there is no text, and the deleted notice below wins over
    // both.
    c.lastMessageAttachmentsCount = 3;
    EXPECT_EQ(CrmChatsPage::previewOf(c),
              shared::Translations::instance().translateCount(QStringLiteral("crm_chat_attachments"), 3));
    EXPECT_EQ(CrmChatsPage::previewOf(c), QStringLiteral("3 attachments"));
    c.lastMessageIsDeleted = true;
    EXPECT_EQ(CrmChatsPage::previewOf(c), shared::tr(QStringLiteral("message_deleted")));

    testing_support::TimeZoneScope zone("Europe/Bucharest");
    // The expected "Fri" and "20 Mar" are English, so the locale must not be left to the machine.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    // The clocks went forward at 03:00 on 29 March 2026.
    const common::DateTime now = common::DateTime::local(2026, 3, 30, 0, 1);
    struct Case {
        std::optional<common::DateTime> time;
        QString shown;
    };
    // The cases turn on calendar days and not on hours passed: 23:59 is two minutes before "now"
    // and still reads as yesterday, on a day that was 23 hours long. The 27th, three days back,
    // gives a weekday, the 20th a date, and another year adds the year. A time still to come shows
    // its clock time.
    const Case cases[] = {
        {std::nullopt, QString()},
        {common::DateTime::local(2026, 3, 30, 0, 0), QStringLiteral("00:00")},
        {common::DateTime::local(2026, 3, 29, 23, 59), shared::tr(QStringLiteral("yesterday"))},
        {common::DateTime::local(2026, 3, 29, 1, 0), shared::tr(QStringLiteral("yesterday"))},
        {common::DateTime::local(2026, 3, 27, 12, 0), QStringLiteral("Fri")},
        {common::DateTime::local(2026, 3, 20, 12, 0), QStringLiteral("20 Mar")},
        {common::DateTime::local(2025, 3, 22, 12, 0), QStringLiteral("22 Mar 2025")},
        {common::DateTime::local(2026, 4, 2, 8, 0), QStringLiteral("08:00")},
    };
    for (const Case& k : cases) EXPECT_EQ(CrmChatsPage::timeOf(k.time, now), k.shown) << k.shown.toStdString();
}

// Scrolls through 300 rows and watches how many avatars are held decoded, which must follow the
// size of the screen and not the length of the inbox.
TEST_F(CrmChatsTest, TheInboxKeepsDecodedOnlyTheAvatarsOfTheRowsItShows) {
    QTemporaryDir cache;
    // The loader is shared by the whole process, so these options outlast the test unless they are
    // set back at its end. The empty cache directory makes the pictures come from the fake server,
    // where requests are counted.
    shared::NetworkImageLoader::instance().setOptions({.retries = 0, .cacheDirectory = cache.path()});
    testing_support::FakeHttpServer images;
    testing_support::servePictures(images, QColor(0xFF1F7A63), QSize(96, 96));
    openChats();
    QList<CrmConversationEntity> rows = chats(1, 300);
    // Each row gets an address of its own; with a shared one, a single decoded picture would serve
    // them all.
    for (CrmConversationEntity& c : rows) c.avatarUrl = images.baseUrl() + QStringLiteral("avatar/") + c.id;
    lastInbox()->succeed({.conversations = rows});
    waitUntil([&] { return m_page->model(CrmChatsFilter::all)->rowCount() == 300; });
    QListView* list = m_page->list(CrmChatsFilter::all);
    shared::ChatPictures* pictures = m_page->pictures(CrmChatsFilter::all);
    const auto shownRows = [list] {
        int n = 0;
        // A row that is partly in view counts as shown, since it is painted and needs its avatar
        // too.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            n += list->viewport()->rect().intersects(list->visualRect(list->model()->index(row, 0))) ? 1 : 0;
        return n;
    };
    // The frames the list paints on its own: as it scrolls, and as pictures come.
    const auto showAndDecode = [&] {
        // The first flush paints the rows, and painting is what asks for the pictures. Without it
        // loadingCount() could be 0 because nothing had been asked yet. The last flush paints the
        // pictures that came.
        testing_support::flushEvents();
        waitUntil([&] { return pictures->loadingCount() == 0; });
        testing_support::flushEvents();
    };
    showAndDecode();
    const int perScreen = shownRows();
    EXPECT_EQ(pictures->decodedCount(), perScreen);
    // Down the whole inbox by the wheel, each screen's avatars decoded as it shows.
    qsizetype most = 0;
    while (list->verticalScrollBar()->value() < list->verticalScrollBar()->maximum()) {
        testing_support::turnWheel(list->viewport(), -360);
        showAndDecode();
        most = std::max(most, pictures->decodedCount());
    }
    // Shows that the scroll really fetched new avatars; otherwise the low decoded count below
    // would prove nothing.
    EXPECT_GT(images.requests().size(), 3 * perScreen);
    // At most the rows of the screen before and this one, never the inbox.
    EXPECT_LE(most, 2 * perScreen);
    // A whole frame keeps those it drew: after two, only the last screen's.
    list->viewport()->repaint();
    list->viewport()->repaint();
    EXPECT_EQ(pictures->decodedCount(), shownRows());
    // Done before the function ends, because the cache directory is deleted with its
    // QTemporaryDir.
    shared::NetworkImageLoader::instance().setOptions({});
}

}  // namespace
}  // namespace crm
