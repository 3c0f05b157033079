#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// The rows of the contacts, companies and leads lists. Plain values; texts
// are trimmed and never empty (none instead) unless a default is given.
namespace crm_domain {

// One page of rows, in the service's order.
template <class T>
struct CrmRecordsPageEntity {
    QList<T> items;
    qint64 count = 0;  // the service's, else the rows read
    std::optional<qint64> nextPage;
};

// One phone number of a contact.
struct CrmContactPhoneEntity {
    std::optional<qint64> id;  // none for a number not stored yet
    QString number;            // "+" and digits
    bool isPrimary = false;
    bool operator==(const CrmContactPhoneEntity&) const = default;
};

struct CrmContactListItemEntity {
    qint64 id = 0;
    QString firstName;  // empty when missing
    std::optional<QString> lastName;
    std::optional<QString> avatarUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> companyName;
    std::optional<QString> email;
    std::optional<QString> phone;  // the primary phone's number
    bool isClient = false;

    // First and last name, the blank ones left out; empty when both are.
    QString name() const;
};

struct CrmCompanyListItemEntity {
    qint64 id = 0;
    QString name;
    bool isClient = false;
    std::optional<QString> industry;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> website;
    std::optional<QString> responsibleName;
    qint64 contactCount = 0;
};

struct CrmLeadListItemEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<qint64> contactId;
    std::optional<QString> contactName;
    std::optional<QString> companyName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> ownerName;
    std::optional<QString> sourceName;
    std::optional<common::DateTime> createdAt;
};

}  // namespace crm_domain
