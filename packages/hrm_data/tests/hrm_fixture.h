/*
 * Wires the candidate and task repositories to a local fake server, so that a test can script a
 * reply, call a repository and read back the recorded request. The helpers below it turn a request
 * into comparable query pairs and a result into a plain failure pointer.
 */
#pragma once

#include <memory>

#include <QUrlQuery>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "hrm_data/di/hrm_data_module.h"
#include "hrm_data/repositories/candidates_repository_impl.h"
#include "hrm_data/repositories/tasks_repository_impl.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

// The HR repositories on real "hrm_dio" clients pointed at a fake server,
// with stored tokens and a session holding the "hrm" application.
struct HrmFixture {
    HrmFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        // The hosts must be set before the clients are built further down, because a client takes
        // its address at that moment.
        hosts.hrm = server.baseUrl() + QStringLiteral("hrm/");
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-h", "ref-h"));
        session->setApps(
            {{QStringLiteral("tms"), QStringLiteral("app-tms")}, {QStringLiteral("hrm"), QStringLiteral("app-hrm")}});
        // Tokens and session are shared pointers, so a test can change them later and the clients
        // already built see it.
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        candidates = std::make_shared<hrm_data::CandidatesRepositoryImpl>(
            std::make_shared<hrm_data::CandidatesApiService>(hrm_data::HrmDataModule::getHrmDio(parts)));
        tasks = std::make_shared<hrm_data::TasksRepositoryImpl>(
            std::make_shared<hrm_data::TasksApiService>(hrm_data::HrmDataModule::getHrmDio(parts)));
    }

    // Declared first, so it exists before the constructor body asks for its address and is
    // destroyed after the repositories.
    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    super_data::ClientParts parts;
    std::shared_ptr<hrm_domain::CandidatesRepository> candidates;
    std::shared_ptr<hrm_domain::TasksRepository> tasks;
};

using Query = QList<QPair<QString, QString>>;

// Keeps the order and any repeated keys, with percent-encoding undone.
inline Query queryOf(const testing_support::RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

// Null means success, so callers must test the pointer before they use it.
template <class T>
common::FailurePtr failureOf(const common::Result<T>& result) {
    return result.isLeft() ? result.left() : nullptr;
}
