#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "presentation/device_manager/device_manager_controller.h"
#include "shared/icons/vector_icon.h"

class QLabel;

namespace shared {
class TwoButtonsRowWidget;
}

namespace presentation {

struct DevicePairPopUpArgs {
    shared::VectorIcon icon;
    std::function<void()> onAllow;
    std::function<void()> onDeny;
    std::optional<SessionDeviceViewItem> item;  // the requesting device, when known
    std::optional<QString> deviceName;          // used without an item
    QString titleKey = QStringLiteral("allow_device_to_connect");
};

// Asks whether another device may sign in to the account. "allow" and
// "deny" report and close; the close icon refuses; a tap outside only closes.
class DevicePairPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDenyPendingId = "denyPairingPendingId";
    static constexpr const char* kAcceptPendingId = "acceptPairingPendingId";

    explicit DevicePairPopUpWidget(DevicePairPopUpArgs args, QWidget* parent = nullptr);

    QLabel* description() const { return m_description; }
    QWidget* deviceRow() const { return m_deviceRow; }
    QWidget* nearbyBadge() const { return m_nearby; }
    QWidget* closeButton() const { return m_close; }
    shared::TwoButtonsRowWidget* buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void answer(const std::function<void()>& callback);

    DevicePairPopUpArgs m_args;
    QLabel* m_description = nullptr;
    QWidget* m_deviceRow = nullptr;
    QWidget* m_nearby = nullptr;
    QWidget* m_close = nullptr;
    shared::TwoButtonsRowWidget* m_buttons = nullptr;
};

}  // namespace presentation
