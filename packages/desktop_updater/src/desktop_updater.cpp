/*
 * Ties the update manager to program startup. The first check loads the settings and, when the
 * command line carries the process id handed over by the replaced program, clears the staging
 * folders beside the program folder. Later calls go straight to the check. The cleanup runs on a
 * worker thread and startup does not wait for it.
 */
#include "desktop_updater/desktop_updater.h"

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent>

#include "common/logger.h"
#include "common/process_wait.h"
#include "desktop_updater/platform_updater.h"
#include "desktop_updater/update_config.h"
#include "desktop_updater/update_manager.h"

namespace desktop_updater {

// The folder is taken by value because the caller drops the task and returns while the coroutine
// is still running.
QCoro::Task<> finishUpdate(QString targetFolder) {
    const int removed = co_await QtConcurrent::run([targetFolder] {
        const QFileInfo target(QDir::cleanPath(targetFolder));
        // The tail matches the millisecond stamp that restartApp appends: for /opt/app,
        // .app.update-1700000000000 matches and .app.update-old does not.
        const QRegularExpression staging(QStringLiteral("^") +
                                         QRegularExpression::escape(PlatformUpdater::stagingPrefix(target.filePath())) +
                                         QStringLiteral("[0-9]+$"));
        int count = 0;
        const QDir parent(target.path());
        for (const QFileInfo& entry : parent.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isSymLink() || !staging.match(entry.fileName()).hasMatch()) continue;
            if (QDir(entry.filePath()).removeRecursively()) ++count;
        }
        return count;
    });
    if (removed > 0) common::consoleLog(QStringLiteral("[PlatformUpdater] Removed the previous version"));
}

void startUpdateCheck(const QList<QByteArray>& arguments) {
    UpdateManager& manager = UpdateManager::instance();
    if (UpdateConfig::instance().takeFirstCheck()) {
        UpdateConfig::instance().configureFromSettings();
        if (common::finishUpdateProcessId(arguments))
            (void)finishUpdate(manager.platformUpdater().options().targetFolder);
        if (UpdateConfig::instance().publicKey().isEmpty())
            common::consoleLog(QStringLiteral("[PlatformUpdater] No update key configured, not checking for updates"));
    }
    (void)manager.checkForUpdate();
}

// An available release or a failed update does not count as busy.
bool isUpdateBusy() {
    const UpdateStatus status = UpdateManager::instance().status();
    return status == UpdateStatus::updating || status == UpdateStatus::readyToRestart;
}

}  // namespace desktop_updater
