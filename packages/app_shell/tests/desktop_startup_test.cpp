#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app_shell/desktop_startup.h"
#include "auth_domain/repositories/auth_repository.h"
#include "auth_domain/usecases/login_use_case.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/http/api_hosts.h"
#include "conversation_domain/repositories/meeting_repository.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"
#include "live_kit/calls/call_page.h"
#include "notifications_domain/repositories/notifications_repository.h"
#include "presentation/account/device_pair_pop_up_widget.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/root_binding.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/app_module.h"
#include "shared/popups/message_popup_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_domain/usecases/agent_use_cases.h"
#include "store/box.h"
#include "super_data/data_module.h"
#include "super_data/local/boxes/current_user_box.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/log_capture.h"
#include "websocket/repositories/realtime_repository.h"

using testing_support::await;

namespace {

// The first widget of type T that comes up, once it does.
template <class T>
QPointer<T> shownWidget() {
    QPointer<T> found;
    testing_support::processEventsUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w)) found = t;
        return !found.isNull();
    });
    return found;
}

// Watches the splash's host for what takes the splash's place: each widget
// made in it, and whether the session store was open and the chat wired at
// the first.
class RootWatch : public QObject {
public:
    explicit RootWatch(common::ServiceLocator& locator) : m_locator(locator) {}
    int roots = 0;
    std::optional<bool> storeOpenAtFirstRoot;
    std::optional<bool> chatWiredAtFirstRoot;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            ++roots;
            if (!storeOpenAtFirstRoot) {
                storeOpenAtFirstRoot = m_locator.isRegistered<store::Store>(super_data::kSuperAppStore);
                chatWiredAtFirstRoot = m_locator.isRegistered<conversation_domain::MeetingRepository>();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    common::ServiceLocator& m_locator;
};

// Stores a signed-in user in the session store in `folder`, as a sign-in does.
void storeUser(const QString& folder) {
    auto db = await(store::Store::open(folder));
    super_data::CurrentUserBox user;
    user.currentUserId = 7;
    user.firstName = QStringLiteral("Ana");
    user.lastName = QStringLiteral("Pop");
    user.email = QStringLiteral("ana@example.test");
    store::Box<super_data::CurrentUserBox> users(db, super_data::CurrentUserBox::schema());
    await(users.put(user));
}

// Remembers what start-up asks it to read ahead.
class ReadAheadStorage : public common::InMemorySecureStorage {
public:
    void readAhead(const QStringList& keys) override { askedAhead << keys; }
    QStringList askedAhead;
};

class DesktopStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every service on a closed port of this machine.
        common::ApiHosts closed;
        for (QString* host : {&closed.relationship, &closed.core, &closed.squad, &closed.crm, &closed.hrm, &closed.tms,
                              &closed.notification, &closed.chat, &closed.deepLink, &closed.emailOtpLinkPage,
                              &closed.resetPasswordPage})
            *host = QStringLiteral("http://127.0.0.1:9/");
        closed.realtime = QStringLiteral("ws://127.0.0.1:9/connection/websocket");
        common::ApiUrl::setHosts(closed);
        locator.reset();
        shared::DesktopWindows::resetForTests();
        // Windows the program opens (the call window) are plain widgets here.
        shared::DesktopWindows::setSystem(std::make_shared<FakeMultiWindow>());
        shared::Controllers::reset();
        config.storeDirectory = dir.path();
        config.agentStoreDirectory = dir.filePath(QStringLiteral("obx-squad"));
        config.chatStoreDirectory = dir.filePath(QStringLiteral("obx-conversation"));
        config.secureStorage = std::make_shared<common::InMemorySecureStorage>();
        config.runMultiApp = [this](std::function<QWidget*()> build) { builders.push_back(std::move(build)); };
        config.startUpdateCheck = [this] { ++updateChecks; };
    }
    void TearDown() override {
        root.reset();
        shared::Controllers::reset();
        // The closed controllers go, and their queued work with them.
        testing_support::flushEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shared::DesktopWindows::resetForTests();
        locator.reset();
    }

    // Runs start-up and shows the root view it hands over.
    void startAndShowRoot() {
        await(app_shell::runDesktopStartup(config, locator));
        ASSERT_NE(buildMainWindow(), nullptr);
        root->resize(1100, 760);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }

    QTemporaryDir dir;
    // The app-wide locator: the start-up controllers look their use cases up there.
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    app_shell::DesktopStartupConfig config;
    std::vector<std::function<QWidget*()>> builders;
    std::unique_ptr<QWidget> root;
    int updateChecks = 0;

    // Builds the main window's content handed over during start-up: the
    // splash's host, holding what took the splash's place.
    QWidget* buildMainWindow() {
        if (builders.size() != 1u) {
            ADD_FAILURE() << "the main window's content was handed over " << builders.size() << " times";
            return nullptr;
        }
        root.reset(builders.front()());
        auto* host = qobject_cast<app_shell::StartupRoot*>(root.get());
        if (!host) {
            ADD_FAILURE() << "the main window does not start with the splash";
            return nullptr;
        }
        return host->root();
    }
};

TEST_F(DesktopStartupTest, WiresThePackagesAndShowsTheOnboardingPageWithoutAStoredUser) {
    await(app_shell::runDesktopStartup(config, locator));

    // The packages' services resolve through the one locator.
    EXPECT_NE(locator.get<common::AuthSession>(), nullptr);
    EXPECT_NE(locator.get<auth_domain::AuthRepository>(), nullptr);
    EXPECT_EQ(locator.get<auth_domain::AuthRepository>(), locator.get<auth_domain::AuthRepository>())
        << "one repository for the process";
    EXPECT_NE(locator.get<auth_domain::LoginUseCase>(), nullptr);
    EXPECT_NE(locator.get<websocket::RealtimeRepository>(), nullptr);
    EXPECT_NE(locator.get<notifications_domain::NotificationsRepository>(), nullptr);
    EXPECT_NE(locator.get<super_domain::GetCurrentUserUseCase>(), nullptr);
    EXPECT_NE(locator.get<call_domain::GetCallsUseCase>(), nullptr);
    EXPECT_NE(locator.get<call_domain::ParseCallUpdatedUseCase>(), nullptr);
    EXPECT_FALSE(QDir(dir.path()).isEmpty()) << "the session store is opened in the given folder";
    EXPECT_EQ(locator.get<store::Store>(squad_data::kSquadStore)->directory(), config.agentStoreDirectory);
    EXPECT_NE(locator.get<squad_domain::GetAgentUseCase>(), nullptr);
    EXPECT_NE(locator.get<hrm_domain::GetTasksUseCase>(), nullptr);
    EXPECT_EQ(updateChecks, 1);

    auto* entry = qobject_cast<app_shell::EntryApp*>(buildMainWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->inputs().startUser);
    EXPECT_NE(entry->findChild<presentation::OnboardingPage*>(), nullptr);
    // The start-up controllers are bound and know nobody is signed in.
    EXPECT_FALSE(presentation::currentUserController().isCurrentUserLoggedIn());
}

// The start-up flows (pairing links, the biometric gate) open their pop-ups
// in the main window through the wired navigation.
TEST_F(DesktopStartupTest, StartupFlowsOpenThePairingAndMessagePopUpsInTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(startAndShowRoot());
    auto& navigation = presentation::startupNavigation();
    ASSERT_TRUE(navigation.openDevicePairing && navigation.showMessage);

    QStringList answers;
    const presentation::SessionDeviceViewItem device{"sid-7", QStringLiteral("Firefox on Linux"),
                                                     QStringLiteral("10.0.0.7"), false};
    navigation.openDevicePairing(
        device, [&] { answers << "accept"; }, [&] { answers << "deny"; });
    presentation::DevicePairPopUpWidget* pairing = nullptr;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return (pairing = root->findChild<presentation::DevicePairPopUpWidget*>()) && pairing->isVisible(); }));
    EXPECT_TRUE(pairing->description()->text().contains(QStringLiteral("Firefox on Linux")));
    QTest::mouseClick(pairing->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QStringList{"deny"}) << "closing refuses; nothing is approved without the user's accept";

    navigation.showMessage(QStringLiteral("biometrics_login"), QStringLiteral("not_found_biometrics"), true);
    QPointer<shared::MessagePopupWidget> message;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return (message = root->findChild<shared::MessagePopupWidget*>()) && message->isVisible(); }));
    EXPECT_TRUE(testing_support::settleAnimations()) << "the pop-up's opening ends";
    QTest::mouseClick(message->button()->bouncing(), Qt::LeftButton);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !message || !message->isVisible(); }))
        << "the button closes the message";
}

// A meeting link's call opens the call page in a window of its own.
TEST_F(DesktopStartupTest, AMeetingLinksCallOpensTheCallPage) {
    ASSERT_NO_FATAL_FAILURE(startAndShowRoot());
    auto& navigation = presentation::startupNavigation();
    ASSERT_TRUE(navigation.openCallPage);

    navigation.openCallPage({QStringLiteral("conv-1"), QStringLiteral("Weekly")});

    const QPointer<live_kit::CallPage> page = shownWidget<live_kit::CallPage>();
    ASSERT_TRUE(page);
    EXPECT_NE(page->window(), page.data()) << "a window took the page";
    EXPECT_NE(page->window(), root->window()) << "not the main window";
}

// A chat's "schedule_meeting" reaches the calendar's new-meeting sheet,
// titled after the chat.
TEST_F(DesktopStartupTest, AChatSchedulesAMeetingThroughTheCalendarsSheet) {
    ASSERT_NO_FATAL_FAILURE(startAndShowRoot());
    const auto& open = conversation::MessagesPageSlots::of()->openNewMeetingSheet;
    ASSERT_TRUE(open) << "without the hook the chat menu has no schedule_meeting";

    open(root.get(), QStringLiteral("Weekly"), QStringLiteral("conv-1"));

    const QPointer<presentation::NewMeetingSheet> sheet = shownWidget<presentation::NewMeetingSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Weekly"));
}

TEST_F(DesktopStartupTest, AFailingStepShowsTheFailurePageInTheMainWindow) {
    // A file where the store's folder should be: the store cannot open.
    QFile blocker(dir.filePath("not_a_folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config.storeDirectory = dir.filePath("not_a_folder/store");
    testing_support::LogCapture log;

    await(app_shell::runDesktopStartup(config, locator));

    EXPECT_TRUE(log.contains("start-up failed: "));
    EXPECT_EQ(updateChecks, 0) << "start-up stopped before the update check";
    QWidget* shown = buildMainWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "startupFailurePage");
}

// The window system builds the main window's content as soon as it gets it:
// the splash is there before the store is opened, and the root view (or the
// failure page) takes its place.
TEST_F(DesktopStartupTest, TheSplashShowsBeforeTheStoreOpensAndWhatStartUpEndsWithTakesItsPlace) {
    const struct {
        const char* name;
        bool storeOpens;
        const char* shown;
    } cases[] = {{"a fresh profile", true, "entryApp"}, {"a store that cannot open", false, "startupFailurePage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Each case in a folder of its own; a file in its place keeps the store from opening.
        const QString folder = dir.filePath(QString::fromUtf8(c.name));
        if (!c.storeOpens) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        config.storeDirectory = folder + QStringLiteral("/store");
        QPointer<app_shell::StartupRoot> host;
        bool storeWasThere = true;
        config.runMultiApp = [&](std::function<QWidget*()> build) {
            storeWasThere = QFileInfo::exists(folder);
            root.reset(build());
            host = qobject_cast<app_shell::StartupRoot*>(root.get());
        };
        testing_support::LogCapture log;
        auto startup = app_shell::runDesktopStartup(config, locator);
        ASSERT_TRUE(host) << "the splash is handed over in the first steps";
        if (c.storeOpens) EXPECT_FALSE(storeWasThere) << "the splash comes before the store is opened";
        EXPECT_TRUE(host->showsSplash());
        QPointer<QWidget> splash = host->findChild<QWidget*>("startupSplash");
        ASSERT_TRUE(splash);

        await(std::move(startup));
        ASSERT_TRUE(host);
        EXPECT_FALSE(host->showsSplash());
        ASSERT_NE(host->root(), nullptr);
        EXPECT_EQ(host->root()->objectName(), c.shown);
        EXPECT_EQ(host->root()->parentWidget(), host.data());
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !splash; })) << "the splash goes";
    }
}

// What first takes the splash's place is the right first page: on a fresh
// profile the onboarding, before the session store has opened; on a store
// where nobody is signed in the onboarding, once the store is open and before
// the chat is wired; with a stored user the workspace, once everything is
// wired, and nothing before it. Either way the root learns that start-up is
// done. Where a session store exists, the organisation's keys in the
// credential store are read ahead.
TEST_F(DesktopStartupTest, TheFirstRootIsOnboardingBeforeTheStoreOpensOrTheStoredUsersWorkspace) {
    enum class Profile { fresh, storeWithoutUser, storedUser };
    const struct {
        const char* name;
        Profile profile;
        bool storeOpen;
        bool chatWired;
        bool readsAhead;
    } cases[] = {
        {"a fresh profile", Profile::fresh, false, false, false},
        {"a store without a user", Profile::storeWithoutUser, true, false, true},
        {"a stored user", Profile::storedUser, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const bool stored = c.profile == Profile::storedUser;
        config.storeDirectory = dir.filePath(QString::fromUtf8(c.name));
        if (stored) ASSERT_NO_FATAL_FAILURE(storeUser(config.storeDirectory));
        if (c.profile == Profile::storeWithoutUser) await(store::Store::open(config.storeDirectory)).reset();
        auto storage = std::make_shared<ReadAheadStorage>();
        config.secureStorage = storage;
        RootWatch watch(locator);
        QPointer<app_shell::StartupRoot> host;
        config.runMultiApp = [&](std::function<QWidget*()> build) {
            root.reset(build());
            host = qobject_cast<app_shell::StartupRoot*>(root.get());
            if (host) host->installEventFilter(&watch);
        };

        await(app_shell::runDesktopStartup(config, locator));

        ASSERT_TRUE(host);
        EXPECT_EQ(watch.roots, 1) << "one root, made once";
        ASSERT_TRUE(watch.storeOpenAtFirstRoot);
        EXPECT_EQ(*watch.storeOpenAtFirstRoot, c.storeOpen);
        EXPECT_EQ(*watch.chatWiredAtFirstRoot, c.chatWired);
        auto* entry = qobject_cast<app_shell::EntryApp*>(host->root());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->inputs().startUser.has_value(), stored);
        EXPECT_EQ(entry->findChild<presentation::OnboardingPage*>() == nullptr, stored);
        EXPECT_EQ(presentation::currentUserController().isCurrentUserLoggedIn(), stored);
        EXPECT_TRUE(entry->isStartedUp());
        EXPECT_TRUE(locator.isRegistered<conversation_domain::MeetingRepository>()) << "start-up wired the chat";
        const QStringList organisationKeys{QStringLiteral("organization"), QStringLiteral("organization_id")};
        EXPECT_EQ(storage->askedAhead, c.readsAhead ? organisationKeys : QStringList{});
        host->removeEventFilter(&watch);
    }
}

}  // namespace
