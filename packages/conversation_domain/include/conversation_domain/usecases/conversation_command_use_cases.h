/*
 * Turns the commands of the chat repository into use-case classes that a caller can hold and run
 * one at a time. One template keeps the shared repository and forwards call() to the repository
 * operation named in its type, and a macro derives a separate class from it for each command.
 * Control goes straight from call() to the repository, whose task returns to the caller, so
 * success or failure is decided there. Between calls a use case keeps no state but the repository
 * pointer.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "conversation_domain/repositories/conversation_repository.h"

namespace conversation_domain {

// A use case that hands its parameters to one operation of the
// ConversationRepository and its answer back unchanged.
template <class T, class Params, auto Operation>
class ConversationOperationUseCase : public common::UseCase<T, Params> {
public:
    // The repository must not be null, since call() dereferences it without a check. Use cases
    // built from the same pointer work on one shared repository.
    explicit ConversationOperationUseCase(std::shared_ptr<ConversationRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<T>> call(Params params) override {
        // Operation is a member pointer fixed at compile time, yet the call still reaches the
        // implementing class because the repository's operations are virtual. For VotePollUseCase
        // the line amounts to m_repository->votePoll(std::move(params)). This function is not a
        // coroutine, so params dies when it returns; the operation must therefore take its
        // parameter by value, as a reference would dangle once the task suspends.
        return ((*m_repository).*Operation)(std::move(params));
    }

private:
    // Keeps the repository alive as long as the use case. The task that call() returns gets no
    // share of it here, so some owner has to outlast a running call.
    std::shared_ptr<ConversationRepository> m_repository;
};

// One class per operation, so that each is registered under a type of its own.
#define QUORVEL_CONVERSATION_USE_CASE(Name, T, Params, operation)                                     \
    class Name : public ConversationOperationUseCase<T, Params, &ConversationRepository::operation> { \
    public:                                                                                           \
        using ConversationOperationUseCase::ConversationOperationUseCase;                             \
    };

// An operation listed here must take exactly one parameter and have no overloads, or its address
// could not be deduced as a template argument. The preprocessor splits arguments at commas even
// inside angle brackets, so a type such as a map of two types would need an alias first.
QUORVEL_CONVERSATION_USE_CASE(SendMessageUseCase, MessageEntity, SendMessageUseCaseParams, sendMessage)
QUORVEL_CONVERSATION_USE_CASE(EditMessageUseCase, MessageEntity, EditMessageUseCaseParams, editMessage)
QUORVEL_CONVERSATION_USE_CASE(DeleteMessageUseCase, common::Unit, DeleteMessageUseCaseParams, deleteMessage)
QUORVEL_CONVERSATION_USE_CASE(ForwardMessageUseCase, common::Unit, ForwardMessageUseCaseParams, forwardMessage)
QUORVEL_CONVERSATION_USE_CASE(SetReactionUseCase, common::Unit, SetReactionUseCaseParams, setReaction)
QUORVEL_CONVERSATION_USE_CASE(SetMessagePinnedUseCase, common::Unit, SetMessagePinnedUseCaseParams, setMessagePinned)
QUORVEL_CONVERSATION_USE_CASE(CreatePollUseCase, MessageEntity, CreatePollUseCaseParams, createPoll)
QUORVEL_CONVERSATION_USE_CASE(VotePollUseCase, std::optional<PollEntity>, VotePollUseCaseParams, votePoll)
QUORVEL_CONVERSATION_USE_CASE(ClosePollUseCase, std::optional<PollEntity>, QString, closePoll)
QUORVEL_CONVERSATION_USE_CASE(CreateConversationUseCase, ConversationEntity, CreateConversationUseCaseParams,
                              createConversation)
QUORVEL_CONVERSATION_USE_CASE(CreateDirectConversationUseCase, ConversationEntity,
                              CreateDirectConversationUseCaseParams, createDirectConversation)
QUORVEL_CONVERSATION_USE_CASE(AddConversationMembersUseCase, common::Unit, AddConversationMembersUseCaseParams,
                              addMembers)
QUORVEL_CONVERSATION_USE_CASE(RemoveConversationMemberUseCase, common::Unit, RemoveConversationMemberUseCaseParams,
                              removeMember)
QUORVEL_CONVERSATION_USE_CASE(RenameConversationUseCase, common::Unit, RenameConversationUseCaseParams,
                              renameConversation)
QUORVEL_CONVERSATION_USE_CASE(ArchiveConversationUseCase, common::Unit, ArchiveConversationUseCaseParams,
                              setConversationArchived)
QUORVEL_CONVERSATION_USE_CASE(MuteConversationUseCase, common::Unit, MuteConversationUseCaseParams, muteConversation)
QUORVEL_CONVERSATION_USE_CASE(UnmuteConversationUseCase, common::Unit, UnmuteConversationUseCaseParams,
                              unmuteConversation)
QUORVEL_CONVERSATION_USE_CASE(MarkConversationReadUseCase, common::Unit, MarkConversationReadUseCaseParams, markRead)
QUORVEL_CONVERSATION_USE_CASE(MarkAllConversationsReadUseCase, common::Unit, MarkAllConversationsReadUseCaseParams,
                              markAllRead)
QUORVEL_CONVERSATION_USE_CASE(SendTypingUseCase, common::Unit, SendTypingUseCaseParams, sendTyping)
QUORVEL_CONVERSATION_USE_CASE(SendActivityUseCase, common::Unit, SendActivityUseCaseParams, sendActivity)
QUORVEL_CONVERSATION_USE_CASE(SetMyStatusUseCase, common::Unit, std::optional<MemberStatusEntity>, setMyStatus)
QUORVEL_CONVERSATION_USE_CASE(SetAutoNotesUseCase, common::Unit, AutoNotesMode, setAutoNotes)
QUORVEL_CONVERSATION_USE_CASE(UploadAttachmentUseCase, AttachmentEntity, UploadAttachmentUseCaseParams,
                              uploadAttachment)

#undef QUORVEL_CONVERSATION_USE_CASE

}  // namespace conversation_domain
