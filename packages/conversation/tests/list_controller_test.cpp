// The conversation list controller against the stand-in: real use cases, the
// chat cache in a temporary folder, frames through the stand-in's realtime
// server and the program's realtime client.
#include <gtest/gtest.h>

#include "list_fixture.h"

using conversation::ConversationsController;
using conversation::ConversationViewItem;
using conversation_domain::ConversationKind;
using testing_support::await;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

QStringList titles(const conversation::ConversationListModel& list) {
    QStringList out;
    for (const ConversationViewItem& row : list.rows()) out << row.title;
    return out;
}

class ConversationList : public ::testing::Test {
protected:
    // Groups of the user and Lee named `name` and a number from 0 to `count` - 1.
    void createGroups(const QString& name, int count) {
        auto create = f.locator.get<conversation_domain::CreateConversationUseCase>();
        for (int i = 0; i < count; ++i) {
            conversation_domain::CreateConversationUseCaseParams params;
            params.kind = ConversationKind::group;
            params.name = name + QStringLiteral(" %1").arg(i);
            params.memberSsoIds = {kLeeSso};
            ASSERT_TRUE(await(create->call(params)).isRight());
        }
    }
    int conversationPages(const char* kind = nullptr) {
        int n = 0;
        for (const auto& r : f.services.server().requests()) {
            if (r.method != "GET" || r.path != "/chat/api/conversations/") continue;
            if (r.query.hasQueryItem("q") || r.query.hasQueryItem("meeting")) continue;
            const QString asked = r.query.queryItemValue("kind");
            if (kind ? asked == QLatin1String(kind) : asked.isEmpty()) ++n;
        }
        return n;
    }
    ListFixture f;
};

}  // namespace

TEST_F(ConversationList, FirstPageSummaryAndTabsLoadedOnce) {
    auto& list = f.start();
    EXPECT_EQ(&ConversationsController::kept(), &list);
    EXPECT_TRUE(titles(list.conversations).contains("Launch crew"));
    EXPECT_TRUE(titles(list.conversations).contains("Announcements"));
    EXPECT_GT(*ConversationsController::unreadWithMeetings(), 0);
    EXPECT_EQ(list.unreadFor(std::nullopt), *ConversationsController::unreadWithMeetings());
    EXPECT_EQ(ConversationsController::keptListedItem(f.idOf("Launch crew"))->title, "Launch crew");
    EXPECT_EQ(conversationPages(), 1);

    // Selecting the open tab again does nothing; a new tab loads once.
    list.selectTab(std::nullopt);
    list.selectTab(ConversationKind::group);
    EXPECT_TRUE(list.isLoadingFor(ConversationKind::group));
    ASSERT_TRUE(processEventsUntil([&] { return !list.isLoadingFor(ConversationKind::group); }));
    const QStringList groups = titles(*list.kindList(ConversationKind::group));
    EXPECT_TRUE(groups.contains("Launch crew") && groups.contains("Design sync"));
    EXPECT_FALSE(groups.contains("Old launch")) << "archived";
    for (const ConversationViewItem& row : list.kindList(ConversationKind::group)->rows())
        EXPECT_EQ(row.kind, ConversationKind::group);
    list.selectTab(std::nullopt);
    list.selectTab(ConversationKind::group);
    testing_support::flushEvents();
    EXPECT_EQ(conversationPages("group"), 1);
    EXPECT_EQ(conversationPages(), 1);
    EXPECT_EQ(list.tabKinds(),
              (QList<ConversationKind>{ConversationKind::dm, ConversationKind::channel, ConversationKind::group}));
}

TEST_F(ConversationList, StoredTabOrderIsCompletedAndSaved) {
    await(f.locator.get<conversation_domain::SaveConversationTabOrderUseCase>()->call({"group", "x", "dm", "group"}));
    auto& list = f.start();
    ASSERT_TRUE(processEventsUntil([&] { return list.tabOrder.value().first() == "group"; }));
    EXPECT_EQ(list.tabOrder.value(), (QStringList{"group", "dm", "meetings", "agents", "channel"}));
    list.saveTabOrder({"channel", "dm"});
    // "group" leads the order it completes, so it stays first.
    EXPECT_EQ(list.tabOrder.value(), (QStringList{"group", "channel", "dm", "meetings", "agents"}));
    QStringList stored;
    ASSERT_TRUE(processEventsUntil([&] {
        stored = await(f.locator.get<conversation_domain::GetConversationTabOrderUseCase>()->call());
        return stored == list.tabOrder.value();
    }));
}

TEST_F(ConversationList, AStaleSearchAnswerIsDroppedAndArchivedResultsStay) {
    auto& list = f.start();
    // The answer for "Laun" comes late, after the field changed to "Launch".
    f.delayChat("GET", "/chat/api/conversations/", 400ms, [](const testing_support::RecordedRequest& r) {
        return r.query.queryItemValue("q") == QLatin1String("Laun");
    });
    list.openSearch();
    list.setSearchQuery(" Laun ");
    EXPECT_TRUE(list.isSearching.value());
    ASSERT_TRUE(processEventsUntil([&] { return f.requestsStartingWith("GET", "/chat/api/conversations/") > 1; }));
    ASSERT_TRUE(processEventsUntil([&] {
        for (const auto& r : f.services.server().requests())
            if (r.query.queryItemValue("q") == QLatin1String("Laun")) return true;
        return false;
    }));
    list.setSearchQuery("Design sy");
    // The late answer arrives and changes nothing while "Design" is pending.
    QElapsedTimer clock;
    clock.start();
    bool sawResults = false;
    ASSERT_TRUE(processEventsUntil([&] {
        sawResults |= !list.searchResults.isEmpty() && titles(list.searchResults).contains("Launch crew");
        return !list.isSearching.value();
    }));
    EXPECT_FALSE(sawResults);
    EXPECT_EQ(titles(list.searchResults), QStringList{"Design sync"});
    list.setSearchQuery("Old launch");
    ASSERT_TRUE(processEventsUntil([&] { return !list.isSearching.value(); }));
    EXPECT_EQ(titles(list.searchResults), QStringList{"Old launch"}) << "search keeps archived conversations";

    // Search keeps archived conversations; the tab lists do not take them.
    await(f.locator.get<conversation_domain::ArchiveConversationUseCase>()->call({f.idOf("Design sync"), true}));
    list.setSearchQuery("Design sy");
    list.setSearchQuery("Design sync ");
    ASSERT_TRUE(processEventsUntil([&] { return !list.isSearching.value(); }));
    EXPECT_EQ(titles(list.searchResults), QStringList{"Design sync"});
    await(list.loadConversations(true));
    EXPECT_FALSE(titles(list.conversations).contains("Design sync"));

    list.closeSearch();
    EXPECT_TRUE(list.searchResults.isEmpty());
    EXPECT_EQ(list.searchQuery.value(), "");
}

TEST_F(ConversationList, PagingAppendsOnlyWhileTheCursorHolds) {
    createGroups(QStringLiteral("Room"), 20);
    auto& list = f.start();
    ASSERT_TRUE(list.hasMoreFor(std::nullopt));
    const qsizetype firstPage = list.conversations.size();
    EXPECT_FALSE(await(list.loadMore(std::nullopt)));
    EXPECT_GT(list.conversations.size(), firstPage);
    EXPECT_FALSE(list.hasMoreFor(std::nullopt));
    const QStringList ids = list.conversations.ids();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "each conversation once";

    // A reload while the next page is under way brings a new cursor (none
    // here: the user left ten rooms meanwhile), and the late page is dropped.
    await(list.loadConversations());
    ASSERT_TRUE(list.hasMoreFor(std::nullopt));
    f.delayChat("GET", "/chat/api/conversations/", 300ms,
                [](const testing_support::RecordedRequest& r) { return r.query.hasQueryItem("cursor"); });
    std::optional<bool> more;
    auto paging = [&]() -> QCoro::Task<> { more = co_await list.loadMore(std::nullopt); };
    auto task = paging();
    auto leave = f.locator.get<conversation_domain::RemoveConversationMemberUseCase>();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(await(leave->call({f.idOf(QStringLiteral("Room %1").arg(i)), kDemoSso})).isRight());
    await(list.loadConversations());
    EXPECT_FALSE(list.hasMoreFor(std::nullopt));
    const qsizetype reloaded = list.conversations.size();
    ASSERT_TRUE(processEventsUntil([&] { return more.has_value(); }));
    EXPECT_EQ(list.conversations.size(), reloaded) << "the answer for the old cursor is not appended";
    EXPECT_FALSE(*more);
}

TEST_F(ConversationList, ReadMarksMoveTheCountersNeverBelowZero) {
    auto& list = f.start();
    const QString group = f.idOf("Launch crew");
    const qint64 before = ConversationsController::unreadSummary().value()->total.unreadConversations;
    ASSERT_GT(list.conversations.find(group)->unreadCount, 0);

    // Ticked rows without unread messages: nothing is sent, selection ends.
    const QString channel = f.idOf("Announcements");
    list.toggleSelect();
    list.setTicked(channel, true);
    list.readChats();
    EXPECT_FALSE(list.isSelecting.value());
    EXPECT_FALSE(list.conversations.find(channel)->isSelected);
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("POST", "/chat/api/conversations/read-all/"), 0);

    // A ticked unread row: its counter and the summary drop at once.
    list.toggleSelect();
    list.setTicked(group, true);
    list.readChats();
    EXPECT_EQ(list.conversations.find(group)->unreadCount, 0);
    EXPECT_EQ(ConversationsController::unreadSummary().value()->total.unreadConversations, before - 1);
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("POST", "/chat/api/conversations/read-all/") == 1; }));

    // Reading all with nothing unread still asks the service and zeroes the summary.
    list.readChats(true);
    const auto& summary = *ConversationsController::unreadSummary().value();
    EXPECT_EQ(summary.total.unreadConversations, 0);
    EXPECT_EQ(summary.meetings.unreadConversations, 0);
    for (const auto& counts : summary.byKind) EXPECT_EQ(counts.totalUnread, 0);
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("POST", "/chat/api/conversations/read-all/") == 2; }));
    for (const ConversationViewItem& row : list.conversations.rows())
        EXPECT_EQ(row.unreadCount, 0) << row.title.toStdString();
    // The service's "read.all" frame finds nothing left to count.
    testing_support::flushEvents();
    EXPECT_EQ(ConversationsController::unreadSummary().value()->total.unreadConversations, 0);
    EXPECT_GE(ConversationsController::unreadSummary().value()->total.totalUnread, 0);
}

TEST_F(ConversationList, AFailedArchiveRestoresTheRow) {
    auto& list = f.start();
    const QString group = f.idOf("Launch crew");
    const auto summaryBefore = *ConversationsController::unreadSummary().value();
    f.services.server().on("PATCH", "/chat/api/conversations/" + group + "/",
                           testing_support::FakeReply::json(500, Json{{"detail", "boom"}}));
    list.archiveConversation(*list.conversations.find(group));
    EXPECT_FALSE(list.conversations.contains(group));
    EXPECT_LT(ConversationsController::unreadSummary().value()->total.unreadConversations,
              summaryBefore.total.unreadConversations);
    ASSERT_TRUE(processEventsUntil([&] { return list.conversations.contains(group); }));
    ASSERT_TRUE(processEventsUntil(
        [&] { return ConversationsController::unreadSummary().value()->total == summaryBefore.total; }));
}

TEST_F(ConversationList, PagesLetGoPastTheWindowComeBackInTheirOrder) {
    createGroups(QStringLiteral("Crew"), 160);
    auto& list = f.start();
    // The whole list, held at once, is what each window must show a part of:
    // loaded until two loads agree, since the news of the last groups created
    // may still move them to the top of the first load.
    const auto loadAll = [&] {
        await(list.loadConversations());
        while (await(list.loadMore(std::nullopt))) {
        }
        return list.conversations.ids();
    };
    QStringList all = loadAll();
    for (int tries = 0; tries < 5; ++tries) {
        const QStringList again = loadAll();
        if (again == all) break;
        all = again;
    }
    ASSERT_GT(all.size(), 160);
    ASSERT_LE(all.size(), 200) << "four pages";

    list.windowRows = 100;
    await(list.loadConversations());
    EXPECT_EQ(list.conversations.ids(), all.mid(0, 50));
    EXPECT_FALSE(await(list.loadAbove(std::nullopt))) << "nothing above the first page";
    EXPECT_TRUE(await(list.loadMore(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(0, 100));
    EXPECT_FALSE(list.conversations.releasedAbove()) << "the bound is not passed yet";
    EXPECT_TRUE(await(list.loadMore(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(50, 100)) << "the first page went";
    EXPECT_FALSE(await(list.loadMore(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(100)) << "the second page went";
    EXPECT_FALSE(list.hasMoreFor(std::nullopt));

    // Back up: each page comes back in front, and the bottom ones go.
    const int asked = conversationPages();
    EXPECT_TRUE(await(list.loadAbove(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(50, 100));
    EXPECT_TRUE(list.hasMoreFor(std::nullopt)) << "the last page can be loaded again";
    EXPECT_FALSE(await(list.loadAbove(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(0, 100));
    EXPECT_FALSE(list.conversations.releasedAbove());
    EXPECT_EQ(conversationPages(), asked + 2) << "one request a page";

    // And down again to the end, as the first time.
    EXPECT_TRUE(await(list.loadMore(std::nullopt)));
    EXPECT_FALSE(await(list.loadMore(std::nullopt)));
    EXPECT_EQ(list.conversations.ids(), all.mid(100));

    // A conversation that moves to the top while the top is let go leaves the
    // window; it shows there once the user is back up.
    const QString moved = all.at(120);
    ASSERT_TRUE(f.services.chat().say(moved, kLeeSso, QStringLiteral("up you go"), f.services.users()));
    ASSERT_TRUE(processEventsUntil([&] { return !list.conversations.contains(moved); }));
    while (await(list.loadAbove(std::nullopt))) {
    }
    ASSERT_FALSE(list.conversations.isEmpty());
    EXPECT_EQ(list.conversations.at(0).id, moved);
    EXPECT_LE(list.conversations.size(), 101);
}

TEST(ConversationListTimings, AResetWiringGivesTheNextKeptListTheDefaultTimings) {
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    ConversationsController::keptTimings().searchDelay = std::chrono::milliseconds(5);
    EXPECT_EQ(ConversationsController::keptTimings().searchDelay, std::chrono::milliseconds(5));
    locator.reset();
    EXPECT_EQ(ConversationsController::keptTimings().searchDelay, ConversationsController::Timings{}.searchDelay);
}
