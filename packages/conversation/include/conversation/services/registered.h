#pragma once

#include <memory>

#include "common/service_locator.h"

namespace conversation {

// What the service locator holds of T; none when nothing is registered (the
// chat services then skip that step).
template <class T>
std::shared_ptr<T> registered() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// The locator's T, made and registered at the first ask: state that lives as
// long as the locator's wiring, so that a reset locator starts anew.
template <class T>
std::shared_ptr<T> registeredOrMade(common::ServiceLocator& locator = common::ServiceLocator::instance()) {
    if (!locator.isRegistered<T>()) locator.registerSingleton<T>(std::make_shared<T>());
    return locator.get<T>();
}

}  // namespace conversation
