#include "di/init_di.h"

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

}  // namespace di
