#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "networking/device/device_contacts.h"

namespace networking {

// The device's permission to show notifications, as the permissions sheet
// reads and asks for it; its answers read like the contacts permission's.
class DeviceNotificationsSource {
public:
    virtual ~DeviceNotificationsSource() = default;
    virtual QCoro::Task<ContactsPermission> permissionStatus() = 0;
    virtual QCoro::Task<ContactsPermission> requestPermission() = 0;
};

// The desktop shows notifications through its notification service without
// asking: the permission reads as granted.
class DesktopDeviceNotifications : public DeviceNotificationsSource {
public:
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return ContactsPermission::granted; }
    QCoro::Task<ContactsPermission> requestPermission() override { co_return ContactsPermission::granted; }
};

// The process-wide source; the desktop's until another is set.
DeviceNotificationsSource& deviceNotifications();
void setDeviceNotifications(std::shared_ptr<DeviceNotificationsSource> source);

}  // namespace networking
