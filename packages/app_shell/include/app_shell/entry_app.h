#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "app_shell/module_registry.h"
#include "app_shell/startup.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "common/stream.h"
#include "shared/framework/navigator.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/rx.h"

namespace app_shell {

// What the root view asks of the screens and controllers around it. Each is
// filled in by the program's wiring; an empty function means the feature is
// not part of this build and its event does nothing.
struct EntryAppServices {
    // The signed-in user as the current-user controller knows it now.
    std::function<bool()> hasCurrentUser;
    std::function<bool()> userHasChatApplication;
    std::function<QString()> currentUserEmail;
    // The current organisation's domain name (empty when none).
    std::function<QCoro::Task<QString>()> currentOrganizationDomain;
    // Signs out; `onDone` runs once the sign-out request has completed, whatever its outcome.
    std::function<void(std::function<void()> onDone)> logout;

    // The first page: onboarding without a stored user, else the workspace;
    // made as a child of `parent`, in the main window at its final size.
    std::function<QWidget*(QWidget* parent)> buildOnboardingPage;
    std::function<QWidget*(const super_domain::CurrentUserEntity&, QWidget* parent)> buildWorkspacePage;
    std::function<void(const QString& email, const QString& domainName)> openSignInPage;
    std::function<void()> openIncludedOnboardingPage;
    std::function<void()> openCreateNewPasswordPage;
    std::function<void(const std::any& deepLink)> routeNetworkingDeepLink;
    std::function<void()> openPermissionsPage;

    // The start-up controller.
    std::function<QCoro::Task<>(std::any initialDeepLink)> listenDeepLinks;
    std::function<void()> getOnboarding;
    std::function<void()> getTutorialPassed;
    std::function<QCoro::Task<>()> initCountries;

    // Updates: start a check; whether one is downloading or waiting to restart;
    // the strip above every page of the main window.
    std::function<void()> checkForUpdate;
    std::function<bool()> isUpdateBusy;
    std::function<QWidget*()> buildUpdateStrip;

    // Clears the chat module's cache (the module is initialised first).
    std::function<QCoro::Task<>(common::ServiceLocator&)> clearConversationsCache;
    // Empties the agent store, whose agents carry system prompts that the
    // next user of the machine must not see: at sign-out and when the
    // organisation changes.
    std::function<QCoro::Task<>(common::ServiceLocator&)> clearAgentStore;
    // Empties the relationship store (all but the tutorial state), whose
    // contacts, tags, templates and profile are the last user's: at the same
    // moments.
    std::function<QCoro::Task<>(common::ServiceLocator&)> clearRelationshipStore;
    // Forgets the owner id of the CRM's saved views, read from the last
    // user's profile, so that the next user's views carry their own: at the
    // same moments.
    std::function<void(common::ServiceLocator&)> forgetCrmViewsOwner;

    std::function<QDateTime()> now;
};

// The root view of the main window: picks the first page, wraps the main
// navigator with the update strip and the offline banner, routes the app-wide
// events through the module registry, asks before signing out, shows the
// session-expired pop-up and re-checks for updates after a long time away.
// Made in its parent, it takes the parent's size before it builds its first
// page, which shows at once. Shown before start-up has wired every service
// (EntryAppInputs::startedUp), it drops key and pointer input and holds its
// app-wide events and first-frame steps until start-up is done.
class EntryApp : public QWidget {
    Q_OBJECT
public:
    struct Timings {
        int moduleOpenDelayMs = 32;
        int sessionExpiredDelayMs = 3000;
        qint64 updateRecheckAwaySeconds = 300;
    };

    EntryApp(EntryAppInputs inputs, EntryAppServices services, ModuleRegistry& registry,
             common::ServiceLocator& locator, std::shared_ptr<common::AuthSession> session, Timings timings,
             QWidget* parent = nullptr);
    EntryApp(EntryAppInputs inputs, EntryAppServices services, ModuleRegistry& registry,
             common::ServiceLocator& locator, std::shared_ptr<common::AuthSession> session, QWidget* parent = nullptr)
        : EntryApp(std::move(inputs), std::move(services), registry, locator, std::move(session), Timings{}, parent) {}
    ~EntryApp() override;

    shared::Navigator* navigator() const { return m_navigator; }
    const EntryAppInputs& inputs() const { return m_inputs; }

    // The handlers, public so the program's lifecycle and tests can drive them.
    QCoro::Task<> handleEvent(shared::EventViewModel event);
    void onLifecycle(Qt::ApplicationState state);
    QCoro::Task<> performLogout();
    // Whether start-up has wired every service the view's handlers use.
    bool isStartedUp() const { return !m_inputs.startedUp || m_inputs.startedUp->isCompleted(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Waits until start-up is done; false when it failed, or when the view
    // went or another root took its place meanwhile.
    QCoro::Task<bool> startedUp();
    QCoro::Task<> afterFirstFrame();
    void onSessionEvent(const QString& event);
    QCoro::Task<> _handleSessionExpired();
    // The guard of the session-expired pop-up: the app-wide controller's flag
    // when it is registered, else this view's own.
    bool& sessionExpiredShown();
    QCoro::Task<> _showLogoutConfirmation();
    void confirmLogout();
    QCoro::Task<> _clearConversationsCache();
    void clearAgentStore();
    void forgetCrmViewsOwner();
    void clearRelationshipStore();
    QCoro::Task<> openModule(QString tag);
    bool hasUser() const;
    QDateTime now() const;

    EntryAppInputs m_inputs;
    EntryAppServices m_services;
    ModuleRegistry& m_registry;
    common::ServiceLocator& m_locator;
    std::shared_ptr<common::AuthSession> m_session;
    Timings m_timings;

    QPointer<shared::Navigator> m_navigator;
    common::Subscription m_eventSubscription;
    common::Subscription m_sessionSubscription;
    common::Subscription m_pendingSubscription;
    shared::Rx<bool> m_signingOut{false};
    std::optional<QString> m_lastSessionEvent;
    bool m_sessionExpiredShown = false;
    std::optional<QDateTime> m_awaySince;
};

}  // namespace app_shell
