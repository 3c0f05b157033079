/*
 * Reads a typed phone number into an integer, giving one of three results: no number, a number, or
 * a failure with the message below. Separators are dropped first, then an international prefix is
 * required and removed, and the rest must be digits. "+373 69 123 456" and "00373 69 123 456" both
 * give 37369123456.
 */
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"

namespace crm_domain {

const QString CrmPhoneDigits::kMessage = QStringLiteral("Enter the number with its country code, e.g. +373 69 123 456");

common::Result<std::optional<qint64>> CrmPhoneDigits::of(const QString& text) {
    using Value = std::optional<qint64>;
    QString kept;
    bool anyDigit = false;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'(' || c == u')' || c == u'-' || c == u'.') continue;
        if (c >= u'0' && c <= u'9') anyDigit = true;
        kept.append(c);
    }
    // Text without a single digit, even a lone "+", succeeds as no number. This has to come before
    // the prefix check, which would refuse an empty field.
    if (!anyDigit) return common::Result<Value>(common::Right<Value>{std::nullopt});
    const auto refused = [] {
        return common::Result<Value>(
            common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(kMessage)});
    };
    QStringView digits = kept;
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    else if (digits.startsWith(u"00"))
        digits = digits.mid(2);
    else
        return refused();
    // A leading zero is refused, since the integer could not keep it.
    if (digits.isEmpty() || digits.size() > kMaxDigits || digits.front() == u'0') return refused();
    qint64 value = 0;
    for (const QChar c : digits) {
        // Letters and a second plus sign survive the first pass and are refused here.
        if (c < u'0' || c > u'9') return refused();
        value = value * 10 + (c.unicode() - u'0');  // 15 digits always fit in 64 bits
    }
    return common::Result<Value>(common::Right<Value>{value});
}

}  // namespace crm_domain
