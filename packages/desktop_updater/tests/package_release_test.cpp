/*
 * Runs checkPackageRelease over a table of packages and compares its answer with the expected one.
 * Each case gets a fresh folder in the place of an unpacked package, with or without a
 * release.json, and is judged against the same running release. No value means accepted; otherwise
 * the text gives the reason, of which only the start is compared.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QTemporaryDir>

#include "desktop_updater/package_release.h"
#include "update_test_support.h"
#include "updater_fixture.h"

using desktop_updater::checkPackageRelease;

// A package is installed only when the release inside it is the announced one
// and newer than the running 1.1.8 build 129.
TEST(PackageRelease, OnlyTheAnnouncedReleaseNewerThanTheRunningOnePasses) {
    const common::PackageInfo running{QStringLiteral("1.1.8"), QStringLiteral("129")};
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // none: the package has no release.json
        common::PackageInfo announced;
        const char* refusal;  // the start of the reason; empty: accepted
    };
    // The order of the checks shows in the reasons: 1.1.0+100 announced as 1.2.0+130 is both a
    // mismatch and too old, and the mismatch is what gets reported. "Not newer" appears only where
    // package and announcement agree. Trouble with reading the file starts with "release.json: ",
    // and that includes 1.2.0-beta, although it equals the announced version.
    const Case cases[] = {
        {"the announced newer release", update_test::releaseFile("1.2.0", "130"), {"1.2.0", "130"}, ""},
        {"an older package announced as newer",
         update_test::releaseFile("1.1.0", "100"),
         {"1.2.0", "130"},
         "the package holds version 1.1.0+100, not the announced 1.2.0+130"},
        {"another build of the announced version",
         update_test::releaseFile("1.2.0", "131"),
         {"1.2.0", "130"},
         "the package holds version 1.2.0+131"},
        {"the running release",
         update_test::releaseFile("1.1.8", "129"),
         {"1.1.8", "129"},
         "the package's version 1.1.8+129 is not newer than the running one"},
        {"an older release announced as it is",
         update_test::releaseFile("1.0.0", "1"),
         {"1.0.0", "1"},
         "the package's version 1.0.0+1 is not newer"},
        {"no release file", std::nullopt, {"1.2.0", "130"}, "release.json: "},
        {"not JSON", QByteArray("1.2.0+130"), {"1.2.0", "130"}, "release.json: "},
        {"a build number that is not a text",
         QByteArray(R"({"version": "1.2.0", "build_number": 130})"),
         {"1.2.0", "130"},
         "release.json: "},
        {"a version that is not numbers",
         update_test::releaseFile("1.2.0-beta", "130"),
         {"1.2.0-beta", "130"},
         "release.json: "},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        if (c.file) update_test::writeFile(folder.filePath("release.json"), *c.file);
        const std::optional<QString> refusal = checkPackageRelease(folder.path(), c.announced, running);
        if (*c.refusal == '\0') {
            EXPECT_FALSE(refusal) << c.what << ": " << refusal.value_or("").toStdString();
        } else {
            // The next line dereferences the reason, so a package accepted by mistake has to end
            // the test here.
            ASSERT_TRUE(refusal) << c.what;
            EXPECT_TRUE(refusal->startsWith(QString::fromUtf8(c.refusal))) << c.what << ": " << refusal->toStdString();
        }
    }
}
