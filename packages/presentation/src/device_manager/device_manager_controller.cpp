#include "presentation/device_manager/device_manager_controller.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "common/logger.h"
#include "common/parser.h"
#include "common/repository_guard.h"
#include "conversation/services/registered.h"
#include "shared/framework/translations.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

using namespace super_domain;
using common::Result;
using common::Unit;

namespace {

// The lister a test put into the service locator's wiring; none lists the interfaces.
struct MachineAddressLister {
    DeviceManagerController::AddressLister lister;
};

DeviceManagerController::AddressLister& addressLister() { return common::wiringState<MachineAddressLister>()->lister; }

QStringList listInterfaceAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.isLoopback() || ip.isLinkLocal()) continue;
            addresses.push_back(ip.toString());
        }
    }
    return addresses;
}

}  // namespace

DeviceManagerController::DeviceManagerController(QObject* parent) : BaseGetXController(parent) {}

void DeviceManagerController::setAddressLister(AddressLister lister) { addressLister() = std::move(lister); }

QStringList DeviceManagerController::machineAddresses() {
    const AddressLister lister = addressLister();
    return lister ? lister() : listInterfaceAddresses();
}

bool DeviceManagerController::isOnSameSubnet(const QString& address) {
    const QStringList requested = address.split(QLatin1Char('.'));
    if (requested.size() != 4) return false;
    try {
        for (const QString& own : machineAddresses()) {
            const QStringList parts = own.split(QLatin1Char('.'));
            if (parts.first() != requested[0]) continue;
            if (parts.size() < 3) throw std::runtime_error("an address of fewer than three parts");
            if (parts[1] == requested[1] && parts[2] == requested[2]) return true;
        }
    } catch (...) {
        common::consoleLog(QStringLiteral("_isOnSameSubnet error: ") + common::exceptionText(std::current_exception()));
    }
    return false;
}

std::optional<QString> DeviceManagerController::appPlatform(const std::optional<QString>& deviceName,
                                                            const std::optional<QString>& userAgent) {
    static const QRegularExpression agentPattern(
        QStringLiteral(R"(^Quorvel/\S+ \([^;]*;\s*([A-Za-z ]+?)(?:\s+[\d.]+)?\s*(?:;|\)))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression browserPattern(QStringLiteral("^Unknown Browser on (iOS|Android)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QString value;
    const QRegularExpressionMatch agent = agentPattern.match(userAgent.value_or(QString()));
    if (agent.hasMatch()) value = agent.captured(1);
    if (value.isEmpty()) {
        const QRegularExpressionMatch browser = browserPattern.match(deviceName.value_or(QString()));
        if (browser.hasMatch()) value = browser.captured(1);
    }
    if (value.isEmpty()) return std::nullopt;
    value = value.toLower().remove(QLatin1Char(' '));
    if (value.startsWith(QLatin1String("macos"))) return QStringLiteral("macos");
    return value;
}

bool DeviceManagerController::isMobile(const std::optional<QString>& deviceName,
                                       const std::optional<QString>& userAgent) {
    if (const auto platform = appPlatform(deviceName, userAgent))
        return *platform == QLatin1String("ios") || *platform == QLatin1String("android");
    if (!deviceName) return false;
    static const QRegularExpression mobileName(QStringLiteral(" on (iOS|Android)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return mobileName.match(*deviceName).hasMatch();
}

QString DeviceManagerController::displayName(const std::optional<QString>& deviceName,
                                             const std::optional<QString>& userAgent) {
    const auto platform = appPlatform(deviceName, userAgent);
    if (!platform) return deviceName && !deviceName->isEmpty() ? *deviceName : QStringLiteral("-");
    static const QHash<QString, QString> shown{{QStringLiteral("ios"), QStringLiteral("iOS")},
                                               {QStringLiteral("android"), QStringLiteral("Android")},
                                               {QStringLiteral("macos"), QStringLiteral("macOS")},
                                               {QStringLiteral("windows"), QStringLiteral("Windows")},
                                               {QStringLiteral("linux"), QStringLiteral("Linux")}};
    const QString form = shown.value(*platform, *platform);
    const bool mobile = *platform == QLatin1String("ios") || *platform == QLatin1String("android");
    return shared::tr(mobile ? QStringLiteral("mobile_app_on") : QStringLiteral("desktop_app_on"), {form});
}

AccountSessionViewItem DeviceManagerController::toViewItem(const AccountSessionEntity& entity) {
    AccountSessionViewItem item;
    item.id = entity.id.value_or(QString());
    item.displayName = displayName(entity.deviceName, entity.userAgent);
    item.ipAddress = entity.ipAddress.value_or(QStringLiteral("-"));
    item.authMethod = entity.authMethod;
    if (const auto created = common::DateTimeExtension::toLocalDateTime(entity.createdAt))
        item.createdAt = common::FormatDateTimeExtension::formatToDisplay(*created);
    item.isMobile = isMobile(entity.deviceName, entity.userAgent);
    item.isCurrent = entity.isCurrent;
    return item;
}

void DeviceManagerController::getSessions() {
    m_sessionsSubscription.cancel();
    m_sessionsSubscription = getUseCase<StreamAccountSessionUseCase>()->callStream().listen(
        [this](const QList<AccountSessionEntity>& list) {
            QList<AccountSessionViewItem> rows;
            std::optional<AccountSessionViewItem> own;
            for (const AccountSessionEntity& session : list) {
                if (session.isCurrent) own = toViewItem(session);
                if (session.isCurrent || !session.authMethod) continue;
                rows.push_back(toViewItem(session));
            }
            thisDevice.set(own);
            sessions.assignAll(rows);
        },
        this);
    syncSessions();
}

void DeviceManagerController::syncSessions() {
    launchUseCaseNoParams<Unit>(getUseCase<SyncAccountSessionsUseCase>(), {}, [this](const Result<Unit>& result) {
        if (result.isRight()) {
            sessionsLoader.refreshController.refreshCompleted();
            sessionsLoader.refreshController.loadNoData();
        } else {
            sessionsLoader.refreshController.refreshFailed();
            sessionsLoader.refreshController.loadFailed();
        }
    });
}

void DeviceManagerController::revokeSession(std::function<void()> onDone, const QString& id) {
    launchUseCase<Unit, RevokeSessionParams>(getUseCase<RevokeSessionUseCase>(), RevokeSessionParams{id},
                                             {QStringLiteral("revokeSessionPendingId")},
                                             [this, onDone = std::move(onDone)](const Result<Unit>& result) {
                                                 if (result.isLeft()) return;
                                                 if (onDone) onDone();
                                                 syncSessions();
                                             });
}

void DeviceManagerController::revokeAllSessions(std::function<void()> onDone) {
    launchUseCaseNoParams<Unit>(getUseCase<RevokeAllSessionsUseCase>(), {QStringLiteral("revokeAllSessionsPendingId")},
                                [this, onDone = std::move(onDone)](const Result<Unit>& result) {
                                    if (result.isLeft()) return;
                                    if (onDone) onDone();
                                    syncSessions();
                                });
}

void DeviceManagerController::deepLinkFromQrCode(const std::optional<QString>& text,
                                                 std::function<void(const ScanQrAuthResultEntity&)> onScanned) {
    if (!text) return;
    const QUrl link(*text, QUrl::StrictMode);
    if (!link.isValid() || link.scheme() != QLatin1String("quorvel") || link.host() != QLatin1String("qr-login"))
        return;
    const QUrlQuery query(link);
    if (!query.hasQueryItem(QStringLiteral("sid")) || !query.hasQueryItem(QStringLiteral("n"))) return;
    initScanCode(query.queryItemValue(QStringLiteral("n"), QUrl::FullyDecoded), std::move(onScanned),
                 query.queryItemValue(QStringLiteral("sid"), QUrl::FullyDecoded));
}

void DeviceManagerController::initScanCode(const QString& nonce,
                                           std::function<void(const ScanQrAuthResultEntity&)> onScanned,
                                           const QString& sid) {
    launchUseCase<ScanQrAuthResultEntity, ScanQrAuthParams>(
        getUseCase<ScanQrAuthUseCase>(), ScanQrAuthParams{sid, nonce}, {QStringLiteral("scanQrAuthPendingId")},
        [this, sid, onScanned = std::move(onScanned)](const Result<ScanQrAuthResultEntity>& result) {
            if (result.isLeft()) return;
            const ScanQrAuthResultEntity scanned = result.right();
            const std::optional<WebDeviceEntity>& device = scanned.webDevice;
            const std::optional<QString> address = device ? device->ipAddress : std::nullopt;
            SessionDeviceViewItem item;
            item.sid = sid;
            item.deviceName = device ? device->deviceName : std::nullopt;
            item.ipAddress = address;
            item.isSameSubnet = address ? isOnSameSubnet(*address) : false;
            pendingDevice.set(item);
            pendingDevice.refresh();
            if (onScanned) onScanned(scanned);
        });
}

void DeviceManagerController::acceptConnect(const QString& sid, std::function<void()> onSuccess) {
    auto organizations = getUseCase<GetCurrentOrganizationUseCase>();
    auto run = [](QPointer<DeviceManagerController> self, std::shared_ptr<GetCurrentOrganizationUseCase> current,
                  QString sid, std::function<void()> onSuccess) -> QCoro::Task<> {
        const CurrentOrganization organization = co_await current->call();
        if (!self) co_return;
        self->launchUseCase<Unit, AcceptQrAuthParams>(
            self->getUseCase<AcceptQrAuthUseCase>(), AcceptQrAuthParams{sid, organization.organizationId},
            {QStringLiteral("acceptPairingPendingId")},
            [self, onSuccess = std::move(onSuccess)](const Result<Unit>& result) {
                if (result.isLeft() || !self) return;
                if (onSuccess) onSuccess();
                self->syncSessions();
            });
    };
    run(QPointer<DeviceManagerController>(this), organizations, sid, std::move(onSuccess));
}

void DeviceManagerController::denyConnect(const QString& sid, std::function<void()> onSuccess) {
    launchUseCase<Unit, DenyQrAuthParams>(getUseCase<DenyQrAuthUseCase>(), DenyQrAuthParams{sid},
                                          {QStringLiteral("denyPairingPendingId")},
                                          [onSuccess = std::move(onSuccess)](const Result<Unit>& result) {
                                              if (result.isRight() && onSuccess) onSuccess();
                                          });
}

void DeviceManagerController::onNewEvent(const shared::EventViewModel& event) {
    common::consoleLog(
        QStringLiteral("onNewEvent receipted ") + event.name + QStringLiteral(" and ") +
        (event.data.has_value() ? QString::fromLatin1(event.data.type().name()) : QStringLiteral("null")));
}

}  // namespace presentation
