/*
 * Delivers image bytes from memory, then from disk, then from the network, and fills the faster
 * stores on the way back. Disk work runs on the thread pool, while the memory cache and network
 * calls are handled in the loader's own callbacks. Each request is tied to a context object: once
 * that is destroyed, its callback is not called. All three stages use the same key, so requests
 * that share a cache key share the stored bytes.
 */
#include "shared/widgets/images/network_image_loader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent>

#include "common/logger.h"

namespace shared {

namespace {

constexpr qint64 kMemoryBytes = 64 * 1024 * 1024;

// Runs `work` on the thread pool and hands its result to `then` on the UI
// thread while `context` lives.
template <class Work, class Then>
void runInPool(QObject* context, Work work, Then then) {
    using Result = decltype(work());
    // The context owns the watcher, so destroying the context also drops the pending `then`. The
    // pool work itself still runs to its end.
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, context, [watcher, then = std::move(then)]() mutable {
        then(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Returns the file's bytes unless it is missing, unreadable or too old. With a maximum age of 60
// seconds, a file aged 60 is still used and one aged 61 is not.
std::optional<QByteArray> readFresh(const QString& path, std::chrono::seconds maxAge) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    if (info.lastModified().secsTo(QDateTime::currentDateTime()) > maxAge.count()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

NetworkImageLoader& NetworkImageLoader::instance() {
    // Created on first use and never deleted, so the loader is not torn down by static destruction
    // at exit.
    static NetworkImageLoader* loader = new NetworkImageLoader();
    return *loader;
}

NetworkImageLoader::NetworkImageLoader() : m_network(new QNetworkAccessManager(this)), m_memory(kMemoryBytes) {}

void NetworkImageLoader::setOptions(ImageLoaderOptions options) { m_options = std::move(options); }

QString NetworkImageLoader::diskPath(const QString& key) const {
    QString folder = m_options.cacheDirectory;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    // Hashing gives a fixed-length hexadecimal name, so slashes and query characters in the key
    // cannot affect the file path.
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
    return folder + u'/' + QString::fromLatin1(name);
}

void NetworkImageLoader::load(const QString& url, const std::optional<QString>& cacheKey, QObject* context, Done done) {
    const QString key = cacheKey.value_or(url);
    if (const QByteArray* cached = m_memory.object(key)) {
        // Even a memory hit answers through the event loop, so `done` never runs inside load()
        // itself. The bytes are copied because the cache may drop its entry before the timer
        // fires.
        QTimer::singleShot(0, context, [bytes = *cached, done = std::move(done)] { done(bytes); });
        return;
    }
    const QString path = diskPath(key);
    // Copied here so that the pool thread works on its own values and does not read the loader's
    // options.
    const auto maxAge = m_options.maxAge;
    QPointer<NetworkImageLoader> self(this);
    runInPool(
        context, [path, maxAge] { return readFresh(path, maxAge); },
        [self, url, key, context, done = std::move(done)](std::optional<QByteArray> bytes) mutable {
            if (!self) return;
            if (bytes) {
                // The cache takes ownership of the new array and counts its size as cost. The cost
                // is capped at the whole budget because an entry costing more than the maximum
                // would be thrown away at once; a capped one pushes out the others.
                self->m_memory.insert(key, new QByteArray(*bytes), int(qMin<qint64>(bytes->size(), kMemoryBytes)));
                done(std::move(bytes));
                return;
            }
            self->fetch(url, key, 0, context, std::move(done));
        });
}

// Makes one request and, on failure, schedules itself with the next attempt number. Attempts count
// from 0, so 2 retries allow three requests: attempts 0, 1 and 2.
void NetworkImageLoader::fetch(const QString& url, const QString& key, int attempt, QObject* context, Done done) {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(int(m_options.timeout.count()));
    // Follows redirects but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    QPointer<QObject> alive(context);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url, key, attempt, alive, done = std::move(done)]() mutable {
                reply->deleteLater();
                // With the context gone, the result is neither cached nor retried.
                if (!alive) return;
                // A reply without an HTTP status reads as 0 here and so takes the failure path.
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
                    const QByteArray bytes = reply->readAll();
                    m_memory.insert(key, new QByteArray(bytes), int(qMin<qint64>(bytes.size(), kMemoryBytes)));
                    const QString path = diskPath(key);
                    (void)QtConcurrent::run([path, bytes] {
                        QDir().mkpath(QFileInfo(path).absolutePath());
                        // QSaveFile writes to a temporary file and replaces the target on commit,
                        // so a load running meanwhile does not read a half-written image.
                        QSaveFile file(path);
                        if (file.open(QIODevice::WriteOnly)) {
                            file.write(bytes);
                            file.commit();
                        }
                    });
                    done(bytes);
                    return;
                }
                if (attempt >= m_options.retries) {
                    common::consoleLog(QStringLiteral("image: gave up after %1 attempts").arg(attempt + 1));
                    done(std::nullopt);
                    return;
                }
                // The wait is bound to the context as well, so destroying it during the delay ends
                // the retries.
                QTimer::singleShot(m_options.retryDelay, alive.data(),
                                   [this, url, key, attempt, alive, done = std::move(done)]() mutable {
                                       if (alive) fetch(url, key, attempt + 1, alive.data(), std::move(done));
                                   });
            });
}

// Reads a file on the pool without touching either cache. A file that cannot be opened gives
// nullopt, while an empty one gives an empty array.
void NetworkImageLoader::readFile(const QString& path, QObject* context, Done done) {
    runInPool(
        context,
        [path]() -> std::optional<QByteArray> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
            return file.readAll();
        },
        std::move(done));
}

}  // namespace shared
