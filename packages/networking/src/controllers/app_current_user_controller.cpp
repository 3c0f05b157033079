/*
 * Publishes the signed-in user as one record put together from three sources: the stored
 * relationship user, the workspace user and the separately fetched share link. streamCurrentUser
 * rebuilds the record whenever the store delivers and keeps the link already held. syncAppUser
 * refreshes the store and then asks for the link; as either can come first, m_shareLinkOnNextUser
 * carries the request over to the next delivery.
 */
#include "networking/controllers/app_current_user_controller.h"

#include <utility>

#include "common/detach.h"
#include "common/guard.h"
#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "networking/util/model_mapping.h"
#include "shared/framework/app_module.h"

namespace networking {

QCoro::Task<> AppCurrentUserController::syncAppUser() {
    // The controller may be deleted while the coroutine is suspended, so members are touched after
    // a wait only once this guard has been checked.
    auto alive = common::guard(this);
    co_await getUseCase<domain::SyncAppUserUseCase>()->call();
    if (!alive) co_return;
    m_shareLinkOnNextUser = false;
    co_await common::logFailure(getUserShareLink(), QStringLiteral("the share link"));
    // The store tells its followers of the synced user a moment later, and the
    // picture may have come first: it is asked for again with that user.
    if (alive && !user.value()) m_shareLinkOnNextUser = true;
}

QCoro::Task<> AppCurrentUserController::getUserShareLink() {
    auto alive = common::guard(this);
    const auto result = co_await getUseCase<domain::GetShareLinkUseCase>()->call();
    // Without a user there is no record to put the link in, so the answer is dropped. This is the
    // case syncAppUser covers with its flag. A failed request leaves the link as it was.
    if (!alive || result.isLeft() || !user.value()) co_return;
    AppUserViewModel changed = *user.value();
    changed.shareLink = result.right();
    user.set(std::move(changed));
}

void AppCurrentUserController::streamCurrentUser() {
    // A repeated call replaces the earlier listener, so one delivery does not rebuild the record
    // twice.
    m_subscription.cancel();
    m_subscription = getUseCase<domain::StreamAppUserUseCase>()->callStream({}).listen(
        [this](const domain::AppUserValue& stored) {
            std::optional<shared::CurrentUserModel> core;
            try {
                core = coreUserModel().value();
            } catch (const shared::ControllerNotFound&) {
                // No workspace user is known yet.
            }
            AppUserViewModel next = userOf(stored, core);
            // The share link is fetched apart and may come before the stored
            // user's next change: that change keeps it.
            if (user.value()) next.shareLink = user.value()->shareLink;
            user.set(std::move(next));
            // The exchange clears the flag as it reads it, so the link is asked for once. It comes
            // after user.set because getUserShareLink drops its result when there is no user.
            if (std::exchange(m_shareLinkOnNextUser, false))
                common::detach(getUserShareLink(), QStringLiteral("the share link"));
        },
        this);
}

void AppCurrentUserController::updateProfile(domain::AppUserEntity changed, std::function<void()> onSuccess) {
    launchUseCase<common::Unit, domain::UpdateAppUserParams>(
        getUseCase<domain::UpdateAppUserUseCase>(), domain::UpdateAppUserParams{std::move(changed)},
        {QStringLiteral("updateProfile")}, [onSuccess = std::move(onSuccess)](const common::Result<common::Unit>& r) {
            if (r.isRight() && onSuccess) onSuccess();
        });
}

const shared::Rx<std::optional<shared::CurrentUserModel>>& AppCurrentUserController::coreUserModel() const {
    return shared::currentUserProvider().coreUserModel();
}

// The subscription goes first, so that no delivery of the previous user can fill the record again
// after it is emptied.
void AppCurrentUserController::reset() {
    m_subscription.cancel();
    m_shareLinkOnNextUser = false;
    user.set(std::nullopt);
}

AppUserViewModel AppCurrentUserController::userOf(const std::optional<domain::AppUserEntity>& stored,
                                                  const std::optional<shared::CurrentUserModel>& core) {
    AppUserViewModel model;
    // The photo belongs to the stored user but is shown through the workspace user's model, so
    // without a workspace user there is no photo either. Without a stored photo the id becomes 0
    // and the paths empty, replacing what the workspace model carried.
    if (core) {
        shared::CurrentUserModel withPhoto = *core;
        const std::optional<domain::AttachmentEntity> photo = stored ? stored->photo : std::nullopt;
        withPhoto.photo.photoId = photo ? int(photo->id.value_or(0)) : 0;
        withPhoto.photo.file = photo ? photo->file : QString();
        withPhoto.photo.uploadUrl = photo ? photo->uploadUrl.value_or(QString()) : QString();
        withPhoto.photo.fileName = photo && !photo->fileName.isEmpty() ? photo->fileName : QStringLiteral("file name");
        model.coreUser = withPhoto;
    }
    // The stored job title wins and the workspace one fills in when it is missing. With neither
    // source the field stays empty.
    model.jobTitle = stored && stored->jobTitle ? stored->jobTitle
                     : core                     ? std::optional<QString>(core->jobTitle)
                                                : std::nullopt;
    if (stored) {
        model.organization = stored->organization;
        model.website = stored->website;
        model.linkedin = stored->linkedin;
        model.birthday = stored->birthday;
        model.isActive = stored->isActive;
        if (stored->address) model.address = AddressModelExtension::entityToModel(*stored->address);
    }
    return model;
}

}  // namespace networking
