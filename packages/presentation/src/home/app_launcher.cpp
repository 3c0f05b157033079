#include "presentation/home/app_launcher.h"

#include <QTimer>

#include "common/detach.h"

#include "conversation/list/conversations_controller.h"
#include "conversation/services/registered.h"
#include "presentation/account/main_app_router.h"
#include "presentation/startup/biometric_gate.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/pending_ids_constants.h"

namespace presentation {

using common::ApplicationType;
using shared::AppIcons;

namespace app_launcher_parts {

// What the program's entry (or a test) sets for the launchers of the
// service locator's wiring: which event tags a module answers, and where the
// timers come from. A reset locator has neither.
struct LauncherWiring {
    std::function<bool(const QString&)> handles;
    LauncherTimerSource timerSource;
};

LauncherWiring& wiring() { return *common::wiringState<LauncherWiring>(); }

class QtLauncherTimer : public LauncherTimer {
public:
    QtLauncherTimer(std::chrono::milliseconds wait, std::function<void()> fire) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start(wait);
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

std::unique_ptr<LauncherTimer> startLauncherTimer(std::chrono::milliseconds wait, std::function<void()> fire) {
    if (const LauncherTimerSource& source = wiring().timerSource) return source(wait, std::move(fire));
    return std::make_unique<QtLauncherTimer>(wait, std::move(fire));
}

AppViewItem tile(QString title, IncludedAppType app, AppSection section, shared::IconBuilder icon, QRgb color,
                 std::optional<QString> description, bool white = false) {
    return AppViewItem{.title = std::move(title),
                       .descriptionKey = std::move(description),
                       .app = app,
                       .icon = icon,
                       .iconWhite = white,
                       .color = QColor::fromRgb(color),
                       .section = section};
}

}  // namespace app_launcher_parts

QString appSectionKey(AppSection section) {
    switch (section) {
        case AppSection::pinned: return QStringLiteral("pinned_key");
        case AppSection::more: return QStringLiteral("more_apps");
        case AppSection::notSetUp: return QStringLiteral("not_set_up");
    }
    return {};
}

std::optional<QString> appEventTag(IncludedAppType app) {
    switch (app) {
        case IncludedAppType::networking: return QStringLiteral("openNetworking");
        case IncludedAppType::crm: return QStringLiteral("openCrm");
        case IncludedAppType::mail: return QStringLiteral("openMail");
        default: return std::nullopt;
    }
}

shared::VectorIcon AppViewItem::iconAt(qreal width) const {
    if (!icon) return {};
    return icon({.color = iconWhite ? std::optional<QColor>(Qt::white) : std::nullopt, .width = width});
}

AppViewItem appViewItemOf(const super_domain::ApplicationEntity& application) {
    using namespace app_launcher_parts;
    using I = IncludedAppType;
    using S = AppSection;
    const QString& name = application.name;
    switch (application.type) {
        case ApplicationType::networking:
            return tile(name, I::networking, S::pinned, AppIcons::tileNetworking, 0x0F766E,
                        QStringLiteral("app_desc_networking"));
        case ApplicationType::squad:
            return tile(name, I::ai, S::pinned, AppIcons::tileSquad, 0x111827, QStringLiteral("app_desc_squad"));
        case ApplicationType::crm:
        case ApplicationType::crmFinance:
            return tile(name, I::crm, S::pinned, AppIcons::tileCrm, 0x94A3F8, QStringLiteral("app_desc_crm"), true);
        case ApplicationType::chat: {
            AppViewItem chat =
                tile(name, I::chat, S::pinned, AppIcons::tileChat, 0xE6F2F0, QStringLiteral("app_desc_chat"));
            chat.badgeCount = conversation::ConversationsController::unreadWithMeetings().value_or(0);
            return chat;
        }
        case ApplicationType::hrm:
            return tile(name, I::unavailable, S::more, AppIcons::tileHrm, 0xB7AED9, QStringLiteral("app_desc_hrm"));
        case ApplicationType::cms:
            return tile(name, I::unavailable, S::more, AppIcons::tileCms, 0x8BD8E8, QStringLiteral("app_desc_cms"));
        case ApplicationType::dms:
            return tile(name, I::unavailable, S::more, AppIcons::tileDms, 0xE8BD8C, QStringLiteral("app_desc_dms"));
        case ApplicationType::tarvikDesigner:
            return tile(name, I::unavailable, S::notSetUp, AppIcons::tileAiFactory, 0xF1F5F9,
                        QStringLiteral("app_desc_ai_factory"));
        case ApplicationType::tms:
            // The tasks are built into the workspace: the tile opens them.
            return tile(name, I::tasks, S::pinned, AppIcons::navTasks, 0x60A5FA, QStringLiteral("app_desc_tms"), true);
        case ApplicationType::planningDashboard:
            return tile(name, I::unavailable, S::notSetUp, AppIcons::tileCalendar, 0xF1F5F9, std::nullopt);
        default: return tile(name, I::unavailable, S::notSetUp, AppIcons::tileDefault, 0xF1F5F9, std::nullopt);
    }
}

QString appTitle(const AppViewItem& item) {
    return item.app == IncludedAppType::mail ? shared::tr(item.title) : item.title;
}

AppViewItem mailAppItem() {
    using namespace app_launcher_parts;
    return tile(QStringLiteral("mail"), IncludedAppType::mail, AppSection::pinned, AppIcons::mailIcon, 0x3B82F6,
                QStringLiteral("app_desc_mail"), true);
}

AppLauncher::AppLauncher(Host host, QObject* parent) : QObject(parent), m_host(std::move(host)) {}

AppLauncher::~AppLauncher() { dispose(); }

void AppLauncher::setModuleHandles(std::function<bool(const QString&)> handles) {
    using namespace app_launcher_parts;
    wiring().handles = std::move(handles);
}

bool AppLauncher::moduleHandles(const QString& tag) {
    using namespace app_launcher_parts;
    const auto& handles = wiring().handles;
    return !handles || handles(tag);
}

void AppLauncher::setTimerSource(LauncherTimerSource source) {
    app_launcher_parts::wiring().timerSource = std::move(source);
}

QList<AppViewItem> AppLauncher::userAppItems() const {
    QList<AppViewItem> items;
    if (shared::Controllers::isRegistered<CurrentUserController>())
        for (const auto& app : shared::Controllers::find<CurrentUserController>().applications.value())
            if (app.showOnMobile) items.append(appViewItemOf(app));
    items.append(mailAppItem());
    return items;
}

bool AppLauncher::isAnyAppOpening() const {
    if (openingApp.value()) return true;
    for (const QString& id : shared::rootPersistentController().pendingIds.value())
        if (shared::PendingIdsConstants::isOpenApp(id)) return true;
    return false;
}

bool AppLauncher::isOpeningApp(const AppViewItem& item) const {
    const std::optional<QString> tag = appEventTag(item.app);
    if (!tag) return false;
    if (openingApp.value() == item.app) return true;
    return shared::rootPersistentController().pendingIds.contains(shared::PendingIdsConstants::openApp(*tag));
}

void AppLauncher::showComingSoon() const {
    shared::AppRouter::showSnackBar(m_host.context ? m_host.context : shared::AppRouter::currentContext(),
                                    QStringLiteral("coming_soon"));
}

void AppLauncher::openApp(const AppViewItem& item) {
    if (isAnyAppOpening()) return;
    if (item.section != AppSection::pinned) {
        showComingSoon();
        return;
    }
    switch (item.app) {
        case IncludedAppType::chat:
            if (m_host.openChat) m_host.openChat();
            return;
        case IncludedAppType::ai:
            if (m_host.openAgents)
                m_host.openAgents();
            else
                common::detach(MainAppRouter::openAgentsPage(), QStringLiteral("open the agents"));
            return;
        case IncludedAppType::tasks:
            if (m_host.openTasks) m_host.openTasks();
            return;
        case IncludedAppType::networking:
        case IncludedAppType::crm:
        case IncludedAppType::mail: break;
        case IncludedAppType::unavailable: showComingSoon(); return;
    }
    // A module this build does not have: said honestly, nothing is marked.
    if (!moduleHandles(*appEventTag(item.app))) {
        showComingSoon();
        return;
    }
    markTapped(item.app);
    auto* gate = new BiometricGate(BiometricGate::SupportQuestion::deviceSupportsBiometrics, this);
    gate->checkBiometrics([self = QPointer(this), item, gate] {
        gate->deleteLater();
        if (self) self->enterApp(item);
    });
}

void AppLauncher::markTapped(IncludedAppType app) {
    openingApp.set(app);
    if (m_openingTimer) m_openingTimer->cancel();
    m_openingTimer = app_launcher_parts::startLauncherTimer(kMarkTimeout, [self = QPointer(this)] {
        if (self) self->openingApp.set(std::nullopt);
    });
}

void AppLauncher::enterApp(const AppViewItem& item) {
    const QString tag = *appEventTag(item.app);
    const auto post = [tag] { shared::rootPersistentController().addNewEvent(shared::EventViewModel(tag)); };
    if (item.app == IncludedAppType::networking)
        BiometricGate::validateAccess(post);
    else
        post();
    m_handOffTimer = app_launcher_parts::startLauncherTimer(kHandOff, [self = QPointer(this)] {
        if (self) self->handOff();
    });
}

void AppLauncher::handOff() {
    if (m_openingTimer) m_openingTimer->cancel();
    openingApp.set(std::nullopt);
}

void AppLauncher::dispose() {
    if (m_openingTimer) m_openingTimer->cancel();
    if (m_handOffTimer) m_handOffTimer->cancel();
}

}  // namespace presentation
