#pragma once

#include <functional>

#include <QString>


namespace presentation {

// What the sign-in screens open through the main router. The start-up wiring
// replaces these with the router's own; each default only logs.
struct SignInHooks {
    // Replaces the whole navigation stack with the workspace's main page.
    std::function<void()> openSuperMainPage;
    // Replaces the whole navigation stack with the onboarding page.
    std::function<void()> openIncludedOnboardingPage;
    std::function<void(const QString& email)> openForgotPasswordPage;
    std::function<void(const QString& url, const QString& titleKey)> openWebViewPage;

    static SignInHooks& instance();
    // Back to the defaults (tests).
    static void reset();
};

// The interface language's code ("en" until one is chosen).
QString interfaceLanguage();
// The language button of the screens before the workspace: the language sheet,
// whose choice switches and stores the interface language.
void openLanguageSheet();

// Where the sign-in screens' links lead: the maker's pages and the support mailbox.
struct SignInLinks {
    // The maker's web site: QUORVEL_WEBSITE_URL, else the published one.
    static QString websiteUrl();
    static QString privacyPolicyUrl();
    static QString cookiesUrl();
    static QString supportMailbox();
};

}  // namespace presentation
