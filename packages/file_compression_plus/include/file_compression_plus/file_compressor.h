#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>

#include "file_compression_plus/compression_errors.h"

namespace file_compression_plus {

// "1023 B", "1.5 KB", "1.0 MB" ... up to "TB".
QString formatBytes(qint64 count);

struct CompressionResult {
    QString file;  // the written file
    qint64 originalSize = 0;
    qint64 compressedSize = 0;
    bool skipped = false;  // the source bytes were kept: compressing did not make them smaller

    const QString& path() const { return file; }
    QString readableOriginalSize() const { return formatBytes(originalSize); }
    QString readableCompressedSize() const { return formatBytes(compressedSize); }
    double savedPercentage() const;
    QString toString() const;
};

struct CompressionFailure {
    QString file;   // the source
    QString error;  // what went wrong
    QString toString() const;
};

struct BatchCompressionResult {
    QList<CompressionResult> results;
    QList<CompressionFailure> failures;

    qint64 totalOriginalSize() const;
    qint64 totalCompressedSize() const;
    qint64 totalSavedBytes() const { return totalOriginalSize() - totalCompressedSize(); }
    QString toString() const;
};

// Compresses images (.jpg, .jpeg, .png, .webp, .heic, .heif) and PDF files.
// The work runs on a worker thread and is awaited; results are written as new
// files into the program's private output folder, which the program empties
// when it starts (startPreparingOutputDirectory). Errors are thrown.
class FileCompressor {
public:
    static QCoro::Task<CompressionResult> compress(QString file);
    // One file after the other; a failing file is collected and the batch goes on.
    static QCoro::Task<BatchCompressionResult> compressBatch(QList<QString> files);
    static QCoro::Task<CompressionResult> compressImageWithResult(QString file);
    static QCoro::Task<CompressionResult> compressPdfWithResult(QString file);
    static QCoro::Task<QByteArray> compressPdfBytes(QByteArray bytes);

    // The folder results are written to; private to the user (0700). The one
    // set (and the emptying started) belongs to the service locator's wiring:
    // a reset locator writes to the default folder. Called on the UI thread.
    static QString outputDirectory();
    static void setOutputDirectory(const QString& path);
    // Creates the output folder and removes what earlier runs left in it.
    static void prepareOutputDirectory();
    // prepareOutputDirectory() on a worker thread, returning at once; a
    // compression started meanwhile waits for it before it writes.
    static void startPreparingOutputDirectory();
    // Returns, on the calling thread, once the output folder exists and no
    // preparation will empty it any more: for other files written there.
    static QCoro::Task<> outputDirectoryReady();

    static const QStringList& imageExtensions();
    // The lower-cased extension of the path's last segment, dot included.
    static QString extensionOf(const QString& path);
};

}  // namespace file_compression_plus
