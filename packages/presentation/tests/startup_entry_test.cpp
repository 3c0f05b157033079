// The start-up controller: the resend countdown, events, passkey flags and
// the link subscription.
#include <gtest/gtest.h>

#include "presentation/startup/push_permission.h"
#include "shared/framework/app_module.h"
#include "startup_fakes.h"
#include "testing/log_capture.h"

namespace presentation_tests {
namespace {

class MainEntryAppControllerTest : public StartupFixture {};

// Every value is recorded and compared as one list: none, then 29 down to 1, then none, which
// makes 31 entries. A restart in the middle would add a second none and a second 29 to that list.
TEST_F(MainEntryAppControllerTest, TheCountdownReadsNoneThen29To1ThenNoneAndIsNotRestarted) {
    // Must be set before the start. The run takes 30 ticks, so 5 ms each makes it about 150 ms
    // instead of half a minute.
    entry->countdownTickMs = 5;
    QList<std::optional<int>> seen;
    auto sub = entry->countdown.listen([&seen](const std::optional<int>& v) { seen.push_back(v); });
    entry->countdown.set(12);  // a stale value from an earlier page
    // Drops the notification for the stale 12, so that the first recorded value is the none
    // written by the start itself.
    seen.clear();
    entry->startCountDownTimer();
    EXPECT_EQ(entry->countdown.value(), std::nullopt);  // none during the first tick
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return entry->countdown.value() == 20; }));
    // Called at 20, well inside the run, where a restart would show in the recorded values.
    entry->startCountDownTimer();  // a running countdown is kept
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return !entry->isCountdownRunning(); }));

    QList<std::optional<int>> expected{std::nullopt};
    for (int n = 29; n >= 1; --n) expected.push_back(n);
    expected.push_back(std::nullopt);
    EXPECT_EQ(seen, expected);

    // After it ended a new call starts again from none.
    entry->startCountDownTimer();
    EXPECT_TRUE(entry->isCountdownRunning());
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return entry->countdown.value() == 29; }));
}

// A controller built directly has the default tick, which the other countdown test shortens on the
// fixture's own. With 1000 ms, 29 appears after one second and the countdown ends after thirty.
TEST_F(MainEntryAppControllerTest, TheCountdownTicksOncePerSecondInTheProgram) {
    presentation::MainEntryAppController fresh;
    EXPECT_EQ(fresh.countdownTickMs, 1000);
    EXPECT_TRUE(fresh.biometricRequired.value());
}

// Without a current user the flag stays false and the use case isn't even asked; with user 5 it is
// asked for exactly that id.
TEST_F(MainEntryAppControllerTest, PasskeyFlagsNeedASignedInUser) {
    // The base class gets a null dependency, which is fine because the override never uses it. The
    // journal entry carries the user id, so the test can tell who was asked about.
    class Dismissed : public GetPasskeyDismissedUseCase {
    public:
        Dismissed() : GetPasskeyDismissedUseCase(nullptr) {}
        QCoro::Task<bool> call(GetPasskeyDismissedUseCaseParams p) override {
            g_world->journal.add(QStringLiteral("dismissed ") + p.userId);
            co_return true;
        }
    };
    // The fixture has no fake for this use case. The controller already exists at this point, so
    // the test relies on the lookup happening when the method is called.
    common::ServiceLocator::instance().registerSingleton<GetPasskeyDismissedUseCase>(std::make_shared<Dismissed>());
    entry->getPasskeyDismissed();
    settle();
    EXPECT_FALSE(entry->passkeyDismissed.value());
    EXPECT_TRUE(m_world.journal.calls.isEmpty());

    users->currentUser.set(user(5, QStringLiteral("s")));
    entry->getPasskeyDismissed();
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return entry->passkeyDismissed.value(); }));
    EXPECT_EQ(m_world.journal.calls, QStringList({"dismissed 5"}));
}

// The messages are checked from both sides: the expected steps must appear, and neither id may
// appear anywhere in the captured text.
TEST_F(MainEntryAppControllerTest, TheLogTellsWhatHappensWithoutTheUsersOrDevicesId) {
    class Registered : public GetPasskeyRegisteredUseCase {
    public:
        Registered() : GetPasskeyRegisteredUseCase(nullptr) {}
        QCoro::Task<bool> call(GetPasskeyRegisteredUseCaseParams) override { co_return true; }
    };
    common::ServiceLocator::instance().registerSingleton<GetPasskeyRegisteredUseCase>(std::make_shared<Registered>());
    users->currentUser.set(user(90417, QStringLiteral("sso-90417")));
    // With an id already set, getDeviceId logs only that the result is known.
    entry->deviceId.set(QStringLiteral("device-55213"));
    testing_support::LogCapture log;
    testing_support::await(entry->getDeviceId());
    entry->getPasskeyRegistered();
    testing_support::await(users->logout({}));
    settle();
    EXPECT_TRUE(log.contains("get device id result known"));
    EXPECT_TRUE(log.contains("registered a passkey"));
    EXPECT_TRUE(log.contains("signing the user out"));
    // The user's number is also part of the sso id "sso-90417", so one search covers both. On
    // failure the whole log is printed to show which message leaked it.
    for (const char* id : {"90417", "55213"}) EXPECT_FALSE(log.contains(id)) << id << "\n" << log.all().toStdString();
}

// The second listenDeepLinks must not add a subscription: one delivered link would then open the
// page twice and give r1 twice.
TEST_F(MainEntryAppControllerTest, ListeningTwiceKeepsOneSubscriptionAndRoutesLinksOnce) {
    // Stands in for a ready navigator, as no user interface runs in this test.
    presentation::startupNavigation().hasNavigator = [] { return true; };
    QStringList opened;
    presentation::startupNavigation().openResetPasswordPage = [&opened](const QString& t) { opened.push_back(t); };
    testing_support::await(entry->listenDeepLinks(std::nullopt));
    testing_support::await(entry->listenDeepLinks(std::nullopt));
    EXPECT_TRUE(entry->isListeningToLinks());
    presentation::AppLinks::instance().deliver(
        QStringLiteral("https://account.example/a/reset-password-confirm?token=r1"));
    settle();
    EXPECT_EQ(opened, QStringList({"r1"}));
}

TEST_F(MainEntryAppControllerTest, TheCurrentUserIsReadableThroughTheSharedInterface) {
    // The registry must return the same object, not a copy. The cast matters because an interface
    // base can lie at another address than the whole object.
    EXPECT_EQ(&shared::Controllers::find<shared::ICurrentUserProvider>(),
              static_cast<shared::ICurrentUserProvider*>(users));
    users->currentUser.set(user(5, QStringLiteral("s")));
    users->currentUserModel.set(presentation::CurrentUserController::toModel(users->currentUser.value()));
    // An ASSERT, because the next line reads through this value.
    ASSERT_TRUE(shared::currentUserProvider().coreUserModel().value());
    EXPECT_EQ(shared::currentUserProvider().coreUserModel().value()->userId, 5);
}

// With the desktop handler registered the status is granted, and the request goes on to the step
// that logs requestFirebaseToken.
TEST_F(MainEntryAppControllerTest, ADesktopThatGrantsNotificationsAsksNothing) {
    shared::DesktopPermissionHandler::registerHandler();
    testing_support::LogCapture log;
    testing_support::await(presentation::PermissionHandlerMixin::requestNotificationPermission());
    EXPECT_TRUE(log.contains("requestFirebaseToken"));
    EXPECT_EQ(testing_support::await(entry->getPushNotificationsStatus()), shared::PermissionStatus::granted);
}

}  // namespace
}  // namespace presentation_tests
