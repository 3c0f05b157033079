#pragma once

#include <optional>

#include <QString>

namespace auth_domain {

// The tokens of a completed sign-in.
struct AccessTokenEntity {
    QString accessToken;
    std::optional<QString> refreshToken;
    QString saasToken;  // always empty
    std::optional<qint64> organizationId;

    bool operator==(const AccessTokenEntity&) const = default;
};

}  // namespace auth_domain
