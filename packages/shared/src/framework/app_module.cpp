#include "shared/framework/app_module.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "common/logger.h"
#include "common/service_locator.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"

namespace shared {

QCoro::Task<> MainSuperAppController::changeLanguageApp(QString code, std::function<void()> onBefore) {
    auto alive = QPointer<MainSuperAppController>(this);
    if (onBefore) onBefore();
    currentLanguage = code.toLower();
    co_await initCountries();
    if (!alive) co_return;
    // The detour through "de" makes the texts reload even when the locale
    // already was `code`.
    Translations::instance().setLocale(QStringLiteral("de"), currentLanguage);
    Translations::instance().setLocale(currentLanguage, currentLanguage);
}

QCoro::Task<> MainSuperAppController::initCountries() {
    common::consoleLog(QStringLiteral("initCountries from shared"));
    countries.clear();
    // The country manager holds no countries in this program, so the list
    // stays empty (the pickers show none).
    co_return;
}

void MainSuperAppController::initKeyboardListener() {
    QObject::disconnect(m_keyboardConnection);
    if (auto* input = QGuiApplication::inputMethod()) {
        m_keyboardConnection = connect(input, &QInputMethod::visibleChanged, this,
                                       [this, input] { isKeyboardVisible.set(input->isVisible()); });
    }
}

void MainSuperAppController::onClose() { QObject::disconnect(m_keyboardConnection); }

namespace {
// The controllers the getters below are bound to, for one wiring: a reset
// locator binds again to the registrations then current.
struct AppModuleBindings {
    ICurrentUserProvider* user = nullptr;
    QPointer<QObject> userObject;
    QPointer<MainSuperAppController> main;
};
}  // namespace

// The first instance stays bound while it lives; only once it has been
// destroyed does the next read bind to the registration then current.
ICurrentUserProvider& currentUserProvider() {
    AppModuleBindings& bound = *common::wiringState<AppModuleBindings>();
    if (!bound.user || !bound.userObject) {
        bound.user = &Controllers::find<ICurrentUserProvider>();
        bound.userObject = dynamic_cast<QObject*>(bound.user);
    }
    return *bound.user;
}

MainSuperAppController& mainSuperAppController() {
    AppModuleBindings& bound = *common::wiringState<AppModuleBindings>();
    if (!bound.main) bound.main = &Controllers::find<MainSuperAppController>();
    return *bound.main;
}

void RootBinding::dependencies() { Controllers::put(std::make_unique<MainSuperAppController>()); }

void initShared(const std::optional<QString>& storedLanguage) {
    RootBinding::dependencies();
    auto& main = Controllers::find<MainSuperAppController>();
    main.iniCurrentLanguageApp(storedLanguage.value_or(QStringLiteral("en")));
    Translations::instance().setLocale(main.currentLanguage, main.currentLanguage);
    AppPopup::installDefaultCalendarOpener();
    ThinScrollBarStyle::install();
}

}  // namespace shared
