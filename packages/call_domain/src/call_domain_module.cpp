/*
 * Registers the package's use cases with the service locator through one factory template. Each
 * factory looks up CallRepository only when it runs, so the repository must be registered before a
 * use case is first resolved.
 */
#include "call_domain/di/call_domain_module.h"

#include "call_domain/usecases/call_use_cases.h"

namespace call_domain {

namespace {
// The fold over the comma operator registers the types one after another, in the order listed.
template <class... UseCases>
void registerUseCases(common::ServiceLocator& locator) {
    (locator.registerLazySingleton<UseCases>(
         [](common::ServiceLocator& l) { return std::make_shared<UseCases>(l.get<CallRepository>()); }),
     ...);
}
}  // namespace

void configureCallDomainDependencies(common::ServiceLocator& locator) {
    registerUseCases<AnswerLobbyGuestUseCase, DeclineCallUseCase, EndCallUseCase, GetCallUseCase, GetCallsUseCase,
                     GetMeetingLobbyUseCase, InviteToCallUseCase, JoinCallUseCase, LeaveCallUseCase,
                     ParseCallRingingUseCase, ParseCallUpdatedUseCase, ParseMeetingLobbyUseCase,
                     SetCallTranscriptionUseCase, StartCallUseCase>(locator);
}

}  // namespace call_domain
