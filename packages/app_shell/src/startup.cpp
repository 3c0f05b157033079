#include "app_shell/startup.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/startup_trace.h"

namespace app_shell {

namespace {

// The features that build on the session store and the agent store; the
// agent store has been opening beside the session store since the start.
QCoro::Task<> wireFeatures(StartupSteps& steps, common::ServiceLocator& locator, QCoro::Task<> agents) {
    co_await std::move(agents);
    steps.registerHrm(locator);
    steps.registerTasks(locator);
    steps.registerMail(locator);
    steps.registerCrm(locator);
    steps.registerNotifications(locator);
    steps.registerOffice(locator);
}

QCoro::Task<> wireWorkspace(StartupSteps& steps, common::ServiceLocator& locator) {
    // The session store and the agents' store open side by side: neither
    // registration reads the other's until it is used.
    auto userData = steps.registerUserData(locator);
    auto agents = steps.registerAgents(locator);
    co_await std::move(userData);
    steps.registerUserDomain(locator);
    co_await wireFeatures(steps, locator, std::move(agents));
}

QCoro::Task<> wireModules(StartupSteps& steps, common::ServiceLocator& locator) {
    co_await steps.initChatModule(locator);
    co_await steps.initCalls(locator);
    common::StartupTrace::mark(QStringLiteral("dependencies wired"));
}

// The stored user, their organisation and their language.
QCoro::Task<> readStoredSession(StartupSteps& steps) {
    {
        auto user = steps.initCurrentUser();
        auto organization = steps.initCurrentOrganization();
        co_await std::move(user);
        co_await std::move(organization);
    }
    co_await steps.initCurrentLanguage();
    common::StartupTrace::mark(QStringLiteral("current user, organisation and language read"));
}

void logStartUser(const EntryAppInputs& inputs) {
    // The user record itself stays out of the log.
    common::consoleLog(QStringLiteral("get user session ") +
                       (inputs.startUser ? QStringLiteral("signed in") : QStringLiteral("null")));
}

// What follows the stored session once it is read and every service is
// wired; nothing in it is waited for.
void startSessionServices(StartupSteps& steps, const EntryAppInputs& inputs) {
    steps.startStreamCurrentUser();
    if (inputs.startUser) {
        steps.startAnsweredCallListener();
        steps.startSyncMyProfile();
    }
    steps.startUpdateCheck();
}

void showRoot(StartupSteps& steps, const EntryAppInputs& inputs) {
    steps.removeSplash();
    steps.runRoot(inputs);
    common::StartupTrace::mark(QStringLiteral("root view built"));
}

// Without a session store nobody is signed in: the first page (onboarding)
// needs nothing more than the sign-in's wiring, and comes while the stores
// open; the rest of start-up goes on once the page is on the screen.
QCoro::Task<> startFreshProfile(StartupSteps& steps, common::ServiceLocator& locator, EntryAppInputs& inputs) {
    inputs.initialDeepLink = co_await steps.initialDeepLink();
    auto workspace = wireWorkspace(steps, locator);
    showRoot(steps, inputs);
    co_await steps.rootFirstFrame();
    co_await std::move(workspace);
    co_await steps.rootBindings();
    co_await wireModules(steps, locator);

    steps.startSupportedTemplates();
    // Nothing on the first page reads the remote configuration: the cached
    // values are active at once, and the fetch goes on by itself.
    common::detach(steps.initRemoteConfigValues(), QStringLiteral("fetch the remote configuration"));
    co_await readStoredSession(steps);
    steps.startDeviceId();
    steps.initKeyboardListener();
    inputs.startUser = steps.currentUser();
    logStartUser(inputs);
    startSessionServices(steps, inputs);
    steps.installShortcuts();
    // A user stored after all (the store appeared while it was being opened)
    // gets the workspace in place of the onboarding shown early.
    if (inputs.startUser) showRoot(steps, inputs);
}

// The session store and the agent store, opening on their threads.
struct StoresOpening {
    QCoro::Task<> userData;
    QCoro::Task<> agents;
};

// With a session store the splash stays until the stored user is read, so
// that a signed-in user goes straight to the workspace. Only what that read
// needs comes first: the session store (opening since the first steps), its
// use cases and the start-up controllers, while the agent store opens beside
// it. Nobody signed in: the first page comes at once, and the organisation
// and the rest of the wiring follow its first frame; a signed-in user's
// workspace needs every service, and comes after them.
QCoro::Task<> startStoredProfile(StartupSteps& steps, common::ServiceLocator& locator, EntryAppInputs& inputs,
                                 StoresOpening stores) {
    QCoro::Task<> agents = std::move(stores.agents);
    co_await std::move(stores.userData);
    steps.registerUserDomain(locator);
    co_await steps.rootBindings();
    // The first page needs the user and the language; the organisation comes
    // from the credential store, whose first use loads its library.
    co_await steps.initCurrentUser();
    co_await steps.initCurrentLanguage();
    common::StartupTrace::mark(QStringLiteral("stored user and language read"));
    inputs.startUser = steps.currentUser();
    logStartUser(inputs);
    if (!inputs.startUser) {
        inputs.initialDeepLink = co_await steps.initialDeepLink();
        showRoot(steps, inputs);
        co_await steps.rootFirstFrame();
    }
    co_await steps.initCurrentOrganization();
    common::StartupTrace::mark(QStringLiteral("current user, organisation and language read"));
    co_await wireFeatures(steps, locator, std::move(agents));
    co_await wireModules(steps, locator);

    steps.startSupportedTemplates();
    // Nothing on the first page reads the remote configuration: the cached
    // values are active at once, and the fetch goes on by itself.
    common::detach(steps.initRemoteConfigValues(), QStringLiteral("fetch the remote configuration"));
    steps.startDeviceId();
    steps.initKeyboardListener();
    startSessionServices(steps, inputs);
    if (!inputs.startUser) {
        steps.installShortcuts();
        co_return;
    }
    inputs.initialDeepLink = co_await steps.initialDeepLink();
    steps.removeSplash();
    steps.installShortcuts();
    steps.runRoot(inputs);
    common::StartupTrace::mark(QStringLiteral("root view built"));
}

QCoro::Task<> runSteps(StartupSteps& steps, common::ServiceLocator& locator, common::Completer<> startedUp) {
    steps.ensureToolkit();
    // The translation table is read on a worker while the splash is made and
    // the shared framework is wired; the framework's language and the first
    // page wait for it.
    auto translations = steps.initTranslations();
    steps.registerPermissionHandler();
    steps.keepSplash();
    steps.installHttpOverrides();
    steps.setSystemUiStyle();
    // On a profile with a session store the stored user decides the first
    // page: that store and the agent store start opening on their threads
    // now, while the shared framework is wired and the splash draws. Their
    // registrations read nothing of it until they are used.
    std::optional<StoresOpening> stores;
    if (steps.mayHaveStoredUser())
        stores = StoresOpening{steps.registerUserData(locator), steps.registerAgents(locator)};
    {
        auto orientation = steps.setPreferredOrientation();
        auto remoteConfig = steps.initializeRemoteConfig();
        co_await std::move(orientation);
        co_await std::move(remoteConfig);
    }
    common::StartupTrace::mark(QStringLiteral("remote config read"));

    steps.registerSession(locator);
    co_await steps.initShared(locator);
    steps.registerAuthData(locator);
    steps.registerAuthDomain(locator);
    steps.registerRealtime(locator);
    co_await std::move(translations);
    common::StartupTrace::mark(QStringLiteral("translations read"));

    EntryAppInputs inputs;
    inputs.startedUp = startedUp;
    if (stores)
        co_await startStoredProfile(steps, locator, inputs, std::move(*stores));
    else
        co_await startFreshProfile(steps, locator, inputs);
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
