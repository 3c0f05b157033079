/*
 * Subscribes to the realtime stream, turns raw frames into typed events, and joins or leaves the
 * channel of a conversation. listen passes each payload on unparsed, and the receiver can hand it
 * to read, which tries the parsers one after another. Use cases are looked up with registered, and
 * a step whose use case comes back null is skipped.
 */
#include "conversation/controllers/thread_realtime.h"

#include "common/detach.h"
#include "conversation/services/registered.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace conversation {

namespace cd = conversation_domain;

// Holds the parsers so that read need not look them up for each frame. A null pointer means that
// kind of event is not recognised.
struct ThreadRealtime::Readers {
    void resolve() {
        agentDelta = registered<cd::ParseAgentDeltaUseCase>();
        memberRead = registered<cd::ParseMemberReadUseCase>();
        typing = registered<cd::ParseTypingEventUseCase>();
        deleted = registered<cd::ParseDeletedMessageUseCase>();
        attachment = registered<cd::ParseUpdatedAttachmentUseCase>();
        edited = registered<cd::ParseEditedMessageUseCase>();
        reaction = registered<cd::ParseReactionChangedUseCase>();
        presence = registered<cd::ParsePresenceChangedUseCase>();
        inCall = registered<cd::ParsePresenceInCallUseCase>();
        userStatus = registered<cd::ParseUserStatusUseCase>();
        poll = registered<cd::ParsePollChangedUseCase>();
        pinned = registered<cd::ParseMessagePinnedUseCase>();
        message = registered<cd::ParseRealtimeMessageUseCase>();
    }

    std::shared_ptr<cd::ParseAgentDeltaUseCase> agentDelta;
    std::shared_ptr<cd::ParseMemberReadUseCase> memberRead;
    std::shared_ptr<cd::ParseTypingEventUseCase> typing;
    std::shared_ptr<cd::ParseDeletedMessageUseCase> deleted;
    std::shared_ptr<cd::ParseUpdatedAttachmentUseCase> attachment;
    std::shared_ptr<cd::ParseEditedMessageUseCase> edited;
    std::shared_ptr<cd::ParseReactionChangedUseCase> reaction;
    std::shared_ptr<cd::ParsePresenceChangedUseCase> presence;
    std::shared_ptr<cd::ParsePresenceInCallUseCase> inCall;
    std::shared_ptr<cd::ParseUserStatusUseCase> userStatus;
    std::shared_ptr<cd::ParsePollChangedUseCase> poll;
    std::shared_ptr<cd::ParseMessagePinnedUseCase> pinned;
    std::shared_ptr<cd::ParseRealtimeMessageUseCase> message;
};

// The parsers are resolved here as well as in listen, so read works before the first subscription.
ThreadRealtime::ThreadRealtime() : m_readers(std::make_unique<Readers>()) { m_readers->resolve(); }

ThreadRealtime::~ThreadRealtime() = default;

// Can be called again: the earlier subscription is cancelled first, so a frame does not reach two
// callbacks. If the stream use case is absent, nothing is subscribed and the old callback stays
// cut off.
void ThreadRealtime::listen(std::function<void(const common::Json&)> onFrame, QObject* context) {
    m_subscription.cancel();
    // Looks the parsers up again to pick up those registered since construction.
    m_readers->resolve();
    const auto events = registered<websocket::StreamRealtimeEventsUseCase>();
    if (!events) return;
    m_subscription = events->call().listen(
        [onFrame = std::move(onFrame)](const websocket::RealtimeEvent& event) { onFrame(event.payload); }, context);
}

// The parsers are kept, so read still works and listen can start again.
void ThreadRealtime::stop() { m_subscription.cancel(); }

// The first parser that returns a value decides the event, so the order matters if a frame could
// suit more than one. The general message parser comes last, after the specific kinds.
ThreadRealtime::Event ThreadRealtime::read(const common::Json& frame) const {
    const Readers& r = *m_readers;
    if (r.agentDelta)
        if (auto delta = r.agentDelta->call(frame)) return std::move(*delta);
    if (r.memberRead)
        if (auto read = r.memberRead->call(frame)) return std::move(*read);
    if (r.typing)
        if (auto typing = r.typing->call(frame)) return std::move(*typing);
    if (r.deleted)
        if (auto deleted = r.deleted->call(frame)) return std::move(*deleted);
    if (r.attachment)
        if (auto updated = r.attachment->call(frame)) return std::move(*updated);
    // The wrapper tells an edit apart from a new message, which is wrapped in NewMessage below.
    if (r.edited)
        if (auto edited = r.edited->call(frame)) return EditedMessage{std::move(*edited)};
    if (r.reaction)
        if (auto reaction = r.reaction->call(frame)) return std::move(*reaction);
    if (r.presence)
        if (auto presence = r.presence->call(frame)) return std::move(*presence);
    if (r.inCall)
        if (auto inCall = r.inCall->call(frame)) return std::move(*inCall);
    if (r.userStatus)
        if (auto status = r.userStatus->call(frame)) return std::move(*status);
    if (r.poll)
        if (auto poll = r.poll->call(frame)) return std::move(*poll);
    if (r.pinned)
        if (auto pinned = r.pinned->call(frame)) return std::move(*pinned);
    if (r.message)
        if (auto message = r.message->call(frame)) return NewMessage{std::move(*message)};
    // No parser took the frame; the caller gets the empty alternative, not an error.
    return std::monostate{};
}

void ThreadRealtime::join(const QString& conversationId) {
    // The result of the call is not used, so the caller learns nothing about whether joining
    // worked.
    if (const auto subscribe = registered<websocket::SubscribeConversationUseCase>()) subscribe->call(conversationId);
}

void ThreadRealtime::leave(const QString& conversationId) {
    // Leaving runs detached, so the caller can go on or close without waiting for it.
    if (const auto unsubscribe = registered<websocket::UnsubscribeConversationUseCase>())
        common::detach(unsubscribe->call(conversationId), QStringLiteral("leaving a chat channel"));
}

}  // namespace conversation
