#pragma once

#include <qcoro/qcorotask.h>

#include "common/service_locator.h"

namespace di {

// The relationship manager's wiring, run once per process at the module's
// first use: the data package's registrations (the store in
// `storeDirectory`, empty for the default folder, opened first), then the
// use cases. A store that cannot be opened fails it with nothing
// registered. The shared network pieces (super_data) must be registered
// before the first client is looked up.
QCoro::Task<> initDi(common::ServiceLocator& locator, QString storeDirectory = QString());

// Empties the relationship store (all but the tutorial state) at sign-out
// and when the organisation changes: the one registered as
// "networkingAppStore" when the module was opened in this run; otherwise
// the one in `storeDirectory` (empty for the default folder), opened only
// when that folder exists and let go afterwards.
QCoro::Task<> clearRelationshipStore(common::ServiceLocator& locator, QString storeDirectory = QString());

}  // namespace di
