#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace domain {

// A CRM opportunity of a lead.
struct OpportunityEntity {
    std::optional<qint64> id;  // opportunities without one are not shown
    std::optional<QString> name;
    std::optional<QString> price;  // as the service words it
    std::optional<QString> product;
    QString owner;  // empty when there is none

    bool operator==(const OpportunityEntity&) const = default;
    QString toString() const;
};

size_t qHash(const OpportunityEntity& record, size_t seed = 0);

// A CRM lead shown on a contact.
struct LeadEntity {
    std::optional<qint64> id;
    std::optional<QString> ownerName;
    std::optional<QString> leadName;
    QString phoneNumber;  // "+" and the service's number, or empty
    QList<OpportunityEntity> opportunities;

    bool operator==(const LeadEntity&) const = default;
    QString toString() const;
};

size_t qHash(const LeadEntity& record, size_t seed = 0);

}  // namespace domain
