/*
 * Runs the email and password-character patterns over tables of literal strings, then checks the
 * prefix that marks open-app pending ids. The UTF-8 literals become QString before matching, so
 * the rows outside ASCII reach the patterns as real characters. The checks are EXPECTs that print
 * the failing text, so one bad row doesn't hide the others.
 */
#include <gtest/gtest.h>

#include "shared/patterns/app_regex.h"
#include "shared/patterns/pending_ids_constants.h"

using namespace shared;

TEST(AppRegexTest, EmailAcceptsTheWholeAddressOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"ana.pop@example.com", true},
        {"Ana_Pop-1@Mail.Example.MD", true},
        {"a@b.c", true},
        {"first.last+tag@example.com", true},  // sub-addresses are real addresses
        {"+@example.com", true},
        {"x@--.-", true},             // runs of hyphens alone
        {"ana@example", false},       // domain without a dot
        {"ana@exa+mple.com", false},  // "+" only in the local part
        {"ana!@example.com", false},
        {"ana..pop@example.com", false},
        {".ana@example.com", false},
        {"ana.@example.com", false},
        {"ana@.example.com", false},
        {"ana@example.com.", false},
        {"ana@pop@example.com", false},
        {"ană@example.com", false},  // letters outside ASCII
        {"ana pop@example.com", false},
        {" ana@example.com", false},
        {"ana@example.com ", false},
        {"ana@example.com\n", false},  // a final line break never passes
        {"ana@example.com\nx@y.z", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppRegex::matches(AppRegex::emailValidation(), QString::fromUtf8(c.text)), c.valid)
            << '"' << c.text << '"';
    }
}

TEST(AppRegexTest, PasswordCriteriaSeeAsciiOnly) {
    struct Case {
        const char* text;
        bool lower;
        bool upper;
        bool digit;
    };
    const Case cases[] = {
        {"abc", true, false, false}, {"ABC", false, true, false},  {"123", false, false, true},
        {"aB3", true, true, true},   {"éàü", false, false, false},  // accented lower-case letters
        {"ÉÀ", false, false, false}, {"٣۴", false, false, false},   // digits of other scripts
        {"", false, false, false},
    };
    // These patterns look for one character anywhere in the text, unlike the email one: "aB3"
    // satisfies all three at once, and the empty text none.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AppRegex::matches(AppRegex::hasLowercase(), text), c.lower) << c.text;
        EXPECT_EQ(AppRegex::matches(AppRegex::hasUppercase(), text), c.upper) << c.text;
        EXPECT_EQ(AppRegex::matches(AppRegex::hasNumbers(), text), c.digit) << c.text;
    }
    // The addresses are compared, so the accessor has to return a reference to the same object on
    // both calls.
    EXPECT_EQ(&AppRegex::hasNumbers(), &AppRegex::hasNumbers());  // built once
}

TEST(PendingIdsConstantsTest, OpenAppIdsAndTheirTest) {
    EXPECT_EQ(PendingIdsConstants::openApp(QStringLiteral("openCrm")), QStringLiteral("openApp_openCrm"));
    // A null app id gives the bare prefix, which still counts as an open-app id below, while
    // "openApp" without the underscore does not.
    EXPECT_EQ(PendingIdsConstants::openApp(QString()), QStringLiteral("openApp_"));
    EXPECT_TRUE(PendingIdsConstants::isOpenApp(PendingIdsConstants::openApp(QString())));
    EXPECT_TRUE(PendingIdsConstants::isOpenApp(QStringLiteral("openApp_openMail")));
    EXPECT_FALSE(PendingIdsConstants::isOpenApp(QStringLiteral("OpenApp_openMail")));
    EXPECT_FALSE(PendingIdsConstants::isOpenApp(QStringLiteral("openApp")));
    const QStringList ids = {QStringLiteral("load"), QStringLiteral("openApp_openNetworking")};
    // Passed by address as a predicate, so an overload or a second parameter would stop this line
    // from compiling.
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), &PendingIdsConstants::isOpenApp));
}
