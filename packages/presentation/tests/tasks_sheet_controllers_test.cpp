// The controllers of the task sheets: the assignee picker's pages, searches
// and request serial against a fake task service; the new-list form's key,
// budget, creation and refusal texts; the new task's row.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "presentation/tasks/assignee_sheet_controller.h"
#include "presentation/tasks/create_list_controller.h"
#include "presentation/tasks/task_create_controller.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;
using testing_support::await;
using testing_support::RecordedRequest;
using tms_domain::TmsUserEntity;

// Drives three controllers without their sheets: the assignee picker and the new-list form talk to
// a fake server, while the new-task form only builds a row in memory. The server's answers are set
// up first, because the picker asks for its first page as soon as it is made. Tests then wait on
// the observable fields, which change as the event loop delivers answers, and compare the
// controller's state with the requests the server recorded. Counting requests is what shows that a
// doubled call, an unchanged search or a call past the last page sent nothing.
QList<qint64> idsOf(const QList<TmsUserEntity>& users) {
    QList<qint64> ids;
    for (const auto& u : users) ids << u.id;
    return ids;
}

// Users 1..n in pages of `size`; the query "search" keeps the names holding it.
void serveUsers(testing_support::FakeHttpServer& server, int count, int size,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    // The handler runs long after this function has returned, so it copies count, size and delay.
    server.on("GET", kUsers, [=](const RecordedRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        const QString search = r.query.queryItemValue(QStringLiteral("search"));
        QList<int> ids;
        // The match is case-sensitive and by substring: with 30 users "User 2" keeps 2 and 20 to
        // 29, eleven in all.
        for (int id = 1; id <= count; ++id)
            if (search.isEmpty() || QStringLiteral("User %1").arg(id).contains(search)) ids << id;
        Json results = Json::array();
        // Pages count from 1; a request without a page would read as 0 and start at a negative
        // index. The minimum cuts a short last page: with eleven matches and size 10, page 2 holds
        // index 10 alone.
        for (int i = (page - 1) * size; i < std::min<int>(ids.size(), page * size); ++i)
            results.push_back(userJson(ids[i], QStringLiteral("User %1").arg(ids[i])));
        // The second argument tells whether another page follows: of 30 users in tens, page 2
        // gives 20 < 30, true, and page 3 gives 30 < 30, false.
        return FakeReply::json(200, pageJson(results, page * size < ids.size())).after(delay);
    });
}

using AssigneeControllerTest = TasksTest;

TEST_F(AssigneeControllerTest, PagesFollowEachOtherAndRepeatedUsersAreAddedOnce) {
    // Lee ends the first page and starts the second, so four rows received must become three
    // users.
    server.onSequence("GET", kUsers,
                      {FakeReply::json(200, pageJson(Json::array({userJson(1, "Ana"), userJson(2, "Lee")}), true)),
                       FakeReply::json(200, pageJson(Json::array({userJson(2, "Lee"), userJson(3, "Ida")}), false))});
    auto* c = shared::Controllers::put(
        std::make_unique<AssigneeSheetController>(QList<TmsUserEntity>{{.id = 2, .fullName = "Lee"}}), "picker");
    // Nothing has been called on the controller yet: the first load is already running when it is
    // handed over.
    EXPECT_TRUE(c->isLoading.value());
    ASSERT_TRUE(waitFor([&] { return c->users.size() == 2; }));
    // A user with nothing but the id counts as the selected Lee, so the selection compares ids and
    // not whole records.
    EXPECT_TRUE(c->isSelected(TmsUserEntity{.id = 2}));
    EXPECT_EQ(c->nextPage(), 2);
    c->loadMore();
    c->loadMore();  // one request at a time
    // This wait only works because loadMore raises isLoading before it returns; otherwise it could
    // pass before the second page was asked.
    ASSERT_TRUE(waitFor([&] { return !c->isLoading.value(); }));
    EXPECT_EQ(idsOf(c->users.value()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(c->nextPage(), std::nullopt);
    c->loadMore();  // the last page came: nothing more is asked
    // Gives an unwanted third request the time to reach the server before the count.
    testing_support::flushEvents();
    const auto requests = server.requestsTo(kUsers);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].query.queryItemValue("page"), "2");
    EXPECT_FALSE(requests[0].query.hasQueryItem("page_size")) << "the service's page size applies";
}

TEST_F(AssigneeControllerTest, TypingSearchesOnceAfterThePauseAndASpaceAfterTheTextAsksNothing) {
    serveUsers(server, 30, 10);
    auto* c = shared::Controllers::put(std::make_unique<AssigneeSheetController>(QList<TmsUserEntity>{}), "picker");
    ASSERT_TRUE(waitFor([&] { return c->users.size() == 10; }));
    // Drops the first load's request, so the counts below are of searches alone.
    server.clearRequests();
    QElapsedTimer typed;
    typed.start();
    // The event loop does not run between these calls, so the three texts fall within one pause.
    for (const QString& text : {QStringLiteral("U"), QStringLiteral("Us"), QStringLiteral("User 2")}) c->search(text);
    EXPECT_EQ(requestsTo(kUsers), 0) << "nothing while typing";
    ASSERT_TRUE(waitFor([&] { return requestsTo(kUsers) == 1; }));
    // The clock started before the first text, so it has to show at least the full pause that
    // follows the last one.
    EXPECT_GE(typed.elapsed(), AssigneeSheetController::kDebounce.count());
    ASSERT_TRUE(waitFor([&] { return !c->isLoading.value(); }));
    EXPECT_EQ(server.requestsTo(kUsers).first().query.queryItemValue("search"), "User 2");
    EXPECT_EQ(c->query(), "User 2");
    // The search replaces the unfiltered rows instead of adding to them: the first row is now 2,
    // not 1.
    EXPECT_EQ(c->users.at(0).id, 2);

    c->search(QStringLiteral("User 2 "));
    // Only when the pause is over can the absence of a new request mean anything.
    ASSERT_TRUE(waitFor([&] { return !c->searchPending(); }));
    testing_support::flushEvents();
    EXPECT_EQ(requestsTo(kUsers), 1) << "the same trimmed text loads nothing new";

    c->search(QStringLiteral("nobody"));
    // An empty list alone would not prove that the answer has come, so the end of loading is
    // awaited too.
    ASSERT_TRUE(waitFor([&] { return c->users.isEmpty() && !c->isLoading.value(); }));
}

TEST_F(AssigneeControllerTest, OnlyTheLatestRequestsAnswerCounts) {
    // The first page of everyone answers late, after the search has started.
    server.on("GET", kUsers, [](const RecordedRequest& r) {
        // The two requests are told apart by their search text, as both go to the same path.
        const bool search = !r.query.queryItemValue(QStringLiteral("search")).isEmpty();
        if (!search)
            return FakeReply::json(200, pageJson(Json::array({userJson(1, "Old")}), true))
                .after(std::chrono::milliseconds(600));
        return FakeReply::json(200, pageJson(Json::array({userJson(7, "New")}), false));
    });
    auto* c = shared::Controllers::put(std::make_unique<AssigneeSheetController>(QList<TmsUserEntity>{}), "picker");
    // Called while the first page is still on its way. The typing pause and the answer to the
    // search must both fit into that page's 600 ms, or the order under test would not arise.
    c->search(QStringLiteral("new"));
    ASSERT_TRUE(waitFor([&] { return c->users.size() == 1; }));
    // One serial for the first page and one for the search. It also shows that the single row
    // awaited above is not the late page's, which has one row as well.
    EXPECT_EQ(c->requestSerial(), 2);
    EXPECT_FALSE(c->isLoading.value());
    // The late answer arrives and changes nothing.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUsers).size() == 2; }));
    QElapsedTimer wait;
    wait.start();
    // The condition is only a clock: the wait keeps the event loop running past the 600 ms delay,
    // so the late answer is really delivered before the checks.
    waitFor([&] { return wait.elapsed() > 700; });
    // Had the late page been taken, user 1 would be listed and page 2 would be offered.
    EXPECT_EQ(idsOf(c->users.value()), QList<qint64>{7});
    EXPECT_EQ(c->nextPage(), std::nullopt);
}

TEST_F(AssigneeControllerTest, AFailedPageKeepsTheRowsAndIsAskedAgain) {
    server.onSequence("GET", kUsers,
                      {FakeReply::json(200, pageJson(Json::array({userJson(1, "Ana")}), true)),
                       FakeReply::json(500, Json{{"detail", "Down"}}),
                       FakeReply::json(200, pageJson(Json::array({userJson(2, "Lee")}), false))});
    auto* c = shared::Controllers::put(std::make_unique<AssigneeSheetController>(QList<TmsUserEntity>{}), "picker");
    ASSERT_TRUE(waitFor([&] { return c->users.size() == 1; }));
    c->loadMore();
    // The count says that the second request arrived, isLoading that its answer was dealt with;
    // the count alone would be true while the failure was still under way.
    ASSERT_TRUE(waitFor([&] { return requestsTo(kUsers) == 2 && !c->isLoading.value(); }));
    // The page number moves on only with a page that came, so after the failure it is still 2.
    EXPECT_EQ(c->nextPage(), 2);
    c->loadMore();
    ASSERT_TRUE(waitFor([&] { return c->users.size() == 2; }));
    EXPECT_EQ(server.requestsTo(kUsers)[2].query.queryItemValue("page"), "2");
}

TEST_F(AssigneeControllerTest, TogglingAddsInOrderAndRemovesByIdentity) {
    // The picker loads on its own even though this test looks only at the selection, so an answer
    // must be ready.
    server.on("GET", kUsers, FakeReply::json(200, pageJson(Json::array(), false)));
    AssigneeSheetController c({TmsUserEntity{.id = 1}, TmsUserEntity{.id = 2}});
    // The selection goes from 1, 2 to 1, 2, 3; then 1 comes again under another name and is taken
    // out, which leaves 2, 3 in their order.
    c.toggle(TmsUserEntity{.id = 3});
    c.toggle(TmsUserEntity{.id = 1, .fullName = "Another record of the same person"});
    EXPECT_EQ(idsOf(c.selected.value()), (QList<qint64>{2, 3}));
}

// ---- the new-list form -----------------------------------------------------

using CreateListControllerTest = TasksTest;

// One word gives its first three characters, several words give their initials, four at most, all
// in capitals. Anything but a plain letter or digit separates words, accented letters included:
// "Café crème" splits into Caf, cr and me, hence CCM. A name with no usable character gives an
// empty key.
TEST(CreateListKeys, AKeyIsDerivedFromTheName) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Website", "WEB"},
        {"Q3 plan 7", "QP7"},
        {"one two three four five", "OTTF"},
        {"a-b", "AB"},
        {"!!!", ""},
        {"Marketing plan", "MP"},
        {"Marketing", "MAR"},
        {"  x ", "X"},
        {"Café crème", "CCM"},
        {"ünïcödé", "NCD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names hold accented letters in UTF-8; the expected keys are plain ASCII, which
        // Latin-1 reads unchanged.
        EXPECT_EQ(CreateListController::keyFrom(QString::fromUtf8(c.name)), QString::fromLatin1(c.key));
    }
}

TEST_F(CreateListControllerTest, TheKeyFollowsTheNameUntilTheUserTypesOne) {
    auto* c = shared::Controllers::put(std::make_unique<CreateListController>(), "form");
    c->name.set(QStringLiteral("Marketing plan"));
    EXPECT_EQ(c->key.value(), "MP");
    EXPECT_TRUE(c->canCreate.value());
    // The two calls together stand for typing in the key field: the first marks the key as the
    // user's own, the second stores its text. After them a new name leaves the key alone.
    c->onKeyEdited(QStringLiteral("OPS"));
    c->key.set(QStringLiteral("OPS"));
    c->name.set(QStringLiteral("Operations"));
    EXPECT_EQ(c->key.value(), "OPS");
    // Emptying the key gives it back to the name. Until the name changes the form has no key and
    // can't be sent; then "Operations team" gives OT.
    c->onKeyEdited(QString());
    c->key.set(QString());
    EXPECT_FALSE(c->canCreate.value());
    c->name.set(QStringLiteral("Operations team"));
    EXPECT_EQ(c->key.value(), "OT");
    c->name.set(QStringLiteral("   "));
    EXPECT_FALSE(c->canCreate.value()) << "a name of spaces";
}

TEST_F(CreateListControllerTest, TheBudgetIsTheHoursInMinutes) {
    // A comma counts as a decimal point and the minutes are rounded: "1,5" is 1.5 * 60 = 90, and
    // 0.0125 * 60 = 0.75 becomes 1.
    const struct {
        const char* hours;
        // No value means no budget, which differs from a budget of 0. Zero is tested on the hours,
        // before rounding: "0" gives no value, while "0.004" is 0.24 minutes and gives 0.
        std::optional<qint64> minutes;
    } cases[] = {{"1,5", 90},         {"2", 120},         {" 0.25 ", 15},
                 {"0", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt},
                 {"0.004", 0},        {"0.0125", 1}};
    CreateListController c;
    for (const auto& e : cases) {
        SCOPED_TRACE(e.hours);
        c.hours.set(QString::fromLatin1(e.hours));
        EXPECT_EQ(c.budgetMinutes(), e.minutes);
    }
}

TEST_F(CreateListControllerTest, ARefusalsFirstTextIsFoundDepthFirst) {
    // Lists and objects are searched in the order they were written, so "z" comes before "a".
    // Blank texts and numbers are passed over and the text found is trimmed. Only a server's
    // answer is searched: another kind of failure gives no reason even if it carries a text.
    const struct {
        const char* name;
        common::FailurePtr failure;
        std::optional<QString> reason;
    } cases[] = {
        {"field list", common::makeFailure<common::ServerFailure>(Json{{"key", {"  Taken.  ", "Other"}}}, 400),
         "Taken."},
        {"blank first", common::makeFailure<common::ServerFailure>(Json{{"a", {" ", ""}}, {"b", "Second"}}, 400),
         "Second"},
        {"map order", common::makeFailure<common::ServerFailure>(Json{{"z", "First"}, {"a", "Later"}}, 400), "First"},
        {"nested", common::makeFailure<common::ServerFailure>(Json{{"e", {{{"deep", {1, "Deep"}}}}}}, 400), "Deep"},
        {"plain text", common::makeFailure<common::ServerFailure>(Json("Gone"), 410), "Gone"},
        {"numbers only", common::makeFailure<common::ServerFailure>(Json{{"code", 4}}, 400), std::nullopt},
        {"no answer", common::makeFailure<common::ServerFailure>(std::nullopt, -1), std::nullopt},
        {"another failure", common::makeFailure<common::OtherFailure>(QString("Boom")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateListController::reason(c.failure), c.reason);
    }
}

TEST_F(CreateListControllerTest, CreatingSendsTheFormOnceAndTellsTheRefusal) {
    // The first answer is held back so that a second press can fall into the running creation. The
    // last one reports success with a body that is no project.
    server.onSequence(
        "POST", kProjects,
        {FakeReply::json(201, projectJson(4, "Launch", {{"key", "LAU"}})).after(std::chrono::milliseconds(50)),
         FakeReply::json(400, Json{{"key", {"A project with this key already exists."}}}),
         FakeReply::json(201, Json::array())});
    auto* c = shared::Controllers::put(std::make_unique<CreateListController>(), "form");
    c->name.set(QStringLiteral(" Launch "));
    c->description.set(QStringLiteral("  "));
    c->hours.set(QStringLiteral("1,5"));
    c->startDate.set(QDate(2025, 4, 1));
    c->visibility.set(tms_domain::ProjectVisibility::private_);
    // Kept, not awaited: create runs far enough to raise isCreating before it returns, and the
    // test needs it unfinished for the second press.
    auto first = c->create();
    EXPECT_TRUE(c->isCreating.value());
    // The second press gets an empty result, neither created nor refused, and the count of posts
    // below shows that it sent nothing.
    EXPECT_EQ(await(c->create()), CreateListResult{}) << "a second press while it runs";
    const CreateListResult created = await(std::move(first));
    EXPECT_TRUE(created.created);
    ASSERT_TRUE(created.project);
    EXPECT_EQ(created.project->id, 4);
    EXPECT_FALSE(c->isCreating.value());
    const auto posts = server.requestsTo(kProjects);
    ASSERT_EQ(posts.size(), 1);
    // The name is trimmed and the key comes from it. The blank description and the due date that
    // was not set are left out of the body, not sent as empty values.
    EXPECT_EQ(posts.first().json(), (Json{{"name", "Launch"},
                                          {"key", "LAU"},
                                          {"start_date", "2025-04-01"},
                                          {"hours_budget_minutes", 90},
                                          {"visibility", "private"}}));

    // The form keeps its input after a success, so the same values can be sent again.
    const CreateListResult refused = await(c->create());
    EXPECT_FALSE(refused.created);
    EXPECT_EQ(refused.error, "A project with this key already exists.");
    // The list counts as created although its answer can't be read, so a caller must be ready for
    // success without a project.
    const CreateListResult unreadable = await(c->create());
    EXPECT_TRUE(unreadable.created);
    EXPECT_FALSE(unreadable.project);
}

// ---- the new task ----------------------------------------------------------

TEST_F(TasksTest, ANewTaskIsMadeOfTheTrimmedChoices) {
    TaskCreateController c;
    EXPECT_EQ(c.dueDate.value(), today().addDays(1));
    EXPECT_FALSE(c.canAdd());
    c.name.set(QStringLiteral("   "));
    EXPECT_FALSE(c.canAdd());
    c.name.set(QStringLiteral("  Call the bank  "));
    EXPECT_TRUE(c.canAdd());
    // The first argument is the description, the second the key; a description of spaces becomes
    // an empty text.
    TaskViewItem item = c.buildTask(QStringLiteral("  "), QStringLiteral("T-4810"));
    EXPECT_EQ(item.title, "Call the bank");
    EXPECT_EQ(item.description, "");
    EXPECT_EQ(item.key, "T-4810");
    EXPECT_EQ(item.subtitle, "My tasks");
    EXPECT_EQ(item.source, TaskSource::personal);
    EXPECT_EQ(item.status, TaskStatus::todo);
    EXPECT_EQ(item.priority, TaskPriority::normal);
    // A due day is stored as its midnight, and hasDueTime tells that midnight is not a time anyone
    // chose.
    EXPECT_EQ(item.dueDate, QDateTime(today().addDays(1), QTime(0, 0)));
    EXPECT_FALSE(item.hasDueTime);
    EXPECT_FALSE(item.isUrgent);
    EXPECT_FALSE(item.tmsTask);
    // Building a row does not use the controller up: the name stays and the new choices go into
    // the next row.
    c.source.set(TaskSource::hrm);
    c.status.set(TaskStatus::inReview);
    c.priority.set(TaskPriority::high);
    c.dueDate.set(today());
    item = c.buildTask(QStringLiteral(" Notes "), QStringLiteral("T-4811"));
    EXPECT_EQ(item.source, TaskSource::hrm);
    EXPECT_EQ(item.status, TaskStatus::inReview);
    EXPECT_EQ(item.priority, TaskPriority::high);
    EXPECT_EQ(item.description, "Notes");
    // The period is worked out from the due date, which is now today instead of the default
    // tomorrow.
    EXPECT_EQ(item.period(), TaskPeriod::today);
}

}  // namespace
}  // namespace tasks_test
