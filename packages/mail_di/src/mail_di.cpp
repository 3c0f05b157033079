/*
 * Composes mail from two packages by passing one locator to each, data before domain.
 */
#include "mail_di/mail_di.h"

#include "mail_data/di/mail_data_module.h"
#include "mail_domain/di/mail_domain_module.h"

namespace mail_di {

void initMailDi(common::ServiceLocator& locator) {
    mail_data::configureMailDataDependencies(locator);
    mail_domain::configureMailDomainDependencies(locator);
}

}  // namespace mail_di
