#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "shared/framework/rx.h"
#include "shared/framework/shared_enums.h"

namespace presentation {

// What the sign-in screens use of the app-wide start-up controllers and of the
// main router. The start-up wiring replaces these with its own; each default
// below is the plain behaviour the screens need on their own.
struct SignInHooks {
    // Replaces the whole navigation stack with the workspace's main page.
    std::function<void()> openSuperMainPage;
    // Replaces the whole navigation stack with the onboarding page.
    std::function<void()> openIncludedOnboardingPage;
    std::function<void(const QString& email)> openForgotPasswordPage;
    std::function<void(const QString& url, const QString& titleKey)> openWebViewPage;
    std::function<void()> openChangeLanguagePage;
    // Loads and stores the signed-in user's profile for the current organisation.
    std::function<QCoro::Task<>()> syncMyProfile;
    // Marks a redirect or passkey sign-in in progress.
    std::function<void(shared::NotificationType)> setPendingSocialSignIn;
    // The resend countdown of e-mail codes: seconds left, none when none runs.
    std::function<void()> startCountDownTimer;
    const shared::Rx<std::optional<int>>* countdown = nullptr;
    // The interface language's code, for the language button.
    std::function<QString()> currentLanguage;

    static SignInHooks& instance();
    // Back to the defaults (tests).
    static void reset();
};

// Where the sign-in screens' links lead: the maker's pages and the support mailbox.
struct SignInLinks {
    static QString privacyPolicyUrl();
    static QString cookiesUrl();
    static QString supportMailbox();
};

}  // namespace presentation
