#include "di/init_di.h"

#include "data/di/data_dependencies.h"
#include "domain/di/domain_module.h"

namespace di {

QCoro::Task<> initDi(common::ServiceLocator& locator, QString storeDirectory) {
    co_await data::configureDependencies(locator, std::move(storeDirectory));
    domain::configureDomainDependencies(locator);
}

}  // namespace di
