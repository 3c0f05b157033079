/*
 * Puts media items on the system clipboard. A single image goes there as pixels, while any other
 * selection is first written to a new folder and then offered as a list of files. Web items are
 * downloaded and local ones are read or copied from disk. The helpers report trouble by throwing
 * CopyError, which copy() catches, logs and turns into false.
 */
#include "conversation/clipboard/copied_media.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "common/date_time.h"
#include "common/http/http_client.h"
#include "common/logger.h"
#include "file_compression_plus/file_compressor.h"

namespace conversation {

namespace {

// Characters that Windows refuses in file names, which include both path separators. A name such
// as a/b:c.png becomes a_b_c.png.
const QRegularExpression& forbiddenInNames() {
    static const QRegularExpression pattern(QStringLiteral("[\\\\/:*?\"<>|]"));
    return pattern;
}

// An address as it may be logged: a presigned address's query is a credential.
QString withoutQuery(const QString& address) {
    return QUrl(address).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Carries its text as UTF-8, which is how copy() reads it back for the log.
struct CopyError : std::runtime_error {
    explicit CopyError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

}  // namespace

QString CopiedMedia::temporaryFolder() { return file_compression_plus::FileCompressor::outputDirectory(); }

namespace {

bool isWebAddress(const QString& source) {
    const QString scheme = QUrl(source).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The web item fetched: into memory up to `limit`, or into the file `saveTo`.
QCoro::Task<QByteArray> fetch(QString source, qint64 limit, QString saveTo) {
    common::BaseOptions options;
    options.maxResponseBytes = limit;
    auto client = common::HttpClient::create(options);
    common::HttpRequest request;
    request.path = source;
    request.responseType = common::ResponseType::Bytes;
    request.saveTo = std::move(saveTo);
    // Stays -1 until a response or an HTTP error supplies a status, so only an actual 200 passes
    // the check below.
    int status = -1;
    QByteArray body;
    QString why;
    try {
        common::HttpResponse response = co_await client->fetch(std::move(request));
        status = response.statusCode;
        body = std::move(response.rawBody);
    } catch (const common::HttpException& error) {
        status = error.error().statusCode();
        why = error.error().message;
    }
    // Any status but 200 is a failure, other 2xx codes included. The reason is empty unless the
    // client threw, and trimmed() then removes the blank left at the end.
    if (status != 200)
        throw CopyError(QStringLiteral("HTTP %1 for %2 %3").arg(status).arg(withoutQuery(source), why).trimmed());
    co_return body;
}

// Accepts a file URL or a plain path, but only for an item marked as the user's own local file.
// Without this check an address inside a message could name a file on this device and have it
// copied.
QString localPath(const CopiedMediaItem& item) {
    if (!item.ownLocalFile) throw CopyError(QStringLiteral("only web addresses are copied from a message"));
    const QUrl url(item.source);
    return url.isLocalFile() ? url.toLocalFile() : item.source;
}

}  // namespace

QCoro::Task<QByteArray> CopiedMedia::_bytes(CopiedMediaItem item) {
    if (isWebAddress(item.source)) co_return co_await fetch(item.source, kLargestImage, QString());
    QFile file(localPath(item));
    if (!file.open(QIODevice::ReadOnly)) throw CopyError(QStringLiteral("cannot read ") + file.fileName());
    // Checked before reading, so an oversized file is not loaded into memory. Web images get the
    // same limit through fetch.
    if (file.size() > kLargestImage) throw CopyError(QStringLiteral("the picture is too large: ") + file.fileName());
    co_return file.readAll();
}

QCoro::Task<> CopiedMedia::_save(CopiedMediaItem item, QString path) {
    if (isWebAddress(item.source)) {
        co_await fetch(item.source, kLargestFile, path);
        co_return;
    }
    const QString from = localPath(item);
    // QFile::copy does not overwrite, so an existing file at the target makes this fail.
    if (!QFile::copy(from, path)) throw CopyError(QStringLiteral("cannot copy ") + from);
}

// Returns true only once the clipboard has been set. It is written as the last step of either
// branch, so an item that fails part way leaves the former clipboard content in place.
QCoro::Task<bool> CopiedMedia::copy(QList<CopiedMediaItem> items) {
    if (items.isEmpty()) co_return false;
    try {
        if (items.size() == 1 && items.first().isImage) {
            const QImage image = QImage::fromData(co_await _bytes(items.first()));
            // QImage::fromData gives a null image for data it cannot decode, so this also catches
            // a download that is not a picture.
            if (image.isNull()) throw CopyError(QStringLiteral("the image cannot be read"));
            QGuiApplication::clipboard()->setImage(image);
            co_return true;
        }
        // The time in microseconds gives each copy a folder of its own, which keeps files of an
        // earlier copy from blocking the new ones. The folder is not removed here, because the
        // clipboard holds only the addresses of the files in it.
        const QString folder =
            temporaryFolder() + QStringLiteral("/copied_%1").arg(common::DateTime::now().microsecondsSinceEpoch());
        if (!QDir().mkpath(folder)) throw CopyError(QStringLiteral("cannot create ") + folder);
        QSet<QString> written;
        QList<QUrl> paths;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QString name = QString(items[i].name).replace(forbiddenInNames(), QStringLiteral("_")).trimmed();
            if (name.isEmpty()) name = QStringLiteral("file_%1").arg(i);
            // Puts the index in front of a repeated name, which keeps the extension: a second
            // a.png at index 1 becomes 1_a.png.
            if (written.contains(name)) name = QStringLiteral("%1_%2").arg(i).arg(name);
            written.insert(name);
            const QString path = folder + u'/' + name;
            co_await _save(items[i], path);
            paths << QUrl::fromLocalFile(path);
        }
        auto* data = new QMimeData;
        data->setUrls(paths);
        // The form GNOME file managers read: the word copy, then one encoded address per line,
        // with no line break at the end.
        QByteArray gnome = "copy";
        for (const QUrl& path : paths) gnome += '\n' + path.toEncoded();
        data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
        // The clipboard takes ownership of `data`, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        co_return true;
    } catch (const std::exception& error) {
        common::log(QStringLiteral("Copy media failed: ") + QString::fromUtf8(error.what()));
    }
    co_return false;
}

}  // namespace conversation
