/*
 * Loads one candidate and runs two actions on it, publishing the outcome through the observables
 * candidate, failed and busy. advance and refuse only wrap their use case in a callable; _act runs
 * it under the busy flag and, on success, loads the candidate again instead of patching it in
 * place.
 */
#include "hrm/controllers/hrm_candidate_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "hrm_domain/usecases/advance_application_use_case.h"
#include "hrm_domain/usecases/get_candidate_use_case.h"
#include "hrm_domain/usecases/refuse_application_use_case.h"

namespace hrm {

using namespace hrm_domain;

void HrmCandidateController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading an HR candidate"));
}

QCoro::Task<> HrmCandidateController::load() {
    const int seq = ++m_loadSeq;
    auto alive = common::guard(this);
    const auto useCase = getUseCase<GetCandidateUseCase>();
    const auto result = co_await useCase->call(candidateId);
    // A newer load() raises m_loadSeq, so an older answer is dropped: with loads 1 and 2 under way
    // only 2 may write, whichever arrives first.
    if (!alive || seq != m_loadSeq) co_return;
    if (result.isLeft()) {
        // A failed reload keeps the candidate already held and reports no failure.
        failed.set(!candidate.value().has_value());
        co_return;
    }
    failed.set(false);
    candidate.set(result.right());
}

// False means that another action was still running or that this one failed. Once the action
// succeeds the result is true, even if the reload after it fails.
QCoro::Task<bool> HrmCandidateController::_act(std::function<QCoro::Task<common::Result<common::Unit>>()> action) {
    if (busy.value()) co_return false;
    busy.set(true);
    auto alive = common::guard(this);
    const auto result = co_await action();
    if (!alive) co_return result.isRight();
    busy.set(false);
    if (result.isLeft()) co_return false;
    co_await load();
    co_return true;
}

QCoro::Task<bool> HrmCandidateController::advance(qint64 applicationId) {
    return _act(
        [useCase = getUseCase<AdvanceApplicationUseCase>(), applicationId] { return useCase->call(applicationId); });
}

QCoro::Task<bool> HrmCandidateController::refuse(qint64 applicationId, QString comment,
                                                 std::optional<qint64> reasonId) {
    return _act(
        [useCase = getUseCase<RefuseApplicationUseCase>(), applicationId, reasonId, comment = std::move(comment)] {
            return useCase->call({applicationId, reasonId, comment});
        });
}

}  // namespace hrm
