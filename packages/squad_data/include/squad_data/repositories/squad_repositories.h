#pragma once

#include <memory>

#include "squad_data/api/agents_api_service.h"
#include "squad_data/api/card_pause_api_service.h"
#include "squad_data/api/chat_api_service.h"
#include "squad_data/api/providers_api_service.h"
#include "squad_data/local/squad_local_sources.h"
#include "squad_domain/repositories/agents_repository.h"
#include "squad_domain/repositories/card_pause_repository.h"
#include "squad_domain/repositories/chat_repository.h"
#include "squad_domain/repositories/providers_repository.h"
#include "squad_domain/repositories/thread_repository.h"

// The agent service's repositories. None lets an exception out: an HTTP
// error becomes a ServerFailure with the answer's decoded body and status
// (-1 without an answer), anything else an OtherFailure. Log lines carry the
// error, never a request's body or a voice token.
namespace squad_data {

class ProvidersRepositoryImpl : public squad_domain::ProvidersRepository {
public:
    ProvidersRepositoryImpl(std::shared_ptr<ProvidersApiService> api, std::shared_ptr<ProvidersLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    // Logs a failure as "error on syncProviders <error>". Each provider's
    // model sync runs on after the result; its failure is logged as
    // "error on syncModels <error>" and dropped.
    QCoro::Task<common::Result<common::Unit>> syncProviders() override;
    QCoro::Task<common::Result<common::Unit>> syncModels(QString key) override;
    common::Stream<QList<squad_domain::ProviderEntity>> streamProviders() override;

private:
    std::shared_ptr<ProvidersApiService> m_api;
    std::shared_ptr<ProvidersLocalSource> m_local;
};

// Logs nothing.
class AgentsRepositoryImpl : public squad_domain::AgentsRepository {
public:
    AgentsRepositoryImpl(std::shared_ptr<AgentsApiService> api, std::shared_ptr<CommonAgentsApiService> commonApi,
                         std::shared_ptr<AgentsLocalSource> local)
        : m_api(std::move(api)), m_commonApi(std::move(commonApi)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<squad_domain::AgentEntity>> getAgent(QString agentId) override;
    // Logs "syncAgents <count>" once the list has come.
    QCoro::Task<common::Result<common::Unit>> syncAgents() override;
    common::Stream<QList<squad_domain::AgentEntity>> streamAgents() override;
    // A 404 answer is success with none.
    QCoro::Task<common::Result<std::optional<squad_domain::DefaultAgentEntity>>> getDefaultAgent() override;

private:
    std::shared_ptr<AgentsApiService> m_api;
    std::shared_ptr<CommonAgentsApiService> m_commonApi;  // held, not used
    std::shared_ptr<AgentsLocalSource> m_local;
};

class ChatRepositoryImpl : public squad_domain::ChatRepository {
public:
    explicit ChatRepositoryImpl(std::shared_ptr<ChatApiService> api) : m_api(std::move(api)) {}

    // The bodies as the service reads them, keys in order.
    static common::Json startBody(const squad_domain::StartAgentRunParams& params);
    static common::Json resumeBody(const squad_domain::ResumeAgentRunParams& params);

    // A failed call is logged as "error on agent run <error>"; an answer
    // without a run id or a thread id is an OtherFailure carrying the
    // answer, not logged.
    QCoro::Task<common::Result<squad_domain::AgentRunEntity>> startRun(
        squad_domain::StartAgentRunParams params) override;
    QCoro::Task<common::Result<squad_domain::AgentRunEntity>> resumeRun(
        squad_domain::ResumeAgentRunParams params) override;
    // Logs a failure as "error on cancelRun <error>".
    QCoro::Task<common::Result<bool>> cancelRun(QString runId) override;
    // A payload without an "approval_id" gives none silently; one that cannot
    // be read gives none and the line "approval payload parse failed <error>".
    std::optional<squad_domain::ApprovalsEntity> parseApproval(const common::Json& payload) override;
    // Logs a failure as "error on openVoiceSession <error>".
    QCoro::Task<common::Result<squad_domain::VoiceSessionEntity>> openVoiceSession(
        squad_domain::OpenVoiceSessionParams params) override;
    common::Stream<common::Result<squad_domain::ChatResponseEntity>> resumeChat(
        squad_domain::ResumeChatParams params) override;

private:
    QCoro::Task<common::Result<squad_domain::AgentRunEntity>> run(common::Json body, bool resume);

    std::shared_ptr<ChatApiService> m_api;
};

class CardPauseRepositoryImpl : public squad_domain::CardPauseRepository {
public:
    explicit CardPauseRepositoryImpl(std::shared_ptr<CardPauseApiService> api) : m_api(std::move(api)) {}

    // Logs a failure as "error on getCardPause <error>".
    QCoro::Task<common::Result<squad_domain::CardPauseEntity>> getCardPause(qint64 opportunityId) override;

private:
    std::shared_ptr<CardPauseApiService> m_api;
};

class ThreadsRepositoryImpl : public squad_domain::ThreadRepository {
public:
    ThreadsRepositoryImpl(std::shared_ptr<ThreadsApiService> api, std::shared_ptr<ThreadsLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<QList<squad_domain::ChatMessageEntity>>> getThreadMessages(
        squad_domain::GetThreadMessagesParams params) override;
    QCoro::Task<common::Result<squad_domain::ApprovalsEntity>> getThreadOptions(
        squad_domain::GetThreadOptionsParams params) override;
    common::Stream<QList<squad_domain::ThreadEntity>> streamRecentChats(
        squad_domain::StreamRecentChatsParams params) override;
    QCoro::Task<common::Result<bool>> syncRecentChats(squad_domain::SyncRecentChatsParams params) override;

private:
    std::shared_ptr<ThreadsApiService> m_api;  // held, not used
    std::shared_ptr<ThreadsLocalSource> m_local;
};

}  // namespace squad_data
