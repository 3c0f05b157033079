/*
 * Runs the use cases that do more than forward a call: they narrow a result, build a request body,
 * clean up after logout or fall back to a cached domain. Each coroutine copies its shared pointers
 * into locals first; these live in the coroutine frame, so the repositories outlast a use case
 * destroyed while a co_await is suspended.
 */
#include "common/repository_guard.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace super_domain {

using common::Json;
using common::Result;
using common::Unit;

QCoro::Task<Result<Unit>> SyncCurrentUserUseCase::call(SyncCurrentUserParams params) {
    auto repository = m_repository;
    Result<std::optional<QString>> result = co_await repository->getProfileFromApi(params.domain);
    // Only success or failure is passed on; the optional string of a successful answer is dropped,
    // even when absent.
    if (result.isLeft()) co_return Result<Unit>(common::Left<common::FailurePtr>{result.left()});
    co_return Result<Unit>(common::Right<Unit>{common::unit});
}

Json UpdateProfileUseCase::body(const UpdateProfileParams& p) {
    Json body = Json::object();
    body["first_name"] = p.firstName;
    body["last_name"] = p.lastName;
    body["phone"] = p.phone;
    body["position"] = p.position;
    body["linkedin_url"] = p.linkedinUrl;
    body["birth_date"] = p.birthDate;
    // An absent photo and a photo of 0 both leave the key out, while 42 adds "photo": 42. The
    // fields above are written on every call.
    if (p.photo && *p.photo != 0) body["photo"] = *p.photo;
    return body;
}

QCoro::Task<Result<Unit>> UpdateProfileUseCase::call(UpdateProfileParams params) {
    return m_repository->updateProfile(body(params));
}

QCoro::Task<Result<Unit>> LogoutCurrentUserUseCase::call() {
    auto repository = m_repository;
    auto tokens = m_tokens;
    // A Left returned here doesn't stop the local cleanup; it is kept and handed to the caller at
    // the end.
    const Result<Unit> result = co_await repository->logout();
    std::exception_ptr firstError;
    try {
        co_await repository->removeCurrentUser();
    } catch (...) {
        firstError = std::current_exception();
    }
    // A separate try block, so token removal is attempted even if removing the user threw. If both
    // throw, the first exception is the one rethrown, in place of the result.
    try {
        co_await tokens->removeTokens();
    } catch (...) {
        if (!firstError) firstError = std::current_exception();
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return result;
}

QCoro::Task<Result<QString>> EnsureOrganizationUseCase::call() {
    auto organizations = m_organizations;
    auto currentUser = m_currentUser;
    const CurrentOrganization current = co_await organizations->getCurrentOrganization();
    if (current.domainName) co_return Result<QString>(common::Right<QString>{*current.domainName});
    const std::optional<QString> cached = co_await currentUser->getCachedOrganizationDomain();
    if (!cached)
        co_return Result<QString>(common::Left<common::FailurePtr>{
            common::makeFailure<common::OtherFailure>(QStringLiteral("Organization domain not available"))});
    // Makes the cached domain the current organization before returning it; the cache gives only a
    // domain, so the second argument stays absent.
    co_await organizations->setCurrentOrganization(*cached, std::nullopt);
    co_return Result<QString>(common::Right<QString>{*cached});
}

}  // namespace super_domain
