#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/stream.h"
#include "shared/countries/country_list.h"
#include "shared/framework/controller.h"
#include "shared/framework/rx.h"

namespace shared {

// App-wide interface state: the interface language, the on-screen keyboard
// flag, the dark-theme flag and the guard of the session-expired pop-up.
class MainSuperAppController : public Controller {
    Q_OBJECT
public:
    QString currentLanguage = QStringLiteral("en");
    Rx<bool> isDarkMode{false};
    bool isSessionExpiredShown = false;
    Rx<bool> isKeyboardVisible{false};
    // The country list of the phone and country pickers.
    QList<CountryViewItem> countries;

    // Sets the interface language as given; start-up calls it before the texts load.
    void iniCurrentLanguageApp(const QString& code) { currentLanguage = code; }
    // Switches the interface language to `code` (lower-cased) and reloads every
    // text; `onBefore` runs first (the caller stores the choice there).
    QCoro::Task<> changeLanguageApp(QString code, std::function<void()> onBefore);
    // Rebuilds the country list of the phone and country pickers.
    QCoro::Task<> initCountries();

    // Follows the input method's visibility.
    void initKeyboardListener();

    void onClose() override;

private:
    QMetaObject::Connection m_keyboardConnection;
};

}  // namespace shared
