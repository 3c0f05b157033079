#pragma once

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace office_data {

inline const QString kOfficeDio = QStringLiteral("officeDio");

class OfficeDataModule {
public:
    // A new client of the chat service's office routes: the shared headers
    // interceptor, a new application interceptor for "chat" and a new
    // authorisation interceptor bound to this client; 30 s for each time-out.
    static common::HttpClientPtr getOfficeDio(const super_data::ClientParts& parts);
};

// Registers the office: the client factory "officeDio", the REST service and
// the repository as lazy singletons (the client is built once, when the
// service is first needed), then the use cases. Sends nothing. Needs the
// shared network pieces registered first.
void initOfficeDi(common::ServiceLocator& locator);

}  // namespace office_data
