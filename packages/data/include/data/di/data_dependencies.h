#pragma once

#include <qcoro/qcorotask.h>

#include "common/service_locator.h"
#include "data/modules/contacts/local/contact_local_source.h"

namespace data {

// Opens the relationship store in `storeDirectory` (empty: the default
// folder) and registers it as "networkingAppStore" before anything else;
// then the client factories "media_dio", "relationship_dio" and
// "main_dio", and the local sources, REST clients and repositories as lazy
// singletons.
// An error opening the store ends it with nothing registered. The clients
// need the shared network pieces (super_data) by their first lookup.
// `formatPhone` gives the E.164 form of the device contacts' numbers.
QCoro::Task<> configureDependencies(common::ServiceLocator& locator, QString storeDirectory = QString(),
                                    PhoneFormatter formatPhone = {});

// Empties every box of the relationship store but the tutorial state (kept
// by user id), in one write transaction: what one user synced is not shown
// to the next user of the machine.
QCoro::Task<> clearRelationshipStore(std::shared_ptr<store::Store> store);

}  // namespace data
