#pragma once

#include <memory>

#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

// The call use cases as start-up wires them (initCallDi), their "callDio"
// clients pointed at a fake chat service, with stored tokens and a session
// holding the "chat" application.
struct CallFixture {
    CallFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.chat = server.baseUrl() + QStringLiteral("chat/");
        common::ApiUrl::setHosts(hosts);
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps(
            {{QStringLiteral("crm"), QStringLiteral("app-crm")}, {QStringLiteral("chat"), QStringLiteral("app-chat")}});
        call_data::initCallDi(locator);
    }

    template <class UseCase, class Params>
    auto run(Params params) {
        return testing_support::await(locator.get<UseCase>()->call(std::move(params)));
    }

    testing_support::FakeHttpServer server;
    common::ServiceLocator locator;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};

// A call as the service writes one, with the given id.
inline common::Json callJson(const QString& id) {
    return common::Json{{"id", id}, {"conversation_id", "conv-1"}, {"status", "active"}, {"mode", "ring"}};
}

// A start or join answer for that call.
inline common::Json sessionJson(const QString& id) {
    return common::Json{
        {"call", callJson(id)},
        {"livekit", {{"url", "wss://rooms.test"}, {"token", "lk-secret-token"}, {"e2ee_key", "e2ee-secret-key"}}}};
}

inline common::Json lobbyJson() {
    return common::Json{
        {"waiting", common::Json::array({{{"id", "g1"}, {"name", "Guest"}, {"knocked_at", "2026-03-01T10:00:00Z"}}})}};
}
