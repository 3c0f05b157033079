/*
 * Runs the candidate calls under common::guardedErrorOn and returns their outcome as a Result.
 * getCandidate maps the JSON it receives, while the two application actions go through _send,
 * which waits for the answer and drops its body. The lambdas hold their own copy of the API
 * pointer, so the service stays alive while a call is running.
 */
#include "hrm_data/repositories/candidates_repository_impl.h"

#include "common/repository_guard.h"
#include "hrm_data/mappers/candidate_mapper.h"

namespace hrm_data {

using common::Json;
using common::Result;
using common::Unit;
using hrm_domain::HrmCandidateEntity;

QCoro::Task<Result<HrmCandidateEntity>> CandidatesRepositoryImpl::getCandidate(qint64 candidateId) {
    const Result<Json> answer = co_await common::guardedErrorOn<Json>(
        QStringLiteral("getCandidate"), [api = m_api, candidateId]() { return api->getCandidate(candidateId); });
    if (answer.isLeft()) co_return answer.left();
    const Json& body = answer.right();
    // The mapper would turn a non-object body into an empty candidate, so it is reported here as a
    // failure that carries the body's text.
    if (!body.is_object()) co_return common::makeFailure<common::OtherFailure>(common::jsonTextForm(body));
    co_return CandidateMapper::fromJson(body);
}

// The name labels the call for the guard. A finished call gives Unit whatever its body holds.
QCoro::Task<Result<Unit>> CandidatesRepositoryImpl::_send(QString name, std::function<QCoro::Task<Json>()> call) {
    return common::guardedErrorOn<Unit>(std::move(name), [call = std::move(call)]() -> QCoro::Task<Unit> {
        co_await call();
        co_return Unit{};
    });
}

QCoro::Task<Result<Unit>> CandidatesRepositoryImpl::advanceApplication(qint64 applicationId) {
    return _send(QStringLiteral("advanceApplication"),
                 [api = m_api, applicationId] { return api->advanceApplication(applicationId); });
}

// The reason is sent even when absent, as null, whereas a blank comment is left out. Reason 4 with
// " Late " gives refusal_reason 4 and comment "Late"; no reason with a blank comment gives just a
// null refusal_reason.
Json CandidatesRepositoryImpl::refuseBody(std::optional<qint64> refusalReasonId, const QString& comment) {
    Json body = Json::object();
    body["refusal_reason"] = refusalReasonId ? Json(*refusalReasonId) : Json(nullptr);
    const QString trimmed = comment.trimmed();
    if (!trimmed.isEmpty()) body["comment"] = trimmed;
    return body;
}

QCoro::Task<Result<Unit>> CandidatesRepositoryImpl::refuseApplication(qint64 applicationId,
                                                                      std::optional<qint64> refusalReasonId,
                                                                      QString comment) {
    return _send(QStringLiteral("refuseApplication"),
                 [api = m_api, applicationId, body = refuseBody(refusalReasonId, comment)] {
                     return api->refuseApplication(applicationId, body);
                 });
}

}  // namespace hrm_data
