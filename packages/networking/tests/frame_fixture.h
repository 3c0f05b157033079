#pragma once

// The relationship manager's frame against the stand-in services on
// 127.0.0.1: the sample user signed in through the program's own data layer,
// the relationship store in a temporary folder, and a window whose navigator
// is the app-wide one. The mini-app starts once per test program, as it does
// once per run of the program.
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
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "standin/standin_services.h"
#include "super_data/data_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/await.h"

namespace networking_tests {

// The workspace's signed-in user, as the app-wide provider gives it.
class WorkspaceUser : public shared::Controller, public shared::ICurrentUserProvider {
public:
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return user; }
    shared::Rx<std::optional<shared::CurrentUserModel>> user;
};

// One process-wide world: the stand-in, the data layer, the window.
struct Frame {
    static Frame& get() {
        static Frame* frame = new Frame;  // lives to the program's end, as the mini-app does
        return *frame;
    }

    Frame() {
        EXPECT_TRUE(services.isListening());
        services.addSampleData();
        common::ApiUrl::setHosts(services.hosts());
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(
            super_data::configureSuperDataDependencies(locator, dir.filePath(QStringLiteral("store"))));
        locator.registerLazySingleton<auth_domain::AuthRepository>([](common::ServiceLocator& l) {
            return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                                   l.get<common::AuthLocalSource>());
        });
        auth_domain::configureAuthDomainDependencies(locator);
        super_domain::configureSuperDomainDependencies(locator);
        workspace = shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<WorkspaceUser>());
        nav = new shared::Navigator;
        nav->resize(420, 820);
        nav->show();
        shared::AppRouter::setNavigator(nav);
    }

    // Signs in with the password and hands the session the organisation's
    // applications, as the program does after sign-in.
    void signIn(const QString& email) {
        const QString domain = QStringLiteral("northwind");
        ASSERT_TRUE(testing_support::await(
                        locator.get<auth_domain::LoginUseCase>()->call({email, QStringLiteral("quorvel-demo"), domain}))
                        .isRight());
        ASSERT_TRUE(
            testing_support::await(locator.get<super_domain::SyncCurrentUserUseCase>()->call({domain})).isRight());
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

    QString storeDirectory() const { return dir.filePath(QStringLiteral("obx-networking_app2")); }

    standin::StandinServices services;
    QTemporaryDir dir;
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    shared::ICurrentUserProvider* workspace = nullptr;
    shared::Navigator* nav = nullptr;
};

}  // namespace networking_tests
