#include "app_shell/entry_app.h"

#include <qcoro/qcorotimer.h>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "live_kit/calls/widgets/call_floating_panel.h"
#include "presentation/home/app_launcher.h"
#include "shared/connectivity/internet_connection_controller.h"
#include "shared/connectivity/offline_banner_host.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/vector_icon.h"
#include "shared/patterns/pending_ids_constants.h"
#include "shared/popups/app_popup.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "tessival/app_shell.h"

namespace app_shell {

namespace {

const QString kOpenConversations = QStringLiteral("openConversations");
const QString kOpenNetworking = QStringLiteral("openNetworking");
const QString kLogoutPending = QStringLiteral("logout");

QCoro::Task<> delay(int ms) {
    QTimer timer;
    // A coarse timer may fire up to 5 % early; the waits here are exact.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

}  // namespace

EntryApp::EntryApp(EntryAppInputs inputs, EntryAppServices services, ModuleRegistry& registry,
                   common::ServiceLocator& locator, std::shared_ptr<common::AuthSession> session, Timings timings,
                   QWidget* parent)
    : QWidget(parent),
      m_inputs(std::move(inputs)),
      m_services(std::move(services)),
      m_registry(registry),
      m_locator(locator),
      m_session(std::move(session)),
      m_timings(timings) {
    setObjectName(QStringLiteral("entryApp"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shared::AppColors::surface.s1);
    setPalette(palette);
    // Made in the window, the view has the size it fills there before its
    // first page is built: the page picks its layout from the window and is
    // laid out once, at that size, when the view is shown.
    if (parent) {
        resize(parent->size());
        shared::ScreenScale::instance().setViewSize(QSizeF(size()));
    }

    // The main navigator, with the update strip above it.
    // The launcher's module tiles answer "coming_soon" for the tags no module of this build opens.
    presentation::AppLauncher::setModuleHandles(
        [registry = &m_registry](const QString& tag) { return registry->handles(tag); });
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    if (m_services.buildUpdateStrip) {
        if (QWidget* strip = m_services.buildUpdateStrip()) columnLayout->addWidget(strip);
    }
    // The main window's application object (of the cupertino kind): its
    // navigator is the main one, and secondary windows copy its settings.
    auto* application = new tessival::AppEntry(tessival::AppEntryKind::cupertino, tessival::AppEntrySettings{},
                                               shared::DesktopWindows::mainNavigatorKey(), nullptr, column);
    m_navigator = application->navigator();
    m_navigator->setObjectName(QStringLiteral("mainNavigator"));
    columnLayout->addWidget(application, 1);

    // From the outside in: the window's navigator registration, the offline
    // banner, the floating panel of a call that runs without its page, and
    // the update strip above the page.
    QWidget* content = new live_kit::CallPanelHost(column);
    if (shared::Controllers::isRegistered<shared::InternetConnectionController>())
        content = new shared::OfflineBannerHost(content);
    const shared::NavigatorKey& key = shared::DesktopWindows::mainNavigatorKey();
    key->navigator = m_navigator;
    shared::AppRouter::setNavigator(m_navigator);
    auto* registration = new shared::WindowNavigatorRegistration(key, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(registration);

    // The first page is chosen once, from the user stored at start, and shows
    // at once: it takes the splash's place, it does not fade in over it.
    QWidget* home = nullptr;
    if (m_inputs.startUser && m_services.buildWorkspacePage)
        home = m_services.buildWorkspacePage(*m_inputs.startUser, m_navigator);
    else if (!m_inputs.startUser && m_services.buildOnboardingPage)
        home = m_services.buildOnboardingPage(m_navigator);
    if (home)
        m_navigator->pushInitial(shared::AppRouter::pageRoute(home, shared::RouteSettings{QStringLiteral("/"), {}}));

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { onLifecycle(state); });
    }
    // Until start-up is done the page is shown but takes no input.
    if (!isStartedUp()) QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
    m_eventSubscription = shared::rootPersistentController().events().listen(
        [this](const shared::EventViewModel& event) { handleEvent(event); }, this);
    // The sign-out questions' confirm button is busy while the sign-out runs.
    m_pendingSubscription = shared::rootPersistentController().pendingIds.listen(
        [this](const QList<QString>& ids) { m_signingOut.set(ids.contains(kLogoutPending)); }, this);
}

EntryApp::~EntryApp() {
    presentation::AppLauncher::setModuleHandles({});
    const shared::NavigatorKey& key = shared::DesktopWindows::mainNavigatorKey();
    if (key->navigator == m_navigator) key->navigator = nullptr;
}

// Design units scale with the main view's size.
void EntryApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shared::ScreenScale::instance().setViewSize(QSizeF(event->size()));
}

bool EntryApp::eventFilter(QObject* watched, QEvent* event) {
    if (isStartedUp()) {
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched));
        default: return false;
    }
}

bool EntryApp::hasUser() const { return m_services.hasCurrentUser && m_services.hasCurrentUser(); }

QDateTime EntryApp::now() const { return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc(); }

QCoro::Task<bool> EntryApp::startedUp() {
    if (!m_inputs.startedUp) co_return true;
    auto alive = common::guard(this);
    const common::Completer<> startup = *m_inputs.startedUp;
    try {
        co_await startup.future();
    } catch (...) {
        co_return false;
    }
    // A root that another took the place of meanwhile leaves the work to it.
    co_return !alive.isNull() && shared::DesktopWindows::mainNavigatorKey()->navigator == m_navigator;
}

QCoro::Task<> EntryApp::afterFirstFrame() {
    if (!co_await startedUp()) co_return;
    if (m_session) {
        m_sessionSubscription =
            m_session->events().listen([this](const QString& event) { onSessionEvent(event); }, this);
    }
    if (m_services.listenDeepLinks) m_services.listenDeepLinks(m_inputs.initialDeepLink);
    if (m_services.getOnboarding) m_services.getOnboarding();
    if (m_services.getTutorialPassed) m_services.getTutorialPassed();
    if (m_services.initCountries) m_services.initCountries();
}

// Equal consecutive events are dropped while one expiry is being handled;
// once its pop-up has closed, the next expiry of the run passes again.
void EntryApp::onSessionEvent(const QString& event) {
    if (m_lastSessionEvent == event) return;
    m_lastSessionEvent = event;
    common::consoleLog(QStringLiteral("get session expired ") + event);
    QTimer::singleShot(m_timings.sessionExpiredDelayMs, this, [this] { _handleSessionExpired(); });
}

bool& EntryApp::sessionExpiredShown() {
    if (shared::Controllers::isRegistered<shared::MainSuperAppController>())
        return shared::Controllers::find<shared::MainSuperAppController>().isSessionExpiredShown;
    return m_sessionExpiredShown;
}

QCoro::Task<> EntryApp::_handleSessionExpired() {
    bool& shown = sessionExpiredShown();
    common::consoleLog(QStringLiteral("_handleSessionExpired ") +
                       (shown ? QStringLiteral("true") : QStringLiteral("false")));
    if (shown) co_return;
    shown = true;
    auto alive = common::guard(this);
    shared::ConfirmPopupOptions options;
    options.canDismiss = false;
    options.icon = new shared::VectorIconWidget(shared::VectorIcon(
        QStringLiteral("icons/clock_icon.svg"), shared::AppColors::secondary.s2, shared::units::h(72)));
    options.iconInCircle = false;
    options.isLoading = &m_signingOut;
    options.routeName = QStringLiteral("sessionExpired");
    co_await shared::AppPopup::openConfirmPopup(
        shared::tr("session_expired"), shared::tr("session_expired_description"), QStringLiteral("logout"),
        [this] { confirmLogout(); }, options);
    // The view may have gone meanwhile; the app-wide flag is cleared all the same.
    if (alive) {
        sessionExpiredShown() = false;
        m_lastSessionEvent.reset();
    } else if (shared::Controllers::isRegistered<shared::MainSuperAppController>()) {
        shared::Controllers::find<shared::MainSuperAppController>().isSessionExpiredShown = false;
    }
}

QCoro::Task<> EntryApp::_showLogoutConfirmation() {
    shared::ConfirmPopupOptions options;
    options.canDismiss = true;
    options.icon = new shared::VectorIconWidget(shared::VectorIcon(
        QStringLiteral("icons/logout_main_icon.svg"), shared::AppColors::secondary.s2, shared::units::h(24)));
    options.iconInCircle = true;
    options.isLoading = &m_signingOut;
    co_await shared::AppPopup::openConfirmPopup(
        shared::tr("logout"), shared::tr("logout_description"), QStringLiteral("logout"), [this] { confirmLogout(); },
        options);
}

// The sign-out starts one tick after the press: its navigation removes the
// pop-up whose button is being pressed.
void EntryApp::confirmLogout() {
    QTimer::singleShot(0, this, [this] { performLogout(); });
}

QCoro::Task<> EntryApp::performLogout() {
    auto alive = common::guard(this);
    const QString email = m_services.currentUserEmail ? m_services.currentUserEmail() : QString();
    QString domainName;
    if (m_services.currentOrganizationDomain) domainName = co_await m_services.currentOrganizationDomain();
    if (!alive) co_return;
    if (!m_services.logout) {
        common::consoleLog(QStringLiteral("performLogout: signing out is not available"));
        co_return;
    }
    m_services.logout([this, alive, email, domainName] {
        if (!alive) return;
        _clearConversationsCache();
        clearAgentStore();
        clearRelationshipStore();
        forgetCrmViewsOwner();
        if (!email.isEmpty()) {
            if (m_services.openSignInPage) m_services.openSignInPage(email, domainName);
        } else if (m_services.openIncludedOnboardingPage) {
            m_services.openIncludedOnboardingPage();
        }
    });
}

QCoro::Task<> EntryApp::_clearConversationsCache() {
    // The view can go during the sign-out while the chat module is prepared;
    // the cache must be cleared all the same: keep what is needed after the
    // wait (the registry and the locator outlive every view).
    const auto clear = m_services.clearConversationsCache;
    common::ServiceLocator& locator = m_locator;
    co_await m_registry.ensureInit(kOpenConversations, locator);
    if (clear) co_await clear(locator);
}

void EntryApp::clearAgentStore() {
    if (m_services.clearAgentStore)
        common::detach(m_services.clearAgentStore(m_locator), QStringLiteral("clear the agent store"));
}

void EntryApp::forgetCrmViewsOwner() {
    if (m_services.forgetCrmViewsOwner) m_services.forgetCrmViewsOwner(m_locator);
}

void EntryApp::clearRelationshipStore() {
    if (m_services.clearRelationshipStore)
        common::detach(m_services.clearRelationshipStore(m_locator), QStringLiteral("clear the relationship store"));
}

QCoro::Task<> EntryApp::openModule(QString tag) {
    // The view may go while the module opens: keep what is needed after the waits.
    ModuleRegistry& registry = m_registry;
    common::ServiceLocator& locator = m_locator;
    const int delayMs = m_timings.moduleOpenDelayMs;
    const QString pendingId = shared::PendingIdsConstants::openApp(tag);
    shared::rootPersistentController().addPendingIds({pendingId});
    std::exception_ptr failure;
    try {
        co_await delay(delayMs);
        co_await registry.dispatch(tag, locator);
    } catch (...) {
        failure = std::current_exception();
    }
    shared::rootPersistentController().removePendingIds({pendingId});
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> EntryApp::handleEvent(shared::EventViewModel event) {
    // The handlers use what start-up wires: an event before that waits for it.
    if (!co_await startedUp()) co_return;
    const QString& name = event.name;
    if (name == kOpenConversations) {
        if (hasUser() && m_services.userHasChatApplication && m_services.userHasChatApplication())
            co_await m_registry.ensureInit(kOpenConversations, m_locator);
    } else if (m_registry.handles(name)) {
        if (hasUser()) co_await openModule(name);
    } else if (name == QLatin1String("networkingDeepLink")) {
        if (!hasUser()) co_return;
        auto alive = common::guard(this);
        co_await m_registry.ensureInit(kOpenNetworking, m_locator);
        if (alive && m_services.routeNetworkingDeepLink) m_services.routeNetworkingDeepLink(event.data);
    } else if (name == QLatin1String("openPermission")) {
        if (!hasUser()) co_return;
        auto alive = common::guard(this);
        co_await m_registry.ensureInit(kOpenNetworking, m_locator);
        if (alive && m_services.openPermissionsPage) m_services.openPermissionsPage();
    } else if (name == QLatin1String("changePassword")) {
        if (m_services.openCreateNewPasswordPage) m_services.openCreateNewPasswordPage();
    } else if (name == QLatin1String("organizationChanged")) {
        clearAgentStore();
        clearRelationshipStore();
        forgetCrmViewsOwner();
    } else if (name == QLatin1String("logout")) {
        co_await _showLogoutConfirmation();
    }
}

void EntryApp::onLifecycle(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        if (!m_awaySince) m_awaySince = now();
        return;
    }
    const std::optional<QDateTime> awaySince = m_awaySince;
    m_awaySince.reset();
    if (!awaySince || awaySince->secsTo(now()) < m_timings.updateRecheckAwaySeconds) return;
    if (m_services.isUpdateBusy && m_services.isUpdateBusy()) return;
    if (m_services.checkForUpdate) m_services.checkForUpdate();
}

}  // namespace app_shell
