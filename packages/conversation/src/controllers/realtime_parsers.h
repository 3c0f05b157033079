/*
 * Gathers the use cases that read chat events into one set of shared pointers for the thread
 * controller. resolve() fills the set from the global service locator through find(), and it has
 * to run before the pointers are used, since they start out null. After that the locator is not
 * asked again, so a reader registered later is missed until the next resolve().
 */
#pragma once

#include <memory>

#include "common/service_locator.h"
#include "conversation/controllers/messages_controller.h"

namespace conversation {

// The chat event readers that the thread controller tries on every frame, in
// their order; taken from the service locator when the controller starts
// listening (a reader that is not registered is skipped).
struct MessagesController::Parsers {
    // Asks isRegistered() first, so that a missing reader gives null instead of a lookup of
    // something the locator does not have.
    template <class T>
    static std::shared_ptr<T> find() {
        auto& locator = common::ServiceLocator::instance();
        return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
    }

    // Each lookup sets its own field only, so their order here does not matter. Running it again
    // replaces every pointer, also with null where a reader is no longer registered.
    void resolve() {
        agentDelta = find<conversation_domain::ParseAgentDeltaUseCase>();
        memberRead = find<conversation_domain::ParseMemberReadUseCase>();
        typing = find<conversation_domain::ParseTypingEventUseCase>();
        deleted = find<conversation_domain::ParseDeletedMessageUseCase>();
        attachment = find<conversation_domain::ParseUpdatedAttachmentUseCase>();
        edited = find<conversation_domain::ParseEditedMessageUseCase>();
        reaction = find<conversation_domain::ParseReactionChangedUseCase>();
        presence = find<conversation_domain::ParsePresenceChangedUseCase>();
        inCall = find<conversation_domain::ParsePresenceInCallUseCase>();
        userStatus = find<conversation_domain::ParseUserStatusUseCase>();
        poll = find<conversation_domain::ParsePollChangedUseCase>();
        pinned = find<conversation_domain::ParseMessagePinnedUseCase>();
        message = find<conversation_domain::ParseRealtimeMessageUseCase>();
    }

    // Any of these can be null, so check before each use. The shared ownership keeps a reader
    // alive while this set holds it.
    std::shared_ptr<conversation_domain::ParseAgentDeltaUseCase> agentDelta;
    std::shared_ptr<conversation_domain::ParseMemberReadUseCase> memberRead;
    std::shared_ptr<conversation_domain::ParseTypingEventUseCase> typing;
    std::shared_ptr<conversation_domain::ParseDeletedMessageUseCase> deleted;
    std::shared_ptr<conversation_domain::ParseUpdatedAttachmentUseCase> attachment;
    std::shared_ptr<conversation_domain::ParseEditedMessageUseCase> edited;
    std::shared_ptr<conversation_domain::ParseReactionChangedUseCase> reaction;
    std::shared_ptr<conversation_domain::ParsePresenceChangedUseCase> presence;
    std::shared_ptr<conversation_domain::ParsePresenceInCallUseCase> inCall;
    std::shared_ptr<conversation_domain::ParseUserStatusUseCase> userStatus;
    std::shared_ptr<conversation_domain::ParsePollChangedUseCase> poll;
    std::shared_ptr<conversation_domain::ParseMessagePinnedUseCase> pinned;
    std::shared_ptr<conversation_domain::ParseRealtimeMessageUseCase> message;
};

}  // namespace conversation
