#pragma once

#include <optional>

#include <QString>

namespace auth_domain {

// The start of a Google, Microsoft Entra ID or Apple sign-in.
struct SocialProviderEntity {
    QString provider;
    // The provider page that the screen opens.
    std::optional<QString> authUrl;
    // Kept by the screen and given back when the sign-in is finished.
    std::optional<QString> state;

    bool operator==(const SocialProviderEntity&) const = default;
};

}  // namespace auth_domain
