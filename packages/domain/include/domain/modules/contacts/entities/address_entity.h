#pragma once

#include <optional>

#include <QString>

namespace domain {

// A contact's postal address.
struct AddressEntity {
    std::optional<qint64> id;  // none for a new address
    QString addressType;       // "home", "work", …
    QString street;
    QString country;
    QString state;
    QString city;
    QString zipCode;
    std::optional<qint64> contact;

    bool operator==(const AddressEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AddressEntity& record, size_t seed = 0);

}  // namespace domain
