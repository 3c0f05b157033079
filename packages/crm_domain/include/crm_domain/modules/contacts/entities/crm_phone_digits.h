#pragma once

#include <optional>

#include <QString>

#include "common/result.h"

namespace crm_domain {

// The one rule for a phone number the CRM is sent: blanks, brackets, dashes
// and dots are left out; the rest must be "+" or "00", a digit from 1 to 9,
// and at most 15 digits after the prefix in all; those digits go out as a
// whole number. A text without any digit clears the number (none). Anything
// else is refused with kMessage before a request is made: a national number
// ("0721 123 456") would lose its leading 0 and come back as another one.
class CrmPhoneDigits {
public:
    static const QString kMessage;  // "Enter the number with its country code, e.g. +373 69 123 456"
    static constexpr int kMaxDigits = 15;

    // The digits to send, none to clear, or an OtherFailure with kMessage.
    static common::Result<std::optional<qint64>> of(const QString& text);
};

}  // namespace crm_domain
