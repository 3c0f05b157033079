// The call history: how a call went, its title, photo, duration and date;
// its tabs read page by page from the stand-in (a late page after a
// refresh, a failed refresh, one lookup per conversation); and the page,
// painted row by row, driven by the mouse in both layouts.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTimeZone>

#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/detach.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/pages/calls/calls_controller.h"
#include "conversation_screens/pages/calls/calls_page.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/routing/chat_pages.h"
#include "list_fixture.h"
#include "live_calls_fixture.h"
#include "nav_window.h"

using namespace calls_support;
using conversation::CallHistoryView;
using conversation::CallOutcome;
using conversation::CallsController;
using conversation::CallsPage;
using conversation::ConversationViewItem;
using conversation_domain::ConversationKind;
using testing_support::await;
using testing_support::processEventsUntil;
using Json = common::Json;

namespace {

// Tests the call history in three steps: the controller's own rules on hand-built calls, its
// paging against a fake server, and then the list widget and the whole page. The tests of plain
// rules need no network, while the paging and page tests share a fixture that starts on sample
// calls and can swap in pages of its own. Scripted replies read the fixture's fields at request
// time, so a test steers the next answer by changing a field between two requests. Controllers and
// router hooks are shared by the whole process, which is why set-up and tear-down clear them.
const QString kMe = QStringLiteral("sso-me");

// A controller of the signed-in "sso-me", without any service.
struct Offline {
    // The registry is emptied first and the controller built last, so that the provider of
    // "sso-me" is already registered when the controller is constructed.
    Offline() {
        shared::Controllers::reset();
        // The former user's provider goes now, not later: the provider lookup keeps a living one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<ListUser>(kMe));
        controller = std::make_unique<CallsController>();
    }
    // The body runs before the members are destroyed, so the registry is emptied while
    // `controller` still exists.
    ~Offline() { shared::Controllers::reset(); }
    std::unique_ptr<CallsController> controller;
};

// Builds call "c1" of "conv-a" as the signed-in user sees it. An empty `mine` means no state of
// mine is known, and `answeredAt` stays unset unless `answered` is passed, so a case can be
// answered without any talk time.
CallEntity past(const QString& starter, std::optional<CallParticipantState> mine, qint64 seconds,
                CallStatus status = CallStatus::ended, bool answered = false) {
    CallEntity c = call("c1", "conv-a", status);
    c.startedBy = user(starter);
    c.myState = mine;
    c.mySeconds = seconds;
    if (answered) c.answeredAt = common::DateTime::now();
    return c;
}

}  // namespace

TEST(CallHistory, HowACallWent) {
    Offline o;
    struct Case {
        const char* name;
        CallEntity call;
        CallOutcome outcome;
    };
    // The pairs show which fact wins. A ringing or active call is live whoever started it. For my
    // own calls an answer beats the final status: the two declined cases differ only in
    // `answeredAt`, and the answered one is outgoing. For calls of others my own state decides, so
    // having joined counts as incoming even with 0 seconds.
    const QList<Case> cases{
        {"a ringing call is live", past("ana", std::nullopt, 0, CallStatus::ringing), CallOutcome::live},
        {"an active call is live", past(kMe, CallParticipantState::joined, 30, CallStatus::active), CallOutcome::live},
        {"mine, answered", past(kMe, std::nullopt, 0, CallStatus::ended, true), CallOutcome::outgoing},
        {"mine, I talked", past(kMe, CallParticipantState::left, 65), CallOutcome::outgoing},
        {"mine, nobody answered", past(kMe, CallParticipantState::missed, 0), CallOutcome::noAnswer},
        {"mine, declined", past(kMe, std::nullopt, 0, CallStatus::declined), CallOutcome::declined},
        {"mine, declined but answered first", past(kMe, std::nullopt, 0, CallStatus::declined, true),
         CallOutcome::outgoing},
        {"theirs, I joined for no second", past("ana", CallParticipantState::joined, 0), CallOutcome::incoming},
        {"theirs, I talked", past("ana", CallParticipantState::left, 300), CallOutcome::incoming},
        {"theirs, I missed it", past("ana", CallParticipantState::missed, 0), CallOutcome::missed},
        {"theirs, I declined", past("ana", CallParticipantState::declined, 0), CallOutcome::declined},
        {"nobody's, not taken", past("", std::nullopt, 0), CallOutcome::missed},
    };
    for (const Case& c : cases) {
        // The cases are const, so the starter is removed on a copy.
        CallEntity subject = c.call;
        // `rfind` with position 0 matches only at the start and returns 0 there, so the negation
        // is true just for the "nobody's" case. `past("")` still sets a starter with an empty id;
        // the reset makes it truly absent, and such a call must count as someone else's.
        if (!std::string(c.name).rfind("nobody", 0)) subject.startedBy.reset();
        EXPECT_EQ(o.controller->outcomeOf(subject), c.outcome) << c.name;
    }
}

TEST(CallHistory, TitlesAndPhotos) {
    Offline o;
    const QString photo = QStringLiteral("https://cdn.test/ana.png");
    CallEntity withPeople =
        call("c1", "conv-a", CallStatus::ended,
             {member(kMe, CallParticipantState::left, "Me"), member("ana", CallParticipantState::left, "Ana", photo),
              member("bo", CallParticipantState::missed, "Bo", QStringLiteral("https://cdn.test/bo"))});
    withPeople.startedBy = user("ana", "Ana", photo);
    // Only the starter differs from `withPeople`. My own photo has another address than Ana's, so
    // showing the starter's picture without checking who it is would fail here.
    CallEntity mine = withPeople;
    mine.startedBy = user(kMe, "Me", QStringLiteral("https://cdn.test/me"));
    CallEntity nameless = call("c2", "conv-b", CallStatus::ended, {member("cy", CallParticipantState::left, "")});
    CallEntity alone = call("c3", "conv-c", CallStatus::ended, {member(kMe, CallParticipantState::left, "Me")});
    alone.startedBy = user(kMe, "Me");

    struct Case {
        const char* name;
        CallEntity call;
        QString title;
        std::optional<QString> photo;
    };
    // These cases run before `conversations` is filled, so title and photo can come only from the
    // people in the call.
    const QList<Case> people{
        {"the starter first, then the others", withPeople, "Ana, Bo", photo},
        {"I started it: the others", mine, "Ana, Bo", photo},
        // A row always has a name: "Call" when nobody else has one.
        {"empty names are left out", nameless, "Call", std::nullopt},
        {"nobody but me", alone, "Call", std::nullopt},
    };
    for (const Case& c : people) {
        EXPECT_EQ(o.controller->titleOf(c.call), c.title) << c.name;
        EXPECT_EQ(o.controller->photoOf(c.call), c.photo) << c.name;
    }
    // A known conversation names and pictures the call, even without a photo.
    ConversationViewItem row;
    row.id = QStringLiteral("conv-a");
    row.title = QStringLiteral("Launch crew");
    row.kind = ConversationKind::group;
    // The copy is the reverse of `row`: no title but a photo, so each of the two fallbacks is
    // tried alone.
    ConversationViewItem untitled = row;
    untitled.id = QStringLiteral("conv-b");
    untitled.title.clear();
    untitled.photoUrl = QStringLiteral("https://cdn.test/group");
    // The keys match the conversation ids of `withPeople` and `nameless`, which is how a call
    // finds its conversation.
    o.controller->conversations.set({{row.id, row}, {untitled.id, untitled}});
    EXPECT_EQ(o.controller->titleOf(withPeople), QStringLiteral("Launch crew"));
    // Ana's photo is not borrowed here: once the conversation is known, its missing photo stands.
    EXPECT_EQ(o.controller->photoOf(withPeople), std::nullopt);
    EXPECT_EQ(o.controller->titleOf(nameless), QStringLiteral("Call")) << "an untitled row falls back to the people";
    // Title and photo are settled apart: the row that gave no title still gives its photo.
    EXPECT_EQ(o.controller->photoOf(nameless), QStringLiteral("https://cdn.test/group"));
}

TEST(CallHistory, DurationsAndDates) {
    // Hours appear from 3600 seconds on, and only then are the minutes padded: 760 is 12 minutes
    // and 40 seconds, "12:40", while 3725 is 3600 + 2 * 60 + 5, "1:02:05".
    const QList<std::pair<qint64, QString>> durations{
        {5, "0:05"}, {65, "1:05"}, {760, "12:40"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    for (const auto& [seconds, text] : durations) EXPECT_EQ(CallsController::_formatDuration(seconds), text);

    // `now` and the dates share the system's zone, so "today" and "this year" come out the same on
    // a machine in any zone.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now(QDate(2026, 3, 18), QTime(16, 0), zone);
    const auto at = [&](QDate date, QTime time) {
        return std::optional(common::DateTime::fromQDateTime(QDateTime(date, time, zone)));
    };
    struct Case {
        const char* locale;
        QString today, thisYear, before;
    };
    // A call of today shows its time, one of this year its day and month, an older one the year
    // too. The calendar year decides, not the age: 28 December 2025 is under three months before
    // 18 March 2026 and still gets its year. The day comes first in each language; only the
    // month's short name changes.
    const QList<Case> cases{
        {"en", "09:05", "3 Feb", "28 Dec 2025"},
        {"de", "09:05", "3 Feb.", "28 Dez. 2025"},
        {"ro", "09:05", "3 feb.", "28 dec. 2025"},
        {"ru", "09:05", "3 февр.", "28 дек. 2025"},
    };
    for (const Case& c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        EXPECT_EQ(CallsController::_formatDate(at(QDate(2026, 3, 18), QTime(9, 5)), locale, now), c.today) << c.locale;
        EXPECT_EQ(CallsController::_formatDate(at(QDate(2026, 2, 3), QTime(9, 5)), locale, now), c.thisYear)
            << c.locale;
        EXPECT_EQ(CallsController::_formatDate(at(QDate(2025, 12, 28), QTime(9, 5)), locale, now), c.before)
            << c.locale;
        // A call without a date gives an empty text, not a placeholder.
        EXPECT_EQ(CallsController::_formatDate(std::nullopt, locale, now), QString());
    }
}

namespace {

// Asks for the all tab's next page and tells what it gave.
QCoro::Task<> loadMoreInto(CallsController& controller, std::optional<bool>& more) {
    // `more` stays empty until the page has been handled, which is what the test polls for. The
    // task runs detached, so the controller and `more` must both outlive it.
    more = co_await controller.loadMore(controller.allTab);
}

// The stand-in's history, or one the test scripts.
class CallHistoryPages : public ::testing::Test {
protected:
    void SetUp() override {
        // The registrations come before the lookup below, which takes its use case from the same
        // locator.
        call_data::initCallDi(f.locator);
        conversation::configureScreenDependencies(f.locator);
        group = f.idOf(QStringLiteral("Launch crew"));
        // The direct conversation of the two sample users: the one of the older calls.
        const auto page = await(f.locator.get<call_domain::GetCallsUseCase>()->call({false, std::nullopt}));
        ASSERT_TRUE(page.isRight());
        // `at(1)` needs a second call. A fatal failure in SetUp also keeps the test body from
        // running with an empty `direct`.
        ASSERT_GT(page.right().calls.size(), 1);
        direct = page.right().calls.at(1).conversationId;
    }
    // The hooks sit on a shared router and may capture a test's locals by reference. Clearing them
    // here also covers a test that an assertion ended early.
    void TearDown() override {
        conversation::CallsAppRouter::of()->openCallPageHook = nullptr;
        conversation::CallsAppRouter::of()->openJoinCallPageHook = nullptr;
    }

    static Json callJson(const QString& id, const QString& conversationId) {
        return Json{{"id", id.toStdString()},
                    {"conversation_id", conversationId.toStdString()},
                    {"mode", "ring"},
                    {"status", "ended"},
                    {"started_by", {{"sso_id", kLeeSso.toStdString()}, {"display_name", "Lee Ops"}}},
                    {"started_with_video", false},
                    {"participant_count", 2},
                    {"participants", Json::array()},
                    {"my_state", "left"},
                    {"my_seconds", 61}};
    }
    // Pages the test writes: the first one's next cursor is `firstCursor`,
    // the page after a cursor comes `laterDelay` late.
    void script(QList<QStringList> pages) {
        // The handler copies `pages` but reaches the fields through `this`, so a new
        // `firstCursor`, `laterDelay` or `status` counts from the next request without scripting
        // again.
        f.services.server().on(
            "GET", QStringLiteral("/chat/api/calls/"), [this, pages](const testing_support::RecordedRequest& r) {
                // Any cursor brings the second list, whatever its value, so a test that loads more
                // must pass two lists.
                const bool later = r.query.hasQueryItem("cursor");
                const QStringList& ids = pages.at(later ? 1 : 0);
                Json results = Json::array();
                for (const QString& id : ids) results.push_back(callJson(id, direct));
                // `next` stays null on the second page, which makes it the last one. An empty
                // `firstCursor` makes the first page the last as well.
                Json next = nullptr;
                if (!later && !firstCursor.isEmpty())
                    next = ("http://h/chat/api/calls/?cursor=" + firstCursor).toStdString();
                const auto reply = testing_support::FakeReply::json(status, Json{{"next", next}, {"results", results}});
                // Only the later page is held back, so a refresh can overtake it.
                return later ? reply.after(laterDelay) : reply;
            });
    }
    static QStringList ids(const conversation::CallsTab& tab) {
        QStringList out;
        for (const auto& c : tab.calls.value()) out << c.id;
        return out;
    }

    ListFixture f;
    QString direct;
    QString group;
    QString firstCursor = QStringLiteral("k1");
    std::chrono::milliseconds laterDelay{0};
    int status = 200;
};

}  // namespace

TEST_F(CallHistoryPages, ALatePageAfterARefreshIsDroppedOrAppended) {
    struct Case {
        const char* name;
        QString refreshedCursor;
        QStringList result;
        bool more;  // the refreshed cursor stands, or the late page's end
    };
    // Both cases ask for the second page with cursor k1 and refresh before it arrives. If the
    // refresh brings k2, the late page belongs to a list that is gone, so a, b stay and more is to
    // come. If it brings k1 again, the page still follows on: b is already there, c is added, and
    // the end is reached.
    const QList<Case> cases{
        {"the refresh brings another cursor: the late page is dropped", "k2", {"a", "b"}, true},
        {"the same cursor: appended without the calls already there", "k1", {"a", "b", "c"}, false},
    };
    for (const Case& c : cases) {
        CallsController controller;
        // Long enough for the undelayed refresh to finish first; without it the page would not be
        // late.
        laterDelay = std::chrono::milliseconds(300);
        firstCursor = QStringLiteral("k1");
        script({{"a", "b"}, {"b", "c"}});
        await(controller.refreshTab(controller.allTab));
        ASSERT_EQ(ids(controller.allTab), (QStringList{"a", "b"})) << c.name;
        std::optional<bool> more;
        // Detached rather than awaited, because awaiting would finish the page before the refresh
        // starts.
        common::detach(loadMoreInto(controller, more), QStringLiteral("more"));
        // Changed once the load is under way, so the refresh alone brings the new cursor; the late
        // page does not use this field.
        firstCursor = c.refreshedCursor;
        await(controller.refreshTab(controller.allTab));
        ASSERT_TRUE(processEventsUntil([&] { return more.has_value(); }));
        EXPECT_EQ(ids(controller.allTab), c.result) << c.name;
        EXPECT_EQ(*more, c.more) << c.name;
        // The returned flag and the kept cursor must agree, since the cursor is what the next load
        // starts from.
        EXPECT_EQ(controller.allTab.cursor.has_value(), c.more) << c.name;
        controller.onClose();
    }
}

TEST_F(CallHistoryPages, AFailedRefreshKeepsTheRowsAndAFailedNextPageRetries) {
    // The window comes before the failing refresh because the error message is read from it.
    NavWindow w(600);
    CallsController controller;
    script({{"a", "b"}, {"c"}});
    await(controller.refreshTab(controller.allTab));
    // The script stays in place; from here on its replies carry the error status.
    status = 500;
    await(controller.refreshTab(controller.allTab));
    EXPECT_EQ(ids(controller.allTab), (QStringList{"a", "b"}));
    // A failure must end the loading state too, or the tab would look busy for good.
    EXPECT_FALSE(controller.allTab.loading.value());
    EXPECT_EQ(controller.allTab.cursor, QStringLiteral("k1"));
    EXPECT_FALSE(w.snack().isEmpty()) << "a refresh that fails says so";
    EXPECT_TRUE(await(controller.loadMore(controller.allTab))) << "the cursor stays: scroll again";
    EXPECT_EQ(ids(controller.allTab), (QStringList{"a", "b"}));
    // The same cursor now succeeds and brings c, so the failed attempt lost no page.
    status = 200;
    EXPECT_FALSE(await(controller.loadMore(controller.allTab)));
    EXPECT_EQ(ids(controller.allTab), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(await(controller.loadMore(controller.allTab))) << "no cursor: nothing asked";
    controller.onClose();
}

TEST_F(CallHistoryPages, TheViewReadsTheTabsCallsAsPagesComeAndForgetsThemWithTheController) {
    auto controller = std::make_unique<CallsController>();
    script({{"a", "b"}, {"b", "c"}});
    await(controller->refreshTab(controller->allTab));
    // The row's title is the call's id, so the view's content can be compared with the ids in the
    // tab.
    CallHistoryView view(
        [](const CallEntity& c) {
            return CallHistoryView::Row{c.id, QStringLiteral("Outgoing"), CallOutcome::outgoing, false, "9:00", {}, {}};
        },
        QStringLiteral("calls_empty"));
    // Called once: the later refreshes and pages reach the view through the tab's value, and the
    // controller passed here marks how long that value may be read.
    view.showCalls(controller->allTab.calls, controller.get());
    view.resize(600, 800);
    view.show();
    view.setLoading(false);
    EXPECT_EQ(view.count(), 2);
    // The second page holds b and c, and b is already shown, so two rows grow to three.
    EXPECT_FALSE(await(controller->loadMore(controller->allTab)));
    ASSERT_EQ(view.count(), 3) << "b stands once";
    EXPECT_EQ(view.rowAt(2).title, "c");

    // A new first page forgets what was held: the next page may bring those calls again.
    script({{"c"}, {"a", "c"}});
    await(controller->refreshTab(controller->allTab));
    EXPECT_EQ(view.count(), 1);
    EXPECT_FALSE(await(controller->loadMore(controller->allTab)));
    // Call a was held before the refresh and must be taken again. Had the old ids been kept, it
    // would be dropped as a duplicate and only c would remain. The second c is still dropped, as
    // it stands in the new first page.
    EXPECT_EQ(ids(controller->allTab), (QStringList{"c", "a"}));
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.rowAt(1).title, "a");
    // Grabbing forces a paint, and `paintedRange` tells of the last one, both ends included.
    view.viewport()->grab();
    EXPECT_EQ(view.paintedRange(), qMakePair(0, 1));

    controller->onClose();
    controller.reset();
    EXPECT_EQ(view.count(), 0) << "nothing is read from a controller that is gone";
    // Paints once more with the controller gone, where a kept reference to its calls would be
    // read.
    view.viewport()->grab();
}

TEST_F(CallHistoryPages, EachConversationIsLookedUpOnceAndNamesTheCallWhenItArrives) {
    // The conversation list is not loaded: both conversations are fetched, once.
    CallsController controller;
    await(controller.refreshTab(controller.allTab));
    ASSERT_FALSE(controller.allTab.calls.value().isEmpty());
    const CallEntity huddle = controller.allTab.calls.value().first();
    ASSERT_EQ(huddle.conversationId, group);
    // The lookup runs beside the refresh, so the awaited refresh does not mean that the name has
    // arrived.
    ASSERT_TRUE(processEventsUntil([&] { return controller.conversations.value().contains(group); }));
    EXPECT_EQ(controller.titleOf(huddle), QStringLiteral("Launch crew"));
    // The other tab and the remaining pages name the same conversations again, which gives a
    // repeated lookup every chance to happen.
    await(controller.refreshTab(controller.missedTab));
    while (await(controller.loadMore(controller.allTab))) {
    }
    // Lets requests still waiting in the event loop go out before they are counted.
    testing_support::flushEvents();
    EXPECT_EQ(f.requests("GET", "/chat/api/conversations/" + group + "/"), 1);
    EXPECT_EQ(f.requests("GET", "/chat/api/conversations/" + direct + "/"), 1);
    EXPECT_EQ(controller.allTab.calls.value().size(), 25);
    controller.onClose();

    // With the list loaded, its rows serve: nothing is fetched.
    f.start();
    // Counted after the list has loaded, so only a lookup by the second controller could change
    // it.
    const int before = f.requestsStartingWith("GET", QStringLiteral("/chat/api/conversations/c"));
    CallsController again;
    await(again.refreshTab(again.allTab));
    // No waiting this time: the rows are there as soon as the refresh is done.
    EXPECT_TRUE(again.conversations.value().contains(group));
    EXPECT_TRUE(again.conversations.value().contains(direct));
    testing_support::flushEvents();
    EXPECT_EQ(f.requestsStartingWith("GET", QStringLiteral("/chat/api/conversations/c")), before);
    again.onClose();
}

TEST_F(CallHistoryPages, ThePageCallsBackOpensTheChatAndShowsEachTab) {
    for (const int width : {600, 1000}) {
        SCOPED_TRACE(width);
        NavWindow w(width, 760);
        QList<std::tuple<QString, QString, bool>> calls;
        // Records the call instead of opening its page. It captures this round's `calls`, so it is
        // removed before the round ends.
        conversation::CallsAppRouter::of()->openCallPageHook =
            [&](const QString& id, const QString& title, bool video) { calls << std::make_tuple(id, title, video); };
        conversation::ConversationAppRouter::openCallsPage();
        ASSERT_TRUE(w.waitForRoute("CallsPage"));
        auto* page = w.shown<CallsPage>();
        // `view(false)` holds all calls and `view(true)` the missed ones.
        CallHistoryView* all = page->view(false);
        // Waits for the conversation as well as the rows, because its arrival can still change the
        // title that is compared after the click.
        ASSERT_TRUE(processEventsUntil(
            [&] { return all->count() >= 20 && page->controller()->conversations.value().contains(direct); }));
        w.screenshot(width < 900 ? "call_history_phone" : "call_history_desktop");
        // The rows read as the outcomes say.
        const CallHistoryView::Row first = all->rowAt(0);
        EXPECT_EQ(first.outcome, CallOutcome::live);
        EXPECT_EQ(first.title, QStringLiteral("Launch crew"));
        EXPECT_EQ(first.kind, ConversationKind::group);
        const CallHistoryView::Row second = all->rowAt(1);
        EXPECT_EQ(second.outcome, CallOutcome::outgoing);
        EXPECT_TRUE(second.outcomeText.startsWith(shared::tr(QStringLiteral("call_history_outgoing")) + " · "));

        // A row calls again; its message button opens the chat.
        click(all->viewport(), all->rowRect(1).center() - QPoint(40, 0));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(std::get<0>(calls[0]), direct);
        EXPECT_EQ(std::get<1>(calls[0]), second.title);
        click(all->viewport(), all->messageButtonRect(0).center());
        ASSERT_TRUE(processEventsUntil([&] { return w.shown<conversation::MessagesPage>() != nullptr; }));
        // Row 0 is the group's call, so its button must lead to the group and not to the direct
        // chat of the row clicked before.
        EXPECT_EQ(w.shown<conversation::MessagesPage>()->params().conversationId, group);
        w.nav->pop();
        ASSERT_TRUE(w.waitForRoute("CallsPage"));

        // The missed tab.
        click(page->tabButton(1));
        EXPECT_EQ(page->currentTab(), 1);
        ASSERT_TRUE(processEventsUntil([&] { return page->view(true)->count() > 0; }));
        for (int i = 0; i < page->view(true)->count(); ++i)
            EXPECT_EQ(page->view(true)->rowAt(i).outcome, CallOutcome::missed);
        w.screenshot(width < 900 ? "call_history_missed_phone" : "call_history_missed_desktop");

        // A sideways drag over a tab's rows moves to the tab beside it and calls no one.
        const auto drag = [&](CallHistoryView* view, int dx) {
            QWidget* surface = view->viewport();
            const QPoint from = view->rowRect(0).center();
            QTest::mousePress(surface, Qt::LeftButton, {}, from);
            QTest::mouseMove(surface, from + QPoint(dx / 2, 0));
            QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(dx, 0));
            testing_support::flushEvents();
        };
        // The drags build on each other: each starts on the tab where the last one ended, so their
        // order matters.
        drag(page->view(true), 160);
        EXPECT_EQ(page->currentTab(), 0);
        drag(page->view(false), 30);
        EXPECT_EQ(page->currentTab(), 0) << "too short for a swipe";
        drag(page->view(false), -160);
        EXPECT_EQ(page->currentTab(), 1);
        drag(page->view(true), -160);
        EXPECT_EQ(page->currentTab(), 1) << "the last tab stays";
        // Still the one call from the click on row 1: neither the message button nor the drags
        // added another.
        EXPECT_EQ(calls.size(), 1) << "a drag is no tap";
        w.nav->pop();
        // The page has to be gone before the window is destroyed and the next width opens its own.
        ASSERT_TRUE(w.waitForNoRoute());
        conversation::CallsAppRouter::of()->openCallPageHook = nullptr;
    }
}

TEST_F(CallHistoryPages, AnEmptyMissedTabSaysSo) {
    // Answers each request for calls with an empty last page, whichever tab asks.
    f.services.server().on("GET", QStringLiteral("/chat/api/calls/"), [](const testing_support::RecordedRequest&) {
        return testing_support::FakeReply::json(200, Json{{"next", nullptr}, {"results", Json::array()}});
    });
    NavWindow w(1000);
    conversation::ConversationAppRouter::openCallsPage();
    ASSERT_TRUE(w.waitForRoute("CallsPage"));
    auto* page = w.shown<CallsPage>();
    click(page->tabButton(1));
    // Waits for the empty notice, not for a count of 0, which would already hold before the reply
    // came.
    ASSERT_TRUE(processEventsUntil([&] { return page->view(true)->showsEmpty(); }));
    EXPECT_EQ(page->view(true)->count(), 0);
    w.screenshot("call_history_empty_desktop");
}

TEST(CallHistoryView, PaintsOnlyTheRowsInView) {
    QList<CallEntity> calls;
    for (int i = 0; i < 2000; ++i) calls << call(QStringLiteral("c%1").arg(i), "conv-a", CallStatus::ended);
    // Counts how often the view asks for a row's content, which shows the work done and not just
    // the range reported.
    int asked = 0;
    auto* view = new CallHistoryView(
        [&](const CallEntity& c) {
            ++asked;
            return CallHistoryView::Row{c.id, QStringLiteral("Outgoing"), CallOutcome::outgoing, false, "9:00", {}, {}};
        },
        QStringLiteral("calls_empty"));
    // Takes over the raw pointer, so the view is deleted when the test ends.
    std::unique_ptr<CallHistoryView> owner(view);
    view->resize(600, 800);
    view->show();
    view->setLoading(false);
    view->setCalls(calls);
    view->viewport()->grab();
    const auto range = view->paintedRange();
    EXPECT_EQ(range.first, 0);
    // The height divided by the row height gives the rows that fit; the slack of two leaves room
    // for rows cut off at an edge.
    EXPECT_GE(range.second, 800 / CallHistoryView::kRowHeight - 2);
    EXPECT_LE(range.second - range.first + 1, 800 / CallHistoryView::kRowHeight + 2);
    EXPECT_GT(asked, 0);
    // Rows are built on demand: preparing the whole list would ask 2000 times.
    EXPECT_LE(asked, 800 / CallHistoryView::kRowHeight + 2);
    // The scroll bar counts in pixels, so this puts row 1000 at the top. The bounds below allow a
    // few rows around it but would catch painting from the start of the list.
    view->verticalScrollBar()->setValue(1000 * CallHistoryView::kRowHeight);
    view->viewport()->grab();
    EXPECT_GE(view->paintedRange().first, 990);
    EXPECT_LE(view->paintedRange().second, 1012);
}
