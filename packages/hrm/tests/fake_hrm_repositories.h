/*
 * Holds back repository answers until a test gives them, so that loading states, late answers and
 * failures can be staged. An override passes its arguments to waitFor, which records a pending
 * call in a list; the test reads there what was asked and then answers it. HrmControllerTest puts
 * both fakes into the process-wide service locator before a test and unwinds that shared state
 * afterwards. The builders at the end make small task entities for such answers.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "common/completer.h"
#include "common/service_locator.h"
#include "hrm_domain/di/hrm_domain_module.h"
#include "hrm_domain/repositories/candidates_repository.h"
#include "hrm_domain/repositories/tasks_repository.h"
#include "shared/framework/controller.h"
#include "testing/answered_calls.h"
#include "testing/await.h"

// Repositories whose every call waits until the test answers it, in the
// order the test chooses. The real use cases sit on them in the app-wide
// locator, where the controllers find them.
namespace hrm_fakes {

template <class T, class Asked>
using CallPtr = testing_support::AnsweredCallPtr<T, Asked>;
using testing_support::failUnanswered;

// The list is taken by reference because the new call has to land in the fake's own list, where
// the test looks for it.
template <class T, class Asked>
QCoro::Task<common::Result<T>> waitFor(QList<CallPtr<T, Asked>>& calls, Asked asked) {
    return testing_support::waitForAnswer(calls, std::move(asked));
}

// A pending call keeps one value for what was asked, so the two arguments of getTasks travel
// together here.
struct PageAsked {
    hrm_domain::HrmTasksFilter filter;
    std::optional<qint64> page;
};

using PageCall = CallPtr<hrm_domain::TasksPageEntity, PageAsked>;
using CreateCall = CallPtr<std::optional<hrm_domain::TaskEntity>, hrm_domain::HrmNewTask>;
using OptionsCall = CallPtr<QList<hrm_domain::HrmOptionEntity>, hrm_domain::HrmOptionKind>;

class FakeTasksRepository : public hrm_domain::TasksRepository {
public:
    QList<PageCall> pages;
    QList<CreateCall> creates;
    QList<OptionsCall> options;

    QCoro::Task<common::Result<hrm_domain::TasksPageEntity>> getTasks(hrm_domain::HrmTasksFilter filter,
                                                                      std::optional<qint64> page) override {
        return waitFor(pages, PageAsked{std::move(filter), page});
    }
    QCoro::Task<common::Result<std::optional<hrm_domain::TaskEntity>>> createTask(
        hrm_domain::HrmNewTask task) override {
        return waitFor(creates, std::move(task));
    }
    QCoro::Task<common::Result<QList<hrm_domain::HrmOptionEntity>>> getOptions(
        hrm_domain::HrmOptionKind kind) override {
        return waitFor(options, kind);
    }
    void failUnanswered() {
        // The member has the same name as the namespace's helper and hides it inside the class,
        // hence the qualified calls.
        hrm_fakes::failUnanswered(pages);
        hrm_fakes::failUnanswered(creates);
        hrm_fakes::failUnanswered(options);
    }
};

struct RefuseAsked {
    qint64 applicationId = 0;
    std::optional<qint64> reasonId;
    QString comment;
};

using CandidateCall = CallPtr<hrm_domain::HrmCandidateEntity, qint64>;
using AdvanceCall = CallPtr<common::Unit, qint64>;
using RefuseCall = CallPtr<common::Unit, RefuseAsked>;

class FakeCandidatesRepository : public hrm_domain::CandidatesRepository {
public:
    QList<CandidateCall> loads;
    QList<AdvanceCall> advances;
    QList<RefuseCall> refusals;

    QCoro::Task<common::Result<hrm_domain::HrmCandidateEntity>> getCandidate(qint64 id) override {
        return waitFor(loads, id);
    }
    QCoro::Task<common::Result<common::Unit>> advanceApplication(qint64 id) override { return waitFor(advances, id); }
    QCoro::Task<common::Result<common::Unit>> refuseApplication(qint64 id, std::optional<qint64> reason,
                                                                QString comment) override {
        return waitFor(refusals, RefuseAsked{id, reason, std::move(comment)});
    }
    void failUnanswered() {
        hrm_fakes::failUnanswered(loads);
        hrm_fakes::failUnanswered(advances);
        hrm_fakes::failUnanswered(refusals);
    }
};

// The fakes in the app-wide locator, and every controller gone afterwards.
class HrmControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        // The locator outlives a single test, so entries left in it are dropped before the fakes
        // go in.
        locator.reset();
        // The fixture keeps its own pointers to the same objects, so what is asked through the
        // locator shows up in the lists the test reads.
        locator.registerSingleton<hrm_domain::TasksRepository>(tasks);
        locator.registerSingleton<hrm_domain::CandidatesRepository>(candidates);
        hrm_domain::configureHrmDomainDependencies(locator);
    }
    void TearDown() override {
        shared::Controllers::reset();
        // deleteLater only posts an event; sending the DeferredDelete events here carries out
        // pending deletions before the waiting calls are answered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Coroutines still suspended on a call get a failure, and the flush below lets them run on
        // while the fakes and the locator's entries still exist.
        tasks->failUnanswered();
        candidates->failUnanswered();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // Runs the event loop until the condition holds; a test failure when it
    // does not within the deadline, which also ends the test there (the
    // exception), so that its next lines never read what did not come.
    static void waitUntil(const std::function<bool()>& condition) {
        if (testing_support::processEventsUntil(condition)) return;
        ADD_FAILURE() << "the awaited condition did not hold in time";
        throw std::runtime_error("waited in vain");
    }

    // GoogleTest constructs a new fixture for each test, so the call lists start empty and index 0
    // is the first call of that test.
    std::shared_ptr<FakeTasksRepository> tasks = std::make_shared<FakeTasksRepository>();
    std::shared_ptr<FakeCandidatesRepository> candidates = std::make_shared<FakeCandidatesRepository>();
};

// A task of the given id and title.
inline hrm_domain::TaskEntity taskOf(qint64 id, QString title = {}) {
    hrm_domain::TaskEntity task;
    task.id = id;
    // Without a title the id makes one: 7 gives "Task 7".
    task.title = title.isEmpty() ? QStringLiteral("Task %1").arg(id) : std::move(title);
    return task;
}

// The total and the next page are independent of the ids: pageOf({1, 2}, 25, 2) holds two tasks,
// reports 25 and names page 2 as the next.
inline hrm_domain::TasksPageEntity pageOf(QList<qint64> ids, qint64 count, std::optional<qint64> next) {
    hrm_domain::TasksPageEntity page;
    page.count = count;
    page.next = next;
    for (qint64 id : ids) page.tasks << taskOf(id);
    return page;
}

}  // namespace hrm_fakes
