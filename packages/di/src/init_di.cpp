#include "di/init_di.h"

#include <QDir>

#include "data/data_module.h"
#include "data/di/data_dependencies.h"
#include "domain/di/domain_module.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"

namespace di {

namespace {

// A device contact's number in E.164 form, read with no region of its own;
// the phone-number library is opened at the first number, never before.
std::optional<QString> e164Of(const QString& number) {
    const auto parsed = shared::parsePhoneNumber(number, QString());
    return parsed ? std::optional<QString>(parsed->e164) : std::nullopt;
}

}  // namespace

QCoro::Task<> initDi(common::ServiceLocator& locator, QString storeDirectory) {
    co_await data::configureDependencies(locator, std::move(storeDirectory), &e164Of);
    domain::configureDomainDependencies(locator);
}

QCoro::Task<> clearRelationshipStore(common::ServiceLocator& locator, QString storeDirectory) {
    if (locator.isRegistered<store::Store>(data::kNetworkingAppStore)) {
        co_await data::clearRelationshipStore(locator.get<store::Store>(data::kNetworkingAppStore));
        co_return;
    }
    if (storeDirectory.isEmpty()) storeDirectory = data::DataModule::defaultStoreDirectory();
    // A store that was never made stays unmade.
    if (!QDir(storeDirectory).exists()) co_return;
    auto store = co_await data::DataModule::asyncCreateStore(storeDirectory);
    co_await data::clearRelationshipStore(store);
}

}  // namespace di
