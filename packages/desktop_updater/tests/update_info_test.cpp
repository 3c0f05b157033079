/*
 * Checks how a release entry is read from JSON and compared with the running version, and where
 * the updater gets its address and key. The UpdateInfo tests work on plain values and tables of
 * cases. The UpdateConfig tests share one instance and the process's environment, so they call
 * configureFromSettings() after each change and clear both again at the end.
 */
#include <gtest/gtest.h>

#include "desktop_updater/update_config.h"
#include "desktop_updater/update_info.h"

#include <QFile>
#include <QTemporaryDir>

using desktop_updater::UpdateConfig;
using desktop_updater::UpdateInfo;

namespace {

UpdateInfo release(const QString& version, const QString& build) {
    UpdateInfo info;
    info.version = version;
    info.buildNumber = build;
    return info;
}

}  // namespace

TEST(UpdateInfo, ComparesVersionsPartByPartThenBuildNumbers) {
    struct Case {
        const char* version;
        const char* build;
        bool newer;
    };
    // The running program is 1.1.8 with build 129.
    const Case cases[] = {
        {"1.1.9", "129", true}, {"1.2", "1", true},      {"1.1.8", "130", true},  {"1.1.8", "129", false},
        {"1.1.8.1", "1", true}, {"1.1", "999", false},   {"1.1.7", "500", false}, {"2", "0", true},
        {"1.1.10", "1", true},  {"0.9.9", "999", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(release(c.version, c.build).isNewerThan("1.1.8", "129"), c.newer) << c.version << "+" << c.build;
}

TEST(UpdateInfo, APartThatIsNotANumberIsAnError) {
    // The second part, 2 against 1, would already settle the comparison, yet the unreadable last
    // part still throws.
    EXPECT_THROW(release("1.2.0-beta", "1").isNewerThan("1.1.8", "129"), std::runtime_error);
    // An empty part between two dots is an error, not a zero.
    EXPECT_THROW(release("1..2", "1").isNewerThan("1.1.8", "129"), std::runtime_error);
    // Build numbers are only read when the versions are equal.
    EXPECT_THROW(release("1.1.8", "null").isNewerThan("1.1.8", "129"), std::runtime_error);
    // "null" is also what fromJson stores when an entry has no build number. Such a release can be
    // offered when its version differs, but not compared when the versions are equal.
    EXPECT_TRUE(release("1.1.9", "null").isNewerThan("1.1.8", "129"));
}

TEST(UpdateInfo, ReadsTheEntryLeniently) {
    // Number and text stand in for each other here: build 130 becomes text and the quoted size
    // becomes a number. A missing update_required stays unset instead of turning into false.
    const UpdateInfo info = UpdateInfo::fromJson(common::Json::parse(R"({
        "version": "1.2.0", "build_number": 130, "download_url": "https://x/app.zip",
        "file_size": "1048576", "release_notes": null, "signature": "c2ln"})"));
    EXPECT_EQ(info.version, "1.2.0");
    EXPECT_EQ(info.buildNumber, "130");
    EXPECT_EQ(info.fileSize, 1048576);
    EXPECT_EQ(info.releaseNotes, "");
    EXPECT_EQ(info.updateRequired, std::nullopt);
    EXPECT_EQ(info.signature, "c2ln");

    // A fractional size is cut off, not rounded: 12.9 gives 12. A missing signature is read as
    // empty text and is no error at this point.
    const UpdateInfo other = UpdateInfo::fromJson(common::Json::parse(R"({
        "version": "1.2.0", "build_number": "130", "download_url": "u", "file_size": 12.9,
        "release_notes": "Faster", "update_required": true})"));
    EXPECT_EQ(other.buildNumber, info.buildNumber);
    EXPECT_EQ(other.fileSize, 12);
    EXPECT_EQ(other.releaseNotes, "Faster");
    EXPECT_EQ(other.updateRequired, true);
    EXPECT_EQ(other.signature, "");

    const UpdateInfo noBuild =
        UpdateInfo::fromJson(common::Json::parse(R"({"version": "1", "download_url": "u", "file_size": 1})"));
    EXPECT_EQ(noBuild.buildNumber, "null");
}

TEST(UpdateInfo, RefusesMissingOrMistypedFields) {
    // The leniency has limits: a version must be text, although a build number need not be. The
    // largest signed 64-bit value is about 9.22e18, so 9.3e18 is just too big, and
    // 18446744073709551615 (2^64 - 1) would fit only an unsigned count.
    const char* entries[] = {
        R"({"download_url": "u", "file_size": 1})",
        R"({"version": 12, "download_url": "u", "file_size": 1})",
        R"({"version": "1", "file_size": 1})",
        R"({"version": "1", "download_url": "u"})",
        R"({"version": "1", "download_url": "u", "file_size": "big"})",
        // Sizes no 64-bit count can hold.
        R"({"version": "1", "download_url": "u", "file_size": 1e19})",
        R"({"version": "1", "download_url": "u", "file_size": -1e300})",
        R"({"version": "1", "download_url": "u", "file_size": "9.3e18"})",
        R"({"version": "1", "download_url": "u", "file_size": 18446744073709551615})",
        R"({"version": "1", "download_url": "u", "file_size": 1, "release_notes": 3})",
        R"({"version": "1", "download_url": "u", "file_size": 1, "update_required": "yes"})",
        R"({"version": "1", "download_url": "u", "file_size": 1, "signature": 5})",
    };
    for (const char* entry : entries)
        EXPECT_THROW(UpdateInfo::fromJson(common::Json::parse(entry)), std::runtime_error) << entry;
}

TEST(UpdateInfo, TakesThisPlatformsEntryOfTheReleaseRecord) {
    // The windows entry lacks the required address and size, so reading it would throw. The test
    // passes only if other platforms' entries are left alone.
    const auto info = UpdateInfo::fromReleaseRecord(common::Json::parse(R"({
        "windows": {"version": "9"},
        "linux": {"version": "1.2.0", "download_url": "u", "file_size": 5}})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.2.0");
    EXPECT_EQ(info->fileSize, 5);

    // No entry for this platform: no release, and no error.
    const char* without[] = {R"([{"linux": {}}])", R"({"windows": {"version": "9"}})", R"({"linux": null})",
                             R"({"linux": "1.2.0"})"};
    for (const char* record : without)
        EXPECT_EQ(UpdateInfo::fromReleaseRecord(common::Json::parse(record)), std::nullopt) << record;
    // Once there is an object for this platform it has to be complete; this one has no address and
    // no size.
    EXPECT_THROW(UpdateInfo::fromReleaseRecord(common::Json::parse(R"({"linux": {"version": "1"}})")),
                 std::runtime_error);
}

TEST(UpdateConfig, FailsUntilConfiguredAndReadsTheAddressFromTheSettings) {
    auto& config = UpdateConfig::instance();
    // The instance is shared by the whole process, so settings left by another test are cleared
    // first.
    config.reset();
    try {
        (void)config.updateJsonUrl();
        // Reached only if the call above did not throw. FAIL records the failure and returns from
        // the test.
        FAIL() << "an unconfigured address must fail";
    } catch (const std::logic_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("UpdateConfig not initialized!\n"));
    }

    QTemporaryDir dir;
    const QString hosts = dir.filePath("hosts.json");
    QFile file(hosts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"updateJsonUrl": "http://127.0.0.1:2/releases"})");
    file.close();
    qputenv("QUORVEL_HOSTS_FILE", hosts.toUtf8());
    config.configureFromSettings();
    EXPECT_EQ(config.updateJsonUrl(), "http://127.0.0.1:2/releases");

    // The hosts file is still set here, so this shows that the address from the environment wins
    // over the one in the file.
    qputenv("QUORVEL_UPDATE_JSON_URL", "http://127.0.0.1:1/api/app-releases/latest");
    config.configureFromSettings();
    EXPECT_EQ(config.updateJsonUrl(), "http://127.0.0.1:1/api/app-releases/latest");

    qunsetenv("QUORVEL_HOSTS_FILE");
    qunsetenv("QUORVEL_UPDATE_JSON_URL");
    config.configureFromSettings();
    // With neither source set a default address remains, of which only the path is checked.
    EXPECT_TRUE(config.updateJsonUrl().endsWith("/api/app-releases/latest"));
    config.reset();
}

// The publisher's key is the one built into the program: neither the hosts
// file nor (outside test builds) the environment can put another in its place.
TEST(UpdateConfig, TheKeyIsTheBuiltInOneWhateverTheSettingsSay) {
    auto& config = UpdateConfig::instance();
    // The built-in key is kept as Base64 while publicKey() gives raw bytes, so it is decoded
    // before comparing.
    const QByteArray builtIn = QByteArray::fromBase64(UpdateConfig::builtInPublicKey());
    const QByteArray fromEnvironment(32, '\x07');
    const QByteArray fromHostsFile(32, '\x09');

    QTemporaryDir dir;
    const QString hosts = dir.filePath("hosts.json");
    QFile file(hosts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"updatePublicKey": ")" + fromHostsFile.toBase64() + R"("})");
    file.close();
    qputenv("QUORVEL_HOSTS_FILE", hosts.toUtf8());
    qputenv("QUORVEL_UPDATE_PUBLIC_KEY", fromEnvironment.toBase64());
    config.configureFromSettings();
#ifdef QUORVEL_UPDATE_KEY_FROM_ENVIRONMENT
    EXPECT_EQ(config.publicKey(), fromEnvironment);
    qputenv("QUORVEL_UPDATE_PUBLIC_KEY", "c2hvcnQ=");  // not 32 bytes: no key at all
    config.configureFromSettings();
    // A malformed key in the environment leaves no key; it does not fall back to the built-in one.
    EXPECT_TRUE(config.publicKey().isEmpty());
#else
    EXPECT_EQ(config.publicKey(), builtIn);
    EXPECT_NE(config.publicKey(), fromHostsFile);
    EXPECT_NE(config.publicKey(), fromEnvironment);
#endif
    // Environment variables outlive the test, so they are removed before other tests read the
    // settings.
    qunsetenv("QUORVEL_HOSTS_FILE");
    qunsetenv("QUORVEL_UPDATE_PUBLIC_KEY");
    config.reset();
}
