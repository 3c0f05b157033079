#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include "common/package_info.h"
#include "desktop_updater/platform_updater.h"
#include "desktop_updater/update_info.h"

namespace desktop_updater {

enum class UpdateStatus { initial, checking, updateAvailable, updating, readyToRestart, error };

// The self-updater's state: the release on offer, the download's progress, a
// prepared update and its restart. Tells its listeners (`changed`) after
// every change of status, error or progress.
class UpdateManager : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString workFolder;  // the private folder of the cache, packages and unpacked packages
        common::PackageInfo current;
        PlatformUpdater::Options platform;
        // A download that receives nothing for this long ends as a failure.
        std::chrono::milliseconds downloadStallTimeout{60'000};
    };
    // How many bytes beyond the announced size a download may receive before
    // it is cut off; the finished package must still be exactly the announced size.
    static constexpr qint64 kDownloadSizeMargin = 64 * 1024;
    // "desktop_updater" in the system's temporary folder, the running
    // program's version, the default platform options.
    static Options defaultOptions();

    // The process-wide manager, created at first use.
    static UpdateManager& instance();  // process-wide: one installation to update

    explicit UpdateManager(Options options, QObject* parent = nullptr);

    UpdateStatus status() const { return m_status; }
    const std::optional<UpdateInfo>& release() const { return m_release; }
    double progress() const { return m_progress; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& packagePath() const { return m_packagePath; }
    const std::optional<QString>& extractionPath() const { return m_extractionPath; }
    const std::optional<QString>& scriptPath() const { return m_scriptPath; }
    PlatformUpdater& platformUpdater() { return *m_platform; }
    QString cacheFile() const;

    // Reads the release endpoint and offers a newer release; does nothing
    // when no publisher key is known. Never fails.
    QCoro::Task<> checkForUpdate();
    QCoro::Task<> setUpdateInfo(std::optional<UpdateInfo> info);
    void dismiss();
    // Downloads and prepares the offered release. Never fails.
    QCoro::Task<> startUpdate();
    // Installs the prepared release and restarts into it; on failure the
    // program keeps running with the status `error`.
    QCoro::Task<> restartApp();

signals:
    void changed();

private:
    void setStatus(UpdateStatus status);
    void setError(const QString& message);
    void setProgress(double progress);
    QCoro::Task<std::optional<QString>> download(QString url, qint64 announcedSize);
    QCoro::Task<> deleteCache();
    // What the package of `release` must prove before it is installed.
    PackageCheck packageCheck(const UpdateInfo& release) const;

    Options m_options;
    PlatformUpdater* m_platform;
    UpdateStatus m_status = UpdateStatus::initial;
    std::optional<UpdateInfo> m_release;
    double m_progress = 0;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_packagePath;
    std::optional<QString> m_extractionPath;
    std::optional<QString> m_scriptPath;
    bool m_restarting = false;
};

}  // namespace desktop_updater
