#include "networking/device/device_contacts.h"

#include <QHash>
#include <QSet>

namespace networking {

namespace {

constexpr qsizetype kTailDigits = 7;
constexpr qsizetype kMostRecent = 30;

// The number's last seven decimal digits; empty with fewer.
QString tailOf(const QString& number) {
    QString digits;
    digits.reserve(number.size());
    for (const QChar c : number)
        if (c >= u'0' && c <= u'9') digits.append(c);
    return digits.size() < kTailDigits ? QString() : digits.right(kTailDigits);
}

}  // namespace

QList<DeviceContactRecord> mostRecentContacts(const QList<DeviceContactRecord>& contacts,
                                              const QList<CallLogEntry>& calls) {
    QHash<QString, const DeviceContactRecord*> byTail;
    for (const DeviceContactRecord& record : contacts)
        for (const DevicePhone& phone : record.contact.phones) {
            const QString tail = tailOf(phone.number);
            if (!tail.isEmpty()) byTail.insert(tail, &record);
        }
    QList<DeviceContactRecord> recent;
    QSet<QString> taken;
    for (const CallLogEntry& call : calls) {
        if (recent.size() >= kMostRecent) break;
        const QString tail = tailOf(call.number.value_or(QString()));
        if (tail.isEmpty()) continue;
        const DeviceContactRecord* record = byTail.value(tail);
        if (!record || taken.contains(record->id)) continue;
        taken.insert(record->id);
        recent.append(*record);
    }
    return recent;
}

domain::DeviceContact toDeviceContact(const DeviceContactRecord& record) {
    domain::DeviceContact out;
    out.displayName = record.displayName;
    out.firstName = record.contact.firstName;
    out.lastName = record.contact.lastName;
    for (const DevicePhone& phone : record.contact.phones) out.phones.append(phone.number);
    return out;
}

}  // namespace networking
