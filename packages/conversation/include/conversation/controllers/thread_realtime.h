#pragma once

#include <functional>
#include <memory>
#include <variant>

#include <QObject>
#include <QString>

#include "common/json.h"
#include "common/stream.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/realtime_event_entities.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"

namespace conversation {

// The realtime side of an open chat: it takes the frames of every joined
// channel and reads each with the chat event readers in a fixed order, the
// first that knows the frame deciding what it is. The readers come from the
// service locator when it starts listening; one that is not registered is
// skipped.
class ThreadRealtime {
public:
    struct EditedMessage {
        conversation_domain::MessageEntity message;
    };
    struct NewMessage {
        conversation_domain::MessageEntity message;
    };
    // What a frame is; monostate when no reader knows it.
    using Event =
        std::variant<std::monostate, conversation_domain::AgentDeltaEntity, conversation_domain::MemberReadEvent,
                     conversation_domain::TypingEventEntity, conversation_domain::DeletedMessageEvent,
                     conversation_domain::AttachmentUpdatedEvent, EditedMessage,
                     conversation_domain::ReactionChangedEvent, conversation_domain::PresenceChangedEvent,
                     conversation_domain::PresenceInCallEvent, conversation_domain::UserStatusEvent,
                     conversation_domain::PollChangedEvent, conversation_domain::MessagePinnedEvent, NewMessage>;

    ThreadRealtime();
    ~ThreadRealtime();

    // Takes the readers again and hands every frame to `onFrame` while
    // `context` lives, until `stop`; nothing without a realtime connection.
    void listen(std::function<void(const common::Json&)> onFrame, QObject* context);
    void stop();
    Event read(const common::Json& frame) const;

    // Joins and leaves a conversation's channel on the realtime connection;
    // nothing without one.
    static void join(const QString& conversationId);
    static void leave(const QString& conversationId);

private:
    struct Readers;
    std::unique_ptr<Readers> m_readers;
    common::Subscription m_subscription;
};

}  // namespace conversation
