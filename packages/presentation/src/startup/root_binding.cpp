#include "presentation/startup/root_binding.h"

#include <QPointer>

#include "presentation/device_manager/device_manager_controller.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "shared/framework/controller.h"

namespace presentation {

using shared::Controllers;

QCoro::Task<> RootBinding::dependencies() {
    Controllers::put(std::make_unique<MainEntryAppController>(), {}, true);
    auto* users = Controllers::put(std::make_unique<CurrentUserController>(), {}, true);
    // The same controller answers for the current user's view form to the
    // modules that cannot depend on this package.
    Controllers::alias<shared::ICurrentUserProvider>(users, {}, true);
    Controllers::put(std::make_unique<DeviceManagerController>(), {}, true);
    co_return;
}

// The accessors keep the found controller while it lives; a controller that
// was closed (tests reset the registry) is looked up again.
CurrentUserController& currentUserController() {
    static QPointer<CurrentUserController> bound;
    if (!bound || bound->isClosed()) bound = &Controllers::find<CurrentUserController>();
    return *bound;
}

MainEntryAppController& mainEntryAppController() {
    static QPointer<MainEntryAppController> bound;
    if (!bound || bound->isClosed()) bound = &Controllers::find<MainEntryAppController>();
    return *bound;
}

DeviceManagerController& deviceController() {
    static QPointer<DeviceManagerController> bound;
    if (!bound || bound->isClosed()) bound = &Controllers::find<DeviceManagerController>();
    return *bound;
}

}  // namespace presentation
