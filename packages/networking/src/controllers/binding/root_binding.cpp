#include "networking/controllers/binding/root_binding.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/service_locator.h"
#include "shared/framework/controller.h"

namespace networking {

namespace {

// The names registered in the service locator's wiring, in order; a reset
// locator has registered nothing.
struct Registered {
    QStringList names;
};

QStringList& order() { return common::wiringState<Registered>()->names; }

// Makes the controller once, owned by the application object, and registers it.
template <class T>
void registerOnce(const char* name) {
    if (shared::Controllers::isRegistered<T>() || order().contains(QLatin1String(name))) return;
    auto* controller = new T(QCoreApplication::instance());
    shared::Controllers::putNotOwned(controller);
    order().append(QLatin1String(name));
}

// The first instance of T found in the service locator's wiring.
template <class T>
struct Kept {
    QPointer<T> controller;
};

// The first instance found, kept for as long as the wiring.
template <class T>
T& found() {
    QPointer<T>& kept = common::wiringState<Kept<T>>()->controller;
    if (!kept) kept = &shared::Controllers::find<T>();
    return *kept;
}

template <class T>
void resetIfMade() {
    if (!order().isEmpty() && shared::Controllers::isRegistered<T>()) shared::Controllers::find<T>().reset();
}

}  // namespace

QCoro::Task<> RootBinding::dependencies() {
    // Each registration starts its controller before the next is made.
    registerOnce<AppCurrentUserController>("AppCurrentUserController");
    registerOnce<GroupController>("GroupController");
    registerOnce<ContactsController>("ContactsController");
    registerOnce<SearchContactsController>("SearchContactsController");
    registerOnce<RemindersController>("RemindersController");
    registerOnce<NomenclatureNetworkingController>("NomenclatureNetworkingController");
    registerOnce<CrmController>("CrmController");
    co_return;
}

const QStringList& RootBinding::registrationOrder() { return order(); }

void RootBinding::resetControllers() {
    if (order().isEmpty()) return;
    // The current user is reached through its finder: the home page may have
    // let the registry's entry go.
    if (order().contains(QLatin1String("AppCurrentUserController"))) appUserController().reset();
    resetIfMade<GroupController>();
    resetIfMade<ContactsController>();
    resetIfMade<SearchContactsController>();
    resetIfMade<RemindersController>();
    resetIfMade<NomenclatureNetworkingController>();
    resetIfMade<CrmController>();
}

AppCurrentUserController& appUserController() { return found<AppCurrentUserController>(); }
GroupController& groupController() { return found<GroupController>(); }
ContactsController& contactsController() { return found<ContactsController>(); }
SearchContactsController& searchContactsController() { return found<SearchContactsController>(); }
RemindersController& remindersController() { return found<RemindersController>(); }
NomenclatureNetworkingController& nomenclatureController() { return found<NomenclatureNetworkingController>(); }
CrmController& crmController() { return found<CrmController>(); }

std::optional<int> currentCoreUserId() {
    try {
        const auto& user = appUserController().user.value();
        if (user && user->coreUser) return user->coreUser->userId;
    } catch (const shared::ControllerNotFound&) {
        // Not registered yet.
    }
    return std::nullopt;
}

}  // namespace networking
