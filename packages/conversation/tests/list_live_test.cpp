// The conversation list following the chat: frames of every kind through the
// stand-in's realtime server, app-wide events, an organisation change and
// the resync after a reconnection or a long absence.
#include <gtest/gtest.h>

#include "list_fixture.h"

using conversation::ConversationsController;
using conversation::ConversationViewItem;
using conversation::MyStatusSetting;
using conversation_domain::ConversationKind;
using conversation_domain::PresenceLevel;
using shared::AppLifecycle;
using shared::AppLifecycleState;
using testing_support::await;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

// The fixture member is complete before SetUp runs, so each test begins with a connected client
// and a loaded list. Tests send frames through frame(), then compare rows or count requests
// against a number taken beforehand.
class ListLive : public ::testing::Test {
protected:
    void SetUp() override {
        list = &f.start();
        const auto dms = list->conversations.idsOfPeer(kLeeSso);
        // The presence and status tests look at this one row, so there must be exactly one direct
        // conversation with the peer.
        ASSERT_EQ(dms.size(), 1);
        dm = dms.first();
        // Replaces the fixture's hook, because these tests also check up to which message the
        // toasts were cleared. From here on notes go to `cleared` and no longer to
        // f.clearedToasts.
        conversation::ChatNotifications::of()->clearHook = [this](QString id,
                                                                  std::optional<qint64> upTo) -> QCoro::Task<> {
            cleared << qMakePair(id, upTo);
            co_return;
        };
    }

    // Publishes the frame and waits until the list took it: a status frame
    // about the user follows it, and frames are handled in order.
    void frame(const char* event, Json data) {
        // Only the handling of the frame is covered by the wait below. A request the frame sets
        // off may still be under way, so tests wait for that separately.
        f.publish(Json{{"event", event}, {"data", std::move(data)}});
        // Each marker is new ("marker 1", "marker 2"). With a fixed text the status left by the
        // previous call would end the wait at once.
        const QString marker = QStringLiteral("marker %1").arg(++markers);
        f.publish(Json{{"event", "user.status"},
                       {"data", {{"sso_id", kDemoSso.toStdString()}, {"status", {{"text", marker.toStdString()}}}}}});
        ASSERT_TRUE(processEventsUntil(
            [&] { return MyStatusSetting::status().value() && MyStatusSetting::status().value()->text == marker; }));
    }
    // Refers to the row inside the list, so it is good only until the list next changes; copy it
    // to compare across a reload. The conversation must be in the list.
    const ConversationViewItem& dmRow() const { return *list->conversations.find(dm); }
    // Counts first pages of one tab: without a kind those of the "all" tab, with "group" those of
    // the group tab. Searches, meeting lists and follow-up pages use the same path and are told
    // apart by their query.
    int conversationPages(const char* kind = nullptr) {
        int n = 0;
        for (const auto& r : f.services.server().requests()) {
            if (r.method != "GET" || r.path != "/chat/api/conversations/") continue;
            if (r.query.hasQueryItem("q") || r.query.hasQueryItem("meeting") || r.query.hasQueryItem("cursor"))
                continue;
            // An absent item gives an empty string, which is how a request of the "all" tab is
            // recognised.
            const QString asked = r.query.queryItemValue("kind");
            if (kind ? asked == QLatin1String(kind) : asked.isEmpty()) ++n;
        }
        return n;
    }
    // Counts reloads of a single conversation, which have a path of their own and do not mix with
    // the pages.
    int conversationFetches(const QString& id) { return f.requests("GET", "/chat/api/conversations/" + id + "/"); }

    ListFixture f;
    // Not owned: the controller belongs to the registry, and the pointer is dead once a "logout"
    // has removed it.
    ConversationsController* list = nullptr;
    QString dm;
    QList<QPair<QString, std::optional<qint64>>> cleared;
    // Raised by each frame() call, to keep the marker texts apart.
    int markers = 0;
};

// Leaves "in_call" out altogether when no value is given, so a frame without the field can be sent
// as well as one that says false.
Json presence(bool online, qint64 version, const char* level, std::optional<bool> inCall = std::nullopt) {
    Json data{{"sso_id", kLeeSso.toStdString()}, {"online", online}, {"version", version}, {"level", level}};
    if (inCall) data["in_call"] = *inCall;
    return data;
}

}  // namespace

TEST_F(ListLive, PresenceFramesApplyByVersion) {
    // Ten above what the row has now, or 10 if it has no version, so that the first step is newer
    // and base - 1 would still be a valid number.
    const qint64 base = dmRow().presenceVersion.value_or(0) + 10;
    // One frame and the row expected after it. The row is not reset between steps, so an ignored
    // frame is seen by the previous step's values staying.
    struct Step {
        const char* event;
        Json data;
        bool online;
        PresenceLevel level;
        bool inCall;
        qint64 version;
    };
    // With a row at version 5, base is 15. Version 15 is applied, a second 15 ignored, 16 applied
    // and a late 15 ignored. For "presence.in_call" an equal 16 still counts, 15 does not, and a
    // frame without a version is applied while the row stays at 16. So "presence.changed" needs a
    // higher version, "presence.in_call" one that is not lower.
    const QList<Step> steps = {
        {"presence.changed", presence(true, base, "idle", true), true, PresenceLevel::idle, true, base},
        // The same version again is ignored.
        {"presence.changed", presence(false, base, "offline"), true, PresenceLevel::idle, true, base},
        // Offline clears the call even when the frame says in call.
        {"presence.changed", presence(false, base + 1, "offline", true), false, PresenceLevel::offline, false,
         base + 1},
        // An older version is ignored.
        {"presence.changed", presence(true, base, "active"), false, PresenceLevel::offline, false, base + 1},
        // In call with the same version is applied, and brings the peer online.
        {"presence.in_call", Json{{"sso_id", kLeeSso.toStdString()}, {"in_call", true}, {"version", base + 1}}, true,
         PresenceLevel::active, true, base + 1},
        {"presence.in_call", Json{{"sso_id", kLeeSso.toStdString()}, {"in_call", false}, {"version", base}}, true,
         PresenceLevel::active, true, base + 1},
        {"presence.in_call", Json{{"sso_id", kLeeSso.toStdString()}, {"in_call", false}}, true, PresenceLevel::active,
         false, base + 1},
    };
    for (const Step& step : steps) {
        frame(step.event, step.data);
        // Fetched anew in each round, after the frame has been handled.
        const ConversationViewItem& row = dmRow();
        // Names the failing step, as all of them share the same four checks.
        const std::string what = std::string(step.event) + " " + step.data.dump();
        EXPECT_EQ(row.isOnline, step.online) << what;
        EXPECT_EQ(row.presenceLevel, step.level) << what;
        EXPECT_EQ(row.inCall, step.inCall) << what;
        EXPECT_EQ(row.presenceVersion, step.version) << what;
    }
}

TEST_F(ListLive, StatusEditsDeletesAndUnreadFrames) {
    frame("user.status", Json{{"sso_id", kLeeSso.toStdString()}, {"status", {{"emoji", "🌴"}, {"text", "Away"}}}});
    ASSERT_TRUE(dmRow().status);
    EXPECT_EQ(dmRow().status->label(), "🌴 Away");
    // A null status is an instruction to clear it, not a missing value.
    frame("user.status", Json{{"sso_id", kLeeSso.toStdString()}, {"status", nullptr}});
    EXPECT_FALSE(dmRow().status);

    // Everything read, on the service too, before the reloads below ask it:
    // an answer from before the read would show the conversation unread again.
    const int reads = f.requests("POST", "/chat/api/conversations/read-all/");
    list->readChats(true);
    ASSERT_TRUE(
        processEventsUntil([&] { return f.requests("POST", "/chat/api/conversations/read-all/") == reads + 1; }));

    // An edit of a message that is not the last one asks nothing; of the last one, reloads.
    const ConversationViewItem row = dmRow();
    // `row` is a copy on purpose: the reload below replaces the row in the list, while the message
    // id and lastSeq used later must stay as they were.
    ASSERT_TRUE(row.lastMessage);
    const int before = conversationFetches(dm);
    Json edited{{"id", "not-the-last"}, {"conversation_id", dm.toStdString()}, {"seq", 1}, {"body", "x"}};
    frame("message.edited", edited);
    frame("message.deleted", Json{{"id", "not-the-last"}, {"conversation_id", dm.toStdString()}});
    // Can be checked at once, since frame() has returned only after both frames were handled.
    EXPECT_EQ(conversationFetches(dm), before);
    // The same frame with only the id changed, so the id alone decides whether the conversation is
    // reloaded.
    edited["id"] = row.lastMessage->id.toStdString();
    frame("message.edited", edited);
    ASSERT_TRUE(processEventsUntil([&] { return conversationFetches(dm) == before + 1; }));

    // "unread.changed" for the open conversation showing 0 unread: ignored in
    // front, reloaded in the background.
    ASSERT_EQ(dmRow().unreadCount, 0);
    conversation::OpenThread::of().conversationId = dm;
    const int fetched = conversationFetches(dm);
    frame("unread.changed", Json{{"conversation_id", dm.toStdString()}, {"message_seq", row.lastSeq}});
    // Gives a fetch started by mistake the chance to go out before the count is compared.
    testing_support::flushEvents();
    EXPECT_EQ(conversationFetches(dm), fetched);
    // The conversation is still open; merely losing the front makes the same frame count again.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::inactive);
    frame("unread.changed", Json{{"conversation_id", dm.toStdString()}, {"message_seq", row.lastSeq}});
    ASSERT_TRUE(processEventsUntil([&] { return conversationFetches(dm) == fetched + 1; }));
}

TEST_F(ListLive, ReadAllZeroesFullReadsAndReloadsPartialOnes) {
    const QString group = f.idOf("Launch crew");
    const QString sync = f.idOf("Design sync");
    const ConversationViewItem groupRow = *list->conversations.find(group);
    // Without something unread here the total could not fall by one below.
    ASSERT_GT(groupRow.unreadCount, 0);
    const qint64 total = ConversationsController::unreadSummary().value()->total.unreadConversations;
    const int syncFetches = conversationFetches(sync);
    QList<QString> changes;
    // Three entries for two conversations. The group comes twice, first read up to 1 and then up
    // to its last message; the meeting's conversation is read up to 1 only.
    frame("read.all",
          Json{{"conversations",
                Json::array({Json{{"conversation_id", group.toStdString()}, {"last_read_seq", 1}},
                             Json{{"conversation_id", group.toStdString()}, {"last_read_seq", groupRow.lastSeq}},
                             Json{{"conversation_id", sync.toStdString()}, {"last_read_seq", 1}}})}});
    // The later entry of the group wins: fully read.
    EXPECT_EQ(list->conversations.find(group)->unreadCount, 0);
    // One less, not two: the group's two entries are one conversation, and the partly read one
    // still counts as unread.
    EXPECT_EQ(ConversationsController::unreadSummary().value()->total.unreadConversations, total - 1);
    // The meeting's conversation was read only partly: reloaded, its toast kept.
    ASSERT_TRUE(processEventsUntil([&] { return conversationFetches(sync) == syncFetches + 1; }));
    // No number means all toasts of the conversation are cleared; a number clears those up to that
    // message. The last check makes sure the partly read conversation did not get the first kind.
    EXPECT_TRUE(cleared.contains(qMakePair(group, std::optional<qint64>())));
    EXPECT_TRUE(cleared.contains(qMakePair(sync, std::optional<qint64>(1))));
    EXPECT_FALSE(cleared.contains(qMakePair(sync, std::optional<qint64>())));
}

TEST_F(ListLive, AddedConversationsEventsAndTheOrganisationChange) {
    // A conversation made elsewhere arrives through "conversation.added".
    conversation_domain::CreateConversationUseCaseParams params;
    params.name = "Fresh room";
    params.memberSsoIds = {kLeeSso};
    // Created through the use case and not through the controller, so the row can come only from
    // the server's frame.
    ASSERT_TRUE(await(f.locator.get<conversation_domain::CreateConversationUseCase>()->call(params)).isRight());
    ASSERT_TRUE(processEventsUntil(
        [&] { return list->conversations.size() > 0 && list->conversations.at(0).title == "Fresh room"; }));

    // App-wide events: a new message moves its row up; the same message again changes nothing.
    const QString channel = f.idOf("Announcements");
    conversation_domain::MessageEntity message;
    message.id = "m-new";
    message.conversationId = channel;
    // Put straight into the app's event stream without the service knowing of it, so a lastSeq of
    // 999 in the row can have come only from the event.
    message.seq = 999;
    shared::rootPersistentController().addNewEvent({QStringLiteral("conversationNewMessage"), message});
    ASSERT_TRUE(processEventsUntil([&] { return list->conversations.at(0).id == channel; }));
    EXPECT_EQ(list->conversations.at(0).lastSeq, 999);
    shared::rootPersistentController().addNewEvent({QStringLiteral("conversationArchived"), channel});
    ASSERT_TRUE(processEventsUntil([&] { return !list->conversations.contains(channel); }));
    // The event carries an id as text. A number must be passed over, and the steps below need the
    // list to be still working after it.
    shared::rootPersistentController().addNewEvent({QStringLiteral("conversationArchived"), 42});  // wrong type

    // An organisation change empties every list but reloads the open tab.
    list->selectTab(ConversationKind::group);
    // The group tab has to be loaded first; otherwise there would be no list for the organisation
    // change to drop.
    ASSERT_TRUE(processEventsUntil([&] { return !list->isLoadingFor(ConversationKind::group); }));
    list->meetingsTabOpen.set(true);
    ASSERT_TRUE(processEventsUntil([&] { return !list->meetingConversations.isEmpty(); }));
    // Back to the "all" tab, so that this is the open one when the event comes and the group list
    // is one of the rest.
    list->selectTab(std::nullopt);
    conversation::OpenThread::of().conversationId = dm;
    const int pagesBefore = f.requests("GET", "/chat/api/conversations/");
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("organizationChanged")));
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("GET", "/chat/api/conversations/") > pagesBefore; }));
    EXPECT_FALSE(conversation::OpenThread::of().conversationId);
    // Null means the tab has no list at all, so it is fetched afresh when next opened.
    EXPECT_EQ(list->kindList(ConversationKind::group), nullptr);
    EXPECT_TRUE(list->meetingConversations.isEmpty());
    ASSERT_TRUE(processEventsUntil(
        [&] { return !list->conversations.isEmpty() && ConversationsController::unreadSummary().value(); }));

    // "logout" ends the controller and forgets the summary and the user's settings.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("logout")));
    // Asks the registry and not `list`, which must not be used any more from here on.
    ASSERT_TRUE(processEventsUntil(
        [] { return !shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag); }));
    // These values are held outside the controller and would survive it, so the logout has to
    // clear each of them itself.
    EXPECT_FALSE(ConversationsController::unreadSummary().value());
    EXPECT_FALSE(MyStatusSetting::status().value());
    EXPECT_FALSE(conversation::AutoNotesSetting::mode().value());
}

TEST_F(ListLive, AReconnectionWithoutRecoveryReloadsTheOpenTabAndMarksTheRestStale) {
    // What the server does around the drop, and whether the list then has to load again.
    struct Case {
        const char* name;
        bool recoverable;
        bool resetHistory;
        bool reloads;
    };
    // Only recovery with the history intact spares the reload. With recovery on but the history
    // gone, the client cannot know what it missed, and the same holds without recovery.
    const QList<Case> cases = {
        {"the missed frames are recovered", true, false, false},
        {"the history was reset", true, true, true},
        {"the connection was dropped without recovery", false, false, true},
    };
    // The server keeps a history from now on; the first reconnection gets
    // the subscriptions a position to recover from (and reloads once).
    f.services.realtime().setRecoverable(true);
    const int primed = f.requests("GET", "/chat/api/conversations/unread-summary/");
    QElapsedTimer clock;
    clock.start();
    // Waits out the 200 ms spacing after the first load, within which a resync would not be due
    // yet. Events keep running meanwhile.
    ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() > 250; }));
    f.services.realtime().dropConnections();
    ASSERT_TRUE(
        processEventsUntil([&] { return f.requests("GET", "/chat/api/conversations/unread-summary/") > primed; }, 15s));
    for (const Case& c : cases) {
        // Opens the group tab once and leaves it, so that there is a loaded but closed list which
        // can go stale.
        list->selectTab(ConversationKind::group);
        ASSERT_TRUE(processEventsUntil([&] { return !list->isLoadingFor(ConversationKind::group); }));
        list->selectTab(std::nullopt);
        ASSERT_TRUE(processEventsUntil([&] { return !list->isLoading.value(); }));
        // Past the spacing after the last load.
        clock.start();
        ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() > 250; }));
        // The counts are taken after the tabs' own loads, so that what is added later comes from
        // the reconnection.
        const int allPages = conversationPages();
        const int groupPages = conversationPages("group");
        const int summaries = f.requests("GET", "/chat/api/conversations/unread-summary/");
        const int connections = f.services.realtime().connectionCount();
        f.services.realtime().setRecoverable(c.recoverable);
        // Gives the channel a publication before the reset and the drop. In the recovered case it
        // must not lead to a reload.
        f.publish(Json{{"event", "noise"}, {"data", Json::object()}});
        // Before the drop, so that the client returns with a position the server no longer knows.
        if (c.resetHistory) f.services.realtime().resetHistory(f.userChannel());
        f.services.realtime().dropConnections();
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return f.services.realtime().subscribedChannels().contains(f.userChannel()) &&
                       f.services.realtime().connectionCount() >= connections;
            },
            15s))
            << c.name;
        // Shows that frames arrive over the new connection before any count is compared; clearing
        // the peer's status leads to no request.
        frame("user.status", Json{{"sso_id", kLeeSso.toStdString()}, {"status", nullptr}});
        if (c.reloads) {
            ASSERT_TRUE(processEventsUntil(
                [&] { return f.requests("GET", "/chat/api/conversations/unread-summary/") > summaries; }, 15s))
                << c.name;
            // Exactly one page: the reload covers the open tab and does not run twice.
            ASSERT_TRUE(processEventsUntil([&] { return conversationPages() == allPages + 1; })) << c.name;
            // The stale tab is fetched when it is next opened, and only then.
            EXPECT_EQ(conversationPages("group"), groupPages) << c.name;
            list->selectTab(ConversationKind::group);
            ASSERT_TRUE(processEventsUntil([&] { return conversationPages("group") == groupPages + 1; })) << c.name;
        } else {
            // Any reload begun by mistake gets its chance to be sent before the counts are
            // compared.
            testing_support::flushEvents();
            EXPECT_EQ(conversationPages(), allPages) << c.name;
            EXPECT_EQ(f.requests("GET", "/chat/api/conversations/unread-summary/"), summaries) << c.name;
        }
        list->selectTab(std::nullopt);
    }

    // Without the network the rows stay, and come back with it.
    bool offline = true;
    const QString path = QStringLiteral("/chat/api/conversations/");
    // `offline` is captured by reference, so setting it below switches the running handler. A
    // dropped connection stands for a missing network, unlike an answer with an error status.
    f.services.server().on("GET", path, [&](const testing_support::RecordedRequest& r) {
        return offline ? testing_support::FakeReply::dropped() : f.standinReply(path, r);
    });
    list->selectTab(std::nullopt);
    const QStringList shown = list->conversations.ids();
    // The load has to finish even though it fails: the rows stay and the loading flag goes down,
    // or the list would look busy for good.
    await(list->loadConversations());
    EXPECT_EQ(list->conversations.ids(), shown);
    EXPECT_FALSE(list->isLoading.value());
    offline = false;
    await(list->loadConversations());
    EXPECT_EQ(list->conversations.ids(), shown) << "the page is back";
}

TEST_F(ListLive, AReturnLongAfterTheLastLoadReloads) {
    const int pages = f.requests("GET", "/chat/api/conversations/");
    // A short absence: nothing.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden);
    // Back at once, well under the 600 ms stale time.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed);
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("GET", "/chat/api/conversations/"), pages);
    // Away past the stale time (as after a suspend): the open tab reloads.
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden);
    QElapsedTimer clock;
    clock.start();
    // Passes the 600 ms by 50 ms. Processing events instead of sleeping lets the controller's
    // timers run as usual.
    ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() > 650; }));
    shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed);
    // One request in all, so only the open tab is loaded and the return does not start a second
    // one.
    ASSERT_TRUE(processEventsUntil([&] { return f.requests("GET", "/chat/api/conversations/") == pages + 1; }));
}

TEST_F(ListLive, ABurstOfUncountableFramesAsksForTheSummaryOnce) {
    const int before = f.requests("GET", "/chat/api/conversations/unread-summary/");
    // None of these ids is in the list, so the controller cannot work out the new unread count
    // itself and has to ask for the summary. Each of the 200 frames alone would be a reason to.
    for (int i = 0; i < 200; ++i)
        f.publish(Json{{"event", "read.all"},
                       {"data",
                        {{"conversations", Json::array({Json{{"conversation_id", "unlisted-" + std::to_string(i)},
                                                             {"last_read_seq", 1}}})}}}});
    // Handled after the whole burst, as frames keep their order; by now all 200 have been seen.
    frame("user.status", Json{{"sso_id", kLeeSso.toStdString()}, {"status", nullptr}});
    ASSERT_TRUE(
        processEventsUntil([&] { return f.requests("GET", "/chat/api/conversations/unread-summary/") == before + 1; }));
    QElapsedTimer clock;
    clock.start();
    // Three times the summary delay of 100 ms, so a second request would have gone out by the time
    // of the last check.
    ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() > 300; }));
    EXPECT_EQ(f.requests("GET", "/chat/api/conversations/unread-summary/"), before + 1);
}

// Uses ListFixture directly and not ListLive, whose SetUp would already have started the
// controller and waited for its first page.
TEST(ListCache, CachedRowsShowUntilTheFirstPageReplacesThem) {
    ListFixture f;
    {
        // A first run leaves the "all" list in the cache.
        auto& first = f.start();
        ASSERT_FALSE(first.conversations.isEmpty());
        // Ends the first controller but keeps the cache folder, as a restart of the program would.
        // `first` is dead after this, hence the block.
        shared::Controllers::remove<ConversationsController>(ConversationsController::kTag, true);
        testing_support::flushEvents();
    }
    const QString group = f.idOf("Launch crew");
    // Renamed while no controller is there to follow it, so the cache still has the old title and
    // the two sources can be told apart.
    await(f.locator.get<conversation_domain::RenameConversationUseCase>()->call({group, "Renamed crew"}));
    // Holds the page back long enough for the cached rows to be looked at.
    f.delayChat("GET", "/chat/api/conversations/", 400ms);
    // Not start(), which would wait until the page is in and miss the cached state.
    auto& list = ConversationsController::kept();
    ASSERT_TRUE(processEventsUntil([&] { return !list.conversations.isEmpty(); }));
    EXPECT_TRUE(list.isLoading.value()) << "the cached rows come before the page";
    EXPECT_EQ(list.conversations.find(group)->title, "Launch crew");
    ASSERT_TRUE(processEventsUntil([&] { return !list.isLoading.value(); }));
    EXPECT_EQ(list.conversations.find(group)->title, "Renamed crew");
}
