/*
 * Answers the thread's queries by passing them to the matching use cases. The methods build the
 * parameters and hand back the use case's own task or stream, without awaiting it, caching or
 * handling errors here. Failures therefore reach the caller inside the Result, where the return
 * type has one.
 */
#include "conversation/controllers/use_case_thread_queries.h"

#include "conversation_domain/usecases/conversation_query_use_cases.h"

namespace conversation {

using namespace conversation_domain;
using common::Result;

// The use cases are looked up once, at construction, and kept; one registered later under the same
// type is not picked up by this object.
UseCaseThreadQueries::UseCaseThreadQueries(common::ServiceLocator& locator)
    : m_getMessages(locator.get<GetMessagesUseCase>()),
      m_getCachedMessages(locator.get<GetCachedMessagesUseCase>()),
      m_getThread(locator.get<GetThreadUseCase>()),
      m_getConversation(locator.get<GetConversationUseCase>()),
      m_watchConversation(locator.get<WatchConversationUseCase>()),
      m_getPinnedMessages(locator.get<GetPinnedMessagesUseCase>()),
      m_getMembers(locator.get<GetConversationMembersUseCase>()) {}

UseCaseThreadQueries::~UseCaseThreadQueries() = default;

QCoro::Task<Result<MessagesPageEntity>> UseCaseThreadQueries::getMessages(QString conversationId,
                                                                          std::optional<qint64> beforeSeq,
                                                                          qint64 limit) {
    // The parameters are filled by position, with limit ahead of beforeSeq, the reverse of this
    // method's own order.
    return m_getMessages->call({std::move(conversationId), limit, beforeSeq});
}

// The return type is a plain list, so unlike getMessages it has no failure value to check.
QCoro::Task<QList<MessageEntity>> UseCaseThreadQueries::getCachedMessages(QString conversationId) {
    return m_getCachedMessages->call({std::move(conversationId)});
}

QCoro::Task<Result<ThreadPageEntity>> UseCaseThreadQueries::getThread(QString conversationId, qint64 postSeq,
                                                                      std::optional<qint64> beforeSeq, qint64 limit) {
    GetThreadUseCaseParams params;
    params.conversationId = std::move(conversationId);
    // postSeq names the post whose thread is read, while beforeSeq is the optional bound for
    // paging within its replies.
    params.seq = postSeq;
    params.limit = limit;
    params.beforeSeq = beforeSeq;
    return m_getThread->call(std::move(params));
}

QCoro::Task<Result<ConversationEntity>> UseCaseThreadQueries::getConversation(QString id) {
    return m_getConversation->call({std::move(id)});
}

// Returns a stream for following the conversation, where getConversation gives a single answer.
common::Stream<ConversationEntity> UseCaseThreadQueries::watchConversation(QString id) {
    return m_watchConversation->call(std::move(id));
}

QCoro::Task<Result<QList<MessageEntity>>> UseCaseThreadQueries::getPinnedMessages(QString id) {
    return m_getPinnedMessages->call(std::move(id));
}

QCoro::Task<Result<QList<ConversationMemberEntity>>> UseCaseThreadQueries::getConversationMembers(QString id) {
    return m_getMembers->call({std::move(id)});
}

}  // namespace conversation
