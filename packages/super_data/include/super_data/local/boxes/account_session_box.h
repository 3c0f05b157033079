#pragma once

#include <optional>

#include <QString>

#include "store/schema.h"

namespace super_data {

// One device session of the user in "obx-super_app2". The store assigns `boxId`
// when a session is put with 0. Dates are kept as the texts the service sent.
struct AccountSessionBox {
    qint64 boxId = 0;
    std::optional<QString> sessionId;
    std::optional<QString> deviceName;
    std::optional<QString> ipAddress;
    std::optional<QString> lastUsedAt;
    bool isCurrent = false;
    std::optional<QString> kind;
    std::optional<QString> authMethod;
    std::optional<QString> createdAt;
    std::optional<QString> userAgent;

    bool operator==(const AccountSessionBox&) const = default;
    static const store::EntitySchema<AccountSessionBox>& schema();
};

}  // namespace super_data
