#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "domain/modules/app_user/entities/app_user_entity.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The relationship service's view of the signed-in user: the stored user
// merged with the workspace's, the picture of the user's share link, and
// profile changes. Constructing it loads nothing.
class AppCurrentUserController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    // None until the first stored-user event; from then on always set.
    shared::Rx<std::optional<AppUserViewModel>> user;

    // Reads the service's user into the store (a failure is dropped), then
    // the share link's picture; a picture that comes before the stored user is
    // asked for again when the user comes.
    QCoro::Task<> syncAppUser();
    // The share link's picture into the user; dropped while there is none.
    QCoro::Task<> getUserShareLink();
    // Follows the stored user; a second call replaces the subscription.
    void streamCurrentUser();
    // Sends the change under "updateProfile"; `onSuccess` only when it went through.
    void updateProfile(domain::AppUserEntity changed, std::function<void()> onSuccess);

    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const;
    bool isCurrentUserLoggedIn() const { return user.value().has_value(); }

    // Back to the constructed state: no user, no subscription. At sign-out
    // and when the organisation changes, where the store is emptied too.
    void reset();

    // The user value an event of the stored user gives, with the workspace
    // user `core` (none while it is not known).
    static AppUserViewModel userOf(const std::optional<domain::AppUserEntity>& stored,
                                   const std::optional<shared::CurrentUserModel>& core);

private:
    common::Subscription m_subscription;
    bool m_shareLinkOnNextUser = false;
};

}  // namespace networking
