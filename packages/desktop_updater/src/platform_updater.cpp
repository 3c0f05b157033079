/*
 * Verifies a package, unpacks it and puts it in the place of the running program. installUpdate
 * unpacks into the work folder and records the program it finds; restartApp needs that record to
 * be present, but unpacks the package again beside the program folder. It then exchanges the two
 * folders, starts the new program from the old path with this process's id, and makes this process
 * leave. Both run checkAndUnpack on a worker thread and touch the object again only after testing
 * that it still exists.
 */
#include "desktop_updater/platform_updater.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/guard.h"
#include "common/logger.h"
#include "common/process_wait.h"
#include "desktop_updater/package_archive.h"
#include "desktop_updater/package_release.h"
#include "desktop_updater/package_signature.h"
#include "desktop_updater/update_config.h"

namespace desktop_updater {

namespace {

QString nowMs() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

// What the worker thread reports back.
struct Prepared {
    // On success both folder and program are set; folder alone means that nothing matching the
    // program's name was unpacked; neither is set when the package was refused.
    std::optional<QString> folder;
    std::optional<QString> program;
    QString error;
};

// Checks the signature, unpacks into `folder`, finds the program there and
// checks the release it holds. Runs on a worker thread; a refused package
// leaves no folder behind.
Prepared checkAndUnpack(const QString& package, const PackageCheck& check, const QByteArray& key, const QString& folder,
                        const QString& programFileName) {
    Prepared result;
    // The signature comes first, so that the archive code does not see the bytes of an unverified
    // package.
    if (!verifyPackageSignature(package, check.signature, key)) {
        result.error = QStringLiteral("the package's signature is missing or not valid");
        return result;
    }
    QString error;
    if (!extractPackage(package, folder, &error)) {
        QDir(folder).removeRecursively();
        result.error = QStringLiteral("Extract error: ") + error;
        return result;
    }
    const std::optional<QString> program = findProgram(folder, programFileName);
    if (!program) {
        // Unlike the other failures, this one leaves the folder on disk and reports it, so the
        // caller decides what becomes of it.
        result.folder = folder;
        result.error = QStringLiteral("App not found in extracted files");
        return result;
    }
    // The release record is not signed: the version that counts is the one
    // inside the verified package, so an older signed package cannot pass
    // for a newer one.
    if (const auto refusal = checkPackageRelease(QFileInfo(*program).path(), check.announced, check.running)) {
        QDir(folder).removeRecursively();
        result.error = *refusal;
        return result;
    }
    result.folder = folder;
    result.program = program;
    return result;
}

}  // namespace

PlatformUpdater::Options PlatformUpdater::defaultOptions(const QString& workFolder) {
    Options options;
    options.workFolder = workFolder;
    options.targetFolder = QCoreApplication::applicationDirPath();
    options.programFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    options.processId = QCoreApplication::applicationPid();
    options.quitApplication = [] { QCoreApplication::exit(0); };
    options.forceExit = [](int code) {
        // _exit runs no exit handlers or static destructors, which could block a shutdown that
        // already hangs. It does not flush stdio either, hence the explicit flush.
        std::fflush(nullptr);
        ::_exit(code);
    };
    return options;
}

// Asks for a normal quit, with a forced exit as the fallback. The thread gets copies of the delay
// and the callback because this object may be destroyed before the delay ends.
void PlatformUpdater::leave() {
    // A thread of its own: the watchdog must fire even when the event loop
    // has ended or the shutdown hangs; when the process ends first, so does it.
    std::thread([delay = m_options.exitWatchdog, forceExit = m_options.forceExit] {
        std::this_thread::sleep_for(delay);
        forceExit(0);
    }).detach();
    // The watchdog is already running at this point, so a quit callback that blocks is covered
    // too.
    m_options.quitApplication();
}

PlatformUpdater::PlatformUpdater(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

QByteArray PlatformUpdater::publicKey() const {
    return m_options.publicKey.isEmpty() ? UpdateConfig::instance().publicKey() : m_options.publicKey;
}

void PlatformUpdater::log(const QString& message) const {
    common::consoleLog(QStringLiteral("[PlatformUpdater] ") + message);
}

void PlatformUpdater::setPreparedScriptPath(std::optional<QString> path) {
    m_scriptPath = std::move(path);
    if (m_scriptPath) log(QStringLiteral("Restored script path: ") + *m_scriptPath);
}

// For /opt/app/ this gives .app.update-, since cleanPath drops the trailing slash that would leave
// fileName empty. finishUpdate in the new program looks for the same prefix that the old program
// used in restartApp, so changing it strands the folder left by the update that brings the change.
QString PlatformUpdater::stagingPrefix(const QString& targetFolder) {
    const QFileInfo target(QDir::cleanPath(targetFolder));
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".update-");
}

QCoro::Task<bool> PlatformUpdater::installUpdate(QString package, PackageCheck check) {
    auto alive = common::guard(this);
    log(QStringLiteral("Starting installation: ") + package);
    if (!ensurePrivateFolder(m_options.workFolder)) {
        log(QStringLiteral("Error: the work folder is not private"));
        co_return false;
    }
    const QString folder = QDir(m_options.workFolder).filePath(QStringLiteral("Brindlow-extracted-") + nowMs());
    // The key and the name are read into locals so that the worker's lambda holds copies and does
    // not reach into this object, which may be destroyed meanwhile.
    const QByteArray key = publicKey();
    const QString name = m_options.programFileName;
    log(QStringLiteral("Extracting to: ") + folder);
    const Prepared prepared =
        co_await QtConcurrent::run([=] { return checkAndUnpack(package, check, key, folder, name); });
    if (!alive) co_return false;
    if (!prepared.folder) {
        log(prepared.error);
        log(QStringLiteral("Failed to extract ZIP"));
        co_return false;
    }
    log(QStringLiteral("Extraction complete: ") + *prepared.folder);
    // Stored before the program is looked at, so the path is known even when the installation then
    // fails.
    m_extractionPath = prepared.folder;
    if (!prepared.program) {
        log(prepared.error);
        log(QStringLiteral("Failed to find app in extracted files"));
        co_return false;
    }
    log(QStringLiteral("Found app: ") + QFileInfo(*prepared.program).path());
    m_scriptPath = prepared.program;
    log(QStringLiteral("Update ready, waiting for user to restart"));
    co_return true;
}

QCoro::Task<std::optional<QString>> PlatformUpdater::restartApp(QString package, PackageCheck check) {
    auto alive = common::guard(this);
    log(QStringLiteral("User clicked restart button"));
    if (!m_scriptPath) {
        log(QStringLiteral("No script prepared, just exiting"));
        leave();
        co_return std::nullopt;
    }

    const QString target = QDir::cleanPath(m_options.targetFolder);
    // Staging lies in the target's parent folder because rename cannot cross file systems, and the
    // work folder may be on another one. For /opt/app it is /opt/.app.update- followed by the
    // current milliseconds.
    const QString staging = QFileInfo(target).path() + u'/' + stagingPrefix(target) + nowMs();
    log(QStringLiteral("Installation path: ") + target);
    const QByteArray key = publicKey();
    const QString name = m_options.programFileName;
    // The file may have changed since installUpdate, so the signature and the release are checked
    // again on what is really going to be installed.
    const Prepared prepared =
        co_await QtConcurrent::run([=] { return checkAndUnpack(package, check, key, staging, name); });
    if (!alive) co_return QStringLiteral("stopped");
    if (!prepared.program) {
        if (prepared.folder) co_await QtConcurrent::run([staging] { QDir(staging).removeRecursively(); });
        log(QStringLiteral("Error: ") + prepared.error);
        co_return prepared.error;
    }

    // The new program's folder takes the old one's place; the old one moves
    // into the staging folder, where it stays until the new program runs.
    const QString newFolder = QFileInfo(*prepared.program).path();
    QString error;
    // It is the folder directly holding the program that changes places: if the package unpacked
    // to staging/App/name, staging/App is exchanged and staging itself stays.
    if (!exchangeFolders(newFolder, target, &error)) {
        co_await QtConcurrent::run([staging] { QDir(staging).removeRecursively(); });
        log(QStringLiteral("Error: ") + error);
        co_return QStringLiteral("the program folder could not be replaced: ") + error;
    }

    // The path is rebuilt from the target because prepared.program points into the staging side,
    // which holds the old version after the exchange.
    const QString program = QDir(target).filePath(name);
    const QString pid = QString::number(m_options.processId);
    log(QStringLiteral("Launching update: ") + program);
    log(QStringLiteral("Current PID: ") + pid);
    qint64 started = 0;
    const bool launched =
        QProcess::startDetached(program, {QString::fromLatin1(common::kFinishUpdateSwitch) + pid}, target, &started);
    if (!launched) {
        // The exchange is symmetric, so the same call with the same arguments brings the old
        // version back.
        QString undo;
        const bool restored = exchangeFolders(newFolder, target, &undo);
        log(QStringLiteral("Error: the new version did not start; ") +
            (restored ? QStringLiteral("the old version is back") : QStringLiteral("rolling back failed: ") + undo));
        // If rolling back failed, the staging folder may hold the sole copy of the old version, so
        // it is kept.
        if (restored) co_await QtConcurrent::run([staging] { QDir(staging).removeRecursively(); });
        co_return QStringLiteral("the new version could not be started");
    }

    log(QStringLiteral("New version launched, exiting app..."));
    leave();
    co_return std::nullopt;
}

// Swaps two folders, in one atomic step where the system supports it, so that b is not missing at
// any moment. Otherwise three renames do the same with a short gap.
bool exchangeFolders(const QString& a, const QString& b, QString* error) {
    const QByteArray first = QFile::encodeName(a);
    const QByteArray second = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0) return true;
    // These codes can mean that the exchange itself is unsupported, which the renames below can
    // work around. Other errors, such as a denied permission, are reported at once.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // With a = X and b = Y, Y moves to Y.exchange-N, X moves to Y, and Y.exchange-N moves to X.
    // Between the first two steps nothing exists at Y.
    const QByteArray aside = second + ".exchange-" + nowMs().toLatin1();
    if (::rename(second.constData(), aside.constData()) != 0 || ::rename(first.constData(), second.constData()) != 0) {
        // The text is taken before the next rename can overwrite errno. That rename puts b back if
        // the second step failed; if the first failed, it finds nothing to move.
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        ::rename(aside.constData(), second.constData());
        return false;
    }
    ::rename(aside.constData(), first.constData());
    return true;
}

bool ensurePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // The last level is made by mkdir so that it has mode 0700 from the start; mkpath creates just
    // the missing parents, with default permissions.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (!QDir().mkpath(QFileInfo(folder).path()) || ::mkdir(path.constData(), 0700) != 0) return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link standing in the folder's place is refused,
    // as is a folder owned by another user.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    // The mask picks the group and other bits: 0755 leaves 0055 and is tightened, while 0700
    // leaves 0 and is kept.
    if ((info.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0) return false;
    return true;
}

}  // namespace desktop_updater
