/*
 * Sets up what a squad repository test needs, in the order the parts depend on one another: hosts,
 * tokens and session first, then the store, then the local sources and repositories that share it.
 * Requests from the clients end at the member server, and tests reach stored data through the
 * repositories, the local sources or the store itself. Recorder gathers stream deliveries in a
 * list.
 */
#pragma once

#include <memory>

#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_data/repositories/squad_repositories.h"
#include "testing/await.h"
#include "testing/failures.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

// The agent-service repositories on real "squad_dio" clients pointed at a
// fake server, with stored tokens, a session holding the "squad" application
// and the agent store in a temporary folder.
struct SquadFixture {
    SquadFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.squad = server.baseUrl() + QStringLiteral("squad/");
        // The call names the class, not an object, so a test that builds a second fixture sets the
        // hosts again, now for that fixture's server.
        common::ApiUrl::setHosts(hosts);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
        testing_support::await(tokens->setTokens("acc-s", "ref-s"));
        session->setApps({{QStringLiteral("squad"), QStringLiteral("app-squad")}});
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        store = testing_support::await(squad_data::SquadDataModule::asyncCreateStore(storeDirectory()));
        // Reads parts when called, so parts has to be filled before the first repository is built.
        auto client = [this] { return squad_data::SquadDataModule::getSquadDio(parts); };
        agentsLocal = std::make_shared<squad_data::AgentsLocalSourceImpl>(store);
        providersLocal = std::make_shared<squad_data::ProvidersLocalSourceImpl>(store);
        agents = std::make_shared<squad_data::AgentsRepositoryImpl>(
            std::make_shared<squad_data::AgentsApiService>(client()),
            std::make_shared<squad_data::CommonAgentsApiService>(squad_data::SquadDataModule::getCommonSquadDio(parts)),
            agentsLocal);
        providers = std::make_shared<squad_data::ProvidersRepositoryImpl>(
            std::make_shared<squad_data::ProvidersApiService>(client()), providersLocal);
        chat = std::make_shared<squad_data::ChatRepositoryImpl>(std::make_shared<squad_data::ChatApiService>(client()));
        cardPause = std::make_shared<squad_data::CardPauseRepositoryImpl>(
            std::make_shared<squad_data::CardPauseApiService>(client()));
    }

    QString storeDirectory() const { return dir.filePath(squad_data::kSquadStoreName); }
    // Waits until every write posted to the store so far has committed and
    // reported back, so that no model sync still runs when the test ends.
    void settleStore() {
        // The read itself does nothing; its completion is what is waited for. The flush then
        // delivers reports already queued in the event loop.
        testing_support::await(store->read([](store::Transaction&) {}));
        testing_support::flushEvents();
    }

    // Members are destroyed in reverse order, so the store pointer and its users here are released
    // before the folder is removed.
    QTemporaryDir dir;
    testing_support::FakeHttpServer server;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    super_data::ClientParts parts;
    std::shared_ptr<store::Store> store;
    std::shared_ptr<squad_data::AgentsLocalSourceImpl> agentsLocal;
    std::shared_ptr<squad_data::ProvidersLocalSourceImpl> providersLocal;
    std::shared_ptr<squad_data::AgentsRepositoryImpl> agents;
    std::shared_ptr<squad_data::ProvidersRepositoryImpl> providers;
    std::shared_ptr<squad_data::ChatRepositoryImpl> chat;
    std::shared_ptr<squad_data::CardPauseRepositoryImpl> cardPause;
};

// Collects every list a stream delivers.
template <class T>
struct Recorder {
    // The callback captures this, so a recorder must stay where it was built and not be copied or
    // moved.
    explicit Recorder(common::Stream<T> stream) : subscription(stream.listen([this](const T& v) { values << v; })) {}
    // Declared before subscription so that the list exists when listen runs, even if a value is
    // delivered at once.
    QList<T> values;
    common::Subscription subscription;
};

using testing_support::failureOf;
using testing_support::otherMessage;
using testing_support::serverFailure;
