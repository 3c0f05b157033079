#include "live_kit/calls/call_live_kit_controller.h"

#include <stdexcept>

namespace live_kit {

namespace {
CallLiveKitController::Factory& factorySlot() {
    static CallLiveKitController::Factory factory;
    return factory;
}
}  // namespace

void CallLiveKitController::installFactory(Factory factory) { factorySlot() = std::move(factory); }

bool CallLiveKitController::hasFactory() { return bool(factorySlot()); }

std::unique_ptr<CallLiveKitController> CallLiveKitController::create() {
    if (!factorySlot()) throw std::logic_error("no call controller factory is installed");
    auto controller = factorySlot()();
    if (!controller) throw std::logic_error("the call controller factory made nothing");
    return controller;
}

}  // namespace live_kit
