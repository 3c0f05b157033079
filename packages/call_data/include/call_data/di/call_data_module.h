#pragma once

#include "call_data/api/call_app_token_interceptor.h"
#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace call_data {

inline const QString kCallDio = QStringLiteral("callDio");

class CallDataModule {
public:
    // A new client of the chat service's calls interface: the shared headers
    // interceptor, the "chat" application's token, each call's own token
    // as `tokens` holds it (CallAppTokenInterceptor) and a new authorisation
    // interceptor bound to this client; 30 s for each time-out.
    static common::HttpClientPtr getCallDio(const super_data::ClientParts& parts,
                                            std::shared_ptr<const CallAppTokens> tokens);
};

// Registers the calls packages: the calls' application tokens (CallAppTokens,
// one registry for this wiring), the client factory "callDio", CallApiService
// and the CallRepository as lazy singletons, then every call use case. Builds
// no client and sends nothing. Needs the shared network pieces registered
// first.
void initCallDi(common::ServiceLocator& locator);

}  // namespace call_data
