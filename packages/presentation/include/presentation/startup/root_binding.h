#pragma once

#include <qcoro/qcorotask.h>

namespace presentation {

class CurrentUserController;
class MainEntryAppController;
class DeviceManagerController;

// Registers the app-wide controllers of start-up, in this order: the start-up
// controller, the current-user controller (also as shared::ICurrentUserProvider),
// the device manager controller. The entry awaits it after the data wiring.
struct RootBinding {
    static QCoro::Task<> dependencies();
};

// The registered controllers, as the controller registry holds them now.
CurrentUserController& currentUserController();
MainEntryAppController& mainEntryAppController();
DeviceManagerController& deviceController();

}  // namespace presentation
