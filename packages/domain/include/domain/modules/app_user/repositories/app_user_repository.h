#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

#include "common/result.h"
#include "common/stream.h"
#include "domain/modules/app_user/entities/app_user_entity.h"

namespace domain {

// The one stored copy of the user, synced from the service and streamed.
class AppUserRepository {
public:
    virtual ~AppUserRepository() = default;
    // The stored user, or none, at once and after every change.
    virtual common::Stream<std::optional<AppUserEntity>> streamAppUser() = 0;
    virtual QCoro::Task<common::Result<common::Unit>> syncAppUser() = 0;
    // Sends the change, stores the answer, then syncs.
    virtual QCoro::Task<common::Result<common::Unit>> updateAppUser(AppUserEntity user) = 0;
    // The QR code of the user's card, a picture.
    virtual QCoro::Task<common::Result<QByteArray>> getShareLink() = 0;
};

}  // namespace domain
