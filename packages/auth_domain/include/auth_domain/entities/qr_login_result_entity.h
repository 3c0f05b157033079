#pragma once

#include <optional>

#include <QString>

#include "auth_domain/entities/qr_login_status.h"

namespace auth_domain {

// The outcome of one wait of a QR sign-in.
struct QrLoginResultEntity {
    QrLoginStatus loginStatus = QrLoginStatus::pending;
    // Only when approved: the organisation the other device approved for, and
    // its domain name when it could be found.
    std::optional<qint64> approvedOrganizationId;
    std::optional<QString> approvedDomainName;
};

}  // namespace auth_domain
