#pragma once

#include <memory>

#include "common/service_locator.h"

namespace shared {

// The locator's T, made and registered at the first ask: state of one wiring
// that lives as long as the locator's registrations, so that a reset locator
// (a test's fresh one) starts anew. Hold the pointer across an await: a reset
// in between leaves the old state alive for the one who holds it.
template <class T>
std::shared_ptr<T> wiringState(common::ServiceLocator& locator = common::ServiceLocator::instance()) {
    if (!locator.isRegistered<T>()) locator.registerSingleton<T>(std::make_shared<T>());
    return locator.get<T>();
}

}  // namespace shared
