#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QStringList>

#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/crm_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/controllers/reminders_controller.h"
#include "networking/controllers/search_contacts_controller.h"

namespace networking {

// The relationship manager's global controllers. The binding makes each
// once for the service locator's wiring, owns it for the rest of the run
// (they go with the application object), and registers it with the registry
// of controllers, which closes it when it is removed but never deletes it. Made in this order: the
// current user, the groups, the contacts, the contact search, the reminders,
// the shared mini-app data, then the CRM import.
struct RootBinding {
    // Registers the controllers one after the other, each started before the
    // next is made. Their constructors load nothing; a second call registers
    // nothing again.
    static QCoro::Task<> dependencies();
    // The class names in the order they were registered.
    static const QStringList& registrationOrder();
    // Every controller back to its constructed state, at sign-out and when
    // the organisation changes; nothing before the first registration.
    static void resetControllers();
};

// The finders: each looks its controller up at the first call and keeps that
// instance for as long as the service locator's wiring, also after the
// registry let it go. Reading one before
// the registration throws shared::ControllerNotFound.
AppCurrentUserController& appUserController();
GroupController& groupController();
ContactsController& contactsController();
SearchContactsController& searchContactsController();
RemindersController& remindersController();
NomenclatureNetworkingController& nomenclatureController();
CrmController& crmController();

// The id of the current user's core user, none while no user is known (or
// before the registration).
std::optional<int> currentCoreUserId();

}  // namespace networking
