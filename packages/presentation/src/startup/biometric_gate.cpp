#include "presentation/startup/biometric_gate.h"

#include "common/guard.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/translations.h"
#include "super_domain/usecases/settings_use_cases.h"

namespace presentation {

using shared::SectionFilterType;

namespace {
std::shared_ptr<LocalAuthentication>& service() {
    static std::shared_ptr<LocalAuthentication> instance = std::make_shared<NoBiometricsAuthentication>();
    return instance;
}

void showMessage(const QString& titleKey, const QString& textKey, bool toSettings) {
    if (const auto& show = startupNavigation().showMessage) show(titleKey, textKey, toSettings);
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

LocalAuthentication& LocalAuthentication::instance() { return *service(); }

void LocalAuthentication::setInstance(std::shared_ptr<LocalAuthentication> instance) {
    service() = instance ? std::move(instance) : std::make_shared<NoBiometricsAuthentication>();
}

QCoro::Task<bool> NoBiometricsAuthentication::authenticate(QString) {
    throw Error(ErrorCode::noBiometricHardware, "this device has no biometric sign-in");
    co_return false;
}

BiometricGate::BiometricGate(SupportQuestion question, QObject* parent) : QObject(parent), m_question(question) {}

QCoro::Task<bool> BiometricGate::deviceCanAuthenticate() {
    LocalAuthentication& auth = LocalAuthentication::instance();
    const bool first = m_question == SupportQuestion::canCheckBiometrics ? co_await auth.canCheckBiometrics()
                                                                         : co_await auth.deviceSupportsBiometrics();
    if (first) co_return true;
    co_return co_await auth.isDeviceSupported();
}

QCoro::Task<BiometricGate::Outcome> BiometricGate::authenticateDevice() {
    auto alive = common::guard(this);
    currentUserController().getBiometricEnabledUser();
    LocalAuthentication& auth = LocalAuthentication::instance();
    try {
        if (!co_await deviceCanAuthenticate()) co_return Outcome::notSupported;
        const QList<LocalAuthentication::BiometricKind> kinds = co_await auth.getAvailableBiometrics();
        if (!kinds.contains(LocalAuthentication::BiometricKind::strong) &&
            !kinds.contains(LocalAuthentication::BiometricKind::face)) {
            mainEntryAppController().biometricRequired.set(true);
            showMessage(QStringLiteral("biometrics_login"), QStringLiteral("not_found_biometrics"), true);
            co_return Outcome::noBiometrics;
        }
        common::consoleLog(QStringLiteral("didAuthenticate in then "));
        const bool answer = co_await auth.authenticate(shared::tr(QStringLiteral("use_biometrics")));
        common::consoleLog(QStringLiteral("didAuthenticate response ") + boolText(answer));
        if (!answer) co_return Outcome::refused;
        mainEntryAppController().biometricRequired.set(false);
        co_return Outcome::authenticated;
    } catch (const LocalAuthentication::Error& error) {
        mainEntryAppController().biometricRequired.set(true);
        common::consoleLog(QStringLiteral("checkDeviceBiometrics exception ") + QString::fromStdString(error.what()) +
                           u' ' + QString::number(int(error.code)));
        switch (error.code) {
            case LocalAuthentication::ErrorCode::noBiometricHardware:
                showMessage(QStringLiteral("biometrics_login"), QStringLiteral("undefined_biometrics"), false);
                co_return Outcome::noHardware;
            case LocalAuthentication::ErrorCode::userCanceled: co_return Outcome::cancelled;
            case LocalAuthentication::ErrorCode::temporaryLockout:
                showMessage(QStringLiteral("temporary_lockout"), QStringLiteral("temporary_lockout_description"),
                            false);
                co_return Outcome::lockedOut;
            case LocalAuthentication::ErrorCode::other: co_return Outcome::failed;
        }
    } catch (...) {
        common::consoleLog(QStringLiteral("checkDeviceBiometrics error ") +
                           common::exceptionText(std::current_exception()));
        mainEntryAppController().biometricRequired.set(true);
    }
    co_return Outcome::failed;
}

void BiometricGate::checkDeviceBiometrics(std::function<void(bool, bool)> onResult) {
    auto run = [](QPointer<BiometricGate> self, std::function<void(bool, bool)> onResult) -> QCoro::Task<> {
        if (!self) co_return;
        const Outcome outcome = co_await self->authenticateDevice();
        if (!self || !onResult) co_return;
        switch (outcome) {
            case Outcome::authenticated: onResult(true, false); break;
            case Outcome::refused:
            case Outcome::lockedOut: onResult(false, false); break;
            case Outcome::cancelled: onResult(false, true); break;
            default: break;
        }
    };
    run(QPointer<BiometricGate>(this), std::move(onResult));
}

void BiometricGate::deviceAuthenticationThenToken(std::function<void()> action) {
    checkDeviceBiometrics([action](bool authenticated, bool) {
        if (!authenticated) return;
        currentUserController().checkSecureToken([action](bool mine) {
            if (mine && action) action();
        });
    });
}

void BiometricGate::checkBiometrics(std::function<void()> action) {
    QPointer<BiometricGate> self(this);
    currentUserController().getBiometricEnabledUser([self, action](bool enabled) {
        if (!self) return;
        const bool required = mainEntryAppController().biometricRequired.value();
        common::consoleLog(QStringLiteral("checkBiometrics ") + boolText(enabled) + u' ' + boolText(required));
        if (!enabled) {
            if (action) action();
            return;
        }
        if (required) {
            self->deviceAuthenticationThenToken(action);
            return;
        }
        currentUserController().checkSecureToken([self, action](bool mine) {
            if (mine) {
                if (action) action();
            } else if (self) {
                self->deviceAuthenticationThenToken(action);
            }
        });
    });
}

void BiometricGate::validateAccess(std::function<void()> action) {
    if (currentUserController().isCurrentUserLoggedIn()) {
        if (action) action();
        return;
    }
    if (const auto& open = startupNavigation().openSignInPage) open();
}

void BiometricGate::onUserSignedIn(std::function<void()> onRoute) {
    currentUserController().syncMyProfile();
    if (const auto& open = startupNavigation().openSuperMainPage) open();
    if (onRoute) onRoute();
}

// ---- switches ----

BiometricsToggleController::BiometricsToggleController(BiometricGate* gate, QObject* parent)
    : BaseGetXController(parent),
      m_gate(gate ? gate : new BiometricGate(BiometricGate::SupportQuestion::deviceSupportsBiometrics, this)) {}

void BiometricsToggleController::initSettings() {
    rows.assignAll(
        {Row{SectionFilterType::jwtLogin, true, false}, Row{SectionFilterType::biometricLogin, false, true}});
    QPointer<BiometricsToggleController> self(this);
    currentUserController().getBiometricEnabledUser([self](bool enabled) {
        if (self) self->setRow(SectionFilterType::biometricLogin, enabled);
    });
}

void BiometricsToggleController::setRow(SectionFilterType type, bool value) {
    rows.update([type, value](QList<Row>& list) {
        for (Row& row : list)
            if (row.type == type) row.value = value;
    });
}

void BiometricsToggleController::setBiometricPreference(bool value, std::function<void()> onDone) {
    using super_domain::SetEnableBiometricsParams;
    launchUseCaseNoEitherNoReturn<SetEnableBiometricsParams>(
        getUseCase<super_domain::SetEnableBiometricsUseCase>(),
        SetEnableBiometricsParams{value, currentUserController().userIdText()},
        {QStringLiteral("setBiometricPreference")}, std::move(onDone));
}

QCoro::Task<> BiometricsToggleController::changeBiometricLogin(bool value) {
    auto alive = common::guard(this);
    setRow(SectionFilterType::biometricLogin, value);
    // Storing "on" without a device that can authenticate would lock the
    // user out of every protected page, so the device answers first.
    const BiometricGate::Outcome outcome = co_await m_gate->authenticateDevice();
    if (!alive) co_return;
    if (outcome != BiometricGate::Outcome::authenticated) {
        setRow(SectionFilterType::biometricLogin, !value);
        co_return;
    }
    common::Completer<> stored;
    setBiometricPreference(value, [stored]() mutable { stored.complete(); });
    co_await stored.future();
    if (!alive) co_return;
    if (value) currentUserController().setSecureToken();
}

}  // namespace presentation
