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

}  // namespace di
