#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/service_locator.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"

namespace shared {

// A feature module that starts lazily. The module registry files it under
// eventTag ("openConversations", "openCrm", ...), runs init at most once and
// calls open to show its first page.
class AppModule {
public:
    virtual ~AppModule() = default;
    virtual QString eventTag() const = 0;
    virtual QCoro::Task<> init(common::ServiceLocator& locator) = 0;
    virtual void open() = 0;
};

// Implemented by the controller that knows who is signed in.
class ICurrentUserProvider {
public:
    virtual ~ICurrentUserProvider() = default;
    // None while nobody is signed in.
    virtual const Rx<std::optional<CurrentUserModel>>& coreUserModel() const = 0;
};

// Bound at the first read to the registered instance, and kept for the run.
// Throws ControllerNotFound when read before the registration.
ICurrentUserProvider& currentUserProvider();
MainSuperAppController& mainSuperAppController();

// The framework's start-up registrations.
struct RootBinding {
    static void dependencies();
};

// Registers the app-wide controllers and loads the texts of `storedLanguage`
// (the user's stored language; "en" when none).
void initShared(const std::optional<QString>& storedLanguage = std::nullopt);

}  // namespace shared
