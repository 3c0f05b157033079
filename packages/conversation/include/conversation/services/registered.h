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

}  // namespace conversation
