/*
 * Runs the use cases through a real locator, wired by configureHrmDomainDependencies to two
 * recording repositories. The test sets an answer on a repository, awaits a use case, then checks
 * the value that came back and the arguments that were written down. The recorded calls pile up
 * over the whole test, so their final comparison also checks the order.
 */
#include <gtest/gtest.h>

#include "hrm_domain/di/hrm_domain_module.h"
#include "hrm_domain/usecases/advance_application_use_case.h"
#include "hrm_domain/usecases/create_task_use_case.h"
#include "hrm_domain/usecases/get_candidate_use_case.h"
#include "hrm_domain/usecases/get_task_filter_options_use_case.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"
#include "hrm_domain/usecases/refuse_application_use_case.h"
#include "testing/await.h"

using common::Result;
using common::Unit;
using testing_support::await;
using namespace hrm_domain;

namespace {

// Repositories that write down what they were asked and answer with what the
// test set.
class RecordingCandidates : public CandidatesRepository {
public:
    QStringList calls;
    // Starts as a failure, so a test that forgets to set a candidate does not receive an empty one
    // as a success.
    Result<HrmCandidateEntity> candidate = common::makeFailure<common::OtherFailure>(QStringLiteral("unset"));
    // Shared by advance and refuse: setting a failure here affects both.
    Result<Unit> action = Unit{};

    QCoro::Task<Result<HrmCandidateEntity>> getCandidate(qint64 id) override {
        calls << QStringLiteral("getCandidate %1").arg(id);
        // The answer is copied from the member, so it stays in place for later calls until the
        // test changes it.
        co_return candidate;
    }
    QCoro::Task<Result<Unit>> advanceApplication(qint64 id) override {
        calls << QStringLiteral("advanceApplication %1").arg(id);
        co_return action;
    }
    QCoro::Task<Result<Unit>> refuseApplication(qint64 id, std::optional<qint64> reason, QString comment) override {
        // The brackets make a blank comment visible: two spaces are recorded as "[  ]", and an
        // absent reason as "none".
        calls << QStringLiteral("refuseApplication %1 %2 [%3]")
                     .arg(id)
                     .arg(reason ? QString::number(*reason) : QStringLiteral("none"), comment);
        co_return action;
    }
};

class RecordingTasks : public TasksRepository {
public:
    // One entry for each getTasks call, holding the filter and the page number it arrived with.
    QList<std::pair<HrmTasksFilter, std::optional<qint64>>> pages;
    QList<HrmNewTask> created;
    QList<HrmOptionKind> kinds;
    Result<TasksPageEntity> page = TasksPageEntity{};
    // A success that holds no task, which is different from a failure.
    Result<std::optional<TaskEntity>> createdTask = std::optional<TaskEntity>();
    Result<QList<HrmOptionEntity>> options = QList<HrmOptionEntity>{};

    QCoro::Task<Result<TasksPageEntity>> getTasks(HrmTasksFilter filter, std::optional<qint64> number) override {
        pages.append({filter, number});
        co_return page;
    }
    QCoro::Task<Result<std::optional<TaskEntity>>> createTask(HrmNewTask task) override {
        created << task;
        co_return createdTask;
    }
    QCoro::Task<Result<QList<HrmOptionEntity>>> getOptions(HrmOptionKind kind) override {
        kinds << kind;
        co_return options;
    }
};

struct Wired {
    // The members declared below are initialised before this body runs, so the repositories and
    // the locator already exist here.
    Wired() {
        // Registered under the interface, because that is the type the use cases are wired to; the
        // shared pointer kept in Wired lets the test set answers afterwards.
        locator.registerSingleton<CandidatesRepository>(candidates);
        locator.registerSingleton<TasksRepository>(tasks);
        configureHrmDomainDependencies(locator);
    }
    std::shared_ptr<RecordingCandidates> candidates = std::make_shared<RecordingCandidates>();
    std::shared_ptr<RecordingTasks> tasks = std::make_shared<RecordingTasks>();
    common::ServiceLocator locator;
};

TEST(HrmUseCases, EachIsOneLazySingletonThatForwardsItsParametersAndTheAnswer) {
    Wired w;
    // Two requests must return the same object, as a singleton does.
    EXPECT_EQ(w.locator.get<GetTasksUseCase>(), w.locator.get<GetTasksUseCase>());

    HrmCandidateEntity mara;
    mara.id = 7;
    mara.fullName = "Mara Ionescu";
    w.candidates->candidate = mara;
    EXPECT_EQ(await(w.locator.get<GetCandidateUseCase>()->call(7)).right(), mara);
    EXPECT_TRUE(await(w.locator.get<AdvanceApplicationUseCase>()->call(31)).isRight());
    // Neither the missing reason nor the blank comment is rejected or trimmed on the way; the
    // recorded text below confirms it.
    EXPECT_TRUE(await(w.locator.get<RefuseApplicationUseCase>()->call({31, std::nullopt, "  "})).isRight());
    // Set only after the successful calls, since from here on every action on this repository
    // answers with the 409 failure.
    w.candidates->action = common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), 409);
    const auto refused = await(w.locator.get<RefuseApplicationUseCase>()->call({32, 5, "late"}));
    // An assertion that ends the test on a mismatch, so left() is not read from a success.
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 409);
    EXPECT_EQ(w.candidates->calls, (QStringList{"getCandidate 7", "advanceApplication 31",
                                                "refuseApplication 31 none [  ]", "refuseApplication 32 5 [late]"}));

    HrmTasksFilter filter;
    filter.candidateId = 7;
    filter.search = "screen";
    w.tasks->page = TasksPageEntity{1, std::nullopt, 2, {}};
    // The parameters list the page before the filter, while the repository takes the filter first;
    // the two checks on pages[0] show that each arrives in its place. The previous page 2 comes
    // from the answer set above.
    EXPECT_EQ(await(w.locator.get<GetTasksUseCase>()->call({3, filter})).right().previous, 2);
    ASSERT_EQ(w.tasks->pages.size(), 1);
    EXPECT_EQ(w.tasks->pages[0].first, filter);
    EXPECT_EQ(w.tasks->pages[0].second, 3);

    // Type 4 and candidate 7, with a blank description and no priority or deadline; the whole
    // record is compared once it has been forwarded.
    const HrmNewTask task{"Call back", 4, 7, "", "sso-demo-2", std::nullopt, std::nullopt};
    const auto created = await(w.locator.get<CreateTaskUseCase>()->call(task));
    ASSERT_TRUE(created.isRight());
    // The repository still holds its initial answer, so the call succeeds and the optional inside
    // is empty.
    EXPECT_FALSE(created.right().has_value());
    EXPECT_EQ(w.tasks->created, QList<HrmNewTask>{task});

    w.tasks->options = QList<HrmOptionEntity>{{"3", "High"}};
    EXPECT_EQ(await(w.locator.get<GetTaskFilterOptionsUseCase>()->call(HrmOptionKind::priorities)).right().size(), 1);
    // The requested kind must reach the repository exactly once and unchanged.
    EXPECT_EQ(w.tasks->kinds, QList<HrmOptionKind>{HrmOptionKind::priorities});
}

}  // namespace
