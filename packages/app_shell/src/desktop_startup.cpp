#include "app_shell/desktop_startup.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QApplication>
#include <QTimer>

#include "app_shell/module_registry.h"
#include "app_shell/placeholder_pages.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "call_data/di/call_data_module.h"
#include "common/detach.h"
#include "common/logger.h"
#include "conversation/calls/live_calls.h"
#include "conversation/controllers/thread_queries.h"
#include "conversation/display/message_display.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "conversation_domain/repositories/meeting_repository.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/di/conversation_app_module.h"
#include "conversation_screens/list/conversation_list_openers.h"
#include "conversation_screens/list/conversations_list_widget.h"
#include "conversation_screens/list/conversations_page.h"
#include "conversation_screens/pages/chat_info/chat_info_page.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/messages_page_views.h"
#include "conversation_screens/routing/chat_pages.h"
#include "conversation_screens/routing/list_sheets.h"
#include "conversation_screens/routing/people_screens.h"
#include "conversation_screens/sheets/set_status_sheet.h"
#include "crm/pages/crm_main_page.h"
#include "crm_di/di.h"
#include "di/init_di.h"
#include "file_compression_plus/file_compressor.h"
#include "hrm_data/di/hrm_data_module.h"
#include "live_kit/calls/answered_call.h"
#include "live_kit/routing/calls_app_router.h"
#include "mail/pages/mail_main_page.h"
#include "mail_di/mail_di.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/deeplinking/networking_deep_link_routing.h"
#include "networking/routing/app_popup.h"
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_domain/di/notifications_domain_module.h"
#include "office_data/di/office_data_module.h"
#include "presentation/account/app_popup.h"
#include "presentation/account/main_app_router.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/firebase_manager.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/connectivity/internet_connection_controller.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/navigator.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/app_popup.h"
#include "shared/theme/text_styles.h"
#include "squad_data/di/squad_data_module.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/repositories/organizations_repository_impl.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "tms_data/di/tms_data_module.h"
#include "websocket/websocket_module.h"

namespace app_shell {

using common::ServiceLocator;

namespace {
// The latest the connectivity backend loads after the shared framework.
constexpr int kConnectivityLatestMs = 1000;
}  // namespace

DesktopStartupSteps::DesktopStartupSteps(DesktopStartupConfig config, ServiceLocator& locator)
    : m_config(std::move(config)), m_locator(locator) {
    setRelationshipStoreDirectory(m_config.relationshipStoreDirectory);
}

void DesktopStartupSteps::ensureToolkit() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("the program's application object is missing");
}

void DesktopStartupSteps::registerPermissionHandler() { shared::DesktopPermissionHandler::registerHandler(); }

// The window appears with the splash before the store is opened and the
// stored session is read; without a window system runRoot reports the error.
void DesktopStartupSteps::keepSplash() {
    // While the splash shows, a worker reads the fonts the first page's text needs.
    shared::AppFonts::warmUp();
    if (!m_config.runMultiApp || m_splash) return;
    auto splash = std::make_shared<Splash>();
    m_splash = splash;
    m_config.runMultiApp([splash]() -> QWidget* {
        auto* host = new StartupRoot;
        splash->host = host;
        if (auto pending = std::exchange(splash->pending, nullptr)) host->setRoot(pending(host));
        return host;
    });
}

void DesktopStartupSteps::showInMainWindow(Builder build) {
    if (!m_splash) {
        m_config.runMultiApp([build = std::move(build)] { return build(nullptr); });
    } else if (StartupRoot* host = m_splash->host) {
        host->setRoot(build(host));
    } else {
        m_splash->pending = std::move(build);
    }
}

QCoro::Task<> DesktopStartupSteps::rootFirstFrame() {
    QPointer<StartupRoot> host = m_splash ? m_splash->host : nullptr;
    if (!host || !host->isVisible() || host->rootPainted()) co_return;
    // A window that is covered or on another desktop may draw late: start-up
    // goes on after a while all the same.
    co_await qCoro(host.data(), &StartupRoot::rootShown, std::chrono::milliseconds(500));
}

// The desktop keeps its window orientation.
QCoro::Task<> DesktopStartupSteps::setPreferredOrientation() { co_return; }

QCoro::Task<> DesktopStartupSteps::initializeRemoteConfig() { co_await presentation::FirebaseManager::initialize(); }

bool DesktopStartupSteps::mayHaveStoredUser() { return super_data::sessionStoreExists(m_config.storeDirectory); }

QCoro::Task<> DesktopStartupSteps::initTranslations() {
    co_await shared::Translations::instance().loadLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// The session holder, the credential store and the network pieces every
// client is built around.
void DesktopStartupSteps::registerSession(ServiceLocator& locator) {
    common::SecureStoragePtr storage = m_config.secureStorage ? m_config.secureStorage : common::makeKeychainStorage();
    // A stored user's workspace waits for the organisation, which is kept in
    // the credential store: it is read while the stores open.
    if (mayHaveStoredUser()) storage->readAhead(super_data::OrganizationsRepositoryImpl::storedKeys());
    super_data::registerNetworkDependencies(locator, std::move(storage));
}

QCoro::Task<> DesktopStartupSteps::initShared(ServiceLocator&) {
    shared::initShared();
    if (!shared::Controllers::isRegistered<shared::InternetConnectionController>()) {
        // Nothing on the first page needs the connectivity: its backend loads
        // once that page is on screen, or a second from now at the latest
        // (a window that is covered may draw late).
        auto monitor =
            std::make_shared<shared::SystemConnectivityMonitor>(shared::SystemConnectivityMonitor::Start::later);
        if (StartupRoot* host = m_splash ? m_splash->host.data() : nullptr)
            QObject::connect(host, &StartupRoot::rootShown, monitor.get(), &shared::SystemConnectivityMonitor::start);
        QTimer::singleShot(kConnectivityLatestMs, monitor.get(), &shared::SystemConnectivityMonitor::start);
        shared::Controllers::put(std::make_unique<shared::InternetConnectionController>(monitor), {}, true);
    }
    // Emptying the output folder of a previous run touches the disk: a worker
    // does it, and a compression waits for it. Meanwhile one turn of the event
    // loop draws the splash before the first page is built.
    file_compression_plus::FileCompressor::startPreparingOutputDirectory();
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
}

void DesktopStartupSteps::registerAuthData(ServiceLocator& locator) {
    locator.registerLazySingleton<auth_domain::AuthRepository>([](ServiceLocator& l) {
        return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                               l.get<common::AuthLocalSource>());
    });
}

void DesktopStartupSteps::registerAuthDomain(ServiceLocator& locator) {
    auth_domain::configureAuthDomainDependencies(locator);
}

void DesktopStartupSteps::registerRealtime(ServiceLocator& locator) {
    websocket::configureWebsocketDependencies(locator);
}

QCoro::Task<> DesktopStartupSteps::registerUserData(ServiceLocator& locator) {
    co_await super_data::configureSuperDataDependencies(locator, m_config.storeDirectory);
    super_data::registerDeviceManagerDependencies(locator);
}

void DesktopStartupSteps::registerUserDomain(ServiceLocator& locator) {
    super_domain::configureSuperDomainDependencies(locator);
    super_domain::configureDeviceManagerDomainDependencies(locator);
}

QCoro::Task<> DesktopStartupSteps::registerAgents(ServiceLocator& locator) {
    co_await squad_data::initSquadDi(locator, m_config.agentStoreDirectory);
}

void DesktopStartupSteps::registerHrm(ServiceLocator& locator) { hrm_data::initHrmDi(locator); }

void DesktopStartupSteps::registerTasks(ServiceLocator& locator) { tms_data::initTmsDi(locator); }

void DesktopStartupSteps::registerMail(ServiceLocator& locator) {
    mail_di::initMailDi(locator);
    // The shell's mail section: the mail page embedded, with a controller of its own.
    presentation::workspaceSlots(locator)->mailPane = [](QWidget* parent) -> QWidget* {
        return new mail::MailMainPage({.embedded = true}, parent);
    };
}

void DesktopStartupSteps::registerCrm(ServiceLocator& locator) {
    crm_di::initCrmDi(locator);
    // The shell's CRM section: the main page embedded, without its close button.
    presentation::workspaceSlots(locator)->crmPane = [](QWidget* parent) -> QWidget* {
        return new crm::CrmMainPage({.embedded = true}, parent);
    };
}

void DesktopStartupSteps::registerNotifications(ServiceLocator& locator) {
    notifications_data::configureNotificationsDataDependencies(locator);
    notifications_domain::configureNotificationsDomainDependencies(locator);
}

void DesktopStartupSteps::registerOffice(ServiceLocator& locator) { office_data::initOfficeDi(locator); }

QCoro::Task<> DesktopStartupSteps::rootBindings() {
    co_await presentation::RootBinding::dependencies();
    connectScreens();
}

QCoro::Task<> DesktopStartupSteps::initChatModule(ServiceLocator& locator) {
    // The chat service's data and use cases: the workspace calendar reads its meetings.
    if (!locator.isRegistered<conversation_domain::MeetingRepository>()) {
        co_await conversation_data::configureDependencies(locator, m_config.chatStoreDirectory);
        conversation_domain::init(locator);
    }
    // The thread engine's queries and the gallery's copy-image hook: the chat pages read them.
    if (!locator.isRegistered<conversation::ThreadQueries>()) conversation::configureScreenDependencies(locator);
    conversation::installMessagesPageViews();
    // The chat's details: its info page, the desktop profile panel and the settings sheet.
    conversation::installChatInfoScreens();
    // A chat's "schedule_meeting" opens the calendar's new-meeting sheet for it.
    conversation::MessagesPageSlots::of(locator)->openNewMeetingSheet = [](QWidget*, const QString& title,
                                                                           const QString& conversationId) {
        common::detach(presentation::MainAppRouter::openNewMeetingSheet(conversationId, title),
                       QStringLiteral("new meeting sheet"));
    };
    // The shell's chat pane: the conversations on the left, the open one's
    // messages page on the right; the phone's conversations tab pushes the
    // page. Both layouts list the meetings' chats in a tab of their own.
    const auto workspace = presentation::workspaceSlots(locator);
    workspace->conversationList = [](QWidget* parent, std::function<void(const QString&)> openConversation) {
        const bool desktop = bool(openConversation);
        // The list draws its own bar on both layouts: the phone shell's top bar has none of its controls.
        auto* page = new conversation::ConversationsPage(
            {.showNavBar = true,
             .desktop = desktop,
             .extraTab = conversation::ConversationsPageParams::ExtraTab{QStringLiteral("folder_meetings_description"),
                                                                         QStringLiteral("meetings")},
             .showAgents = presentation::currentUserController().hasSquadApp()},
            parent);
        if (desktop)
            page->setParams([page, open = std::move(openConversation)] {
                auto params = page->params();
                params.onOpenChat = [page, open](const QString& id) {
                    page->setSelectedId(id);
                    open(id);
                };
                return params;
            }());
        return page;
    };
    // The conversation list's join pills ask the register of live calls; its
    // menu and status line open the screens that are built.
    conversation::ConversationListCalls::of(locator)->joinable = [](const QString& conversationId) {
        return conversation::LiveCalls::joinable(conversationId, conversation::currentSsoId()).has_value();
    };
    const auto openers = conversation::ConversationListOpeners::of(locator);
    openers->newConversation = [](conversation::NewConversationType type,
                                  std::function<void(const conversation::ConversationViewItem&)> onCreated,
                                  std::function<void(const QString&)> onOpenChat) {
        common::detach(conversation::ConversationAppRouter::openNewConversationPage(std::move(onCreated),
                                                                                    std::move(onOpenChat), type),
                       QStringLiteral("new conversation"));
    };
    openers->foldersSheet = [](QList<conversation::ConversationFolder> folders,
                               std::function<void(const QStringList&)> onSave) {
        common::detach(conversation::ConversationAppRouter::openConversationFoldersSheet(
                           [onSave](const QStringList& keys) { onSave(keys); }, std::move(folders)),
                       QStringLiteral("conversation folders"));
    };
    openers->setStatusSheet = [](QWidget*) {
        common::detach(shared::AppRouter::showSheetAny(new conversation::SetStatusSheet()),
                       QStringLiteral("status sheet"));
    };
    openers->callsPage = [] { conversation::ConversationAppRouter::openCallsPage(); };
    workspace->isInAnyCall = [](const QString& ssoId) { return conversation::LiveCalls::isInAnyCall(ssoId); };
    workspace->chatScreen = [](QWidget* parent, const QString& conversationId,
                               const std::optional<QString>& agentId) -> QWidget* {
        return new conversation::MessagesPage(
            conversation::MessagesPageParams{conversationId, agentId, std::nullopt, std::nullopt, true}, parent);
    };
    co_await moduleRegistry().ensureInit(QStringLiteral("openConversations"), locator);
}

QCoro::Task<> DesktopStartupSteps::initCalls(ServiceLocator& locator) {
    call_data::initCallDi(locator);
    co_await live_kit::initCalls(locator);
}

QCoro::Task<> DesktopStartupSteps::initRemoteConfigValues() {
    co_await presentation::FirebaseManager::initRemoteConfig();
}

void DesktopStartupSteps::startSupportedTemplates() { presentation::currentUserController().getSupportedTemplates(); }

QCoro::Task<> DesktopStartupSteps::initCurrentUser() {
    co_await presentation::currentUserController().initCurrentUser();
}

std::optional<super_domain::CurrentUserEntity> DesktopStartupSteps::currentUser() {
    return presentation::currentUserController().currentUser.value();
}

// The organisation is kept in the credential store; a store that cannot be
// reached (no Secret Service) leaves it unknown instead of stopping start-up.
QCoro::Task<> DesktopStartupSteps::initCurrentOrganization() {
    try {
        co_await presentation::currentUserController().getCurrentOrganization();
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("current organization unavailable: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> DesktopStartupSteps::initCurrentLanguage() {
    co_await presentation::mainEntryAppController().iniCurrentLanguageApp();
}

void DesktopStartupSteps::startDeviceId() {
    common::detach(presentation::mainEntryAppController().getDeviceId(), QStringLiteral("read the device id"));
}

void DesktopStartupSteps::startStreamCurrentUser() { presentation::currentUserController().streamCurrentUser(); }

void DesktopStartupSteps::startAnsweredCallListener() { live_kit::AnsweredCall::start(); }

void DesktopStartupSteps::startSyncMyProfile() {
    common::detach(presentation::currentUserController().syncMyProfile(), QStringLiteral("sync the profile"));
}

void DesktopStartupSteps::initKeyboardListener() { shared::mainSuperAppController().initKeyboardListener(); }

void DesktopStartupSteps::startUpdateCheck() {
    if (m_config.startUpdateCheck) m_config.startUpdateCheck();
}

QCoro::Task<std::any> DesktopStartupSteps::initialDeepLink() {
    co_return std::any(presentation::DeepLinkFactory().getInitialDeepLink());
}

void DesktopStartupSteps::installShortcuts() { shared::DesktopWindows::installShortcuts(); }

void DesktopStartupSteps::runRoot(EntryAppInputs inputs) {
    if (!m_config.runMultiApp) throw std::runtime_error("no window system to show the program in");
    EntryAppServices services = desktopEntryAppServices(m_config);
    ServiceLocator& locator = m_locator;
    showInMainWindow([inputs = std::move(inputs), services = std::move(services), &locator](QWidget* parent) {
        return new EntryApp(inputs, services, moduleRegistry(), locator, locator.get<common::AuthSession>(), parent);
    });
}

void DesktopStartupSteps::runFailureRoot(const QString& message) {
    if (!m_config.runMultiApp) return;
    showInMainWindow([message](QWidget*) { return buildStartupFailurePage(message); });
}

void connectScreens() {
    using presentation::MainAppRouter;
    auto& navigation = presentation::startupNavigation();
    navigation.openSuperMainPage = [] {
        common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
    };
    navigation.openSignInPage = [] {
        common::detach(MainAppRouter::openSignInPage(std::nullopt, std::nullopt, true),
                       QStringLiteral("open the sign-in page"));
    };
    navigation.openResetPasswordPage = [](const QString& token) {
        common::detach(MainAppRouter::openResetPasswordPage(token), QStringLiteral("open the reset-password page"));
    };
    // A meeting link opens the meeting's call with the camera on.
    navigation.openCallPage = [](const presentation::StartupNavigation::MeetingEntry& meeting) {
        live_kit::CallsAppRouter::openCallPage(meeting.conversationId, meeting.title, true);
    };
    navigation.openDevicePairing = [](const presentation::SessionDeviceViewItem& device, std::function<void()> onAccept,
                                      std::function<void()> onDeny) {
        common::detach(
            presentation::AppPopup::openDeviceParingPopupWidget(
                shared::AppIcons::pairDevicesIcon(), std::move(onAccept), std::move(onDeny), {.item = device}),
            QStringLiteral("open the pairing pop-up"));
    };
    // The system keeps no settings page of a program on Linux, so the message's
    // button only closes it.
    navigation.showMessage = [](const QString& titleKey, const QString& textKey, bool) {
        shared::AppPopup::openMessagePopupWidget(titleKey,
                                                 [] { shared::AppRouter::pop(shared::AppRouter::currentContext()); },
                                                 {.description = textKey, .buttonText = QStringLiteral("ok")});
    };
}

EntryAppServices desktopEntryAppServices(const DesktopStartupConfig& config) {
    EntryAppServices services;
    services.clearConversationsCache = [](ServiceLocator& locator) {
        return conversation::clearConversationsCache(locator);
    };
    services.hasCurrentUser = [] { return presentation::currentUserController().isCurrentUserLoggedIn(); };
    services.userHasChatApplication = [] { return presentation::currentUserController().hasChatApp(); };
    services.currentUserEmail = [] {
        const auto user = presentation::currentUserController().currentUser.value();
        return user ? user->email : QString();
    };
    services.currentOrganizationDomain = []() -> QCoro::Task<QString> {
        const auto current = co_await presentation::currentUserController().getCurrentOrganization();
        co_return current.domainName.value_or(QString());
    };
    services.logout = [](std::function<void()> onDone) {
        common::detach(presentation::currentUserController().logout(std::move(onDone)), QStringLiteral("sign out"));
    };
    services.buildOnboardingPage = [](QWidget* parent) { return new presentation::OnboardingPage(parent); };
    services.buildWorkspacePage = [](const super_domain::CurrentUserEntity&, QWidget* parent) {
        return new presentation::MainIncludedPage(parent);
    };
    services.openSignInPage = [](const QString& email, const QString& domainName) {
        const auto given = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        common::detach(presentation::MainAppRouter::openSignInPage(given(domainName), given(email), true),
                       QStringLiteral("open the sign-in page"));
    };
    services.openIncludedOnboardingPage = [] {
        common::detach(presentation::MainAppRouter::openIncludedOnboardingPage(),
                       QStringLiteral("open the onboarding page"));
    };
    services.openCreateNewPasswordPage = [] {
        common::detach(presentation::MainAppRouter::openCreateNewPasswordPage(),
                       QStringLiteral("open the new-password page"));
    };
    services.listenDeepLinks = [](std::any initialDeepLink) -> QCoro::Task<> {
        std::optional<presentation::DeepLinkItem> item;
        if (auto* link = std::any_cast<std::optional<presentation::DeepLinkItem>>(&initialDeepLink)) item = *link;
        co_await presentation::mainEntryAppController().listenDeepLinks(std::move(item));
    };
    services.routeNetworkingDeepLink = [](const std::any& link) {
        const auto* item = std::any_cast<presentation::DeepLinkItem>(&link);
        if (!item) return;
        const auto* contacts = item->payloadAs<presentation::ContactsPayload>();
        // The routing runs to its end inside the call: the router may go with it.
        networking::NetworkingDeepLinkRouting router;
        common::detach(router.route({item->id, item->type, contacts ? contacts->value : QVariant()}),
                       QStringLiteral("route a contacts link"));
    };
    services.openPermissionsPage = [] { networking::AppPopup::openPermissionsPage(); };
    services.clearAgentStore = [](ServiceLocator& locator) { return squad_data::clearSquadStore(locator); };
    services.forgetCrmViewsOwner = [](ServiceLocator& locator) { crm_di::forgetCrmViewsOwner(locator); };
    services.clearRelationshipStore = [directory = config.relationshipStoreDirectory](ServiceLocator& locator) {
        // The global controllers hold the last user's lists: they start again with the store.
        networking::RootBinding::resetControllers();
        return di::clearRelationshipStore(locator, directory);
    };
    services.initCountries = [] { return shared::mainSuperAppController().initCountries(); };
    services.checkForUpdate = config.checkForUpdate;
    services.isUpdateBusy = config.isUpdateBusy;
    services.buildUpdateStrip = config.buildUpdateStrip;
    return services;
}

QCoro::Task<> runDesktopStartup(DesktopStartupConfig config, ServiceLocator& locator) {
    // The steps keep the session read at start for as long as the wiring
    // they fill: the locator holds them, a later start replaces them.
    const auto steps = std::make_shared<DesktopStartupSteps>(std::move(config), locator);
    locator.registerSingleton<DesktopStartupSteps>(steps);
    co_await runStartup(*steps, locator);
}

}  // namespace app_shell
