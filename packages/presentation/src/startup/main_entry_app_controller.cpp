/*
 * Holds the app-wide startup state: language, onboarding, tutorial and passkey flags, the
 * countdown, and the deep link subscription. Most methods ask a use case and put the answer into
 * an observable field. Those that write to the controller after a co_await take a guard first,
 * because the controller may be destroyed while they are suspended. Events from other modules
 * arrive in onNewEvent and are passed on to the current user's controller or to the language
 * change.
 */
#include "presentation/startup/main_entry_app_controller.h"

#include "common/guard.h"
#include "common/logger.h"
#include "common/package_info.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_module.h"
#include "shared/framework/main_super_app_controller.h"
#include "super_domain/usecases/settings_use_cases.h"

namespace presentation {

using namespace super_domain;

MainEntryAppController::MainEntryAppController(QObject* parent) : BaseGetXController(parent) {}

MainEntryAppController::~MainEntryAppController() {
    // As a child the timer would be deleted by the QObject base, after this class's members are
    // gone; deleting it here stops the ticks while they still exist.
    if (m_countdownTimer) delete m_countdownTimer.data();
}

QCoro::Task<> MainEntryAppController::iniCurrentLanguageApp() {
    auto alive = common::guard(this);
    const QString code = co_await getUseCase<GetLanguageUseCase>()->call(GetLanguageParams{});
    if (!alive) co_return;
    shared::mainSuperAppController().iniCurrentLanguageApp(code);
}

// The code is taken by value because the coroutine can outlive the caller's string. The callback
// captures copies and not this, so it can store the language even if the controller has gone.
QCoro::Task<> MainEntryAppController::changeLanguageApp(QString code) {
    auto store = getUseCase<SetLanguageUseCase>();
    const QString userId = currentUserController().userIdText();
    co_await shared::mainSuperAppController().changeLanguageApp(code, [store, code, userId] {
        store->call(SetLanguageParams{code, userId});
    });
}

// Fetches nothing: it logs the package version and whether deviceId already holds a value.
QCoro::Task<> MainEntryAppController::getDeviceId() {
    common::consoleLog(QStringLiteral("get packageInfo ") + common::currentPackageInfo().version);
    // Whether the device has an id, not the id: it identifies the person's machine.
    common::consoleLog(QStringLiteral("get device id result ") +
                       (deviceId.value() ? QStringLiteral("known") : QStringLiteral("null")));
    co_return;
}

QCoro::Task<bool> MainEntryAppController::getOnboarding() {
    auto alive = common::guard(this);
    const bool accepted = co_await getUseCase<GetOnboardingUseCase>()->call();
    // The caller still gets the answer when the controller is gone; only the fields are left
    // alone.
    if (!alive) co_return accepted;
    termsAccepted.set(accepted);
    termsAccepted.refresh();
    co_return accepted;
}

void MainEntryAppController::setOnboarding() { getUseCase<SetOnboardingUseCase>()->call(); }

QCoro::Task<bool> MainEntryAppController::getTutorialPassed() {
    auto alive = common::guard(this);
    // The device id is passed as it stands at the call, and may still be null.
    const bool passed = co_await getUseCase<GetTutorialsPassedUseCase>()->call(deviceId.value());
    if (!alive) co_return passed;
    tutorialPassed.set(passed);
    tutorialPassed.refresh();
    co_return passed;
}

void MainEntryAppController::getPasskeyRegistered() {
    auto& users = currentUserController();
    // With nobody signed in there is no id to ask for, and passkeyRegistered keeps its last value.
    if (!users.isCurrentUserLoggedIn()) return;
    common::consoleLog(QStringLiteral("reading whether the signed-in user registered a passkey"));
    launchUseCaseNoEither<bool, GetPasskeyRegisteredUseCaseParams>(
        getUseCase<GetPasskeyRegisteredUseCase>(), GetPasskeyRegisteredUseCaseParams{users.userIdText()}, {},
        [this](const bool& value) {
            passkeyRegistered.set(value);
            passkeyRegistered.refresh();
        });
}

void MainEntryAppController::getPasskeyDismissed() {
    auto& users = currentUserController();
    // As for registration, the flag stays unchanged while nobody is signed in.
    if (!users.isCurrentUserLoggedIn()) return;
    launchUseCaseNoEither<bool, GetPasskeyDismissedUseCaseParams>(getUseCase<GetPasskeyDismissedUseCase>(),
                                                                  GetPasskeyDismissedUseCaseParams{users.userIdText()},
                                                                  {}, [this](const bool& value) {
                                                                      passkeyDismissed.set(value);
                                                                      passkeyDismissed.refresh();
                                                                  });
}

QCoro::Task<shared::PermissionStatus> MainEntryAppController::getPushNotificationsStatus() {
    shared::DesktopPermissionHandler* handler = shared::DesktopPermissionHandler::instance();
    if (!handler) {
        shared::DesktopPermissionHandler::registerHandler();
        handler = shared::DesktopPermissionHandler::instance();
    }
    co_return co_await handler->checkPermissionStatus(shared::Permission::notification);
}

// Counts 30 ticks. The value is null until the first tick, then 30 - 1 = 29 down to 1 at tick 29;
// tick 30 stops the timer and sets null again. A call during a running countdown changes nothing.
void MainEntryAppController::startCountDownTimer() {
    if (isCountdownRunning()) return;
    countdown.set(std::nullopt);
    // Timer and connection are made once and reused; connecting again at every start would count
    // each tick several times.
    if (!m_countdownTimer) {
        m_countdownTimer = new QTimer(this);
        connect(m_countdownTimer, &QTimer::timeout, this, [this] {
            const int tick = ++m_countdownTicks;
            if (tick >= 30) {
                m_countdownTimer->stop();
                countdown.set(std::nullopt);
                return;
            }
            countdown.set(30 - tick);
        });
    }
    // The last full run left this at 30, so without the reset the next run would end at its first
    // tick.
    m_countdownTicks = 0;
    m_countdownTimer->start(countdownTickMs);
}

QCoro::Task<> MainEntryAppController::listenDeepLinks(std::optional<DeepLinkItem> initialLink) {
    // The old subscription goes first, so that a second call does not route each link twice.
    m_deepLinkSubscription.cancel();
    DeepLinkFactory factory;
    // The callback holds its own copy of the factory, as the local one ends with this function.
    m_deepLinkSubscription = factory.initAppLinks([factory](const DeepLinkItem& item) { factory.routeDeepLink(item); });
    // The link itself is not written to the log: it may carry a sign-in token.
    common::consoleLog(QStringLiteral("get initial deeplink ") +
                       (initialLink ? shared::toString(initialLink->type) : QStringLiteral("null")));
    if (initialLink) factory.routeDeepLink(*initialLink);
    co_return;
}

void MainEntryAppController::onNewEvent(const shared::EventViewModel& event) {
    common::consoleLog(QStringLiteral("eventStreamSubscription ") + event.name);
    if (event.name == QLatin1String("updateProfile")) {
        // Data of another type gives a null pointer, and the event is then ignored.
        if (const auto* model = event.dataAs<shared::UpdateProfileModel>())
            currentUserController().updateProfile(*model);
    } else if (event.name == QLatin1String("changeLanguage")) {
        // Not awaited: the task starts at once and runs on by itself, with its own copy of the
        // code.
        if (const auto* code = event.dataAs<QString>()) changeLanguageApp(*code);
    }
}

}  // namespace presentation
