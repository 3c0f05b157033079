#include "conversation/di/conversation_module.h"

#include "conversation/clipboard/copied_media.h"
#include "conversation/controllers/use_case_thread_queries.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/routing/conversation_app_router.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"

namespace conversation {

common::ServiceLocator& configureDependencies(common::ServiceLocator& locator) {
    locator.registerLazySingleton<ThreadQueries>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCaseThreadQueries>(l); });
    // The full-screen gallery copies its shown picture as an image. Only web
    // addresses are fetched: a gallery source never reads a local file.
    shared::FullscreenChatImagePage::setCopyImageHook([](QString source) -> QCoro::Task<bool> {
        co_return co_await CopiedMedia::copy(
            {CopiedMediaItem{std::move(source), QStringLiteral("image"), true, false}});
    });
    // The chat's calls go to the calls package.
    CallsAppRouter::openCallPageHook = [](const QString& conversationId, const QString& title, bool video) {
        live_kit::CallsAppRouter::openCallPage(conversationId, title, video);
    };
    CallsAppRouter::openJoinCallPageHook = [](const QString& callId, const QString& title, bool companion, bool video) {
        live_kit::CallsAppRouter::openJoinCallPage(callId, title, companion, video);
    };
    // The call page's "add people" picks colleagues with the chat's picker.
    live_kit::CallPage::callPeoplePicker() = &ConversationAppRouter::pickCallPeople;
    return locator;
}

}  // namespace conversation
