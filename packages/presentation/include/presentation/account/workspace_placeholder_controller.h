#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "shared/framework/base_getx_controller.h"
#include "super_domain/entities/current_user_entity.h"

namespace presentation {

// The placeholder workspace page's controller: the signed-in user, read once
// and then followed as it changes.
class WorkspacePlaceholderController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<std::optional<super_domain::CurrentUserEntity>> user{std::nullopt};

    // Follows the stored user and reads it once (nothing without the user's store).
    void start();

private:
    QCoro::Task<> load();

    common::Subscription m_subscription;
};

}  // namespace presentation
