#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QStringList>

#include "common/result.h"
#include "common/stream.h"
#include "conversation_domain/entities/attachment_entity.h"
#include "conversation_domain/entities/auto_notes_mode.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/poll_entity.h"
#include "conversation_domain/entities/shared_items_entity.h"
#include "conversation_domain/entities/unread_entity.h"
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

    // Queries: one request each (the members follow their pages). The
    // fetches of conversation lists, of one conversation and of the newest
    // page of messages also keep what they got in the chat cache of the
    // signed-in user's chat application.
    virtual Answer<ConversationsPageEntity> getConversations(std::optional<QString> cursor, bool agents,
                                                             QList<ConversationKind> kinds, qint64 limit,
                                                             std::optional<bool> meeting,
                                                             std::optional<QString> search) = 0;
    virtual Answer<ConversationsPageEntity> getAgentConversations(std::optional<QString> agentId,
                                                                  std::optional<QString> cursor, qint64 limit) = 0;
    virtual Answer<ConversationEntity> getConversation(QString id) = 0;
    // Every member, in the server's order, from at most 20 pages.
    virtual Answer<QList<ConversationMemberEntity>> getMembers(QString conversationId) = 0;
    virtual Answer<MessagesPageEntity> getMessages(QString conversationId, std::optional<qint64> beforeSeq,
                                                   qint64 limit) = 0;
    virtual Answer<ThreadPageEntity> getThread(QString conversationId, qint64 seq, std::optional<qint64> page,
                                               std::optional<qint64> beforeSeq, qint64 limit,
                                               std::optional<qint64> afterSeq) = 0;
    virtual Answer<QList<MessageEntity>> getPinnedMessages(QString conversationId) = 0;
    virtual Answer<SharedItemsPageEntity> getSharedItems(QString conversationId, std::optional<QString> cursor,
                                                         qint64 limit, SharedItemsTab tab) = 0;
    virtual Answer<UnreadSummaryEntity> getUnreadSummary() = 0;
    // None when no status is in force.
    virtual Answer<std::optional<MemberStatusEntity>> getMyStatus() = 0;
    virtual Answer<AutoNotesMode> getAutoNotes() = 0;

    // The cache alone, so that screens show data before the network answers.
    // The cached conversation as it changes: its current state on listening,
    // then each change. Without a chat application the stream has no source:
    // it delivers nothing and a listener's subscription is over at once.
    virtual common::Stream<ConversationEntity> watchConversation(QString conversationId) = 0;
    // The cached first page of the list of `kind` ("all" without a kind);
    // empty when nothing readable is cached. Never fails.
    virtual QCoro::Task<QList<ConversationEntity>> getCachedConversations(std::optional<ConversationKind> kind) = 0;
    // The cached newest page of the conversation, ascending by seq. Never fails.
    virtual QCoro::Task<QList<MessageEntity>> getCachedMessages(QString conversationId) = 0;
    // Empties the cache of every user (sign-out). A store error reaches the caller.
    virtual QCoro::Task<> clearCachedConversations() = 0;

    // Preferences kept across restarts; they never fail.
    virtual QCoro::Task<QStringList> getTabOrder() = 0;
    virtual QCoro::Task<> saveTabOrder(QStringList order) = 0;
    virtual QCoro::Task<QStringList> getRecentSearches() = 0;
};

}  // namespace conversation_domain
