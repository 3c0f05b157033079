/*
 * Drives the colleague picker's controller, and once the whole call people page, against a test
 * server whose requests the fixture records. A test usually lets the first page load, acts through
 * the search text, loadMore, toggle or the wheel, then runs the event loop until the state it
 * needs is reached. The checks look at both sides: the query that went out, and the rows, next
 * page and loading flags its answer left. Where a test swaps the answer to the users' read, it
 * does so after the first load, which therefore still gets the fixture's own people.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollBar>

#include "conversation_screens/pages/people/add_call_people_page.h"
#include "conversation_screens/pickers/colleague_picker_controller.h"
#include "conversation_screens/routing/people_screens.h"
#include "people_fixture.h"

using conversation::ColleaguePickerController;
using conversation::ColleagueViewItem;
namespace ConversationAppRouter = conversation::ConversationAppRouter;

namespace {

// A picker controller of its own, registered and started as a screen does.
ColleaguePickerController* startPicker(const QString& tag = QStringLiteral("picker")) {
    // The registry takes the controller over from the unique_ptr, so the pointer handed back is
    // borrowed and a test must not delete it.
    return shared::Controllers::put(std::make_unique<ColleaguePickerController>(), tag);
}

// Both flags down says only that nothing is loading now, not that a load took place. Where that
// matters, callers add a second sign: rows, a request count or an answer noted.
bool settled(const ColleaguePickerController* c) { return !c->isLoading.value() && !c->isLoadingMore.value(); }

// Keeps the order of the rows and lets empty ids through, so a test can look for a person without
// an SSO id.
QStringList ssoIds(const QList<ColleagueViewItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.ssoId;
    return out;
}

}  // namespace

TEST(ColleaguePicker, PagesCarryNoSizeTheFirstNoPageAndEveryPageIsFiltered) {
    PeopleFixture f;
    ColleaguePickerController* c = startPicker();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return settled(c) && !c->users.isEmpty(); }));
    // Walks to the last page, where nextPage is empty. A loadMore that sent no read would fail the
    // wait below instead of looping for ever.
    while (c->nextPage) {
        const qsizetype before = f.userReads().size();
        c->loadMore();
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return settled(c) && f.userReads().size() == before + 1; }));
    }
    const auto reads = f.userReads();
    // 46 people make pages of 20, 20 and 6: one read from the start of the controller and two from
    // the loop.
    ASSERT_EQ(reads.size(), 3) << "46 people of the studio, 20 a page";
    for (int i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        const QUrlQuery& q = reads[i].query;
        // The first read has no page item at all; the reads at 1 and 2 ask for pages 2 and 3.
        EXPECT_EQ(q.hasQueryItem("page"), i > 0);
        if (i > 0) EXPECT_EQ(q.queryItemValue("page"), QString::number(i + 1));
        for (const char* size : {"page_size", "limit", "size", "per_page"}) EXPECT_FALSE(q.hasQueryItem(size)) << size;
        EXPECT_FALSE(q.hasQueryItem("search"));
    }
    const QStringList ids = ssoIds(c->users.value());
    // 46 people less the user, one inactive, one archived and one without an SSO id leave 42, so
    // filtering must run on each page and not only on the first.
    EXPECT_EQ(ids.size(), 42) << "everyone but the user and the three who may not show";
    EXPECT_FALSE(ids.contains(kDemoSso));
    EXPECT_TRUE(ids.contains(kLeeSso));
    // A user without an SSO id becomes a row whose ssoId is an empty QString, so this finds one
    // that slipped through the filter.
    EXPECT_FALSE(ids.contains(QString())) << "no one without an SSO id";
    for (const ColleagueViewItem& item : c->users.value()) {
        EXPECT_NE(item.name, "Otto Inactive");
        EXPECT_NE(item.name, "Agnes Archived");
        EXPECT_NE(item.name, "Nils Nosso");
    }
    EXPECT_EQ(c->model()->size(), 42) << "the painted list's model holds the same rows";
    // The row of a colleague: full name over position.
    const auto lee = std::find_if(c->users.value().begin(), c->users.value().end(),
                                  [](const ColleagueViewItem& i) { return i.ssoId == kLeeSso; });
    // Must stop the test here, because the lines below dereference the iterator.
    ASSERT_NE(lee, c->users.value().end());
    EXPECT_EQ(lee->name, "Lee Moran");
    EXPECT_EQ(lee->subtitle, "Operations");
    EXPECT_EQ(lee->id, "2");
}

TEST(ColleaguePicker, RowsFromUsersFallBackToTheEmail) {
    conversation_domain::UserEntity user;
    user.id = 77;
    user.ssoId = QStringLiteral("sso-77");
    user.email = QStringLiteral("kim@quorvel.test");
    // Name and subtitle fall back separately, so with both missing the email stands in both
    // places. An empty position counts the same as an absent one.
    const struct {
        const char* first;
        std::optional<QString> position;
        const char* name;
        const char* subtitle;
    } cases[] = {
        {"Kim", QStringLiteral("Designer"), "Kim", "Designer"},
        {"", QStringLiteral("Designer"), "kim@quorvel.test", "Designer"},
        {"Kim", QString(), "Kim", "kim@quorvel.test"},
        {"", std::nullopt, "kim@quorvel.test", "kim@quorvel.test"},
    };
    for (const auto& k : cases) {
        user.firstName = QString::fromUtf8(k.first);
        user.position = k.position;
        const ColleagueViewItem item = ColleagueViewItem::fromEntity(user);
        EXPECT_EQ(item.name, k.name);
        EXPECT_EQ(item.subtitle, k.subtitle);
        EXPECT_EQ(item.id, "77");
        EXPECT_EQ(item.ssoId, "sso-77");
    }
    // The entity holds an optional id, the row a plain string: absent becomes empty.
    user.ssoId.reset();
    EXPECT_EQ(ColleagueViewItem::fromEntity(user).ssoId, QString());
}

TEST(ColleaguePicker, ABurstOfTypingSearchesOnce350MsAfterTheLastKey) {
    PeopleFixture f;
    ColleaguePickerController* c = startPicker();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return settled(c) && !c->users.isEmpty(); }));
    QElapsedTimer sinceLastKey;
    // Minus one means not asked yet. Only the first search request sets it, so a second one could
    // not hide an early first.
    qint64 askedAfter = -1;
    f.services.server().on("GET", "/core/users/", [&](const testing_support::RecordedRequest&) {
        if (askedAfter < 0) askedAfter = sinceLastKey.elapsed();
        return FakeReply::json(
            200, Json{{"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}});
    });
    // Drops the read of the first page, so the counts below are of searches alone.
    f.services.server().clearRequests();
    // Keys 200 ms apart: the quiet time never passes between them.
    for (const char* text : {"m", "ma", "mar", "mara"}) {
        // The timer is not valid before the first key, which therefore goes in without a wait. The
        // keys fall at about 0, 200, 400 and 600 ms. A quiet time that did not restart with each
        // key would end at 350, and the check before the key at 400 would see its read.
        if (sinceLastKey.isValid())
            ASSERT_TRUE(testing_support::processEventsUntil([&] { return sinceLastKey.elapsed() >= 200; }));
        EXPECT_TRUE(f.userReads().isEmpty()) << text;
        c->search.set(QString::fromLatin1(text));
        sinceLastKey.start();
    }
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return askedAfter >= 0 && settled(c); }));
    // 5 % of 350 is 17.5, so the earliest firing is at about 332 ms.
    EXPECT_GE(askedAfter, 330) << "a coarse timer may fire up to 5 % early";
    EXPECT_LT(askedAfter, 1000);
    ASSERT_EQ(f.userReads().size(), 1);
    EXPECT_EQ(f.userReads()[0].query.queryItemValue("search"), "mara");
    EXPECT_FALSE(f.userReads()[0].query.hasQueryItem("page"));
    EXPECT_TRUE(c->users.isEmpty()) << "the answer of the search replaced the list";
}

TEST(ColleaguePicker, BlanksSearchForNothingAndAnOlderTextsLateAnswerChangesNothing) {
    PeopleFixture f;
    ColleaguePickerController* c = startPicker();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return settled(c) && !c->users.isEmpty(); }));
    // The answers for "ma" and "zz" come late.
    f.services.server().on("GET", "/core/users/", [&](const testing_support::RecordedRequest& r) {
        // Without a search item this is empty, so the blank search gets the "Fresh" row just as
        // "zz" does.
        const QString search = r.query.queryItemValue("search");
        Json results = Json::array();
        results.push_back(Json{{"id", search == "ma" ? 901 : 902},
                               {"first_name", search == "ma" ? "Stale" : "Fresh"},
                               {"last_name", "Answer"},
                               {"email", "x@quorvel.test"},
                               {"sso_id", search == "ma" ? "sso-stale" : "sso-fresh"},
                               {"is_active", true},
                               {"archived", false}});
        const FakeReply reply =
            FakeReply::json(200, Json{{"count", 1}, {"next", 2}, {"previous", nullptr}, {"results", results}});
        // The delays order the answers. "zz" is asked after "ma" and held longer, 1500 ms against
        // 900, so the second "ma" lands while "zz" is still awaited.
        if (search == "ma") return reply.after(std::chrono::milliseconds(900));
        return search == "zz" ? reply.after(std::chrono::milliseconds(1500)) : reply;
    });
    f.services.server().clearRequests();
    c->search.set(QStringLiteral("ma"));
    // Waits for the request to arrive, not for its answer, which is held back for 900 ms.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 1; }));
    EXPECT_TRUE(c->isLoading.value());
    // A text of blanks is no search, and differs from "ma": the held answer is stale.
    c->search.set(QStringLiteral("   "));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 2 && settled(c); }));
    EXPECT_FALSE(f.userReads()[1].query.hasQueryItem("search"));
    ASSERT_EQ(c->users.size(), 1);
    EXPECT_EQ(c->users.at(0).name, "Fresh Answer");
    EXPECT_EQ(c->nextPage, std::optional<qint64>(2));
    // The held answer arrives now and is dropped: list, next page and flags stay.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.noted->answered.contains("ma"); }));
    // The fixture has noted the answer, but its handling may still be queued. Without the flush
    // the checks could pass before the controller had seen it.
    testing_support::flushEvents();
    ASSERT_EQ(c->users.size(), 1);
    EXPECT_EQ(c->users.at(0).name, "Fresh Answer");
    EXPECT_EQ(c->model()->size(), 1);
    EXPECT_EQ(c->nextPage, std::optional<qint64>(2));
    EXPECT_TRUE(settled(c));
    // A stale answer that lands while a newer first page loads leaves it loading.
    c->search.set(QStringLiteral("ma"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 3; }));
    c->search.set(QStringLiteral("zz"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 4; }));
    EXPECT_TRUE(c->isLoading.value());
    // The count is 2 because the first "ma" answer, dropped above, was noted too.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.noted->answered.count("ma") == 2; }));
    testing_support::flushEvents();
    EXPECT_TRUE(c->isLoading.value()) << "the newer text's page is still on its way";
    EXPECT_EQ(c->users.at(0).name, "Fresh Answer");
    EXPECT_FALSE(c->nextPage) << "cleared by the newer fresh load, not set by the stale answer";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return settled(c); }));
    // Both answers carry a next page of 2, so the value coming back shows that the answer for "zz"
    // was taken.
    EXPECT_EQ(c->nextPage, std::optional<qint64>(2));
}

TEST(ColleaguePicker, SelectionKeepsPickOrderAcrossSearchesAndTogglesOff) {
    PeopleFixture f;
    ColleaguePickerController* c = startPicker();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return settled(c) && c->users.size() >= 3; }));
    // Copies, because the search below replaces the list. The third row is picked before the
    // first, so pick order {a, b} differs from list order.
    const ColleagueViewItem a = c->users.at(2);
    const ColleagueViewItem b = c->users.at(0);
    c->toggle(a);
    c->search.set(a.name);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.noted->answered.contains(a.name) && settled(c); }));
    // Picks from the kept copy, whether or not the search still lists this person.
    c->toggle(b);
    EXPECT_EQ(c->selected(), QList<ColleagueViewItem>({a, b}));
    EXPECT_EQ(c->selectedIds(), QSet<QString>({a.id, b.id}));
    c->toggle(a);
    EXPECT_EQ(c->selected(), QList<ColleagueViewItem>({b}));
    // Picking again appends: {a, b} became {b}, and now {b, a}. The old place is not remembered.
    c->toggle(a);
    EXPECT_EQ(c->selected(), QList<ColleagueViewItem>({b, a}));
}

// The call picker's body in a phone window, scrolled by the wheel.
TEST(ColleaguePicker, TheNextPageComesWithin300OfTheEndAndAFailedOneIsAskedAgain) {
    PeopleFixture f(600, 700);
    int failures = 1;
    f.services.server().clearRequests();
    auto result = ConversationAppRouter::pickCallPeople({});
    ASSERT_TRUE(f.waitForRoute("addCallPeoplePage"));
    conversation::ColleaguePickerBody* body = f.pickerBody();
    ASSERT_TRUE(body);
    QScrollBar* bar = body->scrollArea()->verticalScrollBar();
    // More than 400 pixels of scrolling put the end beyond the 300 pixel limit while the view is
    // at the top.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return bar->maximum() > 400; }));
    EXPECT_EQ(f.userReads().size(), 1);
    // Far from the end a scroll asks nothing.
    wheelDown(body);
    testing_support::flushEvents();
    // Proves that the wheel turn really stayed outside the limit; otherwise the check of the count
    // would say nothing.
    ASSERT_GT(bar->maximum() - bar->value(), conversation::ColleaguePickerBody::kLoadMoreExtent);
    EXPECT_EQ(f.userReads().size(), 1);

    // The second page fails once.
    f.services.server().on("GET", "/core/users/", [&](const testing_support::RecordedRequest& r) -> FakeReply {
        // The counter drops only for page 2, since && tests the page first. The first such read
        // sees 1 and fails, the next sees 0 and gets the real rows.
        if (r.query.queryItemValue("page") == "2" && failures-- > 0)
            return FakeReply::json(400, Json{{"detail", "The directory is resting."}});
        return f.standinUsers(r);
    });
    // The wheel that brings the end within 300 pixels asks for the next page; none before it.
    auto* c = f.shown<conversation::AddCallPeoplePage>()->controller();
    const auto remaining = [&] { return bar->maximum() - bar->value(); };
    for (int turns = 0; !c->isLoadingMore.value(); ++turns) {
        ASSERT_LT(turns, 100);
        wheelDown(body);
        // Compares both ways after each turn: a request too early fails as well as one too late.
        EXPECT_EQ(c->isLoadingMore.value(), remaining() < conversation::ColleaguePickerBody::kLoadMoreExtent);
        testing_support::flushEvents();
    }
    // At the very end, the loader's row going with the failure shortens the list under the view.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 2; }));
    EXPECT_EQ(f.userReads()[1].query.queryItemValue("page"), "2");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !body->moreLoader()->isVisible(); }));
    EXPECT_EQ(f.snack(), "The directory is resting.");
    testing_support::flushEvents();
    EXPECT_EQ(f.userReads().size(), 2) << "a failed page is asked again at the next scroll, not by itself";
    EXPECT_EQ(body->list()->rowCount(), 20 - 1) << "the first page, less the user";
    // The next scroll near the end asks for the same page again, and its rows follow.
    wheelDown(body);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.userReads().size() == 3; }));
    EXPECT_EQ(f.userReads()[2].query.queryItemValue("page"), "2");
    // 19 rows of the first page and 20 of the second.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return body->list()->rowCount() == 39; }));
    // Leaving the page without a choice completes the pending result with no value.
    f.nav->pop();
    EXPECT_EQ(testing_support::await(std::move(result)), std::nullopt);
}
