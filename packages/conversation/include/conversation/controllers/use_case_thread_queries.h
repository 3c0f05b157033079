/*
 * Joins the thread controller's abstract reads to the chat domain: the constructor resolves the
 * use cases once, and later reads go through the kept pointers without asking the locator again.
 * The use cases must therefore be registered before this object is made, and one registered
 * afterwards does not reach it.
 */
#pragma once

#include <memory>

#include "common/service_locator.h"
#include "conversation/controllers/thread_queries.h"

namespace conversation_domain {
// Names are enough here because a shared_ptr member may point to an incomplete type; code that
// calls a use case needs its full definition.
class GetMessagesUseCase;
class GetCachedMessagesUseCase;
class GetThreadUseCase;
class GetConversationUseCase;
class WatchConversationUseCase;
class GetPinnedMessagesUseCase;
class GetConversationMembersUseCase;
}  // namespace conversation_domain

namespace conversation {

// The thread controller's reads, each handed to its query use case of the
// chat domain.
class UseCaseThreadQueries : public ThreadQueries {
public:
    // Takes the seven use cases from `locator`.
    explicit UseCaseThreadQueries(common::ServiceLocator& locator);
    ~UseCaseThreadQueries() override;

    // The id comes by value so that a coroutine keeps its own copy; a reference could dangle after
    // a suspension.
    QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(QString conversationId,
                                                                                     std::optional<qint64> beforeSeq,
                                                                                     qint64 limit) override;
    // With no Result around the list, a caller cannot tell a failed cache read from an empty
    // cache.
    QCoro::Task<QList<conversation_domain::MessageEntity>> getCachedMessages(QString conversationId) override;
    QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(QString conversationId, qint64 postSeq,
                                                                                 std::optional<qint64> beforeSeq,
                                                                                 qint64 limit) override;
    QCoro::Task<common::Result<conversation_domain::ConversationEntity>> getConversation(QString id) override;
    common::Stream<conversation_domain::ConversationEntity> watchConversation(QString id) override;
    QCoro::Task<common::Result<QList<conversation_domain::MessageEntity>>> getPinnedMessages(QString id) override;
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString id) override;

private:
    // Shared ownership keeps the use cases alive here even after the locator lets them go.
    std::shared_ptr<conversation_domain::GetMessagesUseCase> m_getMessages;
    std::shared_ptr<conversation_domain::GetCachedMessagesUseCase> m_getCachedMessages;
    std::shared_ptr<conversation_domain::GetThreadUseCase> m_getThread;
    std::shared_ptr<conversation_domain::GetConversationUseCase> m_getConversation;
    std::shared_ptr<conversation_domain::WatchConversationUseCase> m_watchConversation;
    std::shared_ptr<conversation_domain::GetPinnedMessagesUseCase> m_getPinnedMessages;
    std::shared_ptr<conversation_domain::GetConversationMembersUseCase> m_getMembers;
};

}  // namespace conversation
