#include "conversation/routing/conversation_app_router.h"

#include "common/detach.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/pages/messages/messages_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace conversation {

namespace {

void pushPage(MessagesPageParams params) {
    if (!shared::AppRouter::navigator()) return;
    common::detach(shared::AppRouter::pushSlideRightAny(new MessagesPage(std::move(params))),
                   QStringLiteral("messages page"));
}

}  // namespace

void ConversationAppRouter::openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    if (!navigator) return;
    MessagesController* open = MessagesController::open;
    QWidget* route = open ? open->pageRoute.data() : nullptr;
    if (open && !open->threadSeq && open->conversationId == conversationId && route && navigator->isAncestorOf(route)) {
        // The open page: close what stands above it.
        bool found = false;
        for (int guard = navigator->depth(); guard > 0; --guard) {
            const shared::Route* top = navigator->topRoute();
            if (!top) break;
            if (top->widget() == route || (top->widget() && top->widget()->isAncestorOf(route))) {
                found = true;
                break;
            }
            navigator->pop();
        }
        if (found) {
            if (focusSeq) open->focusMessage(*focusSeq);
            return;
        }
    }
    pushPage({conversationId, std::nullopt, std::nullopt, focusSeq, false});
}

void ConversationAppRouter::openThreadPage(const QString& conversationId, qint64 threadSeq) {
    pushPage({conversationId, std::nullopt, threadSeq, std::nullopt, false});
}

void ConversationAppRouter::openNewAgentChat(const QString& agentId) {
    pushPage({QString(), agentId, std::nullopt, std::nullopt, false});
}

}  // namespace conversation
