/*
 * Wires the conversation screens at start-up, opens the list as a page and clears its cache. The
 * start-up step lets the host register first and then adds only what it finds missing, so the
 * host's own choices win.
 */
#include "conversation_screens/di/conversation_app_module.h"

#include "common/detach.h"
#include "conversation/controllers/thread_queries.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/list/conversations_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"

namespace conversation {

QCoro::Task<> initConversation(common::ServiceLocator& locator,
                               std::function<QCoro::Task<>(common::ServiceLocator&)> initDi) {
    // Awaited before the checks below, which must see what the host has registered; an empty
    // function is skipped.
    if (initDi) co_await initDi(locator);
    // One type stands for the whole set here: a host that registers ThreadQueries itself also gets
    // none of the hooks that configureScreenDependencies installs.
    if (!locator.isRegistered<ThreadQueries>()) configureScreenDependencies(locator);
    // A list controller without a tag, made on its first lookup; the kept
    // one under "conversations" is another instance.
    if (!shared::Controllers::isRegistered<ConversationsController>())
        shared::Controllers::lazyPut<ConversationsController>(
            [] { return std::make_unique<ConversationsController>(); });
}

QCoro::Task<> ConversationAppModule::init(common::ServiceLocator& locator) {
    co_await initConversation(locator, m_initDi);
}

void ConversationAppModule::open() {
    auto* page = new ConversationsPage({.showNavBar = true});
    common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("open the conversations"));
}

QCoro::Task<> clearConversationsCache(common::ServiceLocator& locator) {
    co_await locator.get<conversation_domain::ClearCachedConversationsUseCase>()->call();
}

// Without a version the result is an empty object, not a field holding null.
common::Json SupportPageContext::pageContext() const {
    if (!frontendVersion) return common::Json::object();
    return common::Json{{"frontend_version", frontendVersion->toStdString()}};
}

}  // namespace conversation
