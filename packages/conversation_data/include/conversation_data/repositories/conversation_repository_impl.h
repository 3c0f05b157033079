#pragma once

#include <memory>

#include "common/http/http_client.h"
#include "common/session/auth_session.h"
#include "conversation_data/api/conversation_api_service.h"
#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/local/conversation_preferences_source.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_domain/repositories/conversation_repository.h"

namespace conversation_data {

// The chat service behind the chat use cases. Every operation catches what it
// throws: the HTTP client's error becomes a ServerFailure with the answer's
// body and status (-1 without an answer), anything else an OtherFailure.
// Commands log nothing and retry nothing. The realtime frames are read by
// ChatEventParsersImpl.
//
// The fetches keep what they got in the chat cache under the scope of the
// session's "chat" application: the SHA-256 of its token, in lowercase hex.
// Without that application nothing is written, the cached reads are empty
// and the watch has no source. The scope is taken before the request and
// again before each write: when the session changed meanwhile (sign-out, a
// new organisation) the answer is not written. A cache write that fails is
// logged and the fetched value is still answered.

class ConversationRepositoryImpl : public conversation_domain::ConversationRepository, public ChatEventParsersImpl {
public:
    // `chatDio` is the client of `api`'s kind, used for uploads to the chat
    // service's own address; `uploadDio` sends to any other address.
    ConversationRepositoryImpl(std::shared_ptr<ConversationApiService> api, common::HttpClientPtr chatDio,
                               common::HttpClientPtr uploadDio,
                               std::shared_ptr<ConversationPreferencesSource> preferences,
                               std::shared_ptr<ConversationsLocalSource> conversationsLocal,
                               std::shared_ptr<MessagesLocalSource> messagesLocal,
                               std::shared_ptr<common::AuthSession> session);

    Answer<conversation_domain::MessageEntity> sendMessage(
        conversation_domain::SendMessageUseCaseParams params) override;
    Answer<conversation_domain::MessageEntity> editMessage(
        conversation_domain::EditMessageUseCaseParams params) override;
    Done deleteMessage(conversation_domain::DeleteMessageUseCaseParams params) override;
    Done forwardMessage(conversation_domain::ForwardMessageUseCaseParams params) override;
    Done setReaction(conversation_domain::SetReactionUseCaseParams params) override;
    Done setMessagePinned(conversation_domain::SetMessagePinnedUseCaseParams params) override;
    Answer<conversation_domain::MessageEntity> createPoll(conversation_domain::CreatePollUseCaseParams params) override;
    Answer<std::optional<conversation_domain::PollEntity>> votePoll(
        conversation_domain::VotePollUseCaseParams params) override;
    Answer<std::optional<conversation_domain::PollEntity>> closePoll(QString messageId) override;
    Answer<conversation_domain::ConversationEntity> createConversation(
        conversation_domain::CreateConversationUseCaseParams params) override;
    Answer<conversation_domain::ConversationEntity> createDirectConversation(
        conversation_domain::CreateDirectConversationUseCaseParams params) override;
    Done addMembers(conversation_domain::AddConversationMembersUseCaseParams params) override;
    Done removeMember(conversation_domain::RemoveConversationMemberUseCaseParams params) override;
    Done renameConversation(conversation_domain::RenameConversationUseCaseParams params) override;
    Done setConversationArchived(conversation_domain::ArchiveConversationUseCaseParams params) override;
    Done muteConversation(conversation_domain::MuteConversationUseCaseParams params) override;
    Done unmuteConversation(conversation_domain::UnmuteConversationUseCaseParams params) override;
    Done markRead(conversation_domain::MarkConversationReadUseCaseParams params) override;
    Done markAllRead(conversation_domain::MarkAllConversationsReadUseCaseParams params) override;
    Done sendTyping(conversation_domain::SendTypingUseCaseParams params) override;
    Done sendActivity(conversation_domain::SendActivityUseCaseParams params) override;
    Done setMyStatus(std::optional<conversation_domain::MemberStatusEntity> status) override;
    Done setAutoNotes(conversation_domain::AutoNotesMode mode) override;

    // The PUT goes through `chatDio`, with its application token and
    // authorisation, only when the upload address has the chat service's
    // scheme, host and port; otherwise through `uploadDio`.
    Answer<conversation_domain::AttachmentEntity> uploadAttachment(
        conversation_domain::UploadAttachmentUseCaseParams params) override;

    // The first page of a list of at most one kind (no search, no cursor, not
    // the meetings) replaces the cached list ("all" without a kind); every
    // page writes the details of its conversations.
    Answer<conversation_domain::ConversationsPageEntity> getConversations(
        std::optional<QString> cursor, bool agents, QList<conversation_domain::ConversationKind> kinds, qint64 limit,
        std::optional<bool> meeting, std::optional<QString> search) override;
    Answer<conversation_domain::ConversationsPageEntity> getAgentConversations(std::optional<QString> agentId,
                                                                               std::optional<QString> cursor,
                                                                               qint64 limit) override;
    // Refreshes the conversation in every cached list and its details.
    Answer<conversation_domain::ConversationEntity> getConversation(QString id) override;
    Answer<QList<conversation_domain::ConversationMemberEntity>> getMembers(QString conversationId) override;
    // The newest page (no `beforeSeq`) replaces the conversation's cached
    // messages, sorted by seq; the answer keeps the server's order.
    Answer<conversation_domain::MessagesPageEntity> getMessages(QString conversationId, std::optional<qint64> beforeSeq,
                                                                qint64 limit) override;
    Answer<conversation_domain::ThreadPageEntity> getThread(QString conversationId, qint64 seq,
                                                            std::optional<qint64> page, std::optional<qint64> beforeSeq,
                                                            qint64 limit, std::optional<qint64> afterSeq) override;
    Answer<QList<conversation_domain::MessageEntity>> getPinnedMessages(QString conversationId) override;
    Answer<conversation_domain::SharedItemsPageEntity> getSharedItems(QString conversationId,
                                                                      std::optional<QString> cursor, qint64 limit,
                                                                      conversation_domain::SharedItemsTab tab) override;
    Answer<conversation_domain::UnreadSummaryEntity> getUnreadSummary() override;
    // A 404 answers none.
    Answer<std::optional<conversation_domain::MemberStatusEntity>> getMyStatus() override;
    Answer<conversation_domain::AutoNotesMode> getAutoNotes() override;

    common::Stream<conversation_domain::ConversationEntity> watchConversation(QString conversationId) override;
    QCoro::Task<QList<conversation_domain::ConversationEntity>> getCachedConversations(
        std::optional<conversation_domain::ConversationKind> kind) override;
    QCoro::Task<QList<conversation_domain::MessageEntity>> getCachedMessages(QString conversationId) override;
    QCoro::Task<> clearCachedConversations() override;

    QCoro::Task<QStringList> getTabOrder() override;
    QCoro::Task<> saveTabOrder(QStringList order) override;
    QCoro::Task<QStringList> getRecentSearches() override;

    // The cache scope of the session as it is now; none without a "chat" application.
    std::optional<QString> cacheScope() const;

private:
    // The cache scope of `session` as it is now.
    static std::optional<QString> cacheScopeOf(const common::AuthSession* session);
    // Runs `write` under `scope` unless there is none or the session moved
    // to another scope; logs what it throws. It needs nothing of the
    // repository, which may be gone by the time an answer comes.
    static QCoro::Task<> writeThrough(std::shared_ptr<common::AuthSession> session, std::optional<QString> scope,
                                      std::function<QCoro::Task<>(const QString&)> write);

    // Runs a poll request and reads the poll from its answer.
    Answer<std::optional<conversation_domain::PollEntity>> pollRequest(
        std::function<QCoro::Task<common::Json>()> request);
    QCoro::Task<QString> activityClientId();

    std::shared_ptr<ConversationApiService> m_api;
    common::HttpClientPtr m_chatDio;
    common::HttpClientPtr m_uploadDio;
    std::shared_ptr<ConversationPreferencesSource> m_preferences;
    std::shared_ptr<ConversationsLocalSource> m_conversationsLocal;
    std::shared_ptr<MessagesLocalSource> m_messagesLocal;
    std::shared_ptr<common::AuthSession> m_session;
};

}  // namespace conversation_data
