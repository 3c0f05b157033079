#include <gtest/gtest.h>

#include <stdexcept>

#include <qcoro/qcorotimer.h>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include "app_shell/startup.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using app_shell::EntryAppInputs;
using testing_support::await;

namespace {

// Records every step by name. Awaited steps record their start and, after a
// short wait (or when the test releases a step it holds), their end, so a
// test sees which steps overlap.
class RecordingSteps : public app_shell::StartupSteps {
public:
    QStringList journal;
    // Whether the profile has a session store, and the user stored in it.
    bool storeExists = false;
    std::optional<super_domain::CurrentUserEntity> storedUser;
    std::any deepLink;
    QString failingStep;
    // Awaited steps that end only when the test completes them.
    QHash<QString, common::Completer<>> held;
    // Every root handed over, and whether start-up was done at that moment.
    QList<EntryAppInputs> roots;
    QList<bool> startedUpAtRoot;
    std::optional<QString> failureShown;

    // A step started and not waited for (a store opening when start-up
    // failed, the remote configuration's fetch) ends before the journal goes.
    ~RecordingSteps() override {
        testing_support::processEventsUntil([this] { return running == 0; });
    }

    void ensureToolkit() override { step("ensureToolkit"); }
    void registerPermissionHandler() override { step("registerPermissionHandler"); }
    void keepSplash() override { step("keepSplash"); }
    void installHttpOverrides() override { step("installHttpOverrides"); }
    void setSystemUiStyle() override { step("setSystemUiStyle"); }
    QCoro::Task<> setPreferredOrientation() override { return awaited("setPreferredOrientation"); }
    QCoro::Task<> initializeRemoteConfig() override { return awaited("initializeRemoteConfig"); }
    QCoro::Task<> initTranslations() override { return awaited("initTranslations"); }
    bool mayHaveStoredUser() override {
        step("mayHaveStoredUser");
        return storeExists;
    }

    void registerSession(common::ServiceLocator&) override { step("registerSession"); }
    QCoro::Task<> initShared(common::ServiceLocator&) override { return awaited("initShared"); }
    void registerAuthData(common::ServiceLocator&) override { step("registerAuthData"); }
    void registerAuthDomain(common::ServiceLocator&) override { step("registerAuthDomain"); }
    void registerRealtime(common::ServiceLocator&) override { step("registerRealtime"); }
    QCoro::Task<> registerUserData(common::ServiceLocator&) override { return awaited("registerUserData"); }
    void registerUserDomain(common::ServiceLocator&) override { step("registerUserDomain"); }
    QCoro::Task<> registerAgents(common::ServiceLocator&) override { return awaited("registerAgents"); }
    void registerHrm(common::ServiceLocator&) override { step("registerHrm"); }
    void registerTasks(common::ServiceLocator&) override { step("registerTasks"); }
    void registerMail(common::ServiceLocator&) override { step("registerMail"); }
    void registerCrm(common::ServiceLocator&) override { step("registerCrm"); }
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
        startedUpAtRoot.append(!inputs.startedUp || inputs.startedUp->isCompleted());
        roots.append(std::move(inputs));
    }
    QCoro::Task<> rootFirstFrame() override {
        step("rootFirstFrame");
        co_return;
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
        ++running;
        if (held.contains(name)) {
            const common::Completer<> release = held.value(name);
            co_await release.future();
        } else {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(2);
            co_await timer;
        }
        journal.append("/" + name);
        --running;
    }
    int running = 0;
};

// The workspace features, in the order they are wired (the two stores open
// side by side); a feature that joins the program takes its place in this
// one list.
const QStringList kWorkspaceWiring = {"registerUserData",      "registerAgents",  "/registerUserData",
                                      "registerUserDomain",    "/registerAgents", "registerHrm",
                                      "registerTasks",         "registerMail",    "registerCrm",
                                      "registerNotifications", "registerOffice"};

// The translation table starts to be read first, and is awaited after the
// shared wiring (in these steps it ends as soon as the first wait).
const QStringList kProcessWide = {"ensureToolkit",        "initTranslations", "registerPermissionHandler", "keepSplash",
                                  "installHttpOverrides", "setSystemUiStyle", "mayHaveStoredUser"};

// The wiring the first page needs.
const QStringList kSharedWiring = {"registerSession",  "initShared",         "/initShared",
                                   "registerAuthData", "registerAuthDomain", "registerRealtime"};

const QStringList kBeforeWorkspace =
    kProcessWide +
    // two operations started together, then awaited as a group
    QStringList{"setPreferredOrientation", "initializeRemoteConfig", "/initTranslations", "/setPreferredOrientation",
                "/initializeRemoteConfig"} +
    kSharedWiring;

// The remote configuration's fetch is started, not awaited: it overlaps the
// reading of the stored session.
const QStringList kAfterWorkspace = {
    "rootBindings", "/rootBindings", "initChatModule", "/initChatModule", "initCalls", "/initCalls",
    // the stored session
    "startSupportedTemplates", "initRemoteConfigValues", "initCurrentUser", "initCurrentOrganization",
    "/initRemoteConfigValues", "/initCurrentUser", "/initCurrentOrganization", "initCurrentLanguage",
    "/initCurrentLanguage", "startDeviceId", "initKeyboardListener", "currentUser", "startStreamCurrentUser"};

// With a session store: it and the agent store start opening before the
// group of two and the shared wiring; then the session's use cases and the
// start-up controllers, and the stored user and language are read at once.
const QStringList kStoredSession =
    kProcessWide + QStringList{"registerUserData",       "registerAgents",           "setPreferredOrientation",
                               "initializeRemoteConfig", "/initTranslations",        "/registerUserData",
                               "/registerAgents",        "/setPreferredOrientation", "/initializeRemoteConfig"} +
    kSharedWiring + QStringList{"registerUserDomain", "rootBindings",        "/rootBindings",        "initCurrentUser",
                                "/initCurrentUser",   "initCurrentLanguage", "/initCurrentLanguage", "currentUser"};

// The organisation, read from the credential store once the first page needs
// nothing more.
const QStringList kOrganization = {"initCurrentOrganization", "/initCurrentOrganization"};

// The rest of the wiring after the stored session: the features on the two
// stores, the chat and the calls; then what is started and not waited for.
const QStringList kAfterStoredSession = {"registerHrm",    "registerTasks",           "registerMail",
                                         "registerCrm",    "registerNotifications",   "registerOffice",
                                         "initChatModule", "/initChatModule",         "initCalls",
                                         "/initCalls",     "startSupportedTemplates", "initRemoteConfigValues",
                                         "startDeviceId",  "initKeyboardListener",    "startStreamCurrentUser"};

const QStringList kCallListener = {"startAnsweredCallListener", "startSyncMyProfile"};

super_domain::CurrentUserEntity ana() {
    super_domain::CurrentUserEntity user;
    user.id = 7;
    user.email = "ana@example.test";
    return user;
}

// The whole order, for a profile with or without a session store and a stored
// user: without a store the first page comes as soon as the sign-in is wired,
// while the session store opens, and the rest of start-up follows its first
// frame; with one the splash stays until the stored user is read. With nobody
// stored the first page then comes before the rest of the wiring; a stored
// user's workspace comes after all of it.
TEST(Startup, RunsEveryStepInOrder) {
    const struct {
        const char* name;
        bool storeExists;
        bool user;
        QStringList order;
        int roots;
    } cases[] = {
        {"a fresh profile", false, false,
         kBeforeWorkspace +
             QStringList{"initialDeepLink", "/initialDeepLink", "registerUserData", "registerAgents", "removeSplash",
                         "runRoot", "rootFirstFrame"} +
             kWorkspaceWiring.mid(2) + kAfterWorkspace + QStringList{"startUpdateCheck", "installShortcuts"},
         1},
        {"a store without a user", true, false,
         kStoredSession +
             QStringList{"initialDeepLink", "/initialDeepLink", "removeSplash", "runRoot", "rootFirstFrame"} +
             kOrganization + kAfterStoredSession + QStringList{"startUpdateCheck", "installShortcuts"},
         1},
        // The fetch of the remote configuration ends while the link is read.
        {"a stored user", true, true,
         kStoredSession + kOrganization + kAfterStoredSession + kCallListener +
             QStringList{"startUpdateCheck", "initialDeepLink", "/initRemoteConfigValues", "/initialDeepLink",
                         "removeSplash", "installShortcuts", "runRoot"},
         1},
        // The store appeared between the look and the opening: the workspace
        // replaces the onboarding shown early.
        {"a user stored after the look", false, true,
         kBeforeWorkspace +
             QStringList{"initialDeepLink", "/initialDeepLink", "registerUserData", "registerAgents", "removeSplash",
                         "runRoot", "rootFirstFrame"} +
             kWorkspaceWiring.mid(2) + kAfterWorkspace + kCallListener +
             QStringList{"startUpdateCheck", "installShortcuts", "removeSplash", "runRoot"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSteps steps;
        steps.storeExists = c.storeExists;
        if (c.user) steps.storedUser = ana();
        steps.deepLink = QStringLiteral("quorvel://meet/abc");
        common::ServiceLocator locator;
        testing_support::LogCapture log;

        await(app_shell::runStartup(steps, locator));

        EXPECT_EQ(steps.journal.join(u' ').toStdString(), c.order.join(u' ').toStdString());
        ASSERT_EQ(steps.roots.size(), c.roots);
        const EntryAppInputs& last = steps.roots.last();
        EXPECT_EQ(last.startUser.has_value(), c.user);
        if (c.user) EXPECT_EQ(last.startUser->id, 7);
        for (const EntryAppInputs& root : steps.roots)
            EXPECT_EQ(std::any_cast<QString>(root.initialDeepLink), "quorvel://meet/abc");
        EXPECT_FALSE(steps.startedUpAtRoot.first()) << "the root learns when start-up is done";
        ASSERT_TRUE(last.startedUp);
        EXPECT_TRUE(last.startedUp->isCompleted());
        // The user record stays out of the log.
        EXPECT_TRUE(log.contains(c.user ? "get user session signed in" : "get user session null"));
        EXPECT_FALSE(log.contains("ana@example.test"));
        // The fetch started without being waited for ends, before the steps go.
        EXPECT_TRUE(
            testing_support::processEventsUntil([&] { return steps.journal.contains("/initRemoteConfigValues"); }));
    }
}

// The first page of a fresh profile is there while the session store still
// opens; with a store the splash waits for it. On a store where nobody is
// signed in the first page is there while the agent store still opens; a
// stored user's workspace waits for it. A remote configuration that never
// answers holds up none of them.
TEST(Startup, TheFirstPageComesBeforeTheStoresItDoesNotNeedHaveOpened) {
    const struct {
        const char* name;
        bool storeExists;
        bool user;
        // The step held open, and the last step start-up reaches meanwhile.
        const char* held;
        const char* reached;
        int rootsWhileHeld;
    } cases[] = {
        {"no store", false, false, "registerUserData", "rootFirstFrame", 1},
        {"a store", true, false, "registerUserData", "registerRealtime", 0},
        {"a store without a user", true, false, "registerAgents", "rootFirstFrame", 1},
        {"a stored user", true, true, "registerAgents", "currentUser", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSteps steps;
        steps.storeExists = c.storeExists;
        if (c.user) steps.storedUser = ana();
        common::Completer<> store;
        common::Completer<> remoteConfig;
        steps.held.insert(c.held, store);
        steps.held.insert("initRemoteConfigValues", remoteConfig);
        common::ServiceLocator locator;

        auto startup = app_shell::runStartup(steps, locator);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return steps.journal.contains(c.reached); }));
        testing_support::flushEvents();
        EXPECT_EQ(steps.roots.size(), c.rootsWhileHeld);
        EXPECT_FALSE(steps.journal.contains(QStringLiteral("/") + c.held));
        EXPECT_FALSE(steps.journal.contains("registerHrm")) << "nothing that needs the held store ran";

        store.complete();
        await(std::move(startup));
        ASSERT_EQ(steps.roots.size(), 1);
        EXPECT_EQ(steps.roots.first().startUser.has_value(), c.user);
        EXPECT_TRUE(steps.roots.first().startedUp->isCompleted());
        EXPECT_FALSE(steps.journal.contains("/initRemoteConfigValues")) << "start-up did not wait for the fetch";

        remoteConfig.complete();
        EXPECT_TRUE(
            testing_support::processEventsUntil([&] { return steps.journal.contains("/initRemoteConfigValues"); }));
    }
}

// The translation table is read while the shared framework is wired; the
// first page, and everything of the profile's own, waits for it.
TEST(Startup, TheFirstPageWaitsForTheTranslationsReadWhileTheSharedFrameworkIsWired) {
    for (const bool storeExists : {false, true}) {
        SCOPED_TRACE(storeExists ? "a store" : "no store");
        RecordingSteps steps;
        steps.storeExists = storeExists;
        common::Completer<> translations;
        steps.held.insert("initTranslations", translations);
        common::ServiceLocator locator;

        auto startup = app_shell::runStartup(steps, locator);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return steps.journal.contains("registerRealtime"); }));
        testing_support::flushEvents();
        EXPECT_TRUE(steps.roots.isEmpty());
        for (const char* later : {"initialDeepLink", "registerUserDomain", "initCurrentUser"})
            EXPECT_FALSE(steps.journal.contains(later)) << later;

        translations.complete();
        await(std::move(startup));
        EXPECT_EQ(steps.roots.size(), 1);
        EXPECT_EQ(steps.journal.indexOf("/initTranslations"), steps.journal.indexOf("registerRealtime") + 1);
    }
}

TEST(Startup, AFailingStepStopsStartUpAndShowsTheErrorInTheMainWindow) {
    const QStringList failing = {
        "registerPermissionHandler", "initShared",     "registerUserData", "registerAgents", "initChatModule",
        "initCurrentOrganization",   "initialDeepLink"};
    for (const bool storeExists : {true, false}) {
        for (const QString& name : failing) {
            SCOPED_TRACE((name + (storeExists ? " with a store" : " without a store")).toStdString());
            RecordingSteps steps;
            steps.storeExists = storeExists;
            steps.failingStep = name;
            common::ServiceLocator locator;
            testing_support::LogCapture log;

            await(app_shell::runStartup(steps, locator));

            // Without a store the first page comes before the wiring of the
            // stores; with one where nobody is signed in, after the stored
            // user is read and before the organisation and the rest of the
            // wiring.
            const bool beforeFirstPage =
                QStringList{"registerPermissionHandler", "initShared", "initialDeepLink"}.contains(name) ||
                (storeExists && name == "registerUserData");
            const bool shownEarly = !beforeFirstPage;
            EXPECT_EQ(steps.roots.size(), shownEarly ? 1 : 0) << steps.journal.join(' ').toStdString();
            if (shownEarly) {
                // The early root stops waiting for start-up.
                EXPECT_THROW(await(steps.roots.first().startedUp->future()), std::runtime_error);
            }
            ASSERT_TRUE(steps.failureShown);
            EXPECT_EQ(*steps.failureShown, "broken " + name);
            EXPECT_EQ(steps.journal.last(), "runFailureRoot");
            EXPECT_TRUE(steps.journal.contains("removeSplash"));
            EXPECT_FALSE(steps.journal.contains("installShortcuts"));
            EXPECT_TRUE(log.contains("start-up failed: broken " + name));
        }
    }
}

}  // namespace
