#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "conversation_domain/entities/attachment_entity.h"
#include "conversation_domain/entities/auto_notes_mode.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/poll_entity.h"
#include "conversation_domain/repositories/chat_event_parsers.h"
#include "conversation_domain/usecases/conversation_command_params.h"

namespace conversation_domain {

// The chat service as the chat use cases see it. Every operation completes
// with a failure or its value and never throws. It also reads the service's
// realtime frames (ChatEventParsers), so the parse use cases take it too.
class ConversationRepository : public virtual ChatEventParsers {
public:
    template <class T>
    using Answer = QCoro::Task<common::Result<T>>;
    using Done = Answer<common::Unit>;

    ~ConversationRepository() override = default;

    // Commands: one request each (the activity report may first make and
    // store this desktop's client id).
    virtual Answer<MessageEntity> sendMessage(SendMessageUseCaseParams params) = 0;
    virtual Answer<MessageEntity> editMessage(EditMessageUseCaseParams params) = 0;
    virtual Done deleteMessage(DeleteMessageUseCaseParams params) = 0;
    virtual Done forwardMessage(ForwardMessageUseCaseParams params) = 0;
    virtual Done setReaction(SetReactionUseCaseParams params) = 0;
    virtual Done setMessagePinned(SetMessagePinnedUseCaseParams params) = 0;
    virtual Answer<MessageEntity> createPoll(CreatePollUseCaseParams params) = 0;
    // The poll as the service answered it; none when the answer holds no
    // readable poll.
    virtual Answer<std::optional<PollEntity>> votePoll(VotePollUseCaseParams params) = 0;
    virtual Answer<std::optional<PollEntity>> closePoll(QString messageId) = 0;
    virtual Answer<ConversationEntity> createConversation(CreateConversationUseCaseParams params) = 0;
    virtual Answer<ConversationEntity> createDirectConversation(CreateDirectConversationUseCaseParams params) = 0;
    virtual Done addMembers(AddConversationMembersUseCaseParams params) = 0;
    virtual Done removeMember(RemoveConversationMemberUseCaseParams params) = 0;
    virtual Done renameConversation(RenameConversationUseCaseParams params) = 0;
    virtual Done setConversationArchived(ArchiveConversationUseCaseParams params) = 0;
    virtual Done muteConversation(MuteConversationUseCaseParams params) = 0;
    virtual Done unmuteConversation(UnmuteConversationUseCaseParams params) = 0;
    virtual Done markRead(MarkConversationReadUseCaseParams params) = 0;
    virtual Done markAllRead(MarkAllConversationsReadUseCaseParams params) = 0;
    virtual Done sendTyping(SendTypingUseCaseParams params) = 0;
    virtual Done sendActivity(SendActivityUseCaseParams params) = 0;
    // None clears the status.
    virtual Done setMyStatus(std::optional<MemberStatusEntity> status) = 0;
    virtual Done setAutoNotes(AutoNotesMode mode) = 0;

    // A local file as a new attachment: create, PUT the bytes, confirm. The
    // entity holds what is known locally; the service's full record comes
    // with the message that carries it.
    virtual Answer<AttachmentEntity> uploadAttachment(UploadAttachmentUseCaseParams params) = 0;
};

}  // namespace conversation_domain
