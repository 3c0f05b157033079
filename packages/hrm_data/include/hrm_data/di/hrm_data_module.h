#pragma once

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace hrm_data {

inline const QString kHrmDio = QStringLiteral("hrm_dio");

class HrmDataModule {
public:
    // A new client of the HR service: the shared headers interceptor, a new
    // application interceptor for "hrm" and a new authorisation interceptor
    // bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getHrmDio(const super_data::ClientParts& parts);
};

// Registers the HR module: the client factory "hrm_dio", the two REST
// services (each on a client of its own), the two repositories and the six
// use cases, all lazy singletons. Builds no client and sends nothing; needs
// the shared network pieces registered by the time of the first lookup.
void initHrmDi(common::ServiceLocator& locator);

}  // namespace hrm_data
