#include "app_shell/startup.h"

#include <exception>
#include <stdexcept>

#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/startup_trace.h"

namespace app_shell {

namespace {

QCoro::Task<> wireWorkspace(StartupSteps& steps, common::ServiceLocator& locator) {
    co_await steps.registerUserData(locator);
    steps.registerUserDomain(locator);
    co_await steps.registerAgents(locator);
    // The HR and mail features join here, in this order, once they are part
    // of the program.
    steps.registerTasks(locator);
    // The CRM joins here once it is part of the program.
    steps.registerNotifications(locator);
    steps.registerOffice(locator);
}

QCoro::Task<EntryAppInputs> runSteps(StartupSteps& steps, common::ServiceLocator& locator) {
    steps.ensureToolkit();
    steps.registerPermissionHandler();
    steps.keepSplash();
    steps.installHttpOverrides();
    steps.setSystemUiStyle();
    {
        auto orientation = steps.setPreferredOrientation();
        auto remoteConfig = steps.initializeRemoteConfig();
        auto translations = steps.initTranslations();
        co_await std::move(orientation);
        co_await std::move(remoteConfig);
        co_await std::move(translations);
    }
    common::StartupTrace::mark(QStringLiteral("remote config and translations"));

    steps.registerSession(locator);
    co_await steps.initShared(locator);
    steps.registerAuthData(locator);
    steps.registerAuthDomain(locator);
    steps.registerRealtime(locator);
    co_await wireWorkspace(steps, locator);
    co_await steps.rootBindings();
    co_await steps.initChatModule(locator);
    co_await steps.initCalls(locator);
    common::StartupTrace::mark(QStringLiteral("dependencies wired"));

    steps.startSupportedTemplates();
    co_await steps.initRemoteConfigValues();
    {
        auto user = steps.initCurrentUser();
        auto organization = steps.initCurrentOrganization();
        co_await std::move(user);
        co_await std::move(organization);
    }
    co_await steps.initCurrentLanguage();
    common::StartupTrace::mark(QStringLiteral("current user, organisation and language read"));
    steps.startDeviceId();
    steps.initKeyboardListener();

    EntryAppInputs inputs;
    inputs.startUser = steps.currentUser();
    // The user record itself stays out of the log.
    common::consoleLog(QStringLiteral("get user session ") +
                       (inputs.startUser ? QStringLiteral("signed in") : QStringLiteral("null")));
    steps.startStreamCurrentUser();
    if (inputs.startUser) {
        steps.startAnsweredCallListener();
        steps.startSyncMyProfile();
    }
    steps.startUpdateCheck();
    inputs.initialDeepLink = co_await steps.initialDeepLink();
    steps.removeSplash();
    co_return inputs;
}

}  // namespace

QCoro::Task<> runStartup(StartupSteps& steps, common::ServiceLocator& locator) {
    std::exception_ptr failure;
    try {
        EntryAppInputs inputs = co_await runSteps(steps, locator);
        steps.installShortcuts();
        steps.runRoot(std::move(inputs));
        common::StartupTrace::mark(QStringLiteral("root view built"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString message = common::exceptionText(failure);
        common::consoleLog(QStringLiteral("start-up failed: ") + message);
        try {
            steps.removeSplash();
            steps.runFailureRoot(message);
        } catch (...) {
            common::consoleLog(QStringLiteral("start-up failed: the error page could not be shown: ") +
                               common::exceptionText(std::current_exception()));
        }
    }
}

}  // namespace app_shell
