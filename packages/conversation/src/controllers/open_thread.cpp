/*
 * Hands out the OpenThread instance kept as wiring state for the given locator.
 */
#include "conversation/controllers/open_thread.h"

#include "conversation/controllers/messages_controller.h"

namespace conversation {

OpenThread& OpenThread::of(common::ServiceLocator& locator) { return *common::wiringState<OpenThread>(locator); }

}  // namespace conversation
