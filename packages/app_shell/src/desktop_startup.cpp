#include "app_shell/desktop_startup.h"

#include <memory>
#include <stdexcept>

#include <QApplication>

#include "app_shell/module_registry.h"
#include "app_shell/placeholder_pages.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "common/logger.h"
#include "file_compression_plus/file_compressor.h"
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_domain/di/notifications_domain_module.h"
#include "shared/connectivity/internet_connection_controller.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/app_module.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "websocket/websocket_module.h"

namespace app_shell {

using common::ServiceLocator;

DesktopStartupSteps::DesktopStartupSteps(DesktopStartupConfig config, ServiceLocator& locator)
    : m_config(std::move(config)), m_locator(locator) {}

void DesktopStartupSteps::ensureToolkit() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the program's application object is missing");
}

void DesktopStartupSteps::registerPermissionHandler() { shared::DesktopPermissionHandler::registerHandler(); }

// The desktop keeps its window orientation.
QCoro::Task<> DesktopStartupSteps::setPreferredOrientation() { co_return; }

// The remote configuration client joins with the start-up controllers.
QCoro::Task<> DesktopStartupSteps::initializeRemoteConfig() { co_return; }

QCoro::Task<> DesktopStartupSteps::initTranslations() {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    co_return;
}

// The session holder, the credential store and the network pieces every
// client is built around.
void DesktopStartupSteps::registerSession(ServiceLocator& locator) {
    common::SecureStoragePtr storage = m_config.secureStorage ? m_config.secureStorage : common::makeKeychainStorage();
    super_data::registerNetworkDependencies(locator, std::move(storage));
}

QCoro::Task<> DesktopStartupSteps::initShared(ServiceLocator&) {
    shared::initShared();
    if (!shared::Controllers::isRegistered<shared::InternetConnectionController>())
        shared::Controllers::put(std::make_unique<shared::InternetConnectionController>(), {}, true);
    file_compression_plus::FileCompressor::prepareOutputDirectory();
    co_return;
}

void DesktopStartupSteps::registerAuthData(ServiceLocator& locator) {
    locator.registerLazySingleton<auth_domain::AuthRepository>([](ServiceLocator& l) {
        return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                               l.get<common::AuthLocalSource>());
    });
}

void DesktopStartupSteps::registerAuthDomain(ServiceLocator& locator) {
    auth_domain::configureAuthDomainDependencies(locator);
}

void DesktopStartupSteps::registerRealtime(ServiceLocator& locator) {
    websocket::configureWebsocketDependencies(locator);
}

QCoro::Task<> DesktopStartupSteps::registerUserData(ServiceLocator& locator) {
    co_await super_data::configureSuperDataDependencies(locator, m_config.storeDirectory);
    super_data::registerDeviceManagerDependencies(locator);
}

void DesktopStartupSteps::registerUserDomain(ServiceLocator& locator) {
    super_domain::configureSuperDomainDependencies(locator);
    super_domain::configureDeviceManagerDomainDependencies(locator);
}

void DesktopStartupSteps::registerNotifications(ServiceLocator& locator) {
    notifications_data::configureNotificationsDataDependencies(locator);
    notifications_domain::configureNotificationsDomainDependencies(locator);
}

// The start-up controllers of the sign-in screens join here.
QCoro::Task<> DesktopStartupSteps::rootBindings() { co_return; }

QCoro::Task<> DesktopStartupSteps::initChatModule(ServiceLocator& locator) {
    co_await moduleRegistry().ensureInit(QStringLiteral("openConversations"), locator);
}

// The calls feature joins here.
QCoro::Task<> DesktopStartupSteps::initCalls(ServiceLocator&) { co_return; }

QCoro::Task<> DesktopStartupSteps::initRemoteConfigValues() { co_return; }

QCoro::Task<> DesktopStartupSteps::initCurrentUser() {
    auto useCase = m_locator.get<super_domain::GetCurrentUserUseCase>();
    m_user = co_await useCase->call();
}

QCoro::Task<> DesktopStartupSteps::initCurrentOrganization() { co_return; }

QCoro::Task<> DesktopStartupSteps::initCurrentLanguage() { co_return; }

void DesktopStartupSteps::initKeyboardListener() { shared::mainSuperAppController().initKeyboardListener(); }

void DesktopStartupSteps::startUpdateCheck() {
    if (m_config.startUpdateCheck) m_config.startUpdateCheck();
}

QCoro::Task<std::any> DesktopStartupSteps::initialDeepLink() { co_return std::any(); }

void DesktopStartupSteps::installShortcuts() { shared::DesktopWindows::installShortcuts(); }

void DesktopStartupSteps::runRoot(EntryAppInputs inputs) {
    if (!m_config.runMultiApp) throw std::runtime_error("no window system to show the program in");
    EntryAppServices services = desktopEntryAppServices(m_locator, m_config, inputs.startUser);
    ServiceLocator& locator = m_locator;
    m_config.runMultiApp([inputs = std::move(inputs), services = std::move(services), &locator]() -> QWidget* {
        return new EntryApp(inputs, services, moduleRegistry(), locator, locator.get<common::AuthSession>());
    });
}

void DesktopStartupSteps::runFailureRoot(const QString& message) {
    if (!m_config.runMultiApp) return;
    m_config.runMultiApp([message] { return buildStartupFailurePage(message); });
}

EntryAppServices desktopEntryAppServices(ServiceLocator& locator, const DesktopStartupConfig& config,
                                         std::optional<super_domain::CurrentUserEntity> startUser) {
    // Who is signed in, until the current-user controller follows it.
    auto signedIn = std::make_shared<std::optional<super_domain::CurrentUserEntity>>(std::move(startUser));
    EntryAppServices services;
    services.hasCurrentUser = [signedIn] { return signedIn->has_value(); };
    services.userHasChatApplication = [] { return false; };
    services.currentUserEmail = [signedIn] { return *signedIn ? (*signedIn)->email : QString(); };
    services.logout = [signedIn, &locator](std::function<void()> onDone) -> void {
        [](std::shared_ptr<std::optional<super_domain::CurrentUserEntity>> user, ServiceLocator& l,
           std::function<void()> done) -> QCoro::Task<> {
            const QString pending = QStringLiteral("logout");
            shared::rootPersistentController().addPendingIds({pending});
            try {
                const auto result = co_await l.get<super_domain::LogoutCurrentUserUseCase>()->call();
                if (result.isLeft()) common::consoleLog(QStringLiteral("logout: the sign-out request failed"));
            } catch (...) {
                common::consoleLog(QStringLiteral("logout: the sign-out request failed"));
            }
            user->reset();
            shared::rootPersistentController().removePendingIds({pending});
            if (done) done();
        }(signedIn, locator, std::move(onDone));
    };
    services.buildOnboardingPage = [] { return buildWelcomePage(); };
    services.buildWorkspacePage = [](const super_domain::CurrentUserEntity& user) {
        return buildWorkspacePlaceholder(user);
    };
    // Both ends of a sign-out lead back to the welcome page, in place of every route.
    const auto backToWelcome = [] {
        shared::Navigator* navigator = shared::AppRouter::navigator();
        if (!navigator) return;
        navigator->pushAndRemoveUntil(shared::AppRouter::pageRoute(buildWelcomePage(), {QStringLiteral("/"), {}}),
                                      [](const shared::Route&) { return false; });
    };
    services.openSignInPage = [backToWelcome](const QString&, const QString&) { backToWelcome(); };
    services.openIncludedOnboardingPage = backToWelcome;
    services.initCountries = [] { return shared::mainSuperAppController().initCountries(); };
    services.checkForUpdate = config.startUpdateCheck;
    services.isUpdateBusy = config.isUpdateBusy;
    services.buildUpdateStrip = config.buildUpdateStrip;
    return services;
}

QCoro::Task<> runDesktopStartup(DesktopStartupConfig config, ServiceLocator& locator) {
    // The steps keep the session read at start for the life of the process.
    static std::unique_ptr<DesktopStartupSteps> steps;
    steps = std::make_unique<DesktopStartupSteps>(std::move(config), locator);
    co_await runStartup(*steps, locator);
}

}  // namespace app_shell
