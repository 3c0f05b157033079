/*
 * Turns each call on the agent service into one HTTP request and hands back what came. The reading
 * methods await the client, then pass the decoded body to a wire record's fromJson or
 * listFromJson. Starting and resuming a run return the JSON unread, and cancelling drops it.
 * Nothing is caught here, so a failed request or reading reaches whoever awaits the task. Paths
 * are relative and carry no host.
 */
#include "common/http/path_segment.h"
#include "squad_data/api/agents_api_service.h"
#include "squad_data/api/card_pause_api_service.h"
#include "squad_data/api/chat_api_service.h"
#include "squad_data/api/providers_api_service.h"

namespace squad_data {

using common::Json;

QCoro::Task<QList<AgentApiDto>> AgentsApiService::getAgents() {
    const auto response = co_await m_client->get(QStringLiteral("api/agents/"));
    co_return AgentApiDto::listFromJson(response.data);
}

QCoro::Task<AgentApiDto> AgentsApiService::getAgent(QString id) {
    // Built before the client is called, so a refused id sends no request. The id 42 gives
    // "api/agents/42/".
    const QString path = QStringLiteral("api/agents/") + common::pathSegment(id) + u'/';
    const auto response = co_await m_client->get(path);
    co_return AgentApiDto::fromJson(response.data);
}

QCoro::Task<DefaultAgentApiDto> AgentsApiService::getDefaultAgent() {
    const auto response = co_await m_client->get(QStringLiteral("api/agents/default/"));
    co_return DefaultAgentApiDto::fromJson(response.data);
}

QCoro::Task<ResponseProviderApiDto> ProvidersApiService::getProviders() {
    const auto response = co_await m_client->get(QStringLiteral("api/providers/"));
    co_return ResponseProviderApiDto::fromJson(response.data);
}

QCoro::Task<ResponseAiModelApiDto> ProvidersApiService::getProviderModels(QString key) {
    const QString path = QStringLiteral("api/providers/") + common::pathSegment(key) + QStringLiteral("/models/");
    const auto response = co_await m_client->get(path);
    co_return ResponseAiModelApiDto::fromJson(response.data);
}

QCoro::Task<Json> ChatApiService::startRun(Json body) {
    // The response is not const, so that the body can be moved out below instead of copied.
    auto response = co_await m_client->post(QStringLiteral("api/chat/"), std::move(body));
    co_return std::move(response.data);
}

QCoro::Task<Json> ChatApiService::resumeRun(Json body) {
    auto response = co_await m_client->post(QStringLiteral("api/chat/resume/"), std::move(body));
    co_return std::move(response.data);
}

QCoro::Task<> ChatApiService::cancelRun(QString runId) {
    const QString path = QStringLiteral("api/runs/") + common::pathSegment(runId) + QStringLiteral("/cancel/");
    // Posts without a body; finishing without an error is the only sign of success.
    co_await m_client->post(path);
}

QCoro::Task<VoiceSessionApiDto> ChatApiService::openVoiceSession(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("api/voice/sessions/"), std::move(body));
    co_return VoiceSessionApiDto::fromJson(response.data);
}

QCoro::Task<CardPauseApiDto> CardPauseApiService::getCardPause(qint64 opportunityId) {
    // The id travels as decimal text: 15 asks for "api/card-pause/?opportunity_id=15".
    const auto response = co_await m_client->get(QStringLiteral("api/card-pause/"),
                                                 {{QStringLiteral("opportunity_id"), QString::number(opportunityId)}});
    co_return CardPauseApiDto::fromJson(response.data);
}

}  // namespace squad_data
