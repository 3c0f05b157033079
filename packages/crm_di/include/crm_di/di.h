#pragma once

#include "common/service_locator.h"

namespace crm_di {

// Wires the CRM into the locator: the data package (the client factory
// "crm_dio", the REST services, the repositories), then the use cases.
// Builds nothing until the first lookup. Needs the shared network pieces
// registered first.
void initCrmDi(common::ServiceLocator& locator);

// Forgets the owner id that the saved views read from the last user's CRM
// profile, so that the next save reads it again: at sign-out and when the
// organisation changes. Sends nothing.
void forgetCrmViewsOwner(common::ServiceLocator& locator);

}  // namespace crm_di
