#pragma once

#include "common/service_locator.h"

namespace conversation_domain {

// Registers every chat, meeting and user use case as a lazy singleton, each
// built with its repository from the locator at its first lookup: the five
// meeting use cases first, then the chat use cases in alphabetical order,
// then GetUsersUseCase. The chat data registration must run first (see
// conversation_data::configureDependencies); neither runs twice on one
// locator. Gives the locator.
common::ServiceLocator& init(common::ServiceLocator& locator);

}  // namespace conversation_domain
