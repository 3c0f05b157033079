#pragma once

// The stand-in services and one installation of the program's data layer
// that talks to them, shared by the stand-in's tests.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "auth_domain/usecases/login_use_case.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/application_type.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "standin/standin_services.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/await.h"

using testing_support::await;

inline const QString kDemo = QStringLiteral("demo@quorvel.test");
inline const QString kPassword = QStringLiteral("quorvel-demo");

// One installation of the program's data layer (its own credential store and
// object store) talking to the stand-in.
struct Device {
    Device() {
        super_data::registerNetworkDependencies(locator, storage);
        await(super_data::configureSuperDataDependencies(locator, dir.filePath(QStringLiteral("store"))));
        super_data::registerDeviceManagerDependencies(locator);
        locator.registerLazySingleton<auth_domain::AuthRepository>([](common::ServiceLocator& l) {
            return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                                   l.get<common::AuthLocalSource>());
        });
        auth_domain::configureAuthDomainDependencies(locator);
        super_domain::configureSuperDomainDependencies(locator);
        super_domain::configureDeviceManagerDomainDependencies(locator);
    }
    template <class U, class P>
    auto run(P params) {
        return await(locator.get<U>()->call(std::move(params)));
    }
    // Hands the session the applications of the signed-in user's organisation,
    // as the program does once the profile is synced.
    void takeApplications(const QString& domain = QStringLiteral("northwind")) {
        QObject context;
        QList<common::App> apps;
        auto subscription = locator.get<super_domain::StreamApplicationsUseCase>()->callStream({domain}).listen(
            [&](const QList<super_domain::ApplicationEntity>& list) {
                apps.clear();
                for (const auto& app : list) apps.push_back({common::applicationTypeValue(app.type), app.token});
            },
            &context);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !apps.isEmpty(); }));
        locator.get<common::AuthSession>()->setApps(apps);
    }
    // Signs in with the password and puts the organisation's applications
    // into the session, as the program does after sign-in.
    void signIn(const QString& email, const QString& domain) {
        ASSERT_TRUE(run<auth_domain::LoginUseCase>(auth_domain::LoginParams{email, kPassword, domain}).isRight());
        ASSERT_TRUE(run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{domain}).isRight());
        takeApplications(domain);
    }
    std::optional<QString> access() { return await(locator.get<common::AuthLocalSource>()->getAccessToken()); }

    QTemporaryDir dir;
    common::ServiceLocator locator;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(services.isListening());
        services.addSampleData();
        services.setConsole([this](const QString& line) { console << line; });
        common::ApiUrl::setHosts(services.hosts());
    }

    standin::StandinServices services;
    QStringList console;
};
