/*
 * Registers the office use cases through one template, so they are all built the same way.
 */
#include "office_domain/di/office_domain_module.h"

#include "office_domain/usecases/office_use_cases.h"

namespace office_domain {

namespace {
template <class UseCase>
void registerUseCase(common::ServiceLocator& locator) {
    // The repository is looked up when the factory runs, not at registration, so it may be
    // registered later, provided that happens before a use case is first requested.
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<OfficeRepository>()); });
}
}  // namespace

void configureOfficeDomainDependencies(common::ServiceLocator& locator) {
    registerUseCase<AnswerKnockUseCase>(locator);
    registerUseCase<GetOfficeLobbyUseCase>(locator);
    registerUseCase<JoinRoomUseCase>(locator);
    registerUseCase<KnockUseCase>(locator);
    registerUseCase<CancelKnockUseCase>(locator);
    registerUseCase<ParseKnockEventUseCase>(locator);
}

}  // namespace office_domain
