#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>

#include "shared/framework/base_getx_controller.h"
#include "shared/framework/shared_enums.h"

namespace presentation {

// The operating system's local authentication, as far as the gate asks it.
class LocalAuthentication {
public:
    enum class BiometricKind { face, fingerprint, iris, strong, weak };
    enum class ErrorCode { noBiometricHardware, userCanceled, temporaryLockout, other };
    struct Error : std::runtime_error {
        Error(ErrorCode code_, const std::string& what) : std::runtime_error(what), code(code_) {}
        ErrorCode code;
    };

    virtual ~LocalAuthentication() = default;
    virtual QCoro::Task<bool> deviceSupportsBiometrics() = 0;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    virtual QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() = 0;
    // True when the user authenticated; throws Error.
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;

    // The process's service; on Linux a device without biometrics.
    static LocalAuthentication& instance();  // process-wide: the device has one such service
    static void setInstance(std::shared_ptr<LocalAuthentication> service);
};

// Linux has no counterpart of the desktop's biometric sign-in: no support,
// no kinds, and an authentication fails as "no biometric hardware".
class NoBiometricsAuthentication : public LocalAuthentication {
public:
    QCoro::Task<bool> deviceSupportsBiometrics() override { co_return false; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> isDeviceSupported() override { co_return false; }
    QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() override { co_return {}; }
    QCoro::Task<bool> authenticate(QString) override;
};

// Decides whether a protected action may run now, asking for the device's
// biometric authentication when the user's setting wants it.
class BiometricGate : public QObject {
    Q_OBJECT
public:
    // The first support question differs by where the gate sits.
    enum class SupportQuestion { deviceSupportsBiometrics, canCheckBiometrics };
    enum class Outcome { notSupported, noBiometrics, authenticated, refused, cancelled, lockedOut, noHardware, failed };

    explicit BiometricGate(SupportQuestion question = SupportQuestion::deviceSupportsBiometrics,
                           QObject* parent = nullptr);

    // Runs the action at once, or after a successful device authentication.
    void checkBiometrics(std::function<void()> action);
    // One device authentication; onResult(authenticated, cancelled) is not
    // called when the device cannot authenticate at all.
    void checkDeviceBiometrics(std::function<void(bool authenticated, bool cancelled)> onResult);
    // The same, awaited; every path gives its outcome.
    QCoro::Task<Outcome> authenticateDevice();
    // Whether the device can take a biometric authentication at all.
    QCoro::Task<bool> deviceCanAuthenticate();

    // Runs the action for a signed-in user; otherwise opens the sign-in page.
    static void validateAccess(std::function<void()> action);
    // After a sign-in: sync the profile, open the workspace, then `onRoute`.
    static void onUserSignedIn(std::function<void()> onRoute = {});

private:
    void deviceAuthenticationThenToken(std::function<void()> action);
    SupportQuestion m_question;
};

// The biometric switches of the security settings.
class BiometricsToggleController : public shared::BaseGetXController {
    Q_OBJECT
public:
    struct Row {
        shared::SectionFilterType type;
        bool value = false;
        bool enabled = false;
        bool operator==(const Row&) const = default;
    };

    explicit BiometricsToggleController(BiometricGate* gate = nullptr, QObject* parent = nullptr);

    shared::RxList<Row> rows;

    // Password sign-in (always on) and biometric sign-in as the user's
    // stored setting has it.
    void initSettings();
    // Stores the user's biometric setting.
    void setBiometricPreference(bool value, std::function<void()> onDone);
    // The biometric row changed to `value`: the device authenticates first,
    // and only then is the setting stored; otherwise the row goes back. A
    // device without biometrics keeps the setting off.
    QCoro::Task<> changeBiometricLogin(bool value);

private:
    void setRow(shared::SectionFilterType type, bool value);
    BiometricGate* m_gate;
};

}  // namespace presentation
