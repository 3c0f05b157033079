#pragma once

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace tms_data {

inline const QString kTmsDio = QStringLiteral("tms_dio");

class TmsDataModule {
public:
    // A new client of the task service: the shared headers interceptor, a new
    // application interceptor for "tms" and a new authorisation interceptor
    // bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getTmsDio(const super_data::ClientParts& parts);
};

// Registers the task service: the client factory "tms_dio", the three REST
// services (each on a client of its own) and the three repositories as lazy
// singletons, then the use cases. Builds no client and sends nothing. Needs
// the shared network pieces registered first.
void initTmsDi(common::ServiceLocator& locator);

}  // namespace tms_data
