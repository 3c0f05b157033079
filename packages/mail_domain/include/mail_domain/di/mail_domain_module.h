#pragma once

#include "common/service_locator.h"

namespace mail_domain {

// Registers the mail use cases as lazy singletons over the registered
// MailRepository.
void configureMailDomainDependencies(common::ServiceLocator& locator);

}  // namespace mail_domain
