/*
 * Drives the people list of a contacts controller through its public calls, then compares the
 * list's observable state with the requests a fake server recorded. A test first scripts the
 * answers, by search text and page number or in a fixed order, some of them held back. It then
 * opens, searches or loads, and runs the event loop until the awaited state shows. The fixture
 * puts a repository wired to the fake server into the process-wide service locator and empties the
 * locator afterwards.
 */
#include <chrono>

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "common/detach.h"
#include "crm/pages/contacts/crm_contacts_controller.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_fixture.h"

// The directory's lists against the CRM client on a fake server whose
// answers can be held back.
namespace {

using namespace std::chrono_literals;
using common::Json;
using crm::CrmLoadMore;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

Json contact(qint64 id, const std::string& first) { return {{"id", id}, {"first_name", first}}; }

// A `next` left out is sent as JSON null, the mark of the last page. `count` is given apart from
// the rows, so an answer can claim 99 records while it carries one.
Json page(const Json& rows, qint64 count, std::optional<qint64> next = std::nullopt) {
    return {{"count", count}, {"next", next ? Json(*next) : Json(nullptr)}, {"results", rows}};
}

// queryItemValue gives an empty string for a missing parameter as well as for a blank one, so the
// checks that need it missing use hasQueryItem.
QString searchOf(const RecordedRequest& r) { return r.query.queryItemValue(QStringLiteral("search")); }
// Empty for a first page, which is how the scripted answers tell it from the later ones.
QString pageOf(const RecordedRequest& r) { return r.query.queryItemValue(QStringLiteral("page")); }

class CrmRecordListTest : public ::testing::Test {
protected:
    // The locator outlives a test, so it is emptied before this test's repository goes in. gtest
    // builds the fixture's members before it calls SetUp, so a lookup made by the controller's
    // constructor would not find this repository.
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        locator.registerSingleton<crm_domain::CrmContactsRepository>(
            std::make_shared<crm_data::CrmContactsRepositoryImpl>(
                std::make_shared<crm_data::CrmContactsApiService>(crm_data::CrmDataModule::getCrmDio(f.parts))));
        crm_domain::configureCrmDomainDependencies(locator);
    }
    // Events still queued run while the repository can be found; only then is the locator emptied.
    // The members are destroyed after this.
    void TearDown() override {
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // Oldest first, so asked().last() is the latest request; clearRequests starts the count over.
    QList<RecordedRequest> asked() const { return f.server.requestsTo(QStringLiteral("/crm/contacts")); }
    // Ids in the order shown, so a comparison catches a repeated or misplaced row as well as a
    // missing one.
    QList<qint64> ids() const {
        QList<qint64> out;
        for (const auto& c : controller.people().items.value()) out << c.id;
        return out;
    }
    // Answers each request with what `answer` gives for its search and page.
    void answerWith(std::function<FakeReply(const QString& search, const QString& page)> answer) {
        // The handler keeps its own copy of `answer`, since it runs after this call has returned.
        // What `answer` captures by reference, such as `failNext`, has to outlive the requests.
        f.server.on("GET", QStringLiteral("/crm/contacts"),
                    [answer](const RecordedRequest& r) { return answer(searchOf(r), pageOf(r)); });
    }
    // False means the wait ran out. Replies and timers get their turn only while events are
    // processed, so a plain sleep would not do.
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds wait = 3s) {
        return testing_support::processEventsUntil(done, wait);
    }

    // Declared before `controller` and so destroyed after it: the server and client outlast the
    // object that uses them.
    CrmFixture f;
    // Mutable so that the const ids() can call people() on it as on a non-const object.
    mutable crm::CrmContactsController controller;
};

TEST_F(CrmRecordListTest, FastTypingAsksOnceAfterThePauseAndBlanksAskNothing) {
    // The search text comes back as the first name, so the row itself tells which query it
    // answers.
    answerWith([](const QString& search, const QString&) {
        return FakeReply::json(200, page(Json::array({contact(1, search.toStdString())}), 1));
    });
    crm::CrmPeopleList& list = controller.people();
    list.open();
    // isLoading alone could still be false before the load begins; a total is there only once a
    // page has been applied.
    ASSERT_TRUE(waitFor([&] { return !list.isLoading.value() && list.total.value(); }));
    ASSERT_EQ(asked().size(), 1);
    EXPECT_FALSE(asked()[0].query.hasQueryItem(QStringLiteral("search")));
    EXPECT_EQ(asked()[0].query.queryItemValue(QStringLiteral("per_page")), "50");
    f.server.clearRequests();

    QElapsedTimer clock;
    clock.start();
    list.search(QStringLiteral("a"));
    list.search(QStringLiteral("ab"));
    // The condition is never met, so this just runs events for 100 ms. That is shorter than the
    // pause, and the next search starts the pause over.
    testing_support::processEventsUntil([] { return false; }, 100ms);
    list.search(QStringLiteral("abc"));
    ASSERT_TRUE(waitFor([&] { return asked().size() == 1; }));
    // The pause counts from the last change: counted from the first, the request would come about
    // 100 ms sooner. The 20 ms allow for a timer that fires a little early.
    EXPECT_GE(clock.elapsed(), 100 + crm::CrmRecordListState::kSearchDelayMs - 20);
    EXPECT_EQ(searchOf(asked()[0]), "abc");
    ASSERT_TRUE(waitFor([&] { return !list.isLoading.value(); }));
    EXPECT_EQ(list.query.value(), "abc");
    ASSERT_EQ(list.items.size(), 1);
    EXPECT_EQ(list.items.at(0).firstName, "abc");

    // A trailing blank, and a change undone within the pause, ask nothing.
    list.search(QStringLiteral("abc "));
    // A later text replaces the one waiting. The last one trims to "abc", the query already
    // applied, so nothing is left to ask.
    list.search(QStringLiteral("abcd"));
    list.search(QStringLiteral(" abc"));
    testing_support::processEventsUntil([] { return false; }, 600ms);
    EXPECT_EQ(asked().size(), 1);
    EXPECT_FALSE(list.searchPending());

    // Clearing asks at once, without the pause.
    clock.restart();
    list.search(QString());
    EXPECT_TRUE(list.isLoading.value());
    ASSERT_TRUE(waitFor([&] { return asked().size() == 2; }));
    EXPECT_LT(clock.elapsed(), crm::CrmRecordListState::kSearchDelayMs);
    EXPECT_FALSE(asked()[1].query.hasQueryItem(QStringLiteral("search")));
    EXPECT_EQ(list.query.value(), "");
}

TEST_F(CrmRecordListTest, AnOlderAnswerThatComesLastChangesNothing) {
    answerWith([](const QString& search, const QString&) {
        // The plain list answers slowly, the search at once.
        if (search.isEmpty()) return FakeReply::json(200, page(Json::array({contact(1, "Old")}), 99)).after(400ms);
        return FakeReply::json(200, page(Json::array({contact(2, "New")}), 1));
    });
    crm::CrmPeopleList& list = controller.people();
    list.open();
    // The plain request has to be out before the search starts, or there would be no older answer
    // to come last.
    ASSERT_TRUE(waitFor([&] { return asked().size() == 1; }));
    list.search(QStringLiteral("new"));
    ASSERT_TRUE(waitFor([&] { return list.total.value() == 1; }));
    EXPECT_FALSE(list.isLoading.value());
    // The slow answer arrives after the newer one was applied.
    testing_support::processEventsUntil([] { return false; }, 600ms);
    // Had the late answer been applied, the ids would be {1} and the total 99.
    EXPECT_EQ(ids(), (QList<qint64>{2}));
    EXPECT_EQ(list.total.value(), 1);
    EXPECT_FALSE(list.isLoading.value());
}

TEST_F(CrmRecordListTest, NextPagesFollowTheirRules) {
    bool failNext = false;
    answerWith([&failNext](const QString&, const QString& number) {
        if (number.isEmpty()) return FakeReply::json(200, page(Json::array({contact(1, "A"), contact(2, "B")}), 5, 2));
        if (failNext) return FakeReply::json(500, Json{{"detail", "boom"}});
        if (number == "2")  // repeats the row 2 already shown
            return FakeReply::json(200, page(Json::array({contact(2, "B"), contact(3, "C"), contact(3, "C")}), 7, 3));
        return FakeReply::json(200, page(Json::array({contact(4, "D")}), 7));
    });
    crm::CrmPeopleList& list = controller.people();
    // Before any page there is no next one.
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::noMore);
    EXPECT_TRUE(asked().isEmpty());

    await(list.load());
    EXPECT_EQ(list.nextPage.value(), 2);
    // A next page asked while a first page loads sends nothing.
    common::detach(list.load(), QStringLiteral("test"));
    // The answer is `success` although nothing was sent, so the caller hears neither of a failure
    // nor of the list's end.
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::success);
    ASSERT_TRUE(waitFor([&] { return !list.isLoading.value(); }));
    // The awaited load and the detached one; a request for page 2 would make three.
    EXPECT_EQ(asked().size(), 2);

    failNext = true;
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::failed);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
    EXPECT_EQ(list.nextPage.value(), 2);  // the same page is asked again
    // A failed next page is told by the returned value, while the rows stay as they were.
    EXPECT_FALSE(list.hasError.value());

    failNext = false;
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::success);
    EXPECT_EQ(pageOf(asked().last()), "2");
    // Page 2 brought 2, 3 and 3: the row already shown and the repeat within the page are both
    // dropped.
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(list.total.value(), 5);  // later pages leave the count
    // This `noMore` comes with a row: page 3 was fetched and, naming no next page, ended the list.
    // The call after it gives the same value without a request.
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::noMore);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(list.nextPage.value(), std::nullopt);
    const qsizetype requests = asked().size();
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::noMore);
    EXPECT_EQ(asked().size(), requests);
}

// A first page again starts the rows over: a next page may bring back a row
// the older pages held, and still not one the new first page shows.
TEST_F(CrmRecordListTest, AReloadForgetsTheRowsOfTheOlderPages) {
    answerWith([](const QString&, const QString& number) {
        if (number.isEmpty()) return FakeReply::json(200, page(Json::array({contact(1, "A")}), 2, 2));
        return FakeReply::json(200, page(Json::array({contact(1, "A"), contact(2, "B")}), 2));
    });
    crm::CrmPeopleList& list = controller.people();
    await(list.load());
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::noMore);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
    await(list.load());
    // The reload also forgets that id 2 was shown; if it were still remembered, the next page
    // could not bring that row back.
    EXPECT_EQ(ids(), (QList<qint64>{1}));
    EXPECT_EQ(await(list.loadMore()), CrmLoadMore::noMore);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
}

TEST_F(CrmRecordListTest, ANextPageOvertakenByAReloadIsDropped) {
    answerWith([](const QString&, const QString& number) {
        if (number.isEmpty()) return FakeReply::json(200, page(Json::array({contact(1, "A")}), 2, 2));
        return FakeReply::json(200, page(Json::array({contact(9, "Late")}), 2)).after(300ms);
    });
    crm::CrmPeopleList& list = controller.people();
    await(list.load());
    std::optional<CrmLoadMore> answer;
    // The list and the answer go in as parameters, which the coroutine keeps in its frame.
    // Captures would live in the lambda object, which is gone at the end of this statement while
    // the coroutine still waits.
    common::detach([](crm::CrmPeopleList& l,
                      std::optional<CrmLoadMore>& out) -> QCoro::Task<> { out = co_await l.loadMore(); }(list, answer),
                   QStringLiteral("test"));
    ASSERT_TRUE(waitFor([&] { return asked().size() == 2; }));
    await(list.load());
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, CrmLoadMore::success);
    EXPECT_EQ(ids(), (QList<qint64>{1}));
    // This is the reload's own next page; the late page names none and would have cleared it.
    EXPECT_EQ(list.nextPage.value(), 2);
    EXPECT_FALSE(list.isLoadingMore.value());
}

TEST_F(CrmRecordListTest, AFailedReloadKeepsTheRowsAndAFailedFirstLoadSaysSo) {
    f.server.onSequence(
        "GET", QStringLiteral("/crm/contacts"),
        {FakeReply::json(503, Json{{"detail", "down"}}), FakeReply::json(200, page(Json::array({contact(1, "A")}), 1)),
         FakeReply::json(503, Json{{"detail", "down"}})});
    crm::CrmPeopleList& list = controller.people();
    await(list.load());
    EXPECT_TRUE(list.hasError.value());
    EXPECT_EQ(list.total.value(), std::nullopt);
    await(list.load());
    EXPECT_FALSE(list.hasError.value());
    await(list.load());
    // Once a page has loaded, a failed reload raises no error state.
    EXPECT_FALSE(list.hasError.value());
    EXPECT_EQ(ids(), (QList<qint64>{1}));
    EXPECT_EQ(list.total.value(), 1);
}

TEST_F(CrmRecordListTest, ClosingStopsASearchStillWaiting) {
    answerWith([](const QString&, const QString&) { return FakeReply::json(200, page(Json::array(), 0)); });
    crm::CrmPeopleList& list = controller.people();
    list.search(QStringLiteral("mara"));
    EXPECT_TRUE(list.searchPending());
    controller.onClose();
    testing_support::processEventsUntil([] { return false; }, 500ms);
    EXPECT_TRUE(asked().isEmpty());
    // The query takes a typed text only when its pause ends, so a stopped search leaves it empty.
    EXPECT_EQ(list.query.value(), "");
}

}  // namespace
