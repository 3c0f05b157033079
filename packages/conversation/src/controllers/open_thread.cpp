#include "conversation/controllers/open_thread.h"

#include "conversation/controllers/messages_controller.h"

namespace conversation {

OpenThread& OpenThread::of(common::ServiceLocator& locator) {
    if (!locator.isRegistered<OpenThread>()) locator.registerSingleton(std::make_shared<OpenThread>());
    return *locator.get<OpenThread>();
}

}  // namespace conversation
