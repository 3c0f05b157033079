/*
 * Defines how an app user record is turned into text and a hash, and how the stored user is
 * watched and synchronised. The watch passes a user on when it differs from the one before and
 * then reports fixed flags to the optional sink. Synchronising hands the work to the repository
 * and gives no value back.
 */
#include "domain/modules/app_user/usecases/app_user_use_cases.h"

#include <memory>

#include "common/record_form.h"
#include "domain/core/lazy_stream.h"

namespace domain {

template <class Out>
void fieldsOf(const AppUserEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("email", r.email);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("phone", r.phone);
    out.field("jobTitle", r.jobTitle);
    out.field("organization", r.organization);
    out.field("website", r.website);
    out.field("linkedin", r.linkedin);
    out.field("birthday", r.birthday);
    out.field("photo", r.photo);
    out.field("isActive", r.isActive);
    out.field("dateJoined", r.dateJoined);
    out.field("address", r.address);
}

RECORD_TEXT_AND_HASH(AppUserEntity)

common::Stream<AppUserValue> StreamAppUserUseCase::callStream(std::function<void(bool, bool, bool)> sink) {
    auto source = m_repository->streamAppUser();
    return lazyStream<AppUserValue>([source, sink](std::function<void(const AppUserValue&)> deliver) {
        // Created inside the lambda, so each run starts with nothing remembered and its first user
        // is always delivered. For the users A, A, B the listener gets A, B.
        auto last = std::make_shared<std::optional<AppUserValue>>();
        return source.listen([last, deliver, sink](const AppUserValue& user) {
            // An unchanged user is no news.
            if (*last && **last == user) return;
            *last = user;
            // The user is remembered before delivery, and the sink hears of it after the listener
            // has the value. A skipped repeat reaches neither.
            deliver(user);
            if (sink) sink(true, true, false);
        });
    });
}

QCoro::Task<> SyncAppUserUseCase::call() { co_await m_repository->syncAppUser(); }

}  // namespace domain
