// The conversation list screen against the stand-in chat service, on the
// offscreen platform and driven by real mouse and key events, in both
// layouts: tabs and their badges, search, the nav bar's menu, selection,
// swipes, and the agent chats page; with pictures of every state.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include "conversation/list/chat_settings.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_screens/di/conversation_app_module.h"
#include "conversation_screens/list/conversations_page.h"
#include "list_fixture.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "testing/animations.h"
#include "testing/key_walk.h"
#include "testing/layout_checks.h"

using conversation::ConversationsController;
using conversation::ConversationsPage;
using conversation::ConversationsPageParams;
using conversation_domain::ConversationKind;
using testing_support::processEventsUntil;

namespace {

// Pictures go to the folder named by QUORVEL_SCREENSHOTS, or to a screenshots folder under the
// temporary path when the variable is not set. mkpath also creates missing parents and accepts a
// folder that already exists.
QString screenshotFolder() {
    const QString folder =
        qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// The flag, not the width, selects the layout: the desktop column at 380 is even narrower than the
// phone page at 420. The name labels the traces and goes into the picture file names.
struct Layout {
    const char* name;
    bool desktop;
    int width;
};
const Layout kPhone{"phone", false, 420};
const Layout kDesktop{"desktop", true, 380};

class ConversationsScreen : public ::testing::Test {
protected:
    // The list fixture's fresh locator holds fresh openers and scroll offsets.
    void TearDown() override { page.reset(); }

    // Tests call this repeatedly and count on reaching the same running controller, since values
    // set through one call are read back through a later one. That also means state carries over
    // from one layout's pass to the next.
    ConversationsController& controller() { return f.start(); }

    // Starts the controller before the page is built, then fills in the layout and, unless the
    // caller gave its own, a handler that records opened ids in `opened`. The new page is
    // constructed before the assignment destroys an old one, so loops reset `page` at the end of
    // each pass to keep two pages from living side by side. The returned reference is valid until
    // that reset.
    ConversationsPage& show(const Layout& layout, ConversationsPageParams params = {}) {
        controller();
        params.showNavBar = true;
        params.desktop = layout.desktop;
        if (!params.onOpenChat) params.onOpenChat = [this](const QString& id) { opened << id; };
        page = std::make_unique<ConversationsPage>(params);
        page->resize(layout.width, 720);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Later clicks and pixel checks use widget positions, so the opening animations must have
        // ended before a test reads any geometry.
        testing_support::settleAnimations();
        return *page;
    }

    QStringList tabIds() {
        QStringList out;
        for (const auto& tab : page->tabs()) out << tab.id();
        return out;
    }

    // A null point means the widget's centre. QPoint(0, 0) is null too, so a click on the very
    // corner cannot be asked for. The assertion leaves only this helper when it fails; the calling
    // test goes on.
    void click(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    int rowOf(conversation::ConversationsListWidget* list, const QString& title) {
        // The first row with the title wins, and -1 reports that there is none. Callers assert on
        // the result before they use it as an index.
        for (int i = 0; i < list->rows()->size(); ++i)
            if (list->rows()->at(i).title == title) return i;
        return -1;
    }

    // More group conversations than one page holds.
    void addGroups(int count) {
        auto create = f.locator.get<conversation_domain::CreateConversationUseCase>();
        // Each creation is awaited before the next begins, so all the rooms exist on the service
        // when the helper returns. They are named Room 0, Room 1 and so on, and each has the same
        // single member.
        for (int i = 0; i < count; ++i) {
            conversation_domain::CreateConversationUseCaseParams params;
            params.kind = ConversationKind::group;
            params.name = QStringLiteral("Room %1").arg(i);
            params.memberSsoIds = {kLeeSso};
            ASSERT_TRUE(testing_support::await(create->call(params)).isRight());
        }
    }

    // A real drag on a viewport: press at `from`, move by `by` in four steps;
    // the release is the caller's (`release`), so a picture can be taken midway.
    static void dragBy(QWidget* viewport, QPoint from, QPoint by) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            // The pointer travels in quarters of `by`: a pull of {0, 120} passes 30, 60, 90 and
            // 120. The steps let the list see the movement grow and decide its direction, as it
            // would under a hand.
            const QPointF at = QPointF(from) + QPointF(by) * step / 4.0;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
    }
    // The point should be where the drag ended, `from` plus `by`. A drag from {120, 20} by {0,
    // 120} is released at {120, 140}.
    static void release(QWidget* viewport, QPoint at) { QTest::mouseRelease(viewport, Qt::LeftButton, {}, at); }

    // Sends a wheel event without pixel distances or scroll phases, as a plain mouse wheel does. A
    // delta of 120 is one notch in Qt; positive values scroll towards the top and, once there,
    // pull the list down, while negative ones scroll on.
    static void wheel(QWidget* viewport, int delta) {
        const QPointF at(60, 60);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // Counts only GET requests for the conversation list itself. The count covers everything since
    // the fixture began, so tests note it first and compare the difference.
    int listFetches() { return f.requests("GET", QStringLiteral("/chat/api/conversations/")); }

    // Lets running animations finish before grabbing the page, so a picture shows the settled
    // state. Callers that sample pixels or go on clicking afterwards profit from the same wait.
    void shoot(const QString& name) {
        testing_support::settleAnimations();
        page->grab().save(screenshotFolder() + QStringLiteral("/conversations_") + name + QStringLiteral(".png"));
    }

    // Declared before `page` so that it is destroyed after it: the page uses the controller and
    // services this fixture provides.
    ListFixture f;
    std::unique_ptr<ConversationsPage> page;
    QStringList opened;
};

// Signing out ends the controllers while the page is still being taken
// down: the page and its nav bar then follow nothing, though the settings
// and the unread summary they show still change.
TEST_F(ConversationsScreen, ThePageAndItsNavBarLetGoOfTheirControllerOnceSignOutEndsIt) {
    ConversationsPage& p = show(kDesktop);
    auto* bar = p.findChild<conversation::ConversationsNavBar*>();
    ASSERT_TRUE(bar);
    // The menu's address serves as its identity. A rebuild gives the bar another object, so
    // comparing pointers tells whether the bar reacted to a change.
    const auto* first = bar->menu();
    conversation::AutoNotesSetting::mode().set(conversation_domain::AutoNotesMode::all);
    ASSERT_NE(bar->menu(), first) << "a changed setting rebuilds the menu";
    // A QPointer becomes null when its object is destroyed, which lets the test prove that the
    // controller is really gone before it checks what the page does without it.
    const QPointer<ConversationsController> list(&controller());
    shared::Controllers::reset();
    // Objects released through deleteLater wait for the event loop. Delivering the deferred
    // deletions here ends the controller now, while the page still stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(list.isNull());
    // Taken only after the controller has gone. Both the changed setting and the direct call to
    // refreshSelection must leave this menu in place, since there is no controller left to build
    // another from.
    const auto* kept = bar->menu();
    conversation::AutoNotesSetting::mode().set(conversation_domain::AutoNotesMode::never);
    bar->refreshSelection();
    EXPECT_EQ(bar->menu(), kept);
    // The page's badges follow the unread summary: nothing to follow any more.
    ConversationsController::unreadSummary().set(conversation_domain::UnreadSummaryEntity{});
}

TEST_F(ConversationsScreen, TabsFollowTheTabOrderAndThePageParameters) {
    const ConversationsPageParams::ExtraTab meetings{QStringLiteral("folder_meetings_description"),
                                                     QStringLiteral("meetings")};
    struct Case {
        QStringList order;
        bool extra;
        bool agents;
        QStringList tabs;
    };
    // "all" comes first without being named in the order. A name yields a tab only if something
    // stands behind it: in the first case "meetings" drops out because no extra tab is given, and
    // in the last "nonsense" matches nothing. A kind missing from the order, such as channel in
    // the first case, gets no tab either.
    const QList<Case> cases{
        {{"group", "meetings", "dm"}, false, false, {"all", "group", "dm"}},
        {{"dm", "meetings", "agents", "channel", "group"},
         true,
         true,
         {"all", "dm", "extra", "agent", "channel", "group"}},
        {{"dm", "meetings", "agents", "channel", "group"}, false, true, {"all", "dm", "agent", "channel", "group"}},
        {{"dm", "nonsense", "channel"}, false, false, {"all", "dm", "channel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(',').toStdString());
        controller().tabOrder.set(c.order);
        ConversationsPageParams params;
        if (c.extra) params.extraTab = meetings;
        params.showAgents = c.agents;
        show(kPhone, params);
        EXPECT_EQ(tabIds(), c.tabs);
        EXPECT_EQ(page->tabWidgets().size(), c.tabs.size());
        // The folders sheet lists the registered host tabs and the kinds.
        QStringList folders;
        for (const auto& folder : conversation::ConversationsNavBar::folders(controller())) folders << folder.id;
        // The folders leave out the "all" tab and use the names of the saved order, so the tab ids
        // are translated: "extra" becomes "meetings" and "agent" becomes "agents". The second case
        // thus ends up with the very order that was set.
        QStringList expected = c.tabs.mid(1);
        expected.replaceInStrings(QStringLiteral("extra"), QStringLiteral("meetings"));
        expected.replaceInStrings(QStringLiteral("agent"), QStringLiteral("agents"));
        EXPECT_EQ(folders, expected);
        page.reset();
    }
}

TEST_F(ConversationsScreen, TabClicksSwitchPagesThatKeepTheirStateAndTheOpenTabSurvivesAReorder) {
    controller().tabOrder.set({"dm", "agents", "channel", "group"});
    controller().selectedKind.set(ConversationKind::external);  // no such tab: the all tab opens
    show(kPhone, {.showAgents = true});
    EXPECT_EQ(page->currentIndex(), 0);
    QWidget* allPage = page->pageOf(0);
    // Looked up by value because the position depends on the order. With dm, agents, channel and
    // group behind "all", the groups tab is at 4.
    const int groups = int(page->tabs().indexOf(ConversationsPage::Tab{false, ConversationKind::group}));
    EXPECT_EQ(page->pageOf(groups), nullptr) << "a tab's page is built when the tab first opens";
    click(page->tabWidgets().value(groups));
    ASSERT_TRUE(processEventsUntil([&] { return page->currentIndex() == groups; }));
    EXPECT_EQ(controller().selectedKind.value(), ConversationKind::group);
    // The page may exist before its rows do, as a list appears only once there is something to
    // show. Waiting for listOf keeps the next lines from using a null list.
    ASSERT_TRUE(processEventsUntil([&] { return page->listOf(groups) != nullptr; }));
    const auto* groupRows = page->listOf(groups)->rows();
    // Without this minimum the loop below would pass on an empty list and say nothing about the
    // filtering.
    ASSERT_GE(groupRows->size(), 2);
    for (const auto& row : groupRows->rows()) EXPECT_EQ(row.kind, ConversationKind::group) << row.title.toStdString();
    shoot(QStringLiteral("phone_groups_tab"));
    // Reordered folders: the groups tab stays open at its new place.
    controller().saveTabOrder({"group", "dm", "agents", "channel"});
    // The open tab is remembered by what it shows and not by its index: the groups tab moves from
    // 4 to 1 under the new order, and the selection has to move with it.
    EXPECT_EQ(page->openTab(), (ConversationsPage::Tab{false, ConversationKind::group}));
    EXPECT_EQ(page->currentIndex(), 1);
    EXPECT_EQ(page->pageOf(0), allPage);  // pages are kept, not rebuilt
    // The agents tab: opening it says so to the controller; the menu then
    // has neither "select_chats" nor "read_all".
    const int agents = int(page->tabs().indexOf(ConversationsPage::Tab{false, ConversationKind::agent}));
    click(page->tabWidgets().value(agents));
    ASSERT_TRUE(processEventsUntil([&] { return controller().agentsTabOpen.value(); }));
    QStringList labels;
    for (const auto& entry : page->navBar()->menuEntries()) labels << entry.label;
    EXPECT_EQ(labels, (QStringList{"New conversation", "Customize folders", "Calls", "Automatic notes"}));
    // Turning the agents off while their tab is open goes to the all tab.
    page->setParams({.showAgents = false});
    EXPECT_EQ(page->currentIndex(), 0);
    // No kind at all stands for the "all" tab. The selection must follow the page there, or the
    // controller would keep pointing at a tab that no longer exists.
    EXPECT_EQ(controller().selectedKind.value(), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !controller().agentsTabOpen.value(); }));
}

TEST_F(ConversationsScreen, AgentsTabRequestedBeforeTheFirstBuildOpensItOrIsOnlyCleared) {
    for (const bool showAgents : {true, false}) {
        SCOPED_TRACE(showAgents);
        // The request is made while no page exists, so the page has to pick it up as it is built.
        // It must be used up even when the agents tab is hidden; otherwise it would wait for a
        // later page.
        controller().agentsTabRequested.set(true);
        show(kDesktop, {.showAgents = showAgents});
        EXPECT_FALSE(controller().agentsTabRequested.value());
        EXPECT_EQ(page->openTab().kind == ConversationKind::agent, showAgents);
        page.reset();
        // Goes back to the "all" tab so that the second pass does not start on the agents tab the
        // first one opened.
        controller().selectTab(std::nullopt);
    }
}

TEST_F(ConversationsScreen, TabBadgesCountUnreadAndBounceOnChangesButTheAgentsTabNever) {
    auto& c = controller();
    c.tabOrder.set({"dm", "agents", "channel", "group"});
    show(kDesktop, {.showAgents = true});
    // Works on a copy that is changed and then set as a whole, since setting the value is what
    // notifies the page. An absent summary starts as an empty one.
    auto summary =
        ConversationsController::unreadSummary().value().value_or(conversation_domain::UnreadSummaryEntity{});
    const qint64 allCount = c.unreadFor(std::nullopt);
    ASSERT_GE(allCount, 1) << "the sample data has unread conversations";
    // The badge shows the number that unreadFor gives for all kinds, as an optional: a tab with
    // nothing unread has no value at all, not a zero.
    EXPECT_EQ(page->tabWidgets().value(0)->count(), std::optional<int>(int(allCount)));
    // More unread messages in the same number of conversations still bounce.
    summary.total.totalUnread += 1;
    ConversationsController::unreadSummary().set(summary);
    // The extra message leaves the number of unread conversations, and so the badge's text, as it
    // was. The bounce must therefore be triggered by the message total.
    EXPECT_TRUE(page->isBouncing(0));
    const int agents = int(page->tabs().indexOf(ConversationsPage::Tab{false, ConversationKind::agent}));
    summary.byKind[ConversationKind::agent].totalUnread += 3;
    ConversationsController::unreadSummary().set(summary);
    EXPECT_FALSE(page->isBouncing(agents));
    // The bounce has to play out before the scale is read; only at rest is the badge back at
    // exactly 1.0.
    ASSERT_TRUE(testing_support::settleAnimations());
    EXPECT_EQ(page->badgeScale(0), 1.0);
    // A tab that goes from unread to none loses its badge without a bounce.
    const int groups = int(page->tabs().indexOf(ConversationsPage::Tab{false, ConversationKind::group}));
    auto group = summary.byKind.value(ConversationKind::group);
    group.unreadConversations = 2;
    group.totalUnread = 5;
    summary.byKind[ConversationKind::group] = group;
    ConversationsController::unreadSummary().set(summary);
    // Two conversations hold five unread messages, and the badge shows the conversations: 2, not
    // 5.
    EXPECT_EQ(page->tabWidgets().value(groups)->count(), std::optional<int>(2));
    // Going up to 2 starts a bounce of its own. It must be over before the count drops to none, or
    // the last check would see the earlier bounce still running.
    ASSERT_TRUE(testing_support::settleAnimations());
    group.unreadConversations = 0;
    group.totalUnread = 0;
    summary.byKind[ConversationKind::group] = group;
    ConversationsController::unreadSummary().set(summary);
    EXPECT_EQ(page->tabWidgets().value(groups)->count(), std::nullopt);
    EXPECT_FALSE(page->isBouncing(groups));
}

TEST_F(ConversationsScreen, SearchShowsRecentLoadingResultsOrNoMatchAndBackClosesIt) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        show(layout);
        click(page->navBar()->searchButton());
        ASSERT_TRUE(processEventsUntil([&] { return page->searchBar()->isVisible(); }));
        auto* content = page->searchContent();
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(content->view(), conversation::ConversationsSearchContentWidget::View::idle);
        // The recent chats stop at ten and are fewer when the controller holds fewer: 7
        // conversations give 7 rows, 24 give 10.
        EXPECT_EQ(content->recentList()->rows()->size(), qMin<qsizetype>(10, controller().conversations.size()));
        shoot(QStringLiteral("%1_search_recent").arg(layout.name));
        // The heading stands off the left edge as the rows' texts do.
        auto* heading = content->findChild<QLabel*>(QStringLiteral("recentChatsHeading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_GE(heading->contentsRect().left(), 16);
        EXPECT_GE(heading->contentsRect().top(), 4);
        QLineEdit* field = page->searchBar()->field();
        // A query made of spaces counts as empty, so the recent chats stay and no search begins.
        QTest::keyClicks(field, QStringLiteral("   "));
        EXPECT_EQ(content->view(), conversation::ConversationsSearchContentWidget::View::idle);
        // Holds the answer back for 400 ms so that the loading view can be seen and photographed.
        // The delay must be in place before the first letter is typed.
        f.delayChat("GET", QStringLiteral("/chat/api/conversations/"), std::chrono::milliseconds(400));
        // Removes the spaces typed before, so the query is "Launch" and the later text "Launchzz"
        // can be matched exactly.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Launch"));
        EXPECT_EQ(content->view(), conversation::ConversationsSearchContentWidget::View::loading);
        shoot(QStringLiteral("%1_search_loading").arg(layout.name));
        ASSERT_TRUE(processEventsUntil(
            [&] { return content->view() == conversation::ConversationsSearchContentWidget::View::results; }));
        EXPECT_GE(rowOf(content->resultsList(), QStringLiteral("Launch crew")), 0);
        for (const auto& row : content->resultsList()->rows()->rows())
            EXPECT_TRUE(row.title.contains(QStringLiteral("launch"), Qt::CaseInsensitive));
        shoot(QStringLiteral("%1_search_results").arg(layout.name));
        // Earlier results stay while a new query runs.
        QTest::keyClicks(field, QStringLiteral("zz"));
        // Checked at once, while the answer for the longer query is still to come: the rows of
        // "Launch" must remain and the loading view must not flash in between.
        EXPECT_EQ(content->view(), conversation::ConversationsSearchContentWidget::View::results);
        ASSERT_TRUE(processEventsUntil(
            [&] { return content->view() == conversation::ConversationsSearchContentWidget::View::noMatch; }));
        EXPECT_TRUE(content->noMatch()->text().contains(QStringLiteral("Launchzz")));
        shoot(QStringLiteral("%1_search_no_match").arg(layout.name));
        // Escape (back) closes the search; the page stays and the field is empty next time.
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return !page->searchBar()->isVisible(); }));
        EXPECT_FALSE(controller().isSearchOpen.value());
        // The list comes back whole on screen, without a pointer move to repaint it.
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectNothingStale(page.get(), "closing the search");
        click(page->navBar()->searchButton());
        ASSERT_TRUE(processEventsUntil([&] { return page->searchBar()->isVisible(); }));
        EXPECT_TRUE(field->text().isEmpty());
        // A recent chat tapped closes the search and opens the conversation.
        auto* recent = content->recentList();
        const int at = rowOf(recent, QStringLiteral("Announcements"));
        ASSERT_GE(at, 0);
        // Row rectangles are in the viewport's coordinates, so the click has to go to the viewport
        // and not to the list widget around it.
        click(recent->viewport(), recent->visualRect(recent->rows()->index(at)).center());
        EXPECT_FALSE(controller().isSearchOpen.value());
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.last(), f.idOf(QStringLiteral("Announcements")));
        page.reset();
    }
}

// Runs one selection from the menu to the service: entering the mode, ticking a row, marking it
// read and leaving the mode again. The button is enabled only while something is ticked, which the
// counts 0 and 1 show.
TEST_F(ConversationsScreen, SelectionTicksRowsAndMarksThemRead) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        show(layout);
        auto* bar = page->navBar();
        bar->menu()->open();
        ASSERT_TRUE(processEventsUntil([&] { return bar->menu()->isOpen(); }));
        shoot(QStringLiteral("%1_menu").arg(layout.name));
        bar->menu()->close();
        // "select_chats" from the menu's entries.
        for (const auto& entry : bar->menuEntries())
            if (entry.label == QStringLiteral("Select chats")) entry.onTap();
        ASSERT_TRUE(controller().isSelecting.value());
        EXPECT_TRUE(bar->cancelLink()->isVisible());
        EXPECT_FALSE(bar->markAsReadButton()->args().enabled);
        EXPECT_EQ(bar->selectedCount()->text(), QStringLiteral("Selected: 0"));
        auto* list = page->listOf(0);
        ASSERT_NE(list, nullptr);
        int unreadRow = -1;
        for (int i = 0; i < list->rows()->size(); ++i)
            if (list->rows()->at(i).unreadCount > 0 && list->rows()->at(i).kind != ConversationKind::agent)
                unreadRow = i;
        ASSERT_GE(unreadRow, 0);
        // The id is kept because marking as read can change the rows, after which the index might
        // name another conversation.
        const QString id = list->rows()->at(unreadRow).id;
        click(list->viewport(), list->visualRect(list->rows()->index(unreadRow)).center());
        EXPECT_TRUE(opened.isEmpty());  // selecting never opens
        EXPECT_TRUE(list->rows()->at(unreadRow).isSelected);
        EXPECT_EQ(bar->selectedCount()->text(), QStringLiteral("Selected: 1"));
        EXPECT_TRUE(bar->markAsReadButton()->args().enabled);
        shoot(QStringLiteral("%1_selection").arg(layout.name));
        click(bar->markAsReadButton()->bouncing());
        ASSERT_TRUE(processEventsUntil([&] { return !controller().isSelecting.value(); }));
        // The listed count is already 0 when selection mode ends, before the request is known to
        // have arrived. The request is therefore waited for separately.
        EXPECT_EQ(controller().listedItem(id)->unreadCount, 0);
        ASSERT_TRUE(processEventsUntil(
            [&] { return f.requests("POST", QStringLiteral("/chat/api/conversations/read-all/")) >= 1; }));
        // Opening the search always leaves selection mode.
        controller().toggleSelect();
        click(bar->searchButton());
        EXPECT_FALSE(controller().isSelecting.value());
        // Closes the search again so that the next layout does not start with it open on the same
        // controller.
        controller().closeSearch();
        page.reset();
    }
}

TEST_F(ConversationsScreen, TheMenuPicksTheAutomaticNotesWithACheckMarkAndTheStatusLineOpensItsSheet) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        using conversation_domain::AutoNotesMode;
        controller();
        // The stored mode has to be loaded first, because the check mark is compared with it and
        // the choice of another mode depends on it.
        testing_support::await(conversation::AutoNotesSetting::load());
        const QList<AutoNotesMode> modes{AutoNotesMode::never, AutoNotesMode::meetings, AutoNotesMode::all};
        const int stored =
            int(modes.indexOf(conversation::AutoNotesSetting::mode().value().value_or(AutoNotesMode::all)));
        // Picks a mode that is sure to differ from the stored one: 2 leads to 0, while 0 and 1
        // lead to 2. The second layout starts from the mode the first one chose.
        const int other = stored == 2 ? 0 : 2;
        int sheets = 0;
        conversation::ConversationListOpeners::of()->setStatusSheet = [&](QWidget*) { ++sheets; };
        show(layout);
        auto* bar = page->navBar();
        EXPECT_EQ(bar->statusLine()->text(), shared::tr(QStringLiteral("status_set")));
        click(bar->statusLine());
        EXPECT_EQ(sheets, 1);
        // The menu's last row opens the automatic notes; the check mark sits on the mode in force.
        auto checkedRow = [&]() -> int {
            // Opens the menu, hovers its last row to bring up the submenu and returns the index of
            // the ticked mode. -2 means the menu or submenu did not appear and -1 that no row is
            // ticked, so neither can equal a valid index.
            click(bar->moreButton());
            EXPECT_TRUE(processEventsUntil([&] { return bar->menu()->isOpen(); }));
            const auto rows = bar->menu()->rows();
            EXPECT_EQ(rows.size(), bar->menuEntries().size());
            if (rows.isEmpty()) return -2;
            QTest::mouseMove(rows.last(), QPoint(20, 20));
            EXPECT_TRUE(processEventsUntil([&] { return bar->menu()->submenuCard() != nullptr; }));
            if (!bar->menu()->submenuCard()) return -2;
            const auto children = bar->menu()->submenuCard()->findChildren<QWidget*>("popupMenuRow");
            EXPECT_EQ(children.size(), 3);
            int checked = -1;
            // A row without the tick holds a placeholder named uncheckedSpace, so the checked row
            // is recognised by its absence.
            for (int i = 0; i < children.size(); ++i)
                if (!children[i]->findChild<QWidget*>(QStringLiteral("uncheckedSpace"))) checked = i;
            return checked;
        };
        EXPECT_EQ(checkedRow(), stored);
        ASSERT_TRUE(bar->menu()->submenuCard());
        shoot(QStringLiteral("%1_menu_auto_notes").arg(layout.name));
        // The new mode builds the menu anew; its button shows once the event loop comes round.
        const shared::DesktopPopupMenu* before = bar->menu();
        click(bar->menu()->submenuCard()->findChildren<QWidget*>("popupMenuRow").value(other));
        ASSERT_TRUE(processEventsUntil([&] { return conversation::AutoNotesSetting::mode().value() == modes[other]; }));
        // Waits for another menu object, closed, with its button visible again. Calling checkedRow
        // sooner could click the button of a bar that is still being rebuilt.
        ASSERT_TRUE(processEventsUntil(
            [&] { return bar->menu() != before && !bar->menu()->isOpen() && bar->moreButton()->isVisible(); }));
        EXPECT_EQ(checkedRow(), other);
        bar->menu()->close();
        QTest::mouseMove(page.get(), QPoint(1, 1));  // the pointer leaves the menu's rows
        // The handler refers to the local counter `sheets`, so it must be removed before the
        // counter goes out of scope at the end of this pass.
        conversation::ConversationListOpeners::of()->setStatusSheet = nullptr;
        page.reset();
    }
}

TEST_F(ConversationsScreen, SwipeToArchiveRemovesTheRowAndMoreSaysWhatIsMissing) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        show(layout);
        auto* list = page->listOf(0);
        ASSERT_NE(list, nullptr);
        // Each pass archives its row for good on the shared controller, so the two layouts need
        // different conversations to swipe.
        const int at = rowOf(list, layout.desktop ? QStringLiteral("Announcements") : QStringLiteral("Hiring loop"));
        ASSERT_GE(at, 0);
        const QPoint from = list->visualRect(list->rows()->index(at)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step) {
            // The pointer moves straight left in steps of 50, reaching 250 on the fifth. The
            // height stays the same, so the drag cannot be taken for a pull.
            const QPointF to(from.x() - 50 * step, from.y());
            QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
        }
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from - QPoint(250, 0));
        ASSERT_TRUE(processEventsUntil([&] { return list->openRowId().has_value(); }));
        shoot(QStringLiteral("%1_swiped").arg(layout.name));
        // The actions lie under the row inside the list, drawn in their colours.
        const QRect archive = list->partRect(at, conversation::ConversationsListWidget::Part::archive);
        EXPECT_TRUE(list->viewport()->rect().contains(archive)) << archive.x() << "+" << archive.width();
        // Sampled after the picture was taken, which let the swipe's animation finish; earlier the
        // colour could still be covered or in motion.
        EXPECT_EQ(list->viewport()->grab().toImage().pixelColor(archive.center()), QColor(0x0F766E));
        // Copied before the click, since archiving removes the row and with it the open row's id.
        const QString id = *list->openRowId();
        click(list->viewport(), list->partRect(at, conversation::ConversationsListWidget::Part::archive).center());
        ASSERT_TRUE(processEventsUntil([&] { return !controller().conversations.contains(id); }));
        ASSERT_TRUE(processEventsUntil([&] {
            // Accepts either verb and only requires the path to begin with this conversation's id.
            // The row's removal is checked before this, so the list may change ahead of the
            // request.
            return f.requestsStartingWith("POST", QStringLiteral("/chat/api/conversations/") + id) >= 1 ||
                   f.requestsStartingWith("PATCH", QStringLiteral("/chat/api/conversations/") + id) >= 1;
        }));
        page.reset();
    }
}

TEST_F(ConversationsScreen, PullingAListDownByMouseOrWheelReloadsItsTabAndASidewaysDragStaysASwipe) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        show(layout);
        auto* list = page->listOf(0);
        ASSERT_NE(list, nullptr);
        shared::SmartRefresher* frame = page->refresherOf(0);
        ASSERT_EQ(frame->list(), list);
        QWidget* viewport = list->viewport();
        const int before = listFetches();
        // Not far enough: nothing happens.
        dragBy(viewport, {120, 20}, {0, 40});
        // Ends the short pull of 40 pixels, from 20 to 60. That is below the distance that arms
        // the header, while the 120 pixels of the next pull are beyond it.
        release(viewport, {120, 60});
        EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::idle);
        // Far enough: the header shows while the tab reloads, then closes.
        dragBy(viewport, {120, 20}, {0, 120});
        // The header is armed while the button is still held, and nothing has been fetched yet.
        // Only the release turns it to refreshing.
        EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::armed);
        shoot(QStringLiteral("%1_pull_armed").arg(layout.name));
        release(viewport, {120, 140});
        EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::refreshing);
        ASSERT_TRUE(processEventsUntil([&] { return frame->headerStatus() == shared::RefreshStatus::idle; }));
        EXPECT_EQ(listFetches(), before + 1);
        EXPECT_TRUE(opened.isEmpty()) << "a pull is no tap";
        // The wheel at the top pulls as well; the pull ends when the wheel stops.
        for (int notch = 0; notch < 3; ++notch) wheel(viewport, 120);
        EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::armed);
        // There is no release with a wheel, so the reload has to start by itself once no more
        // notches come. The second fetch is waited for before the header is expected to close.
        ASSERT_TRUE(processEventsUntil([&] { return listFetches() == before + 2; }));
        ASSERT_TRUE(processEventsUntil([&] { return frame->headerStatus() == shared::RefreshStatus::idle; }));
        // A sideways drag that drifts down a little opens the row's actions and pulls nothing.
        const QPoint row = list->visualRect(list->rows()->index(1)).center();
        // With 220 pixels to the left and 30 down, the sideways part prevails, so the row keeps
        // the whole drag and the pull distance stays at 0.
        dragBy(viewport, row, {-220, 30});
        EXPECT_EQ(frame->pullDistance(), 0);
        release(viewport, row + QPoint(-220, 30));
        ASSERT_TRUE(processEventsUntil([&] { return list->openRowId() == list->rows()->at(1).id; }));
        EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::idle);
        EXPECT_EQ(listFetches(), before + 2);
        page.reset();
    }
}

TEST_F(ConversationsScreen, AnEmptyTabIsPulledToReloadToo) {
    auto& c = controller();
    show(kPhone);
    // The service answers no conversations: the all tab shows its empty state.
    f.services.server().on("GET", QStringLiteral("/chat/api/conversations/"),
                           testing_support::FakeReply::json(
                               200, common::Json{{"results", common::Json::array()}, {"next_cursor", nullptr}}));
    // Loads again so that the empty answer replaces the rows already held from the normal start.
    testing_support::await(c.loadConversations(true));
    ASSERT_TRUE(processEventsUntil([&] { return page->listOf(0) == nullptr; }));
    EXPECT_TRUE(page->pageOf(0)->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisible());
    shared::SmartRefresher* frame = page->refresherOf(0);
    // listOf gives null for an empty tab, yet the refresher stays and has a scrollable widget of
    // its own. The pull below is made on that viewport.
    ASSERT_TRUE(frame->isVisible());
    const int before = listFetches();
    dragBy(frame->list()->viewport(), {150, 40}, {0, 120});
    EXPECT_EQ(frame->headerStatus(), shared::RefreshStatus::armed);
    shoot(QStringLiteral("phone_empty_pull"));
    release(frame->list()->viewport(), {150, 160});
    ASSERT_TRUE(processEventsUntil([&] { return frame->headerStatus() == shared::RefreshStatus::idle; }));
    // One pull makes one request, even though the answer is as empty as before.
    EXPECT_EQ(listFetches(), before + 1);
}

// Answers the chat service should never send leave the list saying that
// it failed, with "Try again", never the empty state; a retry once the
// service answers shows its rows.
TEST_F(ConversationsScreen, AFailedLoadSaysSoWithTryAgainNeverTheEmptyState) {
    const QString route = QStringLiteral("/chat/api/conversations/");
    // From the first load on: nothing cached from an earlier answer shows instead.
    f.services.server().on("GET", route, testing_support::FakeReply::json(503, common::Json{{"detail", "down"}}));
    // The controller is taken directly, and only the end of its first load is awaited: with a 503
    // as the answer there are no rows to wait for.
    auto& c = ConversationsController::kept();
    ASSERT_TRUE(processEventsUntil([&] { return !c.isLoading.value(); }));
    // Built by hand and not through show(), which would first start the controller the usual way.
    // The other settings match what show() gives the desktop layout.
    page = std::make_unique<ConversationsPage>(ConversationsPageParams{
        .showNavBar = true, .onOpenChat = [this](const QString& id) { opened << id; }, .desktop = true});
    page->resize(kDesktop.width, 720);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // A hundred thousand opening brackets followed by as many closing ones are balanced JSON, but
    // nested far deeper than any list of conversations. The load has to end as a failure and not
    // exhaust the stack.
    QByteArray deep(100'000, '[');
    deep += QByteArray(100'000, ']');
    testing_support::FakeReply deepReply = testing_support::FakeReply::text(200, deep);
    // The body is made as plain text, so the type is set to JSON to have it treated like a regular
    // answer.
    deepReply.contentType = "application/json";
    // The cases fail at different stages: the first by its status, the second by the depth of its
    // body, and the third, though readable, because "results" is a number where a list belongs.
    const struct {
        const char* what;
        testing_support::FakeReply reply;
    } cases[] = {
        {"an error status", testing_support::FakeReply::json(500, common::Json{{"detail", "down"}})},
        {"100,000 nested lists", deepReply},
        {"a record of another shape", testing_support::FakeReply::json(200, common::Json{{"results", 7}})},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        f.services.server().on("GET", route, bad.reply);
        testing_support::await(c.loadConversations(true));
        ASSERT_TRUE(
            processEventsUntil([&] { return page->pageOf(0)->findChild<QWidget*>("failedState")->isVisible(); }));
        EXPECT_FALSE(page->pageOf(0)->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisible());
    }
    shoot(QStringLiteral("desktop_load_failed"));

    // The service answers properly again with a single group conversation, so exactly one row
    // proves that the retry's answer is what the page shows.
    f.services.server().on(
        "GET", route,
        testing_support::FakeReply::json(
            200, common::Json{{"results", common::Json::array({common::Json{{"id", "c-back"},
                                                                            {"kind", "group"},
                                                                            {"name", "Back again"},
                                                                            {"created_at", "2025-03-01T10:00:00Z"}}})},
                              {"next_cursor", nullptr}}));
    click(page->pageOf(0)->findChild<QWidget*>(QStringLiteral("failedStateTryAgain")));
    ASSERT_TRUE(processEventsUntil([&] { return page->listOf(0) && page->listOf(0)->rows()->size() == 1; }));
    // A successful load must also clear the failure for the "all" tab, or the failed state could
    // return although rows are there.
    EXPECT_FALSE(c.loadFailedFor(std::nullopt));
}

TEST_F(ConversationsScreen, TheTabsScrollAwayWithTheListAndEachTabKeepsItsPlace) {
    // The extra rooms make the list both taller than the page and longer than one fetched page.
    // The test needs the first for scrolling and the second for loading more at the end.
    addGroups(24);
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        controller().tabOrder.set({"dm", "channel", "group"});
        show(layout);
        // A lower page than usual leaves more of the list out of sight and so gives the wheel
        // enough room to scroll.
        page->resize(layout.width, 520);
        auto* header = page->tabHeader();
        auto* list = page->listOf(0);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->verticalScrollBar()->maximum(), 300) << "a list longer than the page";
        QWidget* viewport = list->viewport();
        EXPECT_TRUE(header->isHeaderVisible());
        // Scrolling on hides the tabs; the list takes their room.
        const int listTop = list->mapTo(page.get(), QPoint()).y();
        for (int notch = 0; notch < 3; ++notch) wheel(viewport, -120);
        EXPECT_FALSE(header->isHeaderVisible());
        ASSERT_TRUE(testing_support::settleAnimations());
        // The factor runs from 0, fully folded, to 1, fully shown. It is read after the animation,
        // because isHeaderVisible already changes when the folding starts.
        EXPECT_EQ(header->heightFactor(), 0);
        EXPECT_LT(list->mapTo(page.get(), QPoint()).y(), listTop);
        shoot(QStringLiteral("%1_tabs_scrolled_away").arg(layout.name));
        // Scrolling back brings them back before the top is reached.
        wheel(viewport, 120);
        EXPECT_TRUE(header->isHeaderVisible());
        ASSERT_TRUE(testing_support::settleAnimations());
        EXPECT_EQ(header->heightFactor(), 1);
        // The place must be above 0 for the later comparison to count: a list that was rebuilt or
        // sent back to the top would also show 0.
        const int kept = list->verticalScrollBar()->value();
        ASSERT_GT(kept, 0);
        // Another tab and back: the all tab's list is where it was.
        const int groups = int(page->tabs().indexOf(ConversationsPage::Tab{false, ConversationKind::group}));
        click(page->tabWidgets().value(groups));
        ASSERT_TRUE(processEventsUntil([&] { return page->listOf(groups) && page->listOf(groups)->isVisible(); }));
        // A tab opened for the first time starts at its own top and does not take over the scroll
        // position of the "all" tab.
        EXPECT_EQ(page->listOf(groups)->verticalScrollBar()->value(), 0);
        click(page->tabWidgets().value(0));
        ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }));
        EXPECT_EQ(list->verticalScrollBar()->value(), kept);
        // Reaching the end loads the next page once, then says there is no more.
        const qsizetype firstPage = controller().conversations.size();
        ASSERT_TRUE(controller().hasMoreFor(std::nullopt));
        // Scrolls until the controller holds more rows than before, with 200 notches as the limit
        // so that a missing next page cannot loop forever. Processing events in between lets the
        // answer arrive.
        for (int notch = 0; notch < 200 && controller().conversations.size() == firstPage; ++notch) {
            wheel(viewport, -120);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(processEventsUntil([&] { return controller().conversations.size() > firstPage; }));
        page.reset();
        // Scroll positions are stored outside the page and would survive its reset. Clearing them,
        // returning to the "all" tab and reloading give the next layout the same start as the
        // first.
        conversation::ConversationsListWidget::clearStoredOffsets();
        controller().selectTab(std::nullopt);
        testing_support::await(controller().loadConversations(true));  // the first page again
    }
}

TEST_F(ConversationsScreen, AgentChatsPageListsTheAgentChatsAndFetchesOnce) {
    controller();
    // The widget is shown by itself, without the conversations page around it, so it has to fetch
    // and refresh its rows on its own.
    auto widget = std::make_unique<conversation::AgentChatsListWidget>();
    widget->resize(420, 600);
    widget->show();
    ASSERT_TRUE(processEventsUntil([&] { return widget->list() && widget->list()->isVisible(); }));
    ASSERT_GE(widget->list()->rows()->size(), 1);
    for (const auto& row : widget->list()->rows()->rows()) EXPECT_EQ(row.kind, ConversationKind::agent);
    // Rows of this page offer no swipe actions, unlike those in the tabs of the main list.
    EXPECT_FALSE(widget->list()->swipeable(0));
    widget->grab().save(screenshotFolder() + QStringLiteral("/conversations_agent_chats.png"));
    // Pulling the list down fetches its first page again.
    const int before = f.requestsStartingWith("GET", QStringLiteral("/chat/api/"));
    shared::SmartRefresher* frame = widget->refresher();
    ASSERT_EQ(frame->list(), widget->list());
    dragBy(widget->list()->viewport(), {150, 30}, {0, 120});
    release(widget->list()->viewport(), {150, 150});
    ASSERT_TRUE(processEventsUntil([&] { return frame->headerStatus() == shared::RefreshStatus::idle; }));
    EXPECT_EQ(f.requestsStartingWith("GET", QStringLiteral("/chat/api/")), before + 1);
    // Noted after the pull so that the second widget is measured by itself. Its rows must come
    // from what the first one fetched, as the count has to stay the same.
    const int fetches = f.requestsStartingWith("GET", QStringLiteral("/chat/api/"));
    widget.reset();
    widget = std::make_unique<conversation::AgentChatsListWidget>();
    widget->show();
    ASSERT_TRUE(processEventsUntil([&] { return widget->list() && widget->list()->isVisible(); }));
    // Runs the pending events so that a request the new widget might have queued would be counted
    // before the comparison.
    testing_support::flushEvents();
    EXPECT_EQ(f.requestsStartingWith("GET", QStringLiteral("/chat/api/")), fetches);
}

TEST_F(ConversationsScreen, PicturesOfTheListInBothLayouts) {
    for (const Layout& layout : {kPhone, kDesktop}) {
        show(layout, {.showAgents = true});
        shoot(QStringLiteral("%1_all").arg(layout.name));
        page.reset();
    }
}

// In Romanian, with a call to join, in both layouts and at the narrowest
// list: the tabs fade where the row goes on, the join pill holds its whole
// label, and every text reads as words and fits.
TEST_F(ConversationsScreen, PicturesInRomanianWithAJoinPillAreTidy) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    const QString joinTitle = QStringLiteral("Launch crew");
    QString joinId;
    // The id is captured by reference because it is known only once the list has its rows. Until
    // it is filled in, it is empty and matches no conversation.
    conversation::ConversationListCalls::of()->joinable = [&joinId](const QString& id) { return id == joinId; };
    // The 320 pixel case narrows the phone layout further, since long labels and the pill are most
    // likely to run out of room there.
    for (const Layout& layout : {kPhone, kDesktop, Layout{"phone_narrow", false, 320}}) {
        SCOPED_TRACE(layout.name);
        show(layout, {.showAgents = true});
        conversation::ConversationsListWidget* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = page->listOf(0)) && rowOf(list, joinTitle) >= 0; }));
        joinId = list->rows()->at(rowOf(list, joinTitle)).id;
        // The answer of `joinable` changed without the list being told, so a repaint is requested
        // and processed before the pill's rectangle is read.
        list->viewport()->update();
        testing_support::flushEvents();
        EXPECT_FALSE(
            list->partRect(rowOf(list, joinTitle), conversation::ConversationsListWidget::Part::joinPill).isEmpty());
        layout_checks::expectTidy(page.get());
        shoot(QStringLiteral("%1_ro_join").arg(layout.name));
        page.reset();
    }
    // The translations are one shared instance, so English has to be put back for the tests that
    // compare English labels.
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST(ConversationModule, PageContextAndTheCacheClearing) {
    conversation::SupportPageContext context;
    // With no version set, the context is an empty object: the key is left out and not sent with
    // an empty value.
    EXPECT_EQ(context.pageContext(), common::Json::object());
    context.frontendVersion = QStringLiteral("linux 1.2.3");
    EXPECT_EQ(context.pageContext(), (common::Json{{"frontend_version", "linux 1.2.3"}}));
    EXPECT_EQ(conversation::ConversationAppModule().eventTag(), QStringLiteral("openConversations"));
}

}  // namespace

// The list column of the chat workspace walked with Tab in both layouts, by
// real key presses: every stop (the header's controls, the tab row, each row
// and a row's join pill) draws the focus ring, in the order they are drawn;
// Enter on a row opens its conversation.
TEST_F(ConversationsScreen, TabWalksTheControlsAndRowsWithTheRingInTheDrawnOrder) {
    // Both passes start without any call to join. The pill appears only after its conversation has
    // been found in the list.
    conversation::ConversationListCalls::of()->joinable = [](const QString&) { return false; };
    for (const Layout& layout : {kPhone, kDesktop}) {
        SCOPED_TRACE(layout.name);
        ConversationsPage& shown = show(layout);
        const QString joinTitle = QStringLiteral("Launch crew");
        conversation::ConversationsListWidget* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = shown.listOf(0)) && rowOf(list, joinTitle) >= 0; }));
        const QString joinId = list->rows()->at(rowOf(list, joinTitle)).id;
        // Captures the id by value, so the hook does not depend on this pass's local variable.
        conversation::ConversationListCalls::of()->joinable = [joinId](const QString& id) { return id == joinId; };
        list->viewport()->update();
        shown.activateWindow();
        // Key presses move the focus only in an active window, so the walk must not begin before
        // the window has become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        // The list is one widget with many stops inside, so the walk cannot learn from the widget
        // alone where the ring should be. This maps the focused row or pill from the viewport to
        // the list's coordinates, and gives an empty rectangle for any other widget.
        const auto where = [list](QWidget* focused) {
            if (focused != list) return QRect();
            const auto stop = list->focusedStop();
            const QRect part =
                list->partRect(stop.row, stop.part == conversation::ConversationsListWidget::Part::joinPill
                                             ? conversation::ConversationsListWidget::Part::joinPill
                                             : conversation::ConversationsListWidget::Part::row);
            return QRect(list->viewport()->mapTo(list, part.topLeft()), part.size());
        };
        // The rows from the first on screen: Down walks them, Tab their pill.
        const QList<testing_support::TabStop> stops =
            testing_support::walkWithTab(&shown, shared::AppColors::secondary.s2, where, 12);
        QStringList names;
        for (const auto& stop : stops) names << QString::fromStdString(stop.name);
        ASSERT_GE(stops.size(), 3) << names.join(u' ').toStdString();
        testing_support::expectTabWalkInDrawnOrder(stops);
        EXPECT_TRUE(names.contains(QStringLiteral("conversation::ConversationsListWidget#conversationsList")))
            << names.join(u' ').toStdString();

        // In the list, Down and Tab reach the join pill's row and pill, Enter joins.
        QStringList joined;
        conversation::ConversationListCalls::of()->join = [&](const QString& id, const QString&) { joined << id; };
        list->setFocus(Qt::TabFocusReason);
        const int joinRow = rowOf(list, joinTitle);
        // Presses Down once for each row between the focused one and the target: from row 0 to row
        // 3 that is three presses. The assertion after it confirms that none was lost.
        for (int i = list->focusedStop().row; i < joinRow; ++i) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->focusedStop().row, joinRow);
        // From a row that has a pill, Tab goes to the pill and not out of the list. Backtab later
        // makes the same step in reverse.
        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_EQ(list->focusedStop().part, conversation::ConversationsListWidget::Part::joinPill);
        testing_support::flushEvents();
        shoot(QStringLiteral("%1_join_pill_focused").arg(layout.name));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(joined, QStringList{joinId});
        QTest::keyClick(list, Qt::Key_Backtab);
        EXPECT_EQ(list->focusedStop().part, conversation::ConversationsListWidget::Part::row);
        // Ids opened in an earlier pass are still recorded, so they are dropped here to let the
        // comparison see just this key press.
        opened.clear();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(opened, QStringList{joinId});
        // The join hook writes to `joined`, which belongs to this pass, so it has to be removed
        // before the pass ends.
        conversation::ConversationListCalls::of()->join = nullptr;
        conversation::ConversationListCalls::of()->joinable = [](const QString&) { return false; };
        page.reset();
    }
}
