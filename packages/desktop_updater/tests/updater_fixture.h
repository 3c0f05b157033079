/*
 * Sets up a small update world for a test: an HTTP server on the local machine, a temporary folder
 * with an installed old version, and a signing key. The usual order is serve or serveSigned, then
 * makeManager, then prepare, after which a test inspects the paths and counters. The options tie
 * these parts together by giving the manager the fixture's folders, public key and callbacks.
 * Quitting and forced exit are replaced by counters, so a restart can be tested without ending the
 * test process.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "desktop_updater/update_config.h"
#include "desktop_updater/update_manager.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "update_test_support.h"

namespace update_test {

// A missing or unreadable file gives empty bytes, so a comparison with expected text fails by
// itself; the result cannot tell an absent file from an empty one.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed assertion returns from this helper only; the calling test goes on, marked as
    // failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (permissions) f.setPermissions(permissions);
}

// A release endpoint and a download on 127.0.0.1, a private work folder, and
// an installed program "install/Quorvel" of version 1.1.8 build 129.
class UpdaterFixture : public ::testing::Test {
protected:
    static constexpr const char* kReleasePath = "/api/app-releases/latest";
    static constexpr const char* kPackagePath = "/downloads/quorvel-1.2.0.zip";
    static constexpr std::chrono::milliseconds kExitWatchdog{300};

    void SetUp() override {
        // Only the address is configured here, not a key, so a test can tell a key given in the
        // options from one set in UpdateConfig.
        desktop_updater::UpdateConfig::instance().configure(m_server.baseUrl() + "api/app-releases/latest");
        writeFile(target() + "/Quorvel", recordingProgram(), executable());
        writeFile(target() + "/version.txt", "old");
        writeFile(target() + "/data/app.so", "old library");
    }
    void TearDown() override { desktop_updater::UpdateConfig::instance().reset(); }

    static QFile::Permissions executable() {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    }

    QString work() const { return m_dir.filePath("work"); }
    QString install() const { return m_dir.filePath("install"); }
    QString target() const { return install() + "/Quorvel"; }
    QString cacheFile() const { return work() + "/update_cache.json"; }

    desktop_updater::UpdateManager::Options options() {
        desktop_updater::UpdateManager::Options o;
        o.workFolder = work();
        // Offers are measured against this pair: 1.1.8 build 130 is newer, build 129 is not.
        o.current = {QStringLiteral("1.1.8"), QStringLiteral("129")};
        o.platform.workFolder = work();
        o.platform.targetFolder = target();
        o.platform.programFileName = QStringLiteral("Quorvel");
        o.platform.publicKey = m_key.publicKey;
        o.platform.processId = QCoreApplication::applicationPid();
        o.platform.quitApplication = [this] { ++m_quits; };
        o.platform.exitWatchdog = kExitWatchdog;
        // The lambda holds its own reference to the counter, so a watchdog that fires after the
        // fixture is gone still writes to live memory. The quit callback above captures the
        // fixture itself, and so must not be called after it.
        o.platform.forceExit = [forced = m_forcedExits](int) { ++*forced; };
        return o;
    }
    std::unique_ptr<desktop_updater::UpdateManager> makeManager() {
        return std::make_unique<desktop_updater::UpdateManager>(options());
    }

    // The new version's files: a program one folder deep, the release it
    // holds (1.2.0 build 130 unless `release` says otherwise), its library,
    // and `payload` bytes of noise that do not compress.
    static QList<Entry> newVersion(int payload = 0, int programMode = 0755,
                                   const QByteArray& release = releaseFile("1.2.0", "130")) {
        QByteArray noise(payload, '\0');
        // The fixed seed gives the same bytes in each run, so a package with a given payload does
        // not vary in its noise.
        QRandomGenerator random(7);
        for (char& c : noise) c = char(random.generate() & 0xFF);
        return {Entry::folder("Quorvel"),
                Entry::file("Quorvel/Quorvel", recordingProgram(), programMode),
                Entry::file("Quorvel/release.json", release),
                Entry::file("Quorvel/version.txt", "new"),
                Entry::file("Quorvel/data/app.so", "new library"),
                Entry::file("Quorvel/data/noise.bin", noise)};
    }

    // Serves the package and a release record whose "linux" entry announces
    // it with `signature` (none: no signature field).
    void serve(const QByteArray& package, const std::optional<QByteArray>& signature,
               const QString& version = QStringLiteral("1.2.0"), const common::Json& build = 130,
               const std::function<void(common::Json&)>& edit = nullptr) {
        m_server.on("GET", kPackagePath,
                    testing_support::FakeReply{
                        .status = 200, .body = package, .contentType = "application/zip", .headers = {}});
        // The server's base address ends in a slash, so mid(1) drops the one that starts the
        // package path.
        common::Json entry = {
            {"version", version.toStdString()},
            {"build_number", build},
            {"download_url", (m_server.baseUrl() + QString(kPackagePath).mid(1) + "?token=s3cr3t").toStdString()},
            {"file_size", package.size()},
            {"release_notes", "Faster start"},
            {"update_required", false}};
        if (signature) entry["signature"] = signature->toBase64().toStdString();
        // The edit comes last, so it can override or remove what was filled in above, such as the
        // download address.
        if (edit) edit(entry);
        // The windows entry is a decoy with a higher version: reading the wrong platform would
        // offer 9.9.9 instead of the linux release.
        common::Json record = {{"windows", {{"version", "9.9.9"}, {"download_url", "x"}, {"file_size", 1}}},
                               {"linux", entry}};
        m_server.on("GET", kReleasePath, testing_support::FakeReply::json(200, record));
    }
    void serveSigned(const QList<Entry>& entries) {
        const QByteArray package = makeArchive(entries);
        serve(package, m_key.sign(package));
    }

    // Checks and, when an update is offered, prepares it.
    void prepare(desktop_updater::UpdateManager& manager) {
        testing_support::await(manager.checkForUpdate());
        ASSERT_EQ(manager.status(), desktop_updater::UpdateStatus::updateAvailable);
        testing_support::await(manager.startUpdate());
    }

    QStringList stagingFolders() const {
        // The names start with a dot, which entryList leaves out on Linux unless QDir::Hidden is
        // given.
        return QDir(install()).entryList({".Quorvel.update-*"}, QDir::Dirs | QDir::Hidden);
    }

    testing_support::FakeHttpServer m_server;
    QTemporaryDir m_dir;
    KeyPair m_key = KeyPair::generate();
    // How often the program was asked to quit, and ended by the watchdog.
    int m_quits = 0;
    std::shared_ptr<std::atomic<int>> m_forcedExits = std::make_shared<std::atomic<int>>(0);
};

}  // namespace update_test
