#pragma once

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace crm_data {

inline const QString kCrmDio = QStringLiteral("crm_dio");

class CrmDataModule {
public:
    // A new client of the CRM service: the shared headers interceptor, a new
    // application interceptor sending the token of "crm", else of
    // "crm_finance", and a new authorisation interceptor bound to this
    // client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getCrmDio(const super_data::ClientParts& parts);
};

// Registers the CRM data package: the client factory "crm_dio", then the
// REST services (each looks a client up on its first use and keeps it) and
// the repositories as lazy singletons. Builds no client and sends nothing.
// Needs the shared network pieces registered first.
void configureCrmDataDependencies(common::ServiceLocator& locator);

}  // namespace crm_data
