/*
 * Registers UseCaseThreadQueries as a lazy ThreadQueries singleton, so its use cases are looked up
 * on first use, not here.
 */
#include "conversation/di/conversation_module.h"

#include "conversation/controllers/use_case_thread_queries.h"

namespace conversation {

common::ServiceLocator& configureDependencies(common::ServiceLocator& locator) {
    locator.registerLazySingleton<ThreadQueries>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCaseThreadQueries>(l); });
    return locator;
}

}  // namespace conversation
