#pragma once

#include <QString>

namespace presentation {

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
