/*
 * Keeps one program-wide set of callbacks through which sign-in code reaches navigation, profile
 * sync, language and the resend countdown. defaults() fills it: the page openers log or do
 * nothing, while the profile sync, the countdown and the language work without further wiring. A
 * replaced callback stays in force until reset() puts the defaults back.
 */
#include "presentation/sign_in/sign_in_hooks.h"

#include <QTimer>

#include "common/logger.h"
#include "common/service_locator.h"
#include "shared/framework/translations.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

namespace {

constexpr int kResendSeconds = 30;

// The resend countdown when the start-up controller does not supply one.
class Countdown : public QObject {
public:
    Countdown() {
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The value runs 30, 29 and so on to 1, then turns to null, so observers see null for
            // an ended count and not a 0. An empty value reads as 1 here and ends the count on
            // this tick.
            const int left = value.value().value_or(1) - 1;
            if (left <= 0) {
                m_timer.stop();
                value.set(std::nullopt);
            } else {
                value.set(left);
            }
        });
    }
    // A start during a running count is ignored and does not put it back to 30.
    void start() {
        if (m_timer.isActive()) return;
        value.set(kResendSeconds);
        m_timer.start();
    }
    void stop() {
        m_timer.stop();
        value.set(std::nullopt);
    }
    shared::Rx<std::optional<int>> value{std::nullopt};

private:
    QTimer m_timer;
};

Countdown& resendCountdown() {
    static Countdown* c = new Countdown;  // lives as long as the program
    return *c;
}

// A Left result and a std::exception both end in the log, so whoever awaits the task learns no
// outcome. A missing domain name is sent as an empty string.
QCoro::Task<> syncProfileOfCurrentOrganization() {
    auto& locator = common::ServiceLocator::instance();
    try {
        const auto current = co_await locator.get<super_domain::GetCurrentOrganizationUseCase>()->call();
        const auto result = co_await locator.get<super_domain::SyncCurrentUserUseCase>()->call(
            {current.domainName.value_or(QString())});
        if (result.isLeft()) common::consoleLog(QStringLiteral("sync profile failed ") + result.left()->toString());
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("sync profile failed ") + QString::fromUtf8(e.what()));
    }
}

SignInHooks defaults() {
    SignInHooks h;
    h.openSuperMainPage = [] { common::consoleLog(QStringLiteral("sign in: no workspace page is wired")); };
    h.openIncludedOnboardingPage = [] { common::consoleLog(QStringLiteral("sign in: no onboarding page is wired")); };
    h.openForgotPasswordPage = [](const QString&) {
        common::consoleLog(QStringLiteral("sign in: no password page is wired"));
    };
    h.openWebViewPage = [](const QString&, const QString&) {
        common::consoleLog(QStringLiteral("sign in: no web view page is wired"));
    };
    h.openChangeLanguagePage = [] {};
    h.syncMyProfile = [] { return syncProfileOfCurrentOrganization(); };
    h.setPendingSocialSignIn = [](shared::NotificationType) {};
    h.startCountDownTimer = [] { resendCountdown().start(); };
    // A pointer into the countdown, not a copy; it stays valid because that object is not deleted.
    h.countdown = &resendCountdown().value;
    h.currentLanguage = [] {
        const QString code = shared::Translations::instance().locale().value();
        return code.isEmpty() ? QStringLiteral("en") : code;
    };
    return h;
}

}  // namespace

// Returned by reference, so assigning a member replaces that hook for the whole program.
SignInHooks& SignInHooks::instance() {
    static SignInHooks hooks = defaults();
    return hooks;
}

// Assigns into the existing object, so references obtained earlier see the defaults as well. The
// countdown lives outside the hooks and has to be stopped separately, or it would run on past the
// reset.
void SignInHooks::reset() {
    resendCountdown().stop();
    instance() = defaults();
}

QString SignInLinks::privacyPolicyUrl() { return QStringLiteral("https://quorvel.app/en/privacy-policy"); }
QString SignInLinks::cookiesUrl() { return QStringLiteral("https://quorvel.app/en/cookies"); }
QString SignInLinks::supportMailbox() { return QStringLiteral("support@quorvel.app"); }

}  // namespace presentation
