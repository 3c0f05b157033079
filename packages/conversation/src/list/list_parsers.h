#pragma once

#include <memory>

#include "conversation/list/conversations_controller.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"

namespace conversation {

// The chat event readers the conversation list tries on every frame, in
// their order; taken from the service locator when it starts listening (a
// reader that is not registered is skipped).
struct ConversationsController::Parsers {
    void resolve() {
        added = registered<conversation_domain::ParseAddedConversationUseCase>();
        unread = registered<conversation_domain::ParseUnreadChangedUseCase>();
        readAll = registered<conversation_domain::ParseReadAllUseCase>();
        deleted = registered<conversation_domain::ParseDeletedMessageUseCase>();
        edited = registered<conversation_domain::ParseEditedMessageUseCase>();
        presence = registered<conversation_domain::ParsePresenceChangedUseCase>();
        inCall = registered<conversation_domain::ParsePresenceInCallUseCase>();
        userStatus = registered<conversation_domain::ParseUserStatusUseCase>();
    }

    std::shared_ptr<conversation_domain::ParseAddedConversationUseCase> added;
    std::shared_ptr<conversation_domain::ParseUnreadChangedUseCase> unread;
    std::shared_ptr<conversation_domain::ParseReadAllUseCase> readAll;
    std::shared_ptr<conversation_domain::ParseDeletedMessageUseCase> deleted;
    std::shared_ptr<conversation_domain::ParseEditedMessageUseCase> edited;
    std::shared_ptr<conversation_domain::ParsePresenceChangedUseCase> presence;
    std::shared_ptr<conversation_domain::ParsePresenceInCallUseCase> inCall;
    std::shared_ptr<conversation_domain::ParseUserStatusUseCase> userStatus;
};

}  // namespace conversation
