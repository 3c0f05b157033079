#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "common/stream.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/shared_enums.h"

namespace presentation {

struct DeepLinkItem;

// The application-wide flags of the start-up and sign-in screens: language,
// onboarding and tutorial flags, passkey prompt flags, the biometric-required
// flag, the resend countdown, the redirect sign-in in progress and the
// subscription to incoming links.
class MainEntryAppController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit MainEntryAppController(QObject* parent = nullptr);
    ~MainEntryAppController() override;

    shared::Rx<std::optional<QString>> deviceId;
    shared::Rx<std::optional<QString>> appVersion;
    // Seconds left before a code may be requested again; none: may request.
    shared::Rx<std::optional<int>> countdown;
    shared::Rx<std::optional<shared::NotificationType>> pendingSocialSignIn;
    shared::Rx<bool> termsAccepted{false};
    shared::Rx<bool> tutorialPassed{false};
    shared::Rx<bool> passkeyRegistered{false};
    shared::Rx<bool> passkeyDismissed{false};
    shared::Rx<bool> biometricRequired{true};

    QCoro::Task<> iniCurrentLanguageApp();
    QCoro::Task<> changeLanguageApp(QString code);
    QCoro::Task<> getDeviceId();
    QCoro::Task<bool> getOnboarding();
    void setOnboarding();
    QCoro::Task<bool> getTutorialPassed();
    void getPasskeyRegistered();
    void getPasskeyDismissed();
    QCoro::Task<shared::PermissionStatus> getPushNotificationsStatus();
    // The countdown's tick; one second in the program.
    int countdownTickMs = 1000;
    // Starts the 30-second resend countdown unless one runs.
    void startCountDownTimer();
    bool isCountdownRunning() const { return m_countdownTimer && m_countdownTimer->isActive(); }
    // Subscribes to incoming links and routes the initial one, when given.
    QCoro::Task<> listenDeepLinks(std::optional<DeepLinkItem> initialLink);
    bool isListeningToLinks() const { return m_deepLinkSubscription.isActive(); }

    void onNewEvent(const shared::EventViewModel& event) override;

private:
    QPointer<QTimer> m_countdownTimer;
    int m_countdownTicks = 0;
    common::Subscription m_deepLinkSubscription;
};

}  // namespace presentation
