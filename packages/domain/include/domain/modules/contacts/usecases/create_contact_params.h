#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "domain/modules/contacts/entities/address_entity.h"

namespace domain {

// A new contact as the contact form fills it.
struct CreateContactsParams {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QList<qint64>> tags;
    QList<qint64> groups;         // the chosen groups and sub-groups
    std::optional<qint64> photo;  // the uploaded picture's attachment id
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> birthday;
    AddressEntity address;
};

// The body of a new contact, in the service's key order: "tags" only when
// there are some, "groups" always, "photo" only for an attachment id other
// than 0, the texts (null when not given), and both notes null. The address
// is added by the repository.
common::Json createContactBody(const CreateContactsParams& params);

}  // namespace domain
