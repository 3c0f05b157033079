#pragma once

#include <any>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/completer.h"
#include "common/service_locator.h"
#include "super_domain/entities/current_user_entity.h"

namespace app_shell {

// What start-up hands the root view: the deep link that started the program
// (empty when none), the user stored at start (none when nobody is signed in)
// and, for a root shown before start-up has wired every service, what
// completes when it has (with an error when start-up failed); none: start-up
// is done.
struct EntryAppInputs {
    std::any initialDeepLink;
    std::optional<super_domain::CurrentUserEntity> startUser;
    std::optional<common::Completer<>> startedUp;
};

// Every step of the program's start-up. runStartup() decides their order;
// DesktopStartupSteps does the real work, tests record the calls.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // Process-wide settings.
    virtual void ensureToolkit() = 0;
    virtual void registerPermissionHandler() = 0;
    virtual void keepSplash() = 0;
    virtual void installHttpOverrides() = 0;
    virtual void setSystemUiStyle() = 0;
    virtual QCoro::Task<> setPreferredOrientation() = 0;
    virtual QCoro::Task<> initializeRemoteConfig() = 0;
    virtual QCoro::Task<> initTranslations() = 0;
    // Whether a signed-in user may be stored: false when this profile has no
    // session store yet, so that nobody can be signed in.
    virtual bool mayHaveStoredUser() = 0;

    // Dependency wiring, in the order the packages build on each other.
    virtual void registerSession(common::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> initShared(common::ServiceLocator& locator) = 0;
    virtual void registerAuthData(common::ServiceLocator& locator) = 0;
    virtual void registerAuthDomain(common::ServiceLocator& locator) = 0;
    virtual void registerRealtime(common::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> registerUserData(common::ServiceLocator& locator) = 0;
    virtual void registerUserDomain(common::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> registerAgents(common::ServiceLocator& locator) = 0;
    virtual void registerHrm(common::ServiceLocator& locator) = 0;
    virtual void registerTasks(common::ServiceLocator& locator) = 0;
    virtual void registerMail(common::ServiceLocator& locator) = 0;
    virtual void registerCrm(common::ServiceLocator& locator) = 0;
    virtual void registerNotifications(common::ServiceLocator& locator) = 0;
    virtual void registerOffice(common::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> rootBindings() = 0;
    virtual QCoro::Task<> initChatModule(common::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> initCalls(common::ServiceLocator& locator) = 0;

    // The stored session.
    virtual void startSupportedTemplates() = 0;
    virtual QCoro::Task<> initRemoteConfigValues() = 0;
    virtual QCoro::Task<> initCurrentUser() = 0;
    virtual QCoro::Task<> initCurrentOrganization() = 0;
    virtual QCoro::Task<> initCurrentLanguage() = 0;
    virtual void startDeviceId() = 0;
    virtual void initKeyboardListener() = 0;
    virtual std::optional<super_domain::CurrentUserEntity> currentUser() = 0;
    virtual void startStreamCurrentUser() = 0;
    virtual void startAnsweredCallListener() = 0;
    virtual void startSyncMyProfile() = 0;
    virtual void startUpdateCheck() = 0;
    virtual QCoro::Task<std::any> initialDeepLink() = 0;
    virtual void removeSplash() = 0;

    // The root.
    virtual void installShortcuts() = 0;
    virtual void runRoot(EntryAppInputs inputs) = 0;
    // Completes once the root view has drawn its first frame, at once when
    // nothing shows it.
    virtual QCoro::Task<> rootFirstFrame() = 0;
    // Start-up stopped at an error: the main window shows `message` and can
    // still be closed.
    virtual void runFailureRoot(const QString& message) = 0;
};

// Runs start-up from the first step to the root view. Without a stored session
// the first page comes as soon as the shared framework and the sign-in are
// wired, and the rest of the wiring (the stores open on their own threads)
// goes on after its first frame; with one the splash stays until the stored
// user is read, so that the first page is the right one: with nobody signed
// in it comes then, before the rest of the wiring, and a signed-in user's
// workspace comes once every service is wired. A step that fails
// stops the sequence; the error is logged and shown in the main window in
// place of the splash or the root view. Completes when start-up is done.
QCoro::Task<> runStartup(StartupSteps& steps, common::ServiceLocator& locator);

}  // namespace app_shell
