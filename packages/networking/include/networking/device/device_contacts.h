#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "domain/modules/contacts/entities/device_contact.h"
#include "networking/util/view_item_mapping.h"

namespace networking {

// The device's address book, call log and contacts permission as the
// contact lists use them.

enum class ContactsPermission { granted, limited, denied };

// One contact of the address book: its id there, its display name and its
// structured name with its phones.
struct DeviceContactRecord {
    QString id;
    std::optional<QString> displayName;
    DeviceAddressBookContact contact;
};

// One call of the call log; the number may be unknown.
struct CallLogEntry {
    std::optional<QString> number;
};

class DeviceContactsSource {
public:
    virtual ~DeviceContactsSource() = default;
    virtual QCoro::Task<ContactsPermission> permissionStatus() = 0;
    virtual QCoro::Task<ContactsPermission> requestPermission() = 0;
    virtual QCoro::Task<QList<DeviceContactRecord>> readContacts() = 0;
    // Newest call first.
    virtual QCoro::Task<QList<CallLogEntry>> readCallLog() = 0;
};

// The desktop has no address book and no call log: both read as empty
// lists, and the permission as granted, so nothing waits for an answer.
class DesktopDeviceContacts : public DeviceContactsSource {
public:
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return ContactsPermission::granted; }
    QCoro::Task<ContactsPermission> requestPermission() override { co_return ContactsPermission::granted; }
    QCoro::Task<QList<DeviceContactRecord>> readContacts() override { co_return {}; }
    QCoro::Task<QList<CallLogEntry>> readCallLog() override { co_return {}; }
};

// The contacts of `contacts` called most recently: the call log walked in
// order, each number matched by its last seven digits (numbers with fewer
// are skipped; a later contact with the same tail replaces an earlier one),
// each contact once, at most 30.
QList<DeviceContactRecord> mostRecentContacts(const QList<DeviceContactRecord>& contacts,
                                              const QList<CallLogEntry>& calls);

// The address-book record as the contact sync sends it.
domain::DeviceContact toDeviceContact(const DeviceContactRecord& record);

}  // namespace networking
