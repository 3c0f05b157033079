#include "app_shell/startup.h"

#include <exception>
#include <stdexcept>

#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/startup_trace.h"

namespace app_shell {

namespace {

QCoro::Task<> wireWorkspace(StartupSteps& steps, common::ServiceLocator& locator) {
    // The session store and the agents' store open side by side: neither
    // registration reads the other's until it is used.
    auto userData = steps.registerUserData(locator);
    auto agents = steps.registerAgents(locator);
    co_await std::move(userData);
    steps.registerUserDomain(locator);
    co_await std::move(agents);
    steps.registerHrm(locator);
    steps.registerTasks(locator);
    steps.registerMail(locator);
    steps.registerCrm(locator);
    steps.registerNotifications(locator);
    steps.registerOffice(locator);
}

void showRoot(StartupSteps& steps, const EntryAppInputs& inputs) {
    steps.removeSplash();
    steps.runRoot(inputs);
    common::StartupTrace::mark(QStringLiteral("root view built"));
}

QCoro::Task<> runSteps(StartupSteps& steps, common::ServiceLocator& locator, common::Completer<> startedUp) {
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

    EntryAppInputs inputs;
    inputs.startedUp = startedUp;
    // Without a session store nobody is signed in: the first page (onboarding)
    // needs nothing more, and comes while the stores open.
    const bool early = !steps.mayHaveStoredUser();
    if (early) inputs.initialDeepLink = co_await steps.initialDeepLink();
    auto workspace = wireWorkspace(steps, locator);
    if (early) {
        showRoot(steps, inputs);
        // The rest of start-up goes on once the page is on the screen.
        co_await steps.rootFirstFrame();
    }
    co_await std::move(workspace);
    co_await steps.rootBindings();
    co_await steps.initChatModule(locator);
    co_await steps.initCalls(locator);
    common::StartupTrace::mark(QStringLiteral("dependencies wired"));

    steps.startSupportedTemplates();
    // Nothing on the first page reads the remote configuration: the cached
    // values are active at once, and the fetch goes on by itself.
    common::detach(steps.initRemoteConfigValues(), QStringLiteral("fetch the remote configuration"));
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
    if (early) {
        steps.installShortcuts();
        // A user stored after all (the store appeared while it was being
        // opened) gets the workspace in place of the onboarding shown early.
        if (inputs.startUser) showRoot(steps, inputs);
    } else {
        inputs.initialDeepLink = co_await steps.initialDeepLink();
        steps.removeSplash();
        steps.installShortcuts();
        steps.runRoot(inputs);
        common::StartupTrace::mark(QStringLiteral("root view built"));
    }
}

}  // namespace

QCoro::Task<> runStartup(StartupSteps& steps, common::ServiceLocator& locator) {
    common::Completer<> startedUp;
    std::exception_ptr failure;
    try {
        co_await runSteps(steps, locator, startedUp);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        startedUp.complete();
        co_return;
    }
    // A root shown early stops waiting: the failure page takes its place.
    startedUp.completeError(failure);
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

}  // namespace app_shell
