#pragma once

#include <memory>

#include "common/service_locator.h"

namespace networking {

// The locator's T, made and registered at the first ask: state that lives as
// long as the locator's wiring, so that a reset locator starts anew.
template <class T>
std::shared_ptr<T> wired(common::ServiceLocator& locator = common::ServiceLocator::instance()) {
    if (!locator.isRegistered<T>()) locator.registerSingleton<T>(std::make_shared<T>());
    return locator.get<T>();
}

}  // namespace networking
