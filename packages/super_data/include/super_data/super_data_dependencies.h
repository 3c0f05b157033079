#pragma once

#include <qcoro/qcorotask.h>

#include "common/service_locator.h"

namespace super_data {

// Registers the session packages' data services: the token-id source, the
// templates, the session store "superAppStore" (opened here, in `storeDirectory`
// or by default in the user's application-data folder), the REST clients,
// the local sources and the repositories. Completes once the store is open.
// The HTTP clients and credential-store handles come from
// registerNetworkDependencies(), which must run first.
QCoro::Task<> configureSuperDataDependencies(common::ServiceLocator& locator, QString storeDirectory = QString());

// Whether the session store (in `storeDirectory`, or by default in the user's
// application-data folder) has been written on this profile: without it no
// user, organisation or setting can be stored.
bool sessionStoreExists(QString storeDirectory = QString());

}  // namespace super_data
