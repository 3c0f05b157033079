#pragma once

#include "common/service_locator.h"

namespace conversation {

// Registers what the thread controller takes from the locator beside the
// chat use cases: ThreadQueries over those use cases, a lazy singleton.
// Runs after conversation_domain::init. Gives the locator.
common::ServiceLocator& configureDependencies(common::ServiceLocator& locator);

}  // namespace conversation
