#include "networking/device/device_notifications.h"

namespace networking {

namespace {

std::shared_ptr<DeviceNotificationsSource>& current() {
    static std::shared_ptr<DeviceNotificationsSource> source = std::make_shared<DesktopDeviceNotifications>();
    return source;
}

}  // namespace

DeviceNotificationsSource& deviceNotifications() { return *current(); }

void setDeviceNotifications(std::shared_ptr<DeviceNotificationsSource> source) {
    current() = source ? std::move(source) : std::make_shared<DesktopDeviceNotifications>();
}

}  // namespace networking
