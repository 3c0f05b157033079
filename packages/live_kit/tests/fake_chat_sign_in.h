#pragma once

#include <memory>

#include "call_data/di/call_data_module.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "shared/framework/controller.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

namespace live_kit::testing {

// The program's data layer, afresh, signed in against the chat service at
// `http` with the "chat" application's token, and the call use cases.
inline void signInToFakeChat(testing_support::FakeHttpServer& http,
                             const std::shared_ptr<common::InMemorySecureStorage>& storage) {
    common::ApiHosts hosts = common::ApiHosts::defaults();
    hosts.chat = http.baseUrl() + QStringLiteral("chat/");
    common::ApiUrl::setHosts(hosts);
    auto& locator = common::ServiceLocator::instance();
    locator.reset();
    shared::Controllers::reset();
    super_data::registerNetworkDependencies(locator, storage);
    testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
    locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")}});
    call_data::initCallDi(locator);
}

}  // namespace live_kit::testing
