#include "conversation_screens/di/chat_screens_module.h"

#include "common/detach.h"
#include "conversation/clipboard/copied_media.h"
#include "conversation/di/conversation_module.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/widgets/video_player_page.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/framework/app_router.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"

namespace conversation {

common::ServiceLocator& configureScreenDependencies(common::ServiceLocator& locator) {
    configureDependencies(locator);
    // The full-screen gallery copies its shown picture as an image. Only web
    // addresses are fetched: a gallery source never reads a local file.
    shared::FullscreenChatImagePage::setCopyImageHook([](QString source) -> QCoro::Task<bool> {
        co_return co_await CopiedMedia::copy(
            {CopiedMediaItem{std::move(source), QStringLiteral("image"), true, false}});
    });
    // A video of the chat plays in the player page when a window can show it.
    VideoPlayerScreen::of()->openHook = [](const QString& name, const QString& source, bool ownUnsentFile) {
        QWidget* context = shared::AppRouter::currentContext();
        if (!context) return false;
        common::detach(VideoPlayerPage::open(context, name, source, {{}, ownUnsentFile}),
                       QStringLiteral("open a video"));
        return true;
    };
    // The chat's calls go to the calls package.
    CallsAppRouter::of()->openCallPageHook = [](const QString& conversationId, const QString& title, bool video) {
        live_kit::CallsAppRouter::openCallPage(conversationId, title, video);
    };
    CallsAppRouter::of()->openJoinCallPageHook = [](const QString& callId, const QString& title, bool companion,
                                                    bool video) {
        live_kit::CallsAppRouter::openJoinCallPage(callId, title, companion, video);
    };
    // The call page's "add people" picks colleagues with the chat's picker.
    live_kit::CallPage::callPeoplePicker() = &ConversationAppRouter::pickCallPeople;
    return locator;
}

}  // namespace conversation
