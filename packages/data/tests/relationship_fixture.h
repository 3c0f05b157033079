/*
 * Gives the data tests real HTTP clients that talk to a local fake server. Constructing the
 * fixture points the API hosts at that server, stores tokens, fills the session and collects the
 * parts from which the clients are built. A test then sets replies on the server, makes a client
 * for its repository and can look at the recorded requests.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "data/data_module.h"
#include "testing/await.h"
#include "testing/failures.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"
#include "testing/log_capture.h"

// Real "relationship_dio" and "media_dio" clients pointed at a fake
// relationship service, with stored tokens and a session that holds the
// "networking" application.
struct RelationshipFixture {
    // The hosts are set through a static call, so the fixture built last decides where requests
    // go; keep one alive at a time.
    RelationshipFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        testing_support::await(tokens->setTokens("acc-rel", "ref-rel"));
        session->setApps({{QStringLiteral("networking"), QStringLiteral("app-networking")}});
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
    }

    common::HttpClientPtr relationshipDio() const { return data::DataModule::getDio(parts); }
    common::HttpClientPtr mediaDio() const { return data::DataModule::geMediaDio(parts.headers); }

    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    std::shared_ptr<common::AuthLocalSource> tokens =
        std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
    // Filled in the constructor body, once the tokens are stored and the session has its
    // application; it shares those objects with the fixture.
    super_data::ClientParts parts;
};

using testing_support::failureOf;
using testing_support::otherMessage;
using testing_support::serverFailure;

// The captured lines that begin with `prefix`.
inline QStringList linesStartingWith(const testing_support::LogCapture& log, const char* prefix) {
    QStringList out;
    for (const QString& line : log.lines())
        if (line.startsWith(QLatin1String(prefix))) out << line;
    return out;
}
