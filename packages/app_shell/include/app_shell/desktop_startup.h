#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app_shell/entry_app.h"
#include "app_shell/startup.h"
#include "app_shell/startup_root.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"

namespace app_shell {

// What the program hands start-up: where the session store lives, the
// credential store, the multi-window system's entry and the self-updater's hooks.
struct DesktopStartupConfig {
    // Folder of the session store; empty: the user's application-data folder.
    QString storeDirectory;
    // Folder of the agent store; empty: "obx-squad" in the program's data folder.
    QString agentStoreDirectory;
    // Folder of the chat cache; empty: "obx-conversation" in the program's data folder.
    QString chatStoreDirectory;
    // Folder of the relationship store; empty: "obx-networking_app2" in the
    // user's application-data folder.
    QString relationshipStoreDirectory;
    // The credential store; none: the system's (Secret Service).
    common::SecureStoragePtr secureStorage;
    // Hands the main window's content to the multi-window system; the builder
    // makes it. Called once: with the splash's StartupRoot, or with the
    // failure page when start-up fails before the splash is up.
    std::function<void(std::function<QWidget*()> buildRoot)> runMultiApp;
    // The self-updater: configure it and start the first check without
    // waiting, check again, whether an update is downloading or ready, and
    // the strip above every page.
    std::function<void()> startUpdateCheck;
    std::function<void()> checkForUpdate;
    std::function<bool()> isUpdateBusy;
    std::function<QWidget*()> buildUpdateStrip;
};

// The real start-up steps of the desktop program.
class DesktopStartupSteps : public StartupSteps {
public:
    DesktopStartupSteps(DesktopStartupConfig config, common::ServiceLocator& locator);

    void ensureToolkit() override;
    void registerPermissionHandler() override;
    // The main window shows the splash (StartupRoot) from here on.
    void keepSplash() override;
    void installHttpOverrides() override {}
    void setSystemUiStyle() override {}
    QCoro::Task<> setPreferredOrientation() override;
    QCoro::Task<> initializeRemoteConfig() override;
    QCoro::Task<> initTranslations() override;
    // Whether the session store exists on this profile.
    bool mayHaveStoredUser() override;

    void registerSession(common::ServiceLocator& locator) override;
    QCoro::Task<> initShared(common::ServiceLocator& locator) override;
    void registerAuthData(common::ServiceLocator& locator) override;
    void registerAuthDomain(common::ServiceLocator& locator) override;
    void registerRealtime(common::ServiceLocator& locator) override;
    QCoro::Task<> registerUserData(common::ServiceLocator& locator) override;
    void registerUserDomain(common::ServiceLocator& locator) override;
    QCoro::Task<> registerAgents(common::ServiceLocator& locator) override;
    void registerHrm(common::ServiceLocator& locator) override;
    void registerTasks(common::ServiceLocator& locator) override;
    void registerMail(common::ServiceLocator& locator) override;
    void registerCrm(common::ServiceLocator& locator) override;
    void registerNotifications(common::ServiceLocator& locator) override;
    void registerOffice(common::ServiceLocator& locator) override;
    QCoro::Task<> rootBindings() override;
    QCoro::Task<> initChatModule(common::ServiceLocator& locator) override;
    QCoro::Task<> initCalls(common::ServiceLocator& locator) override;

    void startSupportedTemplates() override;
    QCoro::Task<> initRemoteConfigValues() override;
    QCoro::Task<> initCurrentUser() override;
    QCoro::Task<> initCurrentOrganization() override;
    QCoro::Task<> initCurrentLanguage() override;
    void startDeviceId() override;
    void initKeyboardListener() override;
    std::optional<super_domain::CurrentUserEntity> currentUser() override;
    void startStreamCurrentUser() override;
    void startAnsweredCallListener() override;
    void startSyncMyProfile() override;
    void startUpdateCheck() override;
    QCoro::Task<std::any> initialDeepLink() override;
    // The root view takes the splash's place when runRoot hands it over.
    void removeSplash() override {}

    void installShortcuts() override;
    void runRoot(EntryAppInputs inputs) override;
    // Waits for the splash's host to draw the root, unless the window is not
    // on the screen (then nothing would be drawn) or the time-out passes.
    QCoro::Task<> rootFirstFrame() override;
    void runFailureRoot(const QString& message) override;

private:
    // The splash's StartupRoot once the window system has built it, and what
    // to put in its place if start-up gets there first.
    using Builder = std::function<QWidget*(QWidget* parent)>;
    struct Splash {
        QPointer<StartupRoot> host;
        Builder pending;
    };

    // Shows `build`'s widget in the main window: in the splash's place (made
    // as the splash host's child, at its size) once the splash is up, else as
    // the window's content.
    void showInMainWindow(Builder build);

    DesktopStartupConfig m_config;
    common::ServiceLocator& m_locator;
    std::shared_ptr<Splash> m_splash;
};

// Hands the sign-in screens and the link routing the app-wide controllers and
// the router's pages. Needs the controllers of RootBinding.
void connectScreens();

// The root view's services as this build fills them (needs the controllers of RootBinding).
EntryAppServices desktopEntryAppServices(const DesktopStartupConfig& config);

// The application's entry: runs start-up with the desktop steps, which
// `locator` holds from then on; the main window shows the splash from the
// first steps and then the root view.
QCoro::Task<> runDesktopStartup(DesktopStartupConfig config,
                                common::ServiceLocator& locator = common::ServiceLocator::instance());

}  // namespace app_shell
