/*
 * Runs a table of typed phone texts through CrmPhoneDigits::of and checks that each is refused
 * with the one fixed message, turned into a number, or accepted as no number.
 */
#include <gtest/gtest.h>

#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"

using crm_domain::CrmPhoneDigits;

namespace {

TEST(CrmPhoneDigits, SendsTheDigitsOfAnInternationalNumberOnly) {
    // A leading 00 counts as "+", not as digits: 00 and fifteen nines pass the 15-digit limit,
    // while "000721" leaves 0721 and is refused for its 0. Text without any digit clears the
    // number.
    const struct {
        const char* text;
        bool refused;
        // Not read in refused rows, where {} just fills the place.
        std::optional<qint64> digits;  // none: the number is cleared
    } cases[] = {
        {"+40 (721) 123-456", false, 40721123456},
        {"0040 721 123 456", false, 40721123456},
        {"+373.69.123.456", false, 37369123456},
        {"+40721123456", false, 40721123456},  // as read back: "+" and the stored number
        {"0721 123 456", true, {}},            // national: its 0 would be lost
        {"721 123 456", true, {}},
        {"+0721 123 456", true, {}},
        {"000721", true, {}},
        {"+40 721 abc", true, {}},
        {"+40/721", true, {}},
        {"+", false, std::nullopt},
        {"00", true, {}},
        {"call me", false, std::nullopt},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"+123456789012345", false, 123456789012345},  // 15 digits
        {"+1234567890123456", true, {}},               // 16
        {"00999999999999999", false, 999999999999999},
    };
    for (const auto& c : cases) {
        const auto result = CrmPhoneDigits::of(QString::fromUtf8(c.text));
        // Must stop the test on a mismatch, since the branches below read the side that c.refused
        // names.
        ASSERT_EQ(result.isLeft(), c.refused) << c.text;
        if (c.refused) {
            ASSERT_TRUE(result.left()->is<common::OtherFailure>());
            EXPECT_EQ(result.left()->as<common::OtherFailure>()->message(),
                      "Enter the number with its country code, e.g. +373 69 123 456");
        } else {
            EXPECT_EQ(result.right(), c.digits) << c.text;
        }
    }
}

}  // namespace
