#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QCache>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace shared {

// How network images are fetched and kept.
struct ImageLoaderOptions {
    int retries = 10;                              // further attempts after a failure
    std::chrono::milliseconds retryDelay{60'000};  // between attempts
    std::chrono::milliseconds timeout{60'000};     // of one attempt
    std::chrono::seconds maxAge{12'960'000};       // of a disk entry (150 days)
    QString cacheDirectory;                        // default: the user's cache folder
};

// Fetches the bytes of images from the network through a memory and a disk
// cache, with retries. Everything is asynchronous: disk work runs on the
// thread pool, the network through QNetworkAccessManager, and the answer is
// delivered on the UI thread to a callback that lives as long as its context.
class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<QByteArray> bytes)>;

    static NetworkImageLoader& instance();  // process-wide: one cache for every image

    void setOptions(ImageLoaderOptions options);
    const ImageLoaderOptions& options() const { return m_options; }
    // Forgets the memory cache (the disk cache stays).
    void clearMemory() { m_memory.clear(); }

    // Loads `url`, keyed by `cacheKey` or, without one, by the address.
    // `done` is called once, later, unless `context` is destroyed first.
    void load(const QString& url, const std::optional<QString>& cacheKey, QObject* context, Done done);

    // Reads a local file on the thread pool.
    static void readFile(const QString& path, QObject* context, Done done);

private:
    NetworkImageLoader();
    QString diskPath(const QString& key) const;
    void fetch(const QString& url, const QString& key, int attempt, QObject* context, Done done);

    ImageLoaderOptions m_options;
    QNetworkAccessManager* m_network;
    QCache<QString, QByteArray> m_memory;
};

}  // namespace shared
