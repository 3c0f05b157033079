#include "desktop_updater/update_manager.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QUrl>
#include <QtConcurrent>

#include "common/guard.h"
#include "common/http/http_client.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "desktop_updater/update_cache.h"
#include "desktop_updater/update_config.h"

namespace desktop_updater {

namespace {

// The character set that a content type names; UTF-8 when it names none.
QByteArray charsetOf(const std::optional<QString>& contentType) {
    if (contentType) {
        for (const QString& parameter : contentType->split(u';')) {
            const QString trimmed = parameter.trimmed();
            if (trimmed.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
                QString value = trimmed.mid(8).trimmed();
                if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                    value = value.mid(1, value.size() - 2);
                return value.toLatin1();
            }
        }
    }
    return QByteArrayLiteral("utf-8");
}

// The package's file name by the ending of the download address's path.
QString packageFileName(const QString& url) {
    const QString path = QUrl(url).path().toLower();
    if (path.endsWith(QLatin1String(".dmg"))) return QStringLiteral("app-update.dmg");
    if (path.endsWith(QLatin1String(".exe"))) return QStringLiteral("app-update.exe");
    return QStringLiteral("app-update.zip");
}

}  // namespace

UpdateManager::Options UpdateManager::defaultOptions() {
    Options options;
    options.workFolder = QDir(QDir::tempPath()).filePath(QStringLiteral("desktop_updater"));
    options.current = common::currentPackageInfo();
    options.platform = PlatformUpdater::defaultOptions(options.workFolder);
    return options;
}

UpdateManager& UpdateManager::instance() {
    static UpdateManager* manager = new UpdateManager(defaultOptions());
    return *manager;
}

UpdateManager::UpdateManager(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_platform(new PlatformUpdater(m_options.platform, this)) {}

QString UpdateManager::cacheFile() const {
    return QDir(m_options.workFolder).filePath(QString::fromLatin1(UpdateCache::kFileName));
}

void UpdateManager::setStatus(UpdateStatus status) {
    m_status = status;
    m_errorMessage.reset();
    emit changed();
}

void UpdateManager::setError(const QString& message) {
    m_errorMessage = message;
    m_status = UpdateStatus::error;
    emit changed();
}

void UpdateManager::setProgress(double progress) {
    m_progress = progress;
    emit changed();
}

PackageCheck UpdateManager::packageCheck(const UpdateInfo& release) const {
    return {QByteArray::fromBase64(release.signature.toLatin1()),
            {release.version, release.buildNumber},
            m_options.current};
}

QCoro::Task<> UpdateManager::deleteCache() {
    const QString file = cacheFile();
    co_await QtConcurrent::run([file] { UpdateCache::remove(file); });
}

QCoro::Task<> UpdateManager::checkForUpdate() {
    auto alive = common::guard(this);
    // Without the publisher's key no package could ever be installed: every
    // check, wherever it comes from, ends before it asks for a release.
    if (m_platform->publicKey().isEmpty()) co_return;
    std::optional<UpdateInfo> info;
    try {
        const QString url = UpdateConfig::instance().updateJsonUrl();
        auto client = common::HttpClient::create(common::BaseOptions{});
        common::HttpRequest request;
        request.path = url;
        request.responseType = common::ResponseType::Bytes;
        const common::HttpResponse response = co_await client->fetch(std::move(request));
        if (!alive || response.statusCode != 200) co_return;
        QStringDecoder decoder(charsetOf(response.header("content-type")).constData());
        if (!decoder.isValid()) co_return;
        const QString text = decoder(response.rawBody);
        if (decoder.hasError()) co_return;
        info = UpdateInfo::fromReleaseRecord(common::parseJson(text.toUtf8()));
        if (!info) co_return;
    } catch (...) {
        // Unreachable, not JSON, no entry for this platform or a malformed
        // one: the check ends and nothing changes.
        co_return;
    }
    if (!alive) co_return;
    co_await setUpdateInfo(std::move(info));
}

QCoro::Task<> UpdateManager::setUpdateInfo(std::optional<UpdateInfo> info) {
    auto alive = common::guard(this);
    if (!info) {
        dismiss();
        co_return;
    }
    setStatus(UpdateStatus::checking);
    try {
        if (!info->isNewerThan(m_options.current.version, m_options.current.buildNumber)) {
            co_await deleteCache();
            if (!alive) co_return;
            setStatus(UpdateStatus::initial);
            co_return;
        }
        m_release = info;
        const QString file = cacheFile();
        const UpdateInfo release = *info;
        // Reads the cache and checks its paths off the UI thread.
        const std::optional<UpdateCache> matching =
            co_await QtConcurrent::run([file, release]() -> std::optional<UpdateCache> {
                auto cache = UpdateCache::load(file);
                if (!cache) return std::nullopt;
                if (cache->matches(release)) return cache;
                UpdateCache::remove(file);
                return UpdateCache{};
            });
        if (!alive) co_return;
        if (matching && matching->version) {
            m_packagePath = matching->zipPath;
            m_extractionPath = matching->extractPath;
            m_scriptPath = matching->scriptPath;
            if (m_scriptPath && !m_scriptPath->isEmpty()) m_platform->setPreparedScriptPath(m_scriptPath);
            setStatus(UpdateStatus::readyToRestart);
            co_return;
        }
        if (matching) {
            m_packagePath.reset();
            m_extractionPath.reset();
            m_scriptPath.reset();
        }
        setStatus(UpdateStatus::updateAvailable);
    } catch (...) {
        if (!alive) co_return;
        setError(QStringLiteral("Failed to process update: ") + common::exceptionText(std::current_exception()));
    }
}

void UpdateManager::dismiss() {
    m_release.reset();
    setStatus(UpdateStatus::initial);
}

QCoro::Task<> UpdateManager::startUpdate() {
    auto alive = common::guard(this);
    if (!m_release) co_return;
    if (m_status == UpdateStatus::readyToRestart && m_scriptPath) co_return;
    const UpdateInfo release = *m_release;
    m_progress = 0;
    setStatus(UpdateStatus::updating);
    QString failure;
    try {
        const std::optional<QString> package = m_packagePath;
        const bool havePackage =
            package && co_await QtConcurrent::run([p = *package] { return QFileInfo(p).isFile(); });
        if (!alive) co_return;
        if (havePackage) {
            setProgress(1);
        } else {
            const std::optional<QString> file = co_await download(release.downloadUrl, release.fileSize);
            if (!alive) co_return;
            if (!file) throw std::runtime_error("Download failed");
            m_packagePath = file;
        }

        if (m_extractionPath && m_scriptPath) {
            const bool prepared = co_await QtConcurrent::run([folder = *m_extractionPath, script = *m_scriptPath] {
                return QFileInfo(folder).isDir() && QFileInfo(script).isFile();
            });
            if (!alive) co_return;
            if (prepared) {
                setStatus(UpdateStatus::readyToRestart);
                co_return;
            }
        }

        const bool installed = co_await m_platform->installUpdate(*m_packagePath, packageCheck(release));
        if (!alive) co_return;
        if (!installed) throw std::runtime_error("Installation failed");
        m_extractionPath = m_platform->extractionPath();
        m_scriptPath = m_platform->scriptPath();

        if (m_extractionPath && m_scriptPath) {
            UpdateCache cache;
            cache.zipPath = m_packagePath;
            cache.extractPath = m_extractionPath;
            cache.scriptPath = m_scriptPath;
            cache.version = release.version;
            cache.buildNumber = release.buildNumber;
            cache.downloadUrl = release.downloadUrl;
            co_await QtConcurrent::run([cache, file = cacheFile()] { cache.save(file); });
            if (!alive) co_return;
        }
        setStatus(UpdateStatus::readyToRestart);
        co_return;
    } catch (...) {
        failure = common::exceptionText(std::current_exception());
    }
    if (!alive) co_return;
    setError(QStringLiteral("Update failed: ") + failure);
    co_await deleteCache();
}

QCoro::Task<std::optional<QString>> UpdateManager::download(QString url, qint64 announcedSize) {
    auto alive = common::guard(this);
    if (announcedSize <= 0 || !ensurePrivateFolder(m_options.workFolder)) co_return std::nullopt;
    const QString destination = QDir(m_options.workFolder).filePath(packageFileName(url));
    auto file = std::make_shared<QFile>(destination);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) co_return std::nullopt;

    QNetworkRequest request{QUrl(url)};
    // A transfer that stalls ends instead of waiting for ever.
    request.setTransferTimeout(int(m_options.downloadStallTimeout.count()));
    QNetworkReply* reply = common::HttpClient::networkManager().get(request);
    // Small blocks: the file and the progress keep up with the network, and
    // an oversized answer is cut off soon after it passes the limit.
    reply->setReadBufferSize(64 * 1024);
    const qint64 limit = announcedSize + kDownloadSizeMargin;
    bool failed = false;
    qint64 received = 0;
    // Every received block goes to the file and moves the progress, until
    // more arrives than the release announced.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, file, limit, announcedSize, &failed, &received] {
        if (!failed && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) failed = true;
        if (failed) {
            reply->readAll();  // an error page or a broken file: read on, keep nothing
            return;
        }
        const QByteArray block = reply->readAll();
        received += block.size();
        if (received > limit || file->write(block) != block.size()) {
            failed = true;
            reply->abort();
            return;
        }
        setProgress(std::min(1.0, double(received) / double(announcedSize)));
    });
    co_await reply;
    reply->deleteLater();
    if (!alive) co_return std::nullopt;
    // Whatever readyRead left behind.
    if (!failed && reply->bytesAvailable() > 0) {
        const QByteArray block = reply->readAll();
        received += block.size();
        failed = file->write(block) != block.size();
    }
    const bool ok = !failed && received == announcedSize && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    if (!file->flush()) failed = true;
    file->close();
    if (!ok || failed) {
        // Too long, too short, stalled or refused: nothing of it is kept.
        file->remove();
        co_return std::nullopt;
    }
    co_return destination;
}

QCoro::Task<> UpdateManager::restartApp() {
    auto alive = common::guard(this);
    // One restart at a time: a second press while the update is being put in
    // place (or the program is about to end) changes nothing.
    if (m_restarting) co_return;
    m_restarting = true;
    if (m_scriptPath && !m_scriptPath->isEmpty()) {
        const bool exists = co_await QtConcurrent::run([s = *m_scriptPath] { return QFileInfo(s).isFile(); });
        if (!alive) co_return;
        if (exists) m_platform->setPreparedScriptPath(m_scriptPath);
    }
    if (!m_platform->scriptPath()) {
        co_await m_platform->restartApp(QString(), PackageCheck{});
        co_return;
    }
    const QString package = m_packagePath.value_or(QString());
    const PackageCheck check = m_release ? packageCheck(*m_release) : PackageCheck{};
    const std::optional<QString> failure = co_await m_platform->restartApp(package, check);
    if (!alive || !failure) co_return;
    m_restarting = false;
    co_await deleteCache();
    if (!alive) co_return;
    setError(QStringLiteral("Update failed: ") + *failure);
}

}  // namespace desktop_updater
