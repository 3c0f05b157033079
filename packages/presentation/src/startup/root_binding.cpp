#include "presentation/startup/root_binding.h"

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

CurrentUserController& currentUserController() { return Controllers::find<CurrentUserController>(); }

MainEntryAppController& mainEntryAppController() { return Controllers::find<MainEntryAppController>(); }

DeviceManagerController& deviceController() { return Controllers::find<DeviceManagerController>(); }

}  // namespace presentation
