#include "networking/networking_module.h"

#include "di/init_di.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/networking_app_router.h"

namespace networking {

QCoro::Task<> initNetworking(common::ServiceLocator& locator, QString storeDirectory) {
    co_await di::initDi(locator, std::move(storeDirectory));
    co_await RootBinding::dependencies();
}

QCoro::Task<> NetworkingAppModule::init(common::ServiceLocator& locator) {
    return initNetworking(locator, m_storeDirectory ? m_storeDirectory() : QString());
}

void NetworkingAppModule::open() { NetworkingAppRouter::openMainPage(); }

}  // namespace networking
