#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QString>

#include "common/package_info.h"

namespace desktop_updater {

// What a package must prove before it is installed: the detached Ed25519
// signature over the whole file, and (inside the verified package) the
// announced release, newer than the running program.
struct PackageCheck {
    QByteArray signature;
    common::PackageInfo announced;
    common::PackageInfo running;
};

// Prepares a downloaded package and installs it by a restart. The program is
// installed as one folder; an update replaces that folder as a whole:
//   - prepare: check the package's Ed25519 signature, unpack it into the
//     private work folder, find the program in it and check the release it
//     holds (package_release.h);
//   - restart: check and unpack the package again, beside the program folder,
//     swap the two folders in one step, start the new program with
//     "--finish-update=<our pid>" and quit this program through its event
//     loop; a watchdog ends the process if it has not ended a few seconds
//     later (the new program waits for it before it takes over). The old
//     folder stays beside the new one until the new program has started (it
//     removes it, finishUpdate()); when the new program cannot be started
//     the folders are swapped back.
// "Script path" is the prepared program file inside the unpacked package.
class PlatformUpdater : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString workFolder;       // private: only this user may read or write it
        QString targetFolder;     // the folder of the installed program
        QString programFileName;  // the program's file name inside that folder
        QByteArray publicKey;     // raw Ed25519 key of the trusted publisher; empty: the configured one
        qint64 processId = 0;
        // Ends the program the orderly way, through its event loop, so that
        // its normal shutdown runs and queued writes are finished.
        std::function<void()> quitApplication;
        // When the process still runs this long after quitApplication, forceExit ends it.
        std::chrono::milliseconds exitWatchdog{5000};
        // Called on a thread of its own; ends the process at once.
        std::function<void(int code)> forceExit;
    };

    // The running program's folder and name, the process id, the event
    // loop's quit and an exit that ends the process at once.
    static Options defaultOptions(const QString& workFolder);

    explicit PlatformUpdater(Options options, QObject* parent = nullptr);

    const Options& options() const { return m_options; }
    std::optional<QString> scriptPath() const { return m_scriptPath; }
    std::optional<QString> extractionPath() const { return m_extractionPath; }
    void setPreparedScriptPath(std::optional<QString> path);

    // Checks and unpacks the package; false when it is refused or unreadable.
    QCoro::Task<bool> installUpdate(QString package, PackageCheck check);

    // Installs the prepared package and restarts into it. Gives the reason
    // when nothing was installed and this process keeps running; none when
    // the new program runs and this process is about to end (or, without a
    // prepared program, ends at once).
    QCoro::Task<std::optional<QString>> restartApp(QString package, PackageCheck check);

    // The name of a folder that holds an update while it is installed, beside
    // the program folder: ".<folder name>.update-<ms since 1970>".
    static QString stagingPrefix(const QString& targetFolder);

    // The trusted publisher's key: the one in the options, else the configured one; empty when there is none.
    QByteArray publicKey() const;

private:
    void log(const QString& message) const;
    // Quits through the event loop and arms the watchdog.
    void leave();

    Options m_options;
    std::optional<QString> m_scriptPath;
    std::optional<QString> m_extractionPath;
};

// Swaps two folders in one step (falling back to three renames where the file
// system cannot exchange). On failure both are where they were.
bool exchangeFolders(const QString& a, const QString& b, QString* error = nullptr);

// Makes `folder` this user's private folder (created when missing, mode
// 0700); false when it cannot be, for example when another user owns it or
// it is a symbolic link.
bool ensurePrivateFolder(const QString& folder);

}  // namespace desktop_updater
