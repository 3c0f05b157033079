#pragma once

#include <qcoro/qcorotask.h>

#include "common/service_locator.h"
#include "data/modules/contacts/local/contact_local_source.h"

namespace data {

// Opens the relationship store in `storeDirectory` (empty: the default
// folder) and registers it as "networkingAppStore" before anything else;
// then the client factories "media_dio", "relationship_dio" and
// "main_dio", and the REST clients and repositories as lazy singletons.
// An error opening the store ends it with nothing registered. The clients
// need the shared network pieces (super_data) by their first lookup.
// `formatPhone` gives the E.164 form of the device contacts' numbers.
QCoro::Task<> configureDependencies(common::ServiceLocator& locator, QString storeDirectory = QString(),
                                    PhoneFormatter formatPhone = {});

}  // namespace data
