#pragma once

#include <memory>

#include "common/http/http_client.h"
#include "conversation_data/api/conversation_api_service.h"
#include "conversation_data/local/conversation_preferences_source.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_domain/repositories/conversation_repository.h"

namespace conversation_data {

// The chat service behind the chat use cases. Every operation catches what it
// throws: the HTTP client's error becomes a ServerFailure with the answer's
// body and status (-1 without an answer), anything else an OtherFailure.
// Commands log nothing and retry nothing. The realtime frames are read by
// ChatEventParsersImpl.
class ConversationRepositoryImpl : public conversation_domain::ConversationRepository, public ChatEventParsersImpl {
public:
    // `chatDio` is the client of `api`'s kind, used for uploads to the chat
    // service's own address; `uploadDio` sends to any other address.
    ConversationRepositoryImpl(std::shared_ptr<ConversationApiService> api, common::HttpClientPtr chatDio,
                               common::HttpClientPtr uploadDio,
                               std::shared_ptr<ConversationPreferencesSource> preferences);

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

private:
    // Runs a poll request and reads the poll from its answer.
    Answer<std::optional<conversation_domain::PollEntity>> pollRequest(
        std::function<QCoro::Task<common::Json>()> request);
    QCoro::Task<QString> activityClientId();

    std::shared_ptr<ConversationApiService> m_api;
    common::HttpClientPtr m_chatDio;
    common::HttpClientPtr m_uploadDio;
    std::shared_ptr<ConversationPreferencesSource> m_preferences;
};

}  // namespace conversation_data
