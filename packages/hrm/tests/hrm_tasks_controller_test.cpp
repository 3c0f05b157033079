/*
 * Drives HrmTasksController against fake repositories whose requests stay open until the test
 * answers them, so the order of answers is the test's choice. A test starts a controller through
 * open() or opened(), waits until a request shows up in the fake's lists, answers it by index with
 * succeed() or fail(), and then waits or flushes events before reading the controller. The indexes
 * count requests since the start of the test, so a size check also proves that nothing extra was
 * sent. The pause before a search is held by a ManualTimer whose state the fixture shares, and
 * endPause() plays its end.
 */
#include <gtest/gtest.h>

#include "fake_hrm_repositories.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "shared/fakes/manual_timer.h"

using namespace hrm;
using namespace hrm_domain;
using namespace hrm_fakes;

namespace {

using shared_fakes::ManualTimer;

QList<qint64> idsOf(const QList<TaskEntity>& tasks) {
    QList<qint64> ids;
    for (const auto& t : tasks) ids << t.id;
    return ids;
}

class HrmTasksControllerTest : public HrmControllerTest {
protected:
    // A controller registered under its tag, which starts its first load.
    HrmTasksController* open(std::optional<qint64> candidateId = std::nullopt) {
        // The controller owns its ManualTimer, but the timer works on the fixture's shared state.
        // That lets a test read the delay and the number of starts, and fire the pause itself.
        return shared::Controllers::put(
            std::make_unique<HrmTasksController>(candidateId, std::make_unique<ManualTimer>(timer)),
            QStringLiteral("hrm_tasks_test"));
    }
    // Opens a controller and answers its first load with `page`.
    HrmTasksController* opened(const TasksPageEntity& page) {
        HrmTasksController* c = open();
        // The request has to be in the list before it can be answered, since pages[0] does not
        // exist until then.
        waitUntil([&] { return tasks->pages.size() == 1; });
        tasks->pages[0]->succeed(page);
        waitUntil([&] { return !c->loading.value(); });
        return c;
    }
    // Plays the end of the search pause. The callback is taken out of the state before it runs, so
    // if it starts the timer again, the new callback lands in an empty slot and is not wiped
    // afterwards.
    void endPause() {
        ASSERT_TRUE(timer->fire);
        const auto fire = std::exchange(timer->fire, nullptr);
        fire();
    }

    // Shared ownership lets the state outlive the controller and its timer: the search test still
    // reads it after the controller is removed.
    std::shared_ptr<ManualTimer::State> timer = std::make_shared<ManualTimer::State>();
};

TEST_F(HrmTasksControllerTest, TheFirstPageReplacesTheListAndGivesTheTotalAndTheNextPage) {
    HrmTasksController* c = open();
    waitUntil([&] { return tasks->pages.size() == 1; });
    EXPECT_TRUE(c->loading.value());
    // The first page is asked for without a page number. The total is likewise unset until an
    // answer comes, which is not the same as a total of 0.
    EXPECT_EQ(tasks->pages[0]->asked.page, std::nullopt);
    EXPECT_EQ(tasks->pages[0]->asked.filter, HrmTasksFilter{});
    EXPECT_EQ(c->total.value(), std::nullopt);

    tasks->pages[0]->succeed(pageOf({1, 2, 3}, 25, 2));
    waitUntil([&] { return !c->loading.value(); });

    EXPECT_EQ(idsOf(c->tasks.value()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(c->total.value(), 25);
    // The next page number is the one the answer carried, the last argument of pageOf(); it is not
    // worked out from the 3 rows or the total of 25.
    EXPECT_EQ(c->nextPage(), 2);
    EXPECT_FALSE(c->failed.value());
    // The opening load counts as request 1. A filter change raises the number, while loadMore()
    // leaves it alone.
    EXPECT_EQ(c->requestSeq(), 1);
}

TEST_F(HrmTasksControllerTest, OnlyTheNewestFirstPageIsListedWhateverOrderTheAnswersCome) {
    HrmTasksController* c = open();
    waitUntil([&] { return tasks->pages.size() == 1; });
    // setFilters() runs the callback that changes the values and then reloads, so a second
    // first-page request goes out while the first is still unanswered.
    c->setFilters([&] { c->completed.set(false); });
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_EQ(tasks->pages[1]->asked.filter.completed, false);

    // The newer answer first, then the older one, which changes nothing.
    tasks->pages[1]->succeed(pageOf({20, 21}, 2, std::nullopt));
    waitUntil([&] { return !c->loading.value(); });
    tasks->pages[0]->succeed(pageOf({1, 2, 3}, 30, 2));
    // A dropped answer changes nothing, so there is no condition to wait for. Flushing the events
    // gives the old answer its chance to do damage before the checks run.
    testing_support::flushEvents();
    EXPECT_EQ(idsOf(c->tasks.value()), (QList<qint64>{20, 21}));
    EXPECT_EQ(c->total.value(), 2);
    EXPECT_EQ(c->nextPage(), std::nullopt);

    // The older answer first: the newer load still holds `loading`.
    c->setFilters([&] { c->completed.set(true); });
    c->setFilters([&] { c->completed.set(std::nullopt); });
    // Two filter changes in a row are not merged: each sends its own request, here pages[2] and
    // pages[3].
    waitUntil([&] { return tasks->pages.size() == 4; });
    EXPECT_TRUE(c->tasks.isEmpty());
    tasks->pages[2]->succeed(pageOf({7}, 1, std::nullopt));
    testing_support::flushEvents();
    EXPECT_TRUE(c->loading.value());
    EXPECT_TRUE(c->tasks.isEmpty());
    // When the newest load fails, the older success with task 7 is not used in its place: the list
    // stays empty and the failure shows.
    tasks->pages[3]->fail();
    waitUntil([&] { return !c->loading.value(); });
    EXPECT_TRUE(c->tasks.isEmpty());
    EXPECT_TRUE(c->failed.value());
}

TEST_F(HrmTasksControllerTest, LoadMoreAppendsOnlyNewIdsAndIsOvertakenByAFirstPageLoad) {
    HrmTasksController* c = opened(pageOf({1, 2, 3}, 9, 2));

    // The list moved on the service: the next page repeats task 3.
    auto more = c->loadMore();
    waitUntil([&] { return tasks->pages.size() == 2; });
    // The page asked for is the one the opening answer named as next.
    EXPECT_EQ(tasks->pages[1]->asked.page, 2);
    tasks->pages[1]->succeed(pageOf({3, 4, 5}, 10, 3));
    // loadMore() has three results, all seen in this test: true when a page was appended, nullopt
    // when the request failed or was overtaken, and false when there is no next page.
    EXPECT_EQ(testing_support::await(std::move(more)), true);
    // Rows {1, 2, 3} plus the answer {3, 4, 5} give five rows, not six, because id 3 is already
    // listed.
    EXPECT_EQ(idsOf(c->tasks.value()), (QList<qint64>{1, 2, 3, 4, 5}));
    // The total follows the latest page taken in, from 9 to 10, even though the rows are merged.
    EXPECT_EQ(c->total.value(), 10);
    EXPECT_EQ(c->nextPage(), 3);
    EXPECT_EQ(c->requestSeq(), 1);

    // A failure changes nothing, and the next attempt asks for the same page.
    auto failing = c->loadMore();
    waitUntil([&] { return tasks->pages.size() == 3; });
    tasks->pages[2]->fail();
    EXPECT_EQ(testing_support::await(std::move(failing)), std::nullopt);
    EXPECT_EQ(c->tasks.size(), 5);
    EXPECT_EQ(c->nextPage(), 3);

    // A pull-down while the next page is outstanding: its answer is dropped.
    auto overtaken = c->loadMore();
    waitUntil([&] { return tasks->pages.size() == 4; });
    EXPECT_EQ(tasks->pages[3]->asked.page, 3);
    auto refresh = c->load();
    waitUntil([&] { return tasks->pages.size() == 5; });
    // The list stays while the refresh runs.
    EXPECT_EQ(c->tasks.size(), 5);
    // The overtaken answer also says that no page follows. Neither its rows 6 and 7 nor that end
    // of the list may be taken over, so nextPage() has to stay 3.
    tasks->pages[3]->succeed(pageOf({6, 7}, 10, std::nullopt));
    EXPECT_EQ(testing_support::await(std::move(overtaken)), std::nullopt);
    EXPECT_EQ(c->tasks.size(), 5);
    EXPECT_EQ(c->nextPage(), 3);
    tasks->pages[4]->succeed(pageOf({1, 2}, 2, std::nullopt));
    testing_support::await(std::move(refresh));
    // A refresh replaces the list and does not merge into it: the five rows become two, and the
    // missing next page ends the paging.
    EXPECT_EQ(idsOf(c->tasks.value()), (QList<qint64>{1, 2}));

    // After the last page nothing is asked.
    EXPECT_EQ(testing_support::await(c->loadMore()), false);
    // The count is still 5, so the false came without a request to the service.
    EXPECT_EQ(tasks->pages.size(), 5);
    EXPECT_FALSE(c->loading.value());
}

TEST_F(HrmTasksControllerTest, AFailedFirstLoadShowsOnlyWhileNothingIsListed) {
    HrmTasksController* c = open();
    waitUntil([&] { return tasks->pages.size() == 1; });
    tasks->pages[0]->fail();
    waitUntil([&] { return !c->loading.value(); });
    EXPECT_TRUE(c->failed.value());

    auto retry = c->load();
    // `loading` is already true when load() returns its task, before the test lets any event run.
    EXPECT_TRUE(c->loading.value());
    EXPECT_TRUE(c->failed.value());  // the error state stays until the answer
    waitUntil([&] { return tasks->pages.size() == 2; });
    tasks->pages[1]->succeed(pageOf({1}, 1, std::nullopt));
    testing_support::await(std::move(retry));
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(c->tasks.size(), 1);

    // A failed reload over listed rows keeps them, without the error state.
    auto reload = c->load();
    waitUntil([&] { return tasks->pages.size() == 3; });
    tasks->pages[2]->fail();
    testing_support::await(std::move(reload));
    // The same failure that set `failed` on the empty list leaves it false here, because a row is
    // still listed.
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(c->tasks.size(), 1);
    EXPECT_EQ(c->total.value(), 1);
}

TEST_F(HrmTasksControllerTest, TheFilterIsMadeOfTheValuesAndTheCandidate) {
    HrmTasksController* c = open(7);
    waitUntil([&] { return tasks->pages.size() == 1; });
    EXPECT_EQ(tasks->pages[0]->asked.filter.candidateId, 7);

    // Each case makes one change twice, on the controller through `set` and on a plain filter
    // through `expect`, and the two must agree. `moreFilters` counts the author, the deadline, the
    // type and the priority; the completed state and the assignee make hasFilters() true but are
    // not counted there.
    const struct {
        const char* name;
        std::function<void(HrmTasksController&)> set;
        std::function<void(HrmTasksFilter&)> expect;  // on a filter of candidate 7 alone
        bool hasFilters;
        int moreFilters;
    } cases[] = {
        {"nothing", [](auto&) {}, [](auto&) {}, false, 0},
        {"done", [](auto& c) { c.completed.set(true); }, [](auto& f) { f.completed = true; }, true, 0},
        {"an assignee",
         [](auto& c) {
             c.assignee.set(HrmOptionEntity{"sso-demo-2", "Lee"});
         },
         [](auto& f) { f.ownerKey = "sso-demo-2"; }, true, 0},
        {"an author",
         [](auto& c) {
             c.author.set(HrmOptionEntity{"sso-demo-1", "Ana"});
         },
         [](auto& f) { f.createdByKey = "sso-demo-1"; }, true, 1},
        {"only a deadline end", [](auto& c) { c.deadlineTo.set(QDate(2025, 3, 9)); },
         [](auto& f) { f.deadlineTo = QDate(2025, 3, 9); }, true, 1},
        {"a whole deadline range counts once",
         [](auto& c) {
             c.deadlineFrom.set(QDate(2025, 3, 3));
             c.deadlineTo.set(QDate(2025, 3, 9));
         },
         [](auto& f) {
             f.deadlineFrom = QDate(2025, 3, 3);
             f.deadlineTo = QDate(2025, 3, 9);
         },
         true, 1},
        {"a type and a priority with decimal keys",
         [](auto& c) {
             c.taskType.set(HrmOptionEntity{"4", "Interview"});
             c.priority.set(HrmOptionEntity{"2", "High"});
         },
         [](auto& f) {
             f.typeId = 4;
             f.priorityId = 2;
         },
         true, 2},
        {"keys that are not decimal integers send nothing",
         [](auto& c) {
             // A key such as "interview" gives no number, so typeId and priorityId stay unset in
             // the request. The two choices still count as filters, because the user did pick
             // them.
             c.taskType.set(HrmOptionEntity{"interview", "Interview"});
             c.priority.set(HrmOptionEntity{"", "High"});
         },
         [](auto&) {}, true, 2},
        {"a search alone is no filter", [](auto& c) { c.search.set("screen"); }, [](auto& f) { f.search = "screen"; },
         false, 0},
        {"everything",
         [](auto& c) {
             // The completed state and the assignee add nothing to the count, so the expected 4 is
             // the author, the deadline, the type and the priority, one each.
             c.completed.set(false);
             c.assignee.set(HrmOptionEntity{"sso-demo-2", "Lee"});
             c.author.set(HrmOptionEntity{"sso-demo-1", "Ana"});
             c.deadlineFrom.set(QDate(2025, 3, 3));
             c.taskType.set(HrmOptionEntity{"4", "Interview"});
             c.priority.set(HrmOptionEntity{"2", "High"});
         },
         [](auto& f) {
             f.completed = false;
             f.ownerKey = "sso-demo-2";
             f.createdByKey = "sso-demo-1";
             f.deadlineFrom = QDate(2025, 3, 3);
             f.typeId = 4;
             f.priorityId = 2;
         },
         true, 4},
    };
    // Starts at 1 for the load that open() made.
    int asked = 1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c->clearFilters();
        // clearFilters() keeps the search, so the text of the search case would leak into the next
        // case without this. Setting the value directly sends no request.
        c->search.set(QString());
        c->setFilters([&] { k.set(*c); });
        // clearFilters() and setFilters() send one request each, so the first case waits for 3
        // requests, the second for 5, and so on. The last request is the one made with the case's
        // values.
        asked += 2;
        waitUntil([&] { return tasks->pages.size() == asked; });
        HrmTasksFilter expected;
        expected.candidateId = 7;
        k.expect(expected);
        EXPECT_EQ(c->filter(), expected);
        EXPECT_EQ(tasks->pages.last()->asked.filter, expected);
        EXPECT_EQ(c->hasFilters(), k.hasFilters);
        EXPECT_EQ(c->moreFiltersCount(), k.moreFilters);
    }

    // Clearing keeps the search and the candidate.
    c->search.set("screen");
    c->clearFilters();
    waitUntil([&] { return tasks->pages.size() == asked + 1; });
    HrmTasksFilter expected;
    expected.candidateId = 7;
    expected.search = "screen";
    EXPECT_EQ(tasks->pages.last()->asked.filter, expected);
    EXPECT_FALSE(c->hasFilters());
}

TEST_F(HrmTasksControllerTest, SetFiltersEmptiesTheListAtOnce) {
    HrmTasksController* c = opened(pageOf({1, 2}, 2, std::nullopt));
    int emptied = 0;
    // Adds one for each notification that carries an empty list.
    auto sub = c->tasks.listen([&](const QList<TaskEntity>& list) { emptied += list.isEmpty(); });

    c->setFilters([&] { c->assignee.set(HrmOptionEntity{"sso-demo-1", "Ana"}); });

    // No events are processed between setFilters() and these checks, so the list is emptied within
    // the call itself, and exactly once.
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(c->tasks.isEmpty());
    EXPECT_TRUE(c->loading.value());
    EXPECT_EQ(c->requestSeq(), 2);
}

TEST_F(HrmTasksControllerTest, TheSearchIsAppliedTrimmedAfterThePauseOnlyWhenItChanged) {
    HrmTasksController* c = opened(pageOf({1}, 1, std::nullopt));

    // A word in blanks, then the bare word, within the pause: one reload.
    c->setSearch("  offer ");
    c->setSearch("offer");
    EXPECT_EQ(timer->delay, std::chrono::milliseconds(400));
    // Each edit starts the pause anew, and no request goes out before it ends.
    EXPECT_EQ(timer->starts, 2);
    EXPECT_EQ(tasks->pages.size(), 1);
    endPause();
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_EQ(c->search.value(), "offer");
    EXPECT_EQ(tasks->pages[1]->asked.filter.search, "offer");
    tasks->pages[1]->succeed(pageOf({2}, 1, std::nullopt));
    waitUntil([&] { return !c->loading.value(); });

    // A text whose trimmed form is the applied search: no reload.
    c->setSearch(" offer  ");
    endPause();
    // No request is expected, so there is nothing to wait for; the flush would let a wrongly sent
    // one arrive.
    testing_support::flushEvents();
    EXPECT_EQ(tasks->pages.size(), 2);
    EXPECT_EQ(c->tasks.size(), 1);

    // Emptying the field: one reload without a search.
    c->setSearch("");
    endPause();
    waitUntil([&] { return tasks->pages.size() == 3; });
    EXPECT_EQ(c->search.value(), "");
    // Without a search the filter's field is unset, so the service is not asked to match an empty
    // text.
    EXPECT_EQ(tasks->pages[2]->asked.filter.search, std::nullopt);

    // Closing the controller ends a pending pause.
    c->setSearch("late");
    ASSERT_TRUE(timer->fire);
    shared::Controllers::remove<HrmTasksController>(QStringLiteral("hrm_tasks_test"));
    // The pending callback goes away with the controller; left in place, it could run on an object
    // that no longer exists.
    EXPECT_FALSE(timer->fire);
}

TEST_F(HrmTasksControllerTest, TheSearchPauseRunsOnTheEventLoopByDefault) {
    // No timer is passed, so the controller uses its own, and the wait below lasts as long as the
    // real pause.
    auto* c = shared::Controllers::put(std::make_unique<HrmTasksController>(), QStringLiteral("hrm_tasks_timer"));
    waitUntil([&] { return tasks->pages.size() == 1; });
    tasks->pages[0]->succeed(pageOf({}, 0, std::nullopt));

    c->setSearch(" Mara ");
    // Checked right after the call: the edit alone must not send the request.
    EXPECT_EQ(tasks->pages.size(), 1);
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_EQ(tasks->pages[1]->asked.filter.search, "Mara");
}

TEST_F(HrmTasksControllerTest, OptionListsAreAskedOnceWhileTheyWereASuccess) {
    HrmTasksController* c = opened(pageOf({}, 0, std::nullopt));
    const QList<HrmOptionEntity> people{{"sso-demo-1", "Ana Petrescu"}, {"sso-demo-2", "Lee Moran"}};

    // A failure is not kept.
    auto failing = c->optionsOf(HrmOptionKind::users);
    waitUntil([&] { return tasks->options.size() == 1; });
    tasks->options[0]->fail();
    // A failed ask gives nullopt, and the next ask for the same kind goes to the service again.
    EXPECT_EQ(testing_support::await(std::move(failing)), std::nullopt);

    // Two asks before the first answer both reach the service; the later answer stays.
    auto first = c->optionsOf(HrmOptionKind::users);
    auto second = c->optionsOf(HrmOptionKind::users);
    waitUntil([&] { return tasks->options.size() == 3; });
    tasks->options[1]->succeed({people[0]});
    tasks->options[2]->succeed(people);
    // Each caller gets the answer to its own request, even though the second answer is the one
    // that is kept.
    EXPECT_EQ(testing_support::await(std::move(first)), QList<HrmOptionEntity>{people[0]});
    EXPECT_EQ(testing_support::await(std::move(second)), people);

    EXPECT_EQ(testing_support::await(c->optionsOf(HrmOptionKind::users)), people);
    // Still 3 requests, so the last list came from what the controller had kept.
    EXPECT_EQ(tasks->options.size(), 3);

    // Each kind has its own list.
    auto reasons = c->optionsOf(HrmOptionKind::refusalReasons);
    waitUntil([&] { return tasks->options.size() == 4; });
    EXPECT_EQ(tasks->options[3]->asked, HrmOptionKind::refusalReasons);
    tasks->options[3]->succeed({});
    // An empty list is a success and differs from the nullopt of a failure.
    EXPECT_EQ(testing_support::await(std::move(reasons)), QList<HrmOptionEntity>{});
}

TEST_F(HrmTasksControllerTest, CreatingATaskRunsOneAtATimeAndReloadsAfterASuccess) {
    HrmTasksController* c = opened(pageOf({1}, 1, std::nullopt));
    const HrmNewTask task{"Call back", 4, 7, "", "sso-demo-2", std::nullopt, std::nullopt};

    auto creating = c->createTask(task);
    waitUntil([&] { return tasks->creates.size() == 1; });
    EXPECT_TRUE(c->creating.value());
    EXPECT_EQ(tasks->creates[0]->asked, task);
    // A second creation meanwhile sends nothing.
    EXPECT_FALSE(testing_support::await(c->createTask(task)));
    // The refused call answers false at once and leaves the first creation running.
    EXPECT_EQ(tasks->creates.size(), 1);

    // A success without a task still reloads, keeping the list until the answer.
    tasks->creates[0]->succeed(std::nullopt);
    waitUntil([&] { return tasks->pages.size() == 2; });
    EXPECT_FALSE(c->creating.value());
    EXPECT_EQ(c->tasks.size(), 1);
    // The creation is over and `creating` is already false, but the caller's task ends only with
    // the reload, so whoever awaits it finds the new list in place.
    EXPECT_FALSE(creating.isReady());
    tasks->pages[1]->succeed(pageOf({9, 1}, 2, std::nullopt));
    EXPECT_TRUE(testing_support::await(std::move(creating)));
    EXPECT_EQ(idsOf(c->tasks.value()), (QList<qint64>{9, 1}));

    // A failure answers false without a reload, and the next try is free.
    auto failing = c->createTask(task);
    waitUntil([&] { return tasks->creates.size() == 2; });
    tasks->creates[1]->fail(400);
    EXPECT_FALSE(testing_support::await(std::move(failing)));
    EXPECT_FALSE(c->creating.value());
    // Still the opening load and the reload after the success.
    EXPECT_EQ(tasks->pages.size(), 2);
}

}  // namespace
