/*
 * Three independent list switches held as a plain value, all off by default and compared member by
 * member.
 */
#pragma once

#include <optional>

namespace mail_domain {

// The list filter.
struct MailFilter {
    bool unread = false;
    bool withAttachments = false;
    bool starred = false;

    // An absent argument keeps the current value; passing false switches that filter off.
    MailFilter copyWith(std::optional<bool> unread = std::nullopt, std::optional<bool> withAttachments = std::nullopt,
                        std::optional<bool> starred = std::nullopt) const {
        return {unread.value_or(this->unread), withAttachments.value_or(this->withAttachments),
                starred.value_or(this->starred)};
    }

    bool operator==(const MailFilter&) const = default;
};

}  // namespace mail_domain
