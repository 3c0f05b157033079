/*
 * Gives a test the task-service repositories wired to a fake HTTP server: the test scripts replies
 * on the server, calls a repository and then inspects the requests recorded. The constructor first
 * points the shared host table at the server, then fills the token store and the session, and only
 * then builds the clients from those parts.
 */
#pragma once

#include <memory>

#include <QUrlQuery>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"
#include "tms_data/di/tms_data_module.h"
#include "tms_data/repositories/projects_repository_impl.h"
#include "tms_data/repositories/tasks_repository_impl.h"
#include "tms_data/repositories/users_repository_impl.h"

// The task-service repositories on real "tms_dio" clients pointed at a fake
// server, with stored tokens and a session holding the "tms" application.
struct TmsFixture {
    TmsFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        // The "tms/" suffix is why tests register and expect paths such as "/tms/users/users/".
        hosts.tms = server.baseUrl() + QStringLiteral("tms/");
        // The hosts are set on the class, not on an object, so the fixture built last decides
        // where tms requests go.
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-t", "ref-t"));
        // Two applications are stored so that a test can tell the tms token from another one.
        session->setApps(
            {{QStringLiteral("crm"), QStringLiteral("app-crm")}, {QStringLiteral("tms"), QStringLiteral("app-tms")}});
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        projects = std::make_shared<tms_data::ProjectsRepositoryImpl>(
            std::make_shared<tms_data::ProjectsApiService>(tms_data::TmsDataModule::getTmsDio(parts)));
        tasks = std::make_shared<tms_data::TasksRepositoryImpl>(
            std::make_shared<tms_data::TasksApiService>(tms_data::TmsDataModule::getTmsDio(parts)));
        users = std::make_shared<tms_data::UsersRepositoryImpl>(
            std::make_shared<tms_data::UsersApiService>(tms_data::TmsDataModule::getTmsDio(parts)));
    }

    // Members are initialised in this order, so the server and session exist before the
    // constructor body uses them, and they are destroyed after the repositories.
    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    super_data::ClientParts parts;
    std::shared_ptr<tms_domain::ProjectsRepository> projects;
    std::shared_ptr<tms_domain::TasksRepository> tasks;
    std::shared_ptr<tms_domain::UsersRepository> users;
};

// Keeps the items in the order sent, so comparing the lists also checks order and repeated keys.
inline QList<QPair<QString, QString>> queryOf(const testing_support::RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}
