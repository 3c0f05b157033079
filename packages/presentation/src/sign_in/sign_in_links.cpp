/*
 * Provides the interface language, the sheet that changes it, and the web and mail addresses used
 * around sign-in. The legal pages build on websiteUrl(), so one environment variable moves them
 * together.
 */
#include "presentation/sign_in/sign_in_links.h"

#include "common/detach.h"
#include "common/logger.h"
#include "presentation/account/app_popup.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/translations.h"

namespace presentation {

QString interfaceLanguage() {
    const QString code = shared::Translations::instance().locale().value();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

void openLanguageSheet() {
    // Two detached tasks are nested: the first opens the sheet, and a code picked in it starts the
    // second, the language change.
    common::detach(AppPopup::openChangeLanguagePage(interfaceLanguage(),
                                                    [](const QString& code) {
                                                        common::detach(mainEntryAppController().changeLanguageApp(code),
                                                                       QStringLiteral("change the language"));
                                                    }),
                   QStringLiteral("open the language sheet"));
}

QString SignInLinks::websiteUrl() {
    // Read anew at each call; unset and empty both give the default. Paths starting with a slash
    // are appended, so the value is expected without a trailing one.
    const QString configured = qEnvironmentVariable("QUORVEL_WEBSITE_URL");
    return configured.isEmpty() ? QStringLiteral("https://quorvel.app") : configured;
}
QString SignInLinks::privacyPolicyUrl() { return websiteUrl() + QStringLiteral("/en/privacy-policy"); }
QString SignInLinks::cookiesUrl() { return websiteUrl() + QStringLiteral("/en/cookies"); }
QString SignInLinks::supportMailbox() { return QStringLiteral("support@quorvel.app"); }

}  // namespace presentation
