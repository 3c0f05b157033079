#pragma once

#include "common/service_locator.h"

namespace conversation {

// The chat screens' wiring: the thread engine's registrations
// (configureDependencies), then the hooks through which the engine and its
// neighbours open the chat's screens (the video player, the calls pages,
// the gallery's copy, the call page's people picker). Gives the locator.
common::ServiceLocator& configureScreenDependencies(common::ServiceLocator& locator);

}  // namespace conversation
