/*
 * Compresses images and PDFs into new files and keeps the source bytes whenever the result would
 * not be smaller. A call picks the route by extension and reads the output folder on the calling
 * thread; a pool worker then waits for any emptying of that folder, checks and encodes the source,
 * and writes the file. Results and exceptions travel back to the awaiting coroutine as one value.
 * The only shared state is the Output of the service locator's wiring, which workers hold by
 * shared pointer, so it outlives a reset.
 */
#include "file_compression_plus/file_compressor.h"

#include "pdf_recompress.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorofuture.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "common/service_locator.h"

namespace file_compression_plus {

// The base is built first, so the text is put together before the three strings are moved into the
// members. One arg() call fills all places in a single pass, so a "%1" inside a path stays as it
// is.
InvalidArgumentError::InvalidArgumentError(QString name, QString invalidValue, QString message)
    : std::invalid_argument(
          QStringLiteral("Invalid argument (%1): %2: \"%3\"").arg(name, message, invalidValue).toStdString()),
      m_name(std::move(name)),
      m_invalidValue(std::move(invalidValue)),
      m_message(std::move(message)) {}

// An empty path drops the ", path =" part. As above, the text is made before the strings are
// moved.
FileSystemError::FileSystemError(QString message, QString path)
    : std::runtime_error((path.isEmpty() ? QStringLiteral("FileSystemException: %1").arg(message)
                                         : QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path))
                             .toStdString()),
      m_message(std::move(message)),
      m_path(std::move(path)) {}

QString formatBytes(qint64 count) {
    // The absolute value gives negative counts the same scaling: -1536 becomes "-1.5 KB".
    if (std::abs(count) < 1024) return QString::number(count) + QStringLiteral(" B");
    static const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(count) / 1024.0;
    int unit = 0;
    // Stops at the last unit, so larger counts just get a larger number of TB. 1048576 enters as
    // 1024.0 KB and leaves as 1.0 MB.
    while (std::abs(value) >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

double CompressionResult::savedPercentage() const {
    // Avoids dividing by zero for a result without a size. Otherwise 2000 bytes cut to 500 give
    // 75.0.
    if (originalSize == 0) return 0.0;
    return double(originalSize - compressedSize) / double(originalSize) * 100.0;
}

QString CompressionResult::toString() const {
    if (skipped)
        return QStringLiteral("CompressionResult(path: ") + path() +
               QStringLiteral(", skipped: the original was already smaller at ") + formatBytes(originalSize) + u')';
    return QStringLiteral("CompressionResult(path: ") + path() + QStringLiteral(", ") + readableOriginalSize() +
           QStringLiteral(" -> ") + readableCompressedSize() + QStringLiteral(", saved ") +
           QString::number(savedPercentage(), 'f', 1) + QStringLiteral("%)");
}

QString CompressionFailure::toString() const {
    return QStringLiteral("CompressionFailure(") + file + QStringLiteral(": ") + error + u')';
}

qint64 BatchCompressionResult::totalOriginalSize() const {
    qint64 sum = 0;
    for (const auto& r : results) sum += r.originalSize;
    return sum;
}

qint64 BatchCompressionResult::totalCompressedSize() const {
    qint64 sum = 0;
    for (const auto& r : results) sum += r.compressedSize;
    return sum;
}

QString BatchCompressionResult::toString() const {
    // Failed files add nothing to the saved bytes, since the totals run over `results` alone.
    return QStringLiteral("BatchCompressionResult(") + QString::number(results.size()) + QStringLiteral(" ok, ") +
           QString::number(failures.size()) + QStringLiteral(" failed, saved ") + formatBytes(totalSavedBytes()) + u')';
}

namespace {

// The output folder of the service locator's wiring and the emptying of it
// that was started last, which writers wait for; a reset locator has the
// default folder and no emptying under way. Read on the calling thread: the
// workers get what they need of it.
struct Output {
    // Empty means the default folder. Not covered by the mutex, so it stays with the calling
    // thread.
    QString configured;
    // Guards `preparation`, which the UI thread replaces while workers copy it.
    QMutex mutex;
    // Counts as finished until a preparation is started, so waiting for it then returns at once.
    QFuture<void> preparation;
};

std::shared_ptr<Output> output() { return common::wiringState<Output>(); }

// On a worker: returns once the output folder is ready to be written to.
void waitForPreparedOutput(const std::shared_ptr<Output>& output) {
    // Copied under the lock and awaited outside it: holding the lock during the wait would block
    // startPreparingOutputDirectory(), and with it the UI thread, until the emptying is done.
    QFuture<void> future;
    {
        QMutexLocker lock(&output->mutex);
        future = output->preparation;
    }
    // A preparation still queued runs here rather than behind this worker.
    future.waitForFinished();
}

// Deletes the folder with everything in it, subfolders included, so `path` must be a folder that
// holds nothing but output.
void prepare(const QString& path) {
    QDir dir(path);
    if (dir.exists()) dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What a worker hands back: a value or the error it threw.
template <class T>
struct Outcome {
    // Exactly one of the two is set once the work has run. The optional also spares T a default
    // constructor.
    std::optional<T> value;
    std::exception_ptr error;
};

// Runs `work` on the thread pool and awaits it; its exception is rethrown here.
template <class T, class F>
QCoro::Task<T> onWorker(F work) {
    auto future = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome<T> outcome;
        // Caught here and carried as a value, so that the awaiting side rethrows the very type
        // that was thrown, such as FileSystemError.
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome<T> outcome = co_await future;
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

// Refuses missing files, folders and empty files, so the sizes that follow are above zero.
qint64 sourceSize(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw FileSystemError(QStringLiteral("File does not exist"), path);
    if (info.size() == 0) throw FileSystemError(QStringLiteral("File is empty"), path);
    return info.size();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileSystemError(QStringLiteral("Cannot read the file"), path);
    return file.readAll();
}

QString writeOutput(const QString& directory, const QByteArray& bytes, const QString& extension) {
    QDir dir(directory);
    // Repeated for each file, because the folder may never have been prepared or may have been
    // removed since.
    if (!dir.mkpath(QStringLiteral(".")))
        throw FileSystemError(QStringLiteral("Cannot create the output folder"), directory);
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    QString path;
    // The name is the time in microseconds, counted up while it is taken: if compressed_1000.pdf
    // exists, compressed_1001.pdf is tried next.
    for (qint64 stamp = micros;; ++stamp) {
        path = dir.filePath(QStringLiteral("compressed_") + QString::number(stamp) + extension);
        if (!QFileInfo::exists(path)) break;
    }
    QFile file(path);
    // NewOnly makes the open fail if another worker has created the same name since the check, so
    // no result is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileSystemError(QStringLiteral("Cannot write the compressed file"), path);
    // QFile buffers, so a full disk may show only at the flush; a short write and a failed flush
    // both count as errors.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileSystemError(QStringLiteral("Cannot write the compressed file"), path);
    return path;
}

QString unsupportedImage(const QString& ext) {
    return QStringLiteral("Unsupported image format \"%1\". Supported formats: .jpg, .jpeg, .png, .webp, .heic, .heif")
        .arg(ext);
}

CompressionResult compressImageNow(const QString& path, const QString& outputDir) {
    // Comes before the extension check, so a missing file is reported as missing whatever its
    // name.
    const qint64 size = sourceSize(path);
    const QString ext = FileCompressor::extensionOf(path);
    if (!FileCompressor::imageExtensions().contains(ext))
        throw InvalidArgumentError(QStringLiteral("file"), path, unsupportedImage(ext));

    // Stands for .jpg and .jpeg alike; both are written as .jpg when the encoded version is used.
    QByteArray format = "jpeg";
    QString outExt = QStringLiteral(".jpg");
    if (ext == QLatin1String(".png")) {
        format = "png";
        outExt = QStringLiteral(".png");
    } else if (ext == QLatin1String(".webp")) {
        format = "webp";
        outExt = QStringLiteral(".webp");
    } else if (ext == QLatin1String(".heic") || ext == QLatin1String(".heif")) {
        format = "heif";
        outExt = QStringLiteral(".heic");
    }
    // Checked before decoding, because which encoders exist depends on the installed Qt image
    // plugins.
    if (!QImageWriter::supportedImageFormats().contains(format))
        throw std::runtime_error("The image encoder for " + format.toUpper().toStdString() + " is not available");

    QImageReader reader(QFileInfo(path).absoluteFilePath());
    // Turns the pixels as the photo's orientation tag says. The image is encoded anew from its
    // pixels, so without this such photos would come out rotated.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    // An unreadable image leaves the buffer empty and so ends in the same error below as a failed
    // encoding.
    if (!image.isNull()) {
        QImageWriter writer(&encoded, format);
        writer.setQuality(format == "png" ? 0 : 80);  // PNG: strongest compression
        writer.write(image);
    }
    if (encoded.data().isEmpty())
        throw FileSystemError(QStringLiteral("Compression failed: the image encoder returned no data"), path);

    // An equal size counts as skipped too: 1000 bytes encoded to 1000 gain nothing, and the source
    // bytes lose no quality.
    const bool skipped = encoded.data().size() >= size;
    const QByteArray bytes = skipped ? readAll(path) : encoded.data();
    // Kept source bytes keep their own extension: a skipped .jpeg stays .jpeg, while an encoded
    // one becomes .jpg.
    const QString written = writeOutput(outputDir, bytes, skipped ? ext : outExt);
    return CompressionResult{written, size, bytes.size(), skipped};
}

CompressionResult compressPdfNow(const QString& path, const QString& outputDir) {
    const qint64 size = sourceSize(path);
    const QString ext = FileCompressor::extensionOf(path);
    if (ext != QLatin1String(".pdf"))
        throw InvalidArgumentError(QStringLiteral("file"), path,
                                   QStringLiteral("Invalid file format: expected .pdf, got \"%1\"").arg(ext));
    const QByteArray source = readAll(path);
    const std::optional<QByteArray> smaller = recompressPdf(source);
    // Without a smaller version the source itself is written, so the caller gets an output file in
    // either case and `skipped` is set.
    const QByteArray& bytes = smaller ? *smaller : source;
    const QString written = writeOutput(outputDir, bytes, QStringLiteral(".pdf"));
    return CompressionResult{written, size, bytes.size(), !smaller};
}

}  // namespace

const QStringList& FileCompressor::imageExtensions() {
    // Lower case with the dot, the form extensionOf() returns; entries in another form would never
    // match.
    static const QStringList extensions{QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                        QStringLiteral(".webp"), QStringLiteral(".heic"), QStringLiteral(".heif")};
    return extensions;
}

QString FileCompressor::extensionOf(const QString& path) {
    // Cut to the last segment first, so that a dot in a folder name does not count:
    // "/a.b/Photo.JPG" gives ".jpg", "/a.b/readme" gives an empty string.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString FileCompressor::outputDirectory() {
    if (const QString configured = output()->configured; !configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/compressed");
}

// Affects later calls only: a compression already started keeps the folder it read. Nothing is
// created or emptied here.
void FileCompressor::setOutputDirectory(const QString& path) { output()->configured = path; }

// Runs on the calling thread and is not recorded in `preparation`, so writers do not wait for it:
// call it before starting any compression.
void FileCompressor::prepareOutputDirectory() { prepare(outputDirectory()); }

void FileCompressor::startPreparingOutputDirectory() {
    const auto wired = output();
    QMutexLocker lock(&wired->mutex);
    // The folder is worked out here, on the calling thread, and handed over as a copy, so the
    // worker never asks the service locator.
    wired->preparation = QtConcurrent::run([path = outputDirectory()] { prepare(path); });
}

QCoro::Task<> FileCompressor::outputDirectoryReady() {
    const QString outputDir = outputDirectory();
    // The bool is only there because Outcome needs a value to hold; nobody reads it.
    co_await onWorker<bool>([outputDir, wired = output()] {
        waitForPreparedOutput(wired);
        QDir dir(outputDir);
        // Unlike prepare(), this leaves an existing folder and its files alone.
        if (dir.exists()) return true;
        dir.mkpath(QStringLiteral("."));
        return QFile::setPermissions(dir.path(),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
}

QCoro::Task<CompressionResult> FileCompressor::compress(QString file) {
    // Only the name decides; the content is not looked at. A file without an extension gets the
    // error below, with an empty pair of quotes.
    const QString ext = extensionOf(file);
    if (ext == QLatin1String(".pdf")) co_return co_await compressPdfWithResult(file);
    if (imageExtensions().contains(ext)) co_return co_await compressImageWithResult(file);
    throw InvalidArgumentError(
        QStringLiteral("file"), file,
        QStringLiteral("Cannot compress \"%1\". Supported: .jpg, .jpeg, .png, .webp, .heic, .heif, .pdf").arg(ext));
}

// The list is taken by value, so the coroutine owns it across its suspensions and the caller's
// list may go meanwhile.
QCoro::Task<BatchCompressionResult> FileCompressor::compressBatch(QList<QString> files) {
    BatchCompressionResult batch;
    for (const QString& file : files) {
        try {
            // The next file starts only when this one is done, so both lists keep the order of the
            // input. An empty input gives an empty batch.
            batch.results.append(co_await compress(file));
        } catch (const std::exception& e) {
            // The errors above store their text as UTF-8, so reading it back the same way keeps
            // paths with accents intact.
            batch.failures.append(CompressionFailure{file, QString::fromUtf8(e.what())});
        } catch (...) {
            batch.failures.append(CompressionFailure{file, QStringLiteral("unknown error")});
        }
    }
    co_return batch;
}

QCoro::Task<CompressionResult> FileCompressor::compressImageWithResult(QString file) {
    // Read before the switch to the worker, like the Output captured below, so a locator reset in
    // between does not redirect this file.
    const QString outputDir = outputDirectory();
    co_return co_await onWorker<CompressionResult>([file, outputDir, wired = output()] {
        waitForPreparedOutput(wired);
        return compressImageNow(file, outputDir);
    });
}

QCoro::Task<CompressionResult> FileCompressor::compressPdfWithResult(QString file) {
    const QString outputDir = outputDirectory();
    co_return co_await onWorker<CompressionResult>([file, outputDir, wired = output()] {
        // Has to come before any writing, or a preparation still running could delete the new
        // file.
        waitForPreparedOutput(wired);
        return compressPdfNow(file, outputDir);
    });
}

QCoro::Task<QByteArray> FileCompressor::compressPdfBytes(QByteArray bytes) {
    // Nothing touches the output folder here, so there is no wait for it. Bytes that cannot be
    // made smaller come back unchanged.
    co_return co_await onWorker<QByteArray>([bytes] { return recompressPdf(bytes).value_or(bytes); });
}

}  // namespace file_compression_plus
