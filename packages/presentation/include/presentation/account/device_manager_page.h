#pragma once

#include <memory>

#include <QWidget>

#include "presentation/device_manager/device_manager_controller.h"
#include "shared/screens/base_state.h"

class QScrollArea;

namespace shared {
class SmartRefresher;
}

namespace presentation {

class AnimatedRowsColumn;

// The sign-in method of a session, by the service's wire text.
enum class SessionAuthMethodType { qrLogin, password, google, passkey, unknown };

struct SessionAuthMethodTypes {
    // The first member whose wire text equals `text`, else unknown.
    static SessionAuthMethodType fromString(const QString& text);
    static QString wireText(SessionAuthMethodType type);
    // "SessionAuthMethodType." and the member's name.
    static QString toString(SessionAuthMethodType type);
    // The translated label.
    static QString label(SessionAuthMethodType type);
};

// One session row: the device icon, the name with the "revoke" label, the
// address with the creation time, and the sign-in method chip. A tap
// anywhere on it starts the revoke flow.
class SessionItemWidget : public QWidget {
    Q_OBJECT
public:
    SessionItemWidget(const AccountSessionViewItem& item, std::function<void()> onTap, QWidget* parent = nullptr);

    QString secondLine() const;
    QString chipText() const;
    QWidget* tapTarget() const { return m_tap; }

private:
    QWidget* m_tap = nullptr;
    QString m_secondLine;
    QString m_chip;
};

// The signed-in account's device sessions: this device first, then the
// others, each of which can be revoked, or all at once (only while there are
// any); and (on the page form) scan another device's sign-in code and
// approve it.
class DeviceManagerPage : public QWidget, public shared::BaseState<DeviceManagerController> {
    Q_OBJECT
public:
    static constexpr const char* kRevokeAllPendingId = "revokeAllSessionsPendingId";
    static constexpr const char* kRevokePendingId = "revokeSessionPendingId";
    static constexpr const char* kScanPendingId = "scanQrAuthPendingId";

    explicit DeviceManagerPage(bool isDialog, QWidget* parent = nullptr);
    ~DeviceManagerPage() override;

    bool isDialog() const { return m_isDialog; }
    QList<SessionItemWidget*> rows() const;
    // This device's card above the others; none while the store has no session marked current.
    SessionItemWidget* thisDeviceRow() const { return m_thisDevice; }
    QWidget* emptyView() const { return m_empty; }
    QWidget* revokeAll() const { return m_revokeAll; }
    QWidget* closeButton() const { return m_close; }
    QWidget* addDeviceSection() const { return m_addSection; }
    shared::SmartRefresher* refresher() const { return m_refresher; }

    // The scanner's result: closes the scanner, then reads the code.
    void onScanned(const std::optional<QString>& text);

private:
    QWidget* buildContent();
    void showSessions(const QList<AccountSessionViewItem>& sessions);
    void showRevokeAll();
    void showThisDevice(const std::optional<AccountSessionViewItem>& item);
    void revoke(const QString& id);

    bool m_isDialog;
    QScrollArea* m_scroll = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    AnimatedRowsColumn* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_revokeAllSlot = nullptr;
    QWidget* m_revokeAll = nullptr;
    QWidget* m_thisDeviceSlot = nullptr;
    SessionItemWidget* m_thisDevice = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_addSection = nullptr;
    QList<std::shared_ptr<AccountSessionViewItem>> m_rows;
};

}  // namespace presentation
