#pragma once

#include <memory>

#include <string>

#include "common/http/api_hosts.h"
#include "common/result.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/di/conversation_data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

// The chat and core services of a fake server on 127.0.0.1 ("chat/" and
// "core/"), with stored tokens and a session that holds the "chat"
// application, for real "chatDio" and "coreDio" clients.
struct ChatClientsFixture {
    ChatClientsFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.chat = server.baseUrl() + QStringLiteral("chat/");
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
        testing_support::await(tokens->setTokens("acc-t", "ref-t"));
        session->setApps(
            {{QStringLiteral("tms"), QStringLiteral("app-tms")}, {QStringLiteral("chat"), QStringLiteral("app-chat")}});
        parts = {std::make_shared<common::HeadersInterceptor>(), refresher, tokens, session};
    }

    common::HttpClientPtr chatDio() const { return conversation_data::ConversationDataModule::getSquadDio(parts); }
    common::HttpClientPtr coreDio() const { return conversation_data::ConversationDataModule::getCoreDio(parts); }

    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    std::shared_ptr<testing_support::FakeTokenRefresher> refresher =
        std::make_shared<testing_support::FakeTokenRefresher>();
    super_data::ClientParts parts;
};

// What failed, as a text: "OtherFailure: <message>" or "ServerFailure <status>
// <body>"; "no failure" for a value.
template <class T>
std::string failureOf(const common::Result<T>& result) {
    if (result.isRight()) return "no failure";
    const common::Failure& f = *result.left();
    if (const auto* other = f.as<common::OtherFailure>())
        return "OtherFailure: " + other->message().value_or(QString()).toStdString();
    if (const auto* server = f.as<common::ServerFailure>())
        return "ServerFailure " + std::to_string(server->statusCode()) + " " +
               common::jsonTextForm(server->errorObject()).toStdString();
    return f.kindName().toStdString();
}
