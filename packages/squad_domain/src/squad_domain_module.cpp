/*
 * Registers the domain's use cases with the service locator, each one under its own concrete type
 * and with a single repository type as its dependency. Use cases for agents, providers, threads,
 * chat runs and card pauses draw on five repository types in total. No repository is registered
 * here, so the locator has to obtain those from elsewhere before a use case that needs one can be
 * built.
 */
#include "squad_domain/di/squad_domain_module.h"

#include "squad_domain/usecases/agent_run_use_cases.h"
#include "squad_domain/usecases/agent_use_cases.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"
#include "squad_domain/usecases/open_voice_session_use_case.h"
#include "squad_domain/usecases/parse_approval_payload_use_case.h"
#include "squad_domain/usecases/provider_use_cases.h"
#include "squad_domain/usecases/thread_use_cases.h"

namespace squad_domain {

void configureSquadDomainDependencies(common::ServiceLocator& locator) {
    // The use case type is given twice because it serves as both the lookup key and the class to
    // build; the last argument names what it depends on. Callers therefore ask for GetAgentUseCase
    // itself, not for an interface.
    locator.registerLazySingletonOf<GetAgentUseCase, GetAgentUseCase, AgentsRepository>();
    locator.registerLazySingletonOf<GetDefaultAgentUseCase, GetDefaultAgentUseCase, AgentsRepository>();
    locator.registerLazySingletonOf<SyncAgentsUseCase, SyncAgentsUseCase, AgentsRepository>();
    locator.registerLazySingletonOf<StreamProvidersUseCase, StreamProvidersUseCase, ProvidersRepository>();
    locator.registerLazySingletonOf<GetThreadMessagesUseCase, GetThreadMessagesUseCase, ThreadRepository>();
    locator.registerLazySingletonOf<GetThreadOptionsUseCase, GetThreadOptionsUseCase, ThreadRepository>();
    locator.registerLazySingletonOf<StreamRecentChatsUseCase, StreamRecentChatsUseCase, ThreadRepository>();
    locator.registerLazySingletonOf<SyncRecentChatsUseCase, SyncRecentChatsUseCase, ThreadRepository>();
    locator.registerLazySingletonOf<SyncProvidersUseCase, SyncProvidersUseCase, ProvidersRepository>();
    locator.registerLazySingletonOf<StreamAgentsUseCase, StreamAgentsUseCase, AgentsRepository>();
    locator.registerLazySingletonOf<CancelRunUseCase, CancelRunUseCase, ChatRepository>();
    locator.registerLazySingletonOf<OpenVoiceSessionUseCase, OpenVoiceSessionUseCase, ChatRepository>();
    // Parsing an approval payload also depends on ChatRepository, like the run and voice session
    // use cases around it.
    locator.registerLazySingletonOf<ParseApprovalPayloadUseCase, ParseApprovalPayloadUseCase, ChatRepository>();
    locator.registerLazySingletonOf<ResumeAgentRunUseCase, ResumeAgentRunUseCase, ChatRepository>();
    locator.registerLazySingletonOf<ResumeChatUseCase, ResumeChatUseCase, ChatRepository>();
    locator.registerLazySingletonOf<StartAgentRunUseCase, StartAgentRunUseCase, ChatRepository>();
    locator.registerLazySingletonOf<GetCardPauseUseCase, GetCardPauseUseCase, CardPauseRepository>();
}

}  // namespace squad_domain
