#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/stream.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/infinite_page_loader.h"
#include "super_domain/entities/account_session_entity.h"
#include "super_domain/entities/scan_qr_auth_result_entity.h"

namespace presentation {

// One row of the session list.
struct AccountSessionViewItem {
    QString id;
    QString displayName;
    QString ipAddress;
    std::optional<QString> authMethod;
    std::optional<QString> createdAt;
    bool isMobile = false;
    bool isCurrent = false;  // this device's own session

    bool operator==(const AccountSessionViewItem&) const = default;
};

// The device that asks to be signed in, as the service described it.
struct SessionDeviceViewItem {
    QString sid;
    std::optional<QString> deviceName;
    std::optional<QString> ipAddress;
    bool isSameSubnet = false;

    bool operator==(const SessionDeviceViewItem&) const = default;
};

// The signed-in account's device sessions and the approval of sign-ins that
// another device asks for by QR code or link.
class DeviceManagerController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit DeviceManagerController(QObject* parent = nullptr);

    shared::InfinitePageLoader sessionsLoader;
    shared::Rx<std::optional<SessionDeviceViewItem>> pendingDevice;
    shared::RxList<AccountSessionViewItem> sessions;
    // This device's own session, shown apart from the others; none until the store has it.
    shared::Rx<std::optional<AccountSessionViewItem>> thisDevice;

    void getSessions();
    void syncSessions();
    void revokeSession(std::function<void()> onDone, const QString& id);
    void revokeAllSessions(std::function<void()> onDone);
    // Reads a pairing code ("quorvel://qr-login?sid=…&n=…") and starts its scan;
    // anything else is ignored.
    void deepLinkFromQrCode(const std::optional<QString>& text,
                            std::function<void(const super_domain::ScanQrAuthResultEntity&)> onScanned);
    void initScanCode(const QString& nonce, std::function<void(const super_domain::ScanQrAuthResultEntity&)> onScanned,
                      const QString& sid);
    void acceptConnect(const QString& sid, std::function<void()> onSuccess = {});
    void denyConnect(const QString& sid, std::function<void()> onSuccess = {});
    void onNewEvent(const shared::EventViewModel& event) override;

    // The platform word of the program's own user agent, or of an "Unknown
    // Browser on iOS/Android" device name; none when neither says.
    static std::optional<QString> appPlatform(const std::optional<QString>& deviceName,
                                              const std::optional<QString>& userAgent);
    static bool isMobile(const std::optional<QString>& deviceName, const std::optional<QString>& userAgent);
    static QString displayName(const std::optional<QString>& deviceName, const std::optional<QString>& userAgent);
    static AccountSessionViewItem toViewItem(const super_domain::AccountSessionEntity& entity);

    // The "nearby" test: the first three octets of the requesting address
    // equal those of one of this machine's addresses.
    static bool isOnSameSubnet(const QString& address);
    // The machine's addresses without loopback and link-local ones; tests
    // replace the lister (in the service locator's wiring: a reset locator
    // lists the interfaces again). A lister that throws counts as no match.
    using AddressLister = std::function<QStringList()>;
    static void setAddressLister(AddressLister lister);
    static QStringList machineAddresses();

private:
    common::Subscription m_sessionsSubscription;
};

}  // namespace presentation
