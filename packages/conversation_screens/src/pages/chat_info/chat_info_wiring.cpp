/*
 * Fills the callback slots of the messages page and the conversation list, so that they can open
 * the chat info page, the profile panel and the chat settings sheet. The callbacks are stored in
 * shared objects, so this has to run before a slot is used.
 */
#include "common/detach.h"
#include "conversation_screens/list/conversation_list_openers.h"
#include "conversation_screens/pages/chat_info/chat_info_page.h"
#include "conversation_screens/pages/chat_info/chat_profile_panel.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/routing/chat_pages.h"
#include "conversation_screens/routing/people_screens.h"

namespace conversation {

void installChatInfoScreens() {
    MessagesPageSlots& hooks = *MessagesPageSlots::of();
    hooks.openChatInfoPage = [](QWidget*, const QString& conversationId) {
        ConversationAppRouter::openChatInfoPage(conversationId);
    };
    hooks.profilePanel = [](const QString& conversationId, std::function<void()> close,
                            const std::optional<QString>& subtitle, const std::optional<QColor>& color) -> QWidget* {
        // No parent is passed here, so the caller has to place the panel in its own layout or
        // delete it.
        return new ChatProfilePanel(conversationId, std::move(close), subtitle, color);
    };
    ConversationListOpeners::of()->chatSettings = [](const ConversationViewItem& row) {
        // A kind this program does not know offers no settings.
        if (!row.kind) return;
        common::detach(ConversationAppRouter::openChatSettingsSheet(row.id, row.isMuted, *row.kind),
                       QStringLiteral("chat settings"));
    };
}

}  // namespace conversation
