/*
 * Drives an update manager against a local HTTP server and a throwaway program folder, from the
 * check through download and unpacking to the swap of the installed program. A typical test
 * publishes a release record and package through the fixture, builds a manager, awaits
 * checkForUpdate, startUpdate and sometimes restartApp, then looks at status, error message, files
 * on disk and the requests that reached the server. The cache file in the work folder carries a
 * prepared update from one manager to the next. UpdateConfig and the environment variables are
 * shared by the whole process, so what a test sets there has to be cleared again.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "common/json.h"
#include "desktop_updater/desktop_updater.h"
#include "desktop_updater/update_cache.h"
#include "raw_http_server.h"
#include "testing/log_capture.h"
#include "updater_fixture.h"

using namespace desktop_updater;
using namespace update_test;
using testing_support::await;
using testing_support::FakeReply;

namespace {

class UpdateCheck : public UpdaterFixture {};
class UpdateInstall : public UpdaterFixture {};
class UpdateRestart : public UpdaterFixture {};

}  // namespace

TEST_F(UpdateCheck, OffersOnlyANewerReleaseAndDropsTheCacheOtherwise) {
    struct Case {
        const char* version;
        int build;
        UpdateStatus status;
    };
    // The installed program is 1.1.8 build 129. The version decides first, so 1.2.0 wins with
    // build 1 and 1.1.7 loses with build 500; the build number counts only between equal versions,
    // where 130 beats 129 and 129 does not beat itself.
    const Case cases[] = {
        {"1.2.0", 1, UpdateStatus::updateAvailable},
        {"1.1.8", 130, UpdateStatus::updateAvailable},
        {"1.1.8", 129, UpdateStatus::initial},
        {"1.1.7", 500, UpdateStatus::initial},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the check before it has removed the file and the
        // expectation below would then hold without any work done.
        writeFile(cacheFile(), R"({"version": "0.1"})");
        // The 64 filler bytes have a signature's length but sign nothing. An offer is still
        // expected for a newer release, since the signature is judged on the downloaded package
        // and not during the check.
        serve("package", QByteArray(64, 'x'), c.version, c.build);
        auto manager = makeManager();
        await(manager->checkForUpdate());
        EXPECT_EQ(manager->status(), c.status) << c.version << "+" << c.build;
        // Not newer, or newer without a matching preparation: the cache goes.
        EXPECT_FALSE(QFile::exists(cacheFile())) << c.version;
        if (c.status == UpdateStatus::updateAvailable) {
            ASSERT_TRUE(manager->release());
            EXPECT_EQ(manager->release()->version, c.version);
            EXPECT_EQ(manager->release()->releaseNotes, "Faster start");
        } else {
            EXPECT_FALSE(manager->release());
        }
    }
}

TEST_F(UpdateCheck, EveryCheckWithoutAPublisherKeyAsksNothingAndOffersNothing) {
    serve("package", QByteArray(64, 'x'));
    desktop_updater::UpdateManager::Options noKey = options();
    noKey.platform.publicKey.clear();
    UpdateManager manager(noKey);
    await(manager.checkForUpdate());
    EXPECT_TRUE(m_server.requestsTo(kReleasePath).isEmpty());
    EXPECT_EQ(manager.status(), UpdateStatus::initial);
    EXPECT_FALSE(manager.release());

    // The configured key serves as well as one given in the options.
    UpdateConfig::instance().setPublicKey(m_key.publicKey);
    // The same manager finds the key now, so it has to be looked up at the check and not kept from
    // construction. The single request also shows that the first check sent none.
    await(manager.checkForUpdate());
    EXPECT_EQ(m_server.requestsTo(kReleasePath).size(), 1);
    EXPECT_EQ(manager.status(), UpdateStatus::updateAvailable);
}

TEST_F(UpdateCheck, AFailedCheckLeavesTheStateAsItWas) {
    serve("package", QByteArray(64, 'x'));
    auto manager = makeManager();
    await(manager->checkForUpdate());
    ASSERT_EQ(manager->status(), UpdateStatus::updateAvailable);

    // In turn: a server error, a reply without a body, text that is no JSON, a record without a
    // linux entry, a linux entry that is a string, one without a download address, an array in
    // place of the record, and a broken connection.
    const QList<FakeReply> replies = {
        FakeReply::json(500, {{"detail", "down"}}),
        FakeReply::empty(304),
        FakeReply::text(200, "not json"),
        FakeReply::json(200, {{"windows", {{"version", "9.0"}, {"download_url", "u"}, {"file_size", 1}}}}),
        FakeReply::json(200, {{"linux", "1.3.0"}}),
        FakeReply::json(200, {{"linux", {{"version", "1.3.0"}, {"file_size", 1}}}}),
        FakeReply::json(200, common::Json::array({1, 2})),
        FakeReply::dropped(),
    };
    // Counting starts after the first successful check. Zero at the end means that a failing
    // check, started while an update is on offer, does not even announce a passing checking
    // status.
    int changes = 0;
    QObject::connect(manager.get(), &UpdateManager::changed, manager.get(), [&] { ++changes; });
    for (const FakeReply& reply : replies) {
        m_server.on("GET", kReleasePath, reply);
        await(manager->checkForUpdate());
        EXPECT_EQ(manager->status(), UpdateStatus::updateAvailable);
        ASSERT_TRUE(manager->release());
        EXPECT_EQ(manager->release()->version, "1.2.0");
    }
    EXPECT_EQ(changes, 0);

    UpdateConfig::instance().reset();  // not configured: the check ends quietly as well
    await(manager->checkForUpdate());
    EXPECT_EQ(manager->status(), UpdateStatus::updateAvailable);
}

TEST_F(UpdateCheck, AVersionThatIsNotANumberEndsInAnError) {
    serve("package", QByteArray(64, 'x'), QStringLiteral("1.2.0-beta"));
    auto manager = makeManager();
    await(manager->checkForUpdate());
    EXPECT_EQ(manager->status(), UpdateStatus::error);
    ASSERT_TRUE(manager->errorMessage());
    EXPECT_TRUE(manager->errorMessage()->startsWith("Failed to process update: "))
        << manager->errorMessage()->toStdString();

    manager->dismiss();
    EXPECT_EQ(manager->status(), UpdateStatus::initial);
    EXPECT_FALSE(manager->errorMessage());
    EXPECT_FALSE(manager->release());
}

TEST_F(UpdateInstall, DownloadsWithProgressThenPreparesAndRemembersTheUpdate) {
    // The noise does not compress, so the package stays near 1.5 MB and arrives in several blocks.
    // A small package could jump from 0 to 1 and leave the progress checks below nothing to see.
    serveSigned(newVersion(1'500'000));
    testing_support::LogCapture log;
    auto manager = makeManager();
    QList<double> progress;
    QList<UpdateStatus> statuses;
    QObject::connect(manager.get(), &UpdateManager::changed, manager.get(), [&] {
        if (statuses.isEmpty() || statuses.last() != manager->status()) statuses.append(manager->status());
        if (manager->status() == UpdateStatus::updating) progress.append(manager->progress());
    });
    prepare(*manager);

    EXPECT_EQ(manager->status(), UpdateStatus::readyToRestart) << manager->errorMessage().value_or("").toStdString();
    EXPECT_EQ(statuses, (QList<UpdateStatus>{UpdateStatus::checking, UpdateStatus::updateAvailable,
                                             UpdateStatus::updating, UpdateStatus::readyToRestart}));
    // 0 at the start, then one step per received block up to 1.
    ASSERT_GE(progress.size(), 4);
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // At least two values strictly between 0 and 1 show that progress moves during the transfer;
    // with the 0 and the 1 that makes the minimum of four above.
    EXPECT_GE(std::count_if(progress.begin(), progress.end(), [](double p) { return p > 0 && p < 1; }), 2);

    // The package, the unpacked files and the cache live in the private work folder.
    ASSERT_TRUE(manager->packagePath());
    EXPECT_EQ(*manager->packagePath(), work() + "/app-update.zip");
    ASSERT_TRUE(manager->scriptPath());
    EXPECT_TRUE(manager->scriptPath()->startsWith(work() + "/Brindlow-extracted-"));
    EXPECT_TRUE(manager->scriptPath()->endsWith("/Quorvel/Quorvel"));
    EXPECT_EQ(
        QFileInfo(work()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
        QFile::Permissions());
    const common::Json cache = common::parseJson(readFile(cacheFile()));
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_EQ(cache["version"], "1.2.0");
    EXPECT_EQ(cache["buildNumber"], "130");
    EXPECT_EQ(cache["zipPath"], manager->packagePath()->toStdString());
    EXPECT_EQ(cache["extractPath"], manager->extractionPath()->toStdString());
    EXPECT_EQ(cache["scriptPath"], manager->scriptPath()->toStdString());
    EXPECT_TRUE(cache["downloadUrl"].get<std::string>().ends_with("?token=s3cr3t"));
    // The installed program is untouched until the restart, and the address's token never shows.
    EXPECT_EQ(readFile(target() + "/version.txt"), "old");
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_TRUE(log.contains("[PlatformUpdater] Update ready, waiting for user to restart"));

    // A second start with the package still there does not download again.
    await(manager->startUpdate());
    EXPECT_EQ(m_server.requestsTo(kPackagePath).size(), 1);
}

TEST_F(UpdateInstall, APreparedUpdateSurvivesARestartOfTheProgramWhileItsFilesExist) {
    serveSigned(newVersion());
    // The temporary manager is destroyed at the end of this statement, which stands for the
    // program exiting. What the next manager knows of the prepared update has to come from the
    // work folder.
    prepare(*makeManager());
    ASSERT_TRUE(QFile::exists(cacheFile()));

    auto later = makeManager();
    await(later->checkForUpdate());
    EXPECT_EQ(later->status(), UpdateStatus::readyToRestart);
    ASSERT_TRUE(later->scriptPath());
    EXPECT_EQ(later->platformUpdater().scriptPath(), later->scriptPath());
    EXPECT_EQ(m_server.requestsTo(kPackagePath).size(), 1);

    // Losing the package alone is enough to void the cache, even though the unpacked files were
    // not touched. The check then falls back to a plain offer and has no package path.
    QFile::remove(*later->packagePath());
    auto afterCleanup = makeManager();
    await(afterCleanup->checkForUpdate());
    EXPECT_EQ(afterCleanup->status(), UpdateStatus::updateAvailable);
    EXPECT_FALSE(QFile::exists(cacheFile()));
    EXPECT_FALSE(afterCleanup->packagePath());
}

TEST_F(UpdateInstall, RefusesPackagesThatAreNotSignedByTheTrustedKeyWouldEscapeOrHoldAnOlderRelease) {
    const KeyPair stranger = KeyPair::generate();
    const QByteArray good = makeArchive(newVersion());
    QList<Entry> escaping = newVersion();
    // From an unpack folder directly under the work folder, two steps up lead to the temporary
    // folder itself; the loop looks for the file there and one level higher.
    escaping.append(Entry::file("../../evil.txt", "x"));
    const QByteArray escapingPackage = makeArchive(escaping);
    // A genuine older package, signed back then, under a record that calls it 1.2.0.
    const QByteArray olderPackage = makeArchive(newVersion(0, 0755, releaseFile("1.1.0", "100")));
    struct Case {
        const char* what;
        QByteArray package;
        std::optional<QByteArray> signature;
    };
    // The last two packages carry a valid signature from the right key. They must fall to the path
    // check and to the comparison with the release.json inside, so a correct signature alone is
    // not enough.
    const QList<Case> cases = {
        {"signed by another key", good, stranger.sign(good)},
        {"no signature", good, std::nullopt},
        {"signature of other bytes", good, m_key.sign(good + "x")},
        {"an entry with ../", escapingPackage, m_key.sign(escapingPackage)},
        {"an older signed package announced as newer", olderPackage, m_key.sign(olderPackage)},
    };
    for (const Case& c : cases) {
        serve(c.package, c.signature);
        auto manager = makeManager();
        prepare(*manager);
        EXPECT_EQ(manager->status(), UpdateStatus::error) << c.what;
        EXPECT_EQ(manager->errorMessage(), "Update failed: Installation failed") << c.what;
        EXPECT_FALSE(QFile::exists(cacheFile())) << c.what;
        EXPECT_FALSE(QFile::exists(m_dir.filePath("evil.txt"))) << c.what;
        EXPECT_FALSE(QFile::exists(QDir(m_dir.path()).filePath("../evil.txt"))) << c.what;
        EXPECT_TRUE(QDir(work()).entryList({"Brindlow-extracted-*"}, QDir::Dirs).isEmpty()) << c.what;
        EXPECT_EQ(readFile(target() + "/version.txt"), "old") << c.what;
        // The cases share one work folder. Without this the next case could meet the package of
        // the one before it instead of downloading its own.
        QFile::remove(work() + "/app-update.zip");
    }
}

TEST_F(UpdateInstall, AFailedDownloadIsReportedAndRetryDownloadsAgain) {
    const QByteArray package = makeArchive(newVersion());
    serve(package, m_key.sign(package));
    // This replaces the plain reply that serve registered for the same path, so it has to come
    // after it. The first request gets the 404 and the second the package.
    m_server.onSequence("GET", kPackagePath,
                        {FakeReply::text(404, "gone"),
                         FakeReply{.status = 200, .body = package, .contentType = "application/zip", .headers = {}}});
    auto manager = makeManager();
    prepare(*manager);
    EXPECT_EQ(manager->status(), UpdateStatus::error);
    EXPECT_EQ(manager->errorMessage(), "Update failed: Download failed");
    EXPECT_FALSE(QFile::exists(cacheFile()));

    // Try again: a fresh download.
    await(manager->startUpdate());
    EXPECT_EQ(manager->status(), UpdateStatus::readyToRestart) << manager->errorMessage().value_or("").toStdString();
    EXPECT_EQ(m_server.requestsTo(kPackagePath).size(), 2);
}

TEST_F(UpdateInstall, ADownloadThatSendsTooMuchStallsOrEndsShortFailsAndKeepsNothing) {
    const QByteArray package = makeArchive(newVersion(300'000));
    using After = RawHttpServer::After;
    struct Case {
        const char* what;
        RawHttpServer::Script script;
    };
    // The package size in the release record is the yardstick for these scripts. The first is
    // given a length of 2^40 bytes and goes on sending, the second goes 100 bytes over, the third
    // stops at half without finishing, and the fourth lacks its last 1000 bytes.
    const QList<Case> cases = {
        {"sends on without end", {package, 1LL << 40, After::endless}},
        {"sends a little more than announced", {package + QByteArray(100, 'x'), -1, After::close}},
        {"stalls halfway", {package.left(package.size() / 2), package.size(), After::stall}},
        {"ends short", {package.left(package.size() - 1000), -1, After::close}},
    };
    for (const Case& c : cases) {
        RawHttpServer download(c.script);
        // The edit points the record at the raw server, while file_size stays the size of the
        // whole package. That gives the manager a size to hold the transfer against.
        serve(package, m_key.sign(package), QStringLiteral("1.2.0"), 130,
              [&](common::Json& entry) { entry["download_url"] = download.url().toStdString(); });
        desktop_updater::UpdateManager::Options quickToGiveUp = options();
        quickToGiveUp.downloadStallTimeout = std::chrono::milliseconds(300);
        UpdateManager manager(quickToGiveUp);
        await(manager.checkForUpdate());
        ASSERT_EQ(manager.status(), UpdateStatus::updateAvailable) << c.what;
        QElapsedTimer elapsed;
        elapsed.start();
        await(manager.startUpdate(), std::chrono::seconds(20));
        EXPECT_LT(elapsed.elapsed(), 5000) << c.what;
        EXPECT_EQ(manager.status(), UpdateStatus::error) << c.what;
        EXPECT_EQ(manager.errorMessage(), "Update failed: Download failed") << c.what;
        // Cut off soon after the announced size plus the margin, not at the server's leisure.
        EXPECT_LT(download.bodyBytesSent(), package.size() + 8 * 1024 * 1024) << c.what;
        // A part left under this name could be taken for a finished package, because a start that
        // finds the package in place does not download it again.
        EXPECT_FALSE(QFile::exists(work() + "/app-update.zip")) << c.what;
        EXPECT_FALSE(QFile::exists(cacheFile())) << c.what;
    }
}

TEST_F(UpdateRestart, SwapsTheProgramFolderStartsTheNewProgramAndQuitsThroughTheEventLoop) {
    serveSigned(newVersion());
    auto manager = makeManager();
    prepare(*manager);
    ASSERT_EQ(manager->status(), UpdateStatus::readyToRestart);

    // A second press while the first restart runs changes nothing.
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    auto first = manager->restartApp();
    // The first call is not awaited yet, so the second arrives while it is under way. One quit and
    // one forced exit further down show that it did not set off a second restart.
    await(manager->restartApp());
    await(std::move(first));
    EXPECT_EQ(manager->status(), UpdateStatus::readyToRestart);
    EXPECT_EQ(readFile(target() + "/version.txt"), "new");
    EXPECT_EQ(readFile(target() + "/data/app.so"), "new library");
    // The old version waits beside the new one until the new program has started.
    const QStringList staging = stagingFolders();
    ASSERT_EQ(staging.size(), 1);
    EXPECT_EQ(readFile(install() + "/" + staging.first() + "/Quorvel/version.txt"), "old");

    // This program is asked to quit through its event loop at once; only
    // when it is still running after the watchdog's bound is it ended.
    EXPECT_EQ(m_quits, 1);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return *m_forcedExits > 0; }, std::chrono::seconds(5)));
    EXPECT_GE(sinceRestart.elapsed(), kExitWatchdog.count());
    EXPECT_EQ(*m_forcedExits, 1);
    // The new program runs with the switch that makes it wait for this process.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return QFile::exists(target() + "/started.txt"); },
                                                    std::chrono::seconds(10)));
    EXPECT_EQ(readFile(target() + "/started.txt").trimmed(),
              "--finish-update=" + QByteArray::number(QCoreApplication::applicationPid()));

    // What the new program does once it runs: the old version goes.
    await(finishUpdate(target()));
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_EQ(readFile(target() + "/version.txt"), "new");
}

// A real process restarts into an update: it leaves through its event loop,
// so the write it had queued is finished, and a shutdown that hangs is ended
// by the watchdog within its bound.
TEST_F(UpdateRestart, TheProcessFinishesItsQueuedWritesAndEndsWithinTheBound) {
    const QByteArray package = makeArchive(newVersion());
    writeFile(m_dir.filePath("app-update.zip"), package);
    for (const char* mode : {"orderly", "hang"}) {
        SCOPED_TRACE(mode);
        const QString written = m_dir.filePath(QStringLiteral("written-") + mode);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer elapsed;
        elapsed.start();
        probe.start(QStringLiteral(QUORVEL_RESTART_PROBE),
                    {work(), target(), m_dir.filePath("app-update.zip"), m_key.sign(package).toBase64(),
                     m_key.publicKey.toBase64(), written, mode});
        ASSERT_TRUE(probe.waitForStarted(5000));
        // Read while the probe is running, because QProcess reports 0 once the process has ended.
        const qint64 pid = probe.processId();
        ASSERT_TRUE(probe.waitForFinished(15000)) << "the process did not end";
        EXPECT_LT(elapsed.elapsed(), 10000);
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(readFile(written), QByteArray("written"));
        // The new program was started in its place.
        EXPECT_EQ(readFile(target() + "/version.txt"), "new");
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return QFile::exists(target() + "/started.txt"); },
                                                        std::chrono::seconds(10)));
        EXPECT_EQ(readFile(target() + "/started.txt").trimmed(), "--finish-update=" + QByteArray::number(pid));
        // The next round starts from the old version again.
        await(finishUpdate(target()));
        // The folder has to go first, because SetUp only writes its three files over what is
        // there. A started.txt from this round would otherwise satisfy the next wait at once, with
        // the wrong process id.
        QDir(target()).removeRecursively();
        SetUp();
    }
}

TEST_F(UpdateRestart, ANewProgramThatCannotStartIsRolledBack) {
    // Mode 0644 leaves the new program without execute permission. The package is otherwise
    // complete and signed, so preparation succeeds and the failure shows only when the program is
    // started.
    serveSigned(newVersion(0, 0644));
    auto manager = makeManager();
    prepare(*manager);
    ASSERT_EQ(manager->status(), UpdateStatus::readyToRestart);

    await(manager->restartApp());
    EXPECT_EQ(manager->status(), UpdateStatus::error);
    EXPECT_EQ(manager->errorMessage(), "Update failed: the new version could not be started");
    EXPECT_EQ(readFile(target() + "/version.txt"), "old");
    EXPECT_EQ(readFile(target() + "/data/app.so"), "old library");
    EXPECT_TRUE(QFileInfo(target() + "/Quorvel").isExecutable());
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_FALSE(QFile::exists(cacheFile()));
    // Twice the watchdog's bound, 600 ms, gives a watchdog that was armed by mistake time to fire
    // and be counted.
    QTest::qWait(int(kExitWatchdog.count()) * 2);
    EXPECT_EQ(m_quits, 0);
    EXPECT_EQ(*m_forcedExits, 0);
}

TEST_F(UpdateRestart, APackageChangedAfterPreparationIsRefusedAndTheProgramKeepsRunning) {
    serveSigned(newVersion());
    auto manager = makeManager();
    prepare(*manager);
    ASSERT_EQ(manager->status(), UpdateStatus::readyToRestart);
    // The replacement holds a program that could run, so a refusal cannot be put down to a failed
    // start. It gets no signature of its own; the one in the release record belongs to the
    // original bytes.
    writeFile(*manager->packagePath(), makeArchive({Entry::file("Quorvel/Quorvel", recordingProgram(), 0755),
                                                    Entry::file("Quorvel/version.txt", "evil")}));

    await(manager->restartApp());
    EXPECT_EQ(manager->status(), UpdateStatus::error);
    EXPECT_TRUE(manager->errorMessage()->startsWith("Update failed: ")) << manager->errorMessage()->toStdString();
    EXPECT_EQ(readFile(target() + "/version.txt"), "old");
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_FALSE(QFile::exists(cacheFile()));
    QTest::qWait(int(kExitWatchdog.count()) * 2);
    EXPECT_EQ(m_quits, 0);
    EXPECT_EQ(*m_forcedExits, 0);
}

TEST_F(UpdateCheck, TheEntrysCheckOffersNothingWithoutAPublisherKey) {
    serve("package", QByteArray(64, 'x'));
    // The address leads to the test server, so a request sent without a key would be seen there.
    // The key variable is removed because the machine's own environment might set it.
    qputenv("QUORVEL_UPDATE_JSON_URL", (m_server.baseUrl() + "api/app-releases/latest").toUtf8());
    qunsetenv("QUORVEL_UPDATE_PUBLIC_KEY");
    testing_support::LogCapture log;
    startUpdateCheck({});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return log.contains("No update key configured"); }));
    // The check is not awaited, so the remaining events are run before looking for a request;
    // otherwise one that was still queued would be missed.
    testing_support::flushEvents();
    EXPECT_TRUE(m_server.requestsTo(kReleasePath).isEmpty());
    EXPECT_EQ(UpdateManager::instance().status(), UpdateStatus::initial);
    EXPECT_FALSE(isUpdateBusy());
    qunsetenv("QUORVEL_UPDATE_JSON_URL");
}

TEST_F(UpdateCheck, TheEntryReadsTheSettingsOnceUntilTheConfigurationIsReset) {
    serve("package", QByteArray(64, 'x'));
    qputenv("QUORVEL_UPDATE_JSON_URL", (m_server.baseUrl() + "api/app-releases/latest").toUtf8());
    qunsetenv("QUORVEL_UPDATE_PUBLIC_KEY");
    testing_support::LogCapture log;
    // The log line about the missing key stands for reading the settings, and clearing the log
    // first ties each answer to the run just made. TearDown resets the configuration after each
    // test, so the first run here reads the settings even if an earlier test had done so.
    const auto checkLogs = [&] {
        log.clear();
        startUpdateCheck({});
        testing_support::flushEvents();
        return log.contains("No update key configured");
    };
    EXPECT_TRUE(checkLogs()) << "the first check reads the settings";
    EXPECT_FALSE(checkLogs()) << "a later check does not read them again";
    UpdateConfig::instance().reset();
    EXPECT_TRUE(checkLogs()) << "a reset configuration is read again";
    EXPECT_TRUE(m_server.requestsTo(kReleasePath).isEmpty());
    qunsetenv("QUORVEL_UPDATE_JSON_URL");
}
