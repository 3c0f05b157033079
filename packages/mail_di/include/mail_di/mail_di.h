#pragma once

#include "common/service_locator.h"

namespace mail_di {

// Wires mail into the locator: the data package (clients, sources,
// repository), then the use cases. Needs the shared network pieces and
// "public_storage" registered first.
void initMailDi(common::ServiceLocator& locator);

}  // namespace mail_di
