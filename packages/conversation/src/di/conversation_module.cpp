#include "conversation/di/conversation_module.h"

#include "conversation/clipboard/copied_media.h"
#include "conversation/controllers/use_case_thread_queries.h"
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
    return locator;
}

}  // namespace conversation
