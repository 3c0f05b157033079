#pragma once

#include "common/service_locator.h"

namespace office_domain {

// Registers the six office use cases as lazy singletons on the registered
// OfficeRepository, in this order: AnswerKnockUseCase, GetOfficeLobbyUseCase,
// JoinRoomUseCase, KnockUseCase, CancelKnockUseCase, ParseKnockEventUseCase.
void configureOfficeDomainDependencies(common::ServiceLocator& locator);

}  // namespace office_domain
