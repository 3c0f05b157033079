#include <gtest/gtest.h>

#include <stdexcept>

#include <qcoro/qcorotimer.h>
#include <QStringList>
#include <QTimer>

#include "app_shell/startup.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using app_shell::EntryAppInputs;
using testing_support::await;

namespace {

// Records every step by name. Awaited steps record their start and, after a
// short wait, their end, so a test sees which steps overlap.
class RecordingSteps : public app_shell::StartupSteps {
public:
    QStringList journal;
    std::optional<super_domain::CurrentUserEntity> storedUser;
    std::any deepLink;
    QString failingStep;
    std::optional<EntryAppInputs> root;
    std::optional<QString> failureShown;

    void ensureToolkit() override { step("ensureToolkit"); }
    void registerPermissionHandler() override { step("registerPermissionHandler"); }
    void keepSplash() override { step("keepSplash"); }
    void installHttpOverrides() override { step("installHttpOverrides"); }
    void setSystemUiStyle() override { step("setSystemUiStyle"); }
    QCoro::Task<> setPreferredOrientation() override { return awaited("setPreferredOrientation"); }
    QCoro::Task<> initializeRemoteConfig() override { return awaited("initializeRemoteConfig"); }
    QCoro::Task<> initTranslations() override { return awaited("initTranslations"); }

    void registerSession(common::ServiceLocator&) override { step("registerSession"); }
    QCoro::Task<> initShared(common::ServiceLocator&) override { return awaited("initShared"); }
    void registerAuthData(common::ServiceLocator&) override { step("registerAuthData"); }
    void registerAuthDomain(common::ServiceLocator&) override { step("registerAuthDomain"); }
    void registerRealtime(common::ServiceLocator&) override { step("registerRealtime"); }
    QCoro::Task<> registerUserData(common::ServiceLocator&) override { return awaited("registerUserData"); }
    void registerUserDomain(common::ServiceLocator&) override { step("registerUserDomain"); }
    QCoro::Task<> registerAgents(common::ServiceLocator&) override { return awaited("registerAgents"); }
    void registerTasks(common::ServiceLocator&) override { step("registerTasks"); }
    void registerNotifications(common::ServiceLocator&) override { step("registerNotifications"); }
    void registerOffice(common::ServiceLocator&) override { step("registerOffice"); }
    QCoro::Task<> rootBindings() override { return awaited("rootBindings"); }
    QCoro::Task<> initChatModule(common::ServiceLocator&) override { return awaited("initChatModule"); }
    QCoro::Task<> initCalls(common::ServiceLocator&) override { return awaited("initCalls"); }

    void startSupportedTemplates() override { step("startSupportedTemplates"); }
    QCoro::Task<> initRemoteConfigValues() override { return awaited("initRemoteConfigValues"); }
    QCoro::Task<> initCurrentUser() override { return awaited("initCurrentUser"); }
    QCoro::Task<> initCurrentOrganization() override { return awaited("initCurrentOrganization"); }
    QCoro::Task<> initCurrentLanguage() override { return awaited("initCurrentLanguage"); }
    void startDeviceId() override { step("startDeviceId"); }
    void initKeyboardListener() override { step("initKeyboardListener"); }
    std::optional<super_domain::CurrentUserEntity> currentUser() override {
        step("currentUser");
        return storedUser;
    }
    void startStreamCurrentUser() override { step("startStreamCurrentUser"); }
    void startAnsweredCallListener() override { step("startAnsweredCallListener"); }
    void startSyncMyProfile() override { step("startSyncMyProfile"); }
    void startUpdateCheck() override { step("startUpdateCheck"); }
    QCoro::Task<std::any> initialDeepLink() override {
        co_await awaited("initialDeepLink");
        co_return std::any(deepLink);
    }
    void removeSplash() override { step("removeSplash"); }
    void installShortcuts() override { step("installShortcuts"); }
    void runRoot(EntryAppInputs inputs) override {
        step("runRoot");
        root = std::move(inputs);
    }
    void runFailureRoot(const QString& message) override {
        journal.append("runFailureRoot");
        failureShown = message;
    }

private:
    void step(const QString& name) {
        journal.append(name);
        if (name == failingStep) throw std::runtime_error(("broken " + name).toStdString());
    }
    QCoro::Task<> awaited(QString name) {
        step(name);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(2);
        co_await timer;
        journal.append("/" + name);
    }
};

// The workspace features, in the order they are wired; a feature that joins
// the program takes its place in this one list.
const QStringList kWorkspaceWiring = {"registerUserData",      "/registerUserData", "registerUserDomain",
                                      "registerAgents",        "/registerAgents",   "registerTasks",
                                      "registerNotifications", "registerOffice"};

const QStringList kBeforeWorkspace = {
    "ensureToolkit", "registerPermissionHandler", "keepSplash", "installHttpOverrides", "setSystemUiStyle",
    // three operations started together, then awaited as a group
    "setPreferredOrientation", "initializeRemoteConfig", "initTranslations", "/setPreferredOrientation",
    "/initializeRemoteConfig", "/initTranslations",
    // the dependency wiring
    "registerSession", "initShared", "/initShared", "registerAuthData", "registerAuthDomain", "registerRealtime"};

const QStringList kAfterWorkspace = {
    "rootBindings", "/rootBindings", "initChatModule", "/initChatModule", "initCalls", "/initCalls",
    // the stored session
    "startSupportedTemplates", "initRemoteConfigValues", "/initRemoteConfigValues", "initCurrentUser",
    "initCurrentOrganization", "/initCurrentUser", "/initCurrentOrganization", "initCurrentLanguage",
    "/initCurrentLanguage", "startDeviceId", "initKeyboardListener", "currentUser", "startStreamCurrentUser"};

const QStringList kUntilSession = kBeforeWorkspace + kWorkspaceWiring + kAfterWorkspace;

TEST(Startup, RunsEveryStepInOrderWithoutAStoredUser) {
    RecordingSteps steps;
    common::ServiceLocator locator;
    testing_support::LogCapture log;

    await(app_shell::runStartup(steps, locator));

    QStringList expected = kUntilSession;
    expected << "startUpdateCheck"
             << "initialDeepLink"
             << "/initialDeepLink"
             << "removeSplash"
             << "installShortcuts"
             << "runRoot";
    EXPECT_EQ(steps.journal, expected);
    ASSERT_TRUE(steps.root);
    EXPECT_FALSE(steps.root->startUser);
    EXPECT_FALSE(steps.root->initialDeepLink.has_value());
    EXPECT_TRUE(log.contains("get user session null"));
}

TEST(Startup, AStoredUserStartsTheCallListenerAndProfileSyncBeforeTheUpdateCheck) {
    RecordingSteps steps;
    steps.storedUser = super_domain::CurrentUserEntity{};
    steps.storedUser->id = 7;
    steps.storedUser->email = "ana@example.test";
    steps.deepLink = QStringLiteral("quorvel://meet/abc");
    common::ServiceLocator locator;
    testing_support::LogCapture log;

    await(app_shell::runStartup(steps, locator));

    QStringList expected = kUntilSession;
    expected << "startAnsweredCallListener"
             << "startSyncMyProfile"
             << "startUpdateCheck"
             << "initialDeepLink"
             << "/initialDeepLink"
             << "removeSplash"
             << "installShortcuts"
             << "runRoot";
    EXPECT_EQ(steps.journal, expected);
    ASSERT_TRUE(steps.root && steps.root->startUser);
    EXPECT_EQ(steps.root->startUser->id, 7);
    EXPECT_EQ(std::any_cast<QString>(steps.root->initialDeepLink), "quorvel://meet/abc");
    // The user record stays out of the log.
    EXPECT_TRUE(log.contains("get user session signed in"));
    EXPECT_FALSE(log.contains("ana@example.test"));
}

TEST(Startup, AFailingStepStopsStartUpAndShowsTheErrorInTheMainWindow) {
    const QStringList failing = {
        "registerPermissionHandler", "initShared",     "registerUserData", "registerAgents", "initChatModule",
        "initCurrentOrganization",   "initialDeepLink"};
    for (const QString& name : failing) {
        SCOPED_TRACE(name.toStdString());
        RecordingSteps steps;
        steps.failingStep = name;
        common::ServiceLocator locator;
        testing_support::LogCapture log;

        await(app_shell::runStartup(steps, locator));

        EXPECT_FALSE(steps.root) << "the root view does not run";
        ASSERT_TRUE(steps.failureShown);
        EXPECT_EQ(*steps.failureShown, "broken " + name);
        EXPECT_EQ(steps.journal.last(), "runFailureRoot");
        EXPECT_TRUE(steps.journal.contains("removeSplash"));
        EXPECT_FALSE(steps.journal.contains("installShortcuts"));
        EXPECT_TRUE(log.contains("start-up failed: broken " + name));
    }
}

}  // namespace
