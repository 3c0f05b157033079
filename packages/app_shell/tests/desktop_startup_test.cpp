#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app_shell/desktop_startup.h"
#include "auth_domain/repositories/auth_repository.h"
#include "auth_domain/usecases/login_use_case.h"
#include "common/http/api_hosts.h"
#include "notifications_domain/repositories/notifications_repository.h"
#include "presentation/account/device_pair_pop_up_widget.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/root_binding.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_module.h"
#include "shared/popups/message_popup_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/log_capture.h"
#include "websocket/repositories/realtime_repository.h"

using testing_support::await;

namespace {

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
        shared::Controllers::reset();
        config.storeDirectory = dir.path();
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

    QTemporaryDir dir;
    // The app-wide locator: the start-up controllers look their use cases up there.
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    app_shell::DesktopStartupConfig config;
    std::vector<std::function<QWidget*()>> builders;
    std::unique_ptr<QWidget> root;
    int updateChecks = 0;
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
    EXPECT_FALSE(QDir(dir.path()).isEmpty()) << "the session store is opened in the given folder";
    EXPECT_EQ(updateChecks, 1);

    ASSERT_EQ(builders.size(), 1u);
    root.reset(builders.front()());
    ASSERT_NE(qobject_cast<app_shell::EntryApp*>(root.get()), nullptr);
    EXPECT_FALSE(static_cast<app_shell::EntryApp*>(root.get())->inputs().startUser);
    EXPECT_NE(root->findChild<presentation::OnboardingPage*>(), nullptr);
    // The start-up controllers are bound and know nobody is signed in.
    EXPECT_FALSE(presentation::currentUserController().isCurrentUserLoggedIn());
}

// The start-up flows (pairing links, the biometric gate) open their pop-ups
// in the main window through the wired navigation.
TEST_F(DesktopStartupTest, StartupFlowsOpenThePairingAndMessagePopUpsInTheMainWindow) {
    await(app_shell::runDesktopStartup(config, locator));
    ASSERT_EQ(builders.size(), 1u);
    root.reset(builders.front()());
    root->resize(1100, 760);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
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
    ASSERT_EQ(builders.size(), 1u);
    root.reset(builders.front()());
    EXPECT_EQ(root->objectName(), "startupFailurePage");
}

}  // namespace
