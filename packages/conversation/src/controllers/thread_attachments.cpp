/*
 * Collects what the user attaches to a message from pickers, the gallery and pasted files.
 * Documents and videos go to pendingDocuments as they are, while images pass through
 * compressFiles() into pickedImages. Files created on the way are noted in m_madeFiles and deleted
 * by dispose(). Work that resumes after a wait first checks that the object still lives and is not
 * disposed.
 */
#include "conversation/controllers/thread_attachments.h"

#include <QFile>
#include <QFileInfo>

#include "common/date_time.h"
#include "common/guard.h"
#include "common/logger.h"
#include "conversation/services/registered.h"
#include "file_compression_plus/file_compressor.h"

namespace conversation {

using file_compression_plus::FileCompressor;

namespace {

// Only the path is lowered, so the endings must be given in lower case.
bool endsWithAny(const QString& path, std::initializer_list<const char*> endings) {
    const QString lower = path.toLower();
    return std::any_of(endings.begin(), endings.end(),
                       [&](const char* ending) { return lower.endsWith(QLatin1String(ending)); });
}

// Either sign is enough: without a MIME type, "CLIP.MOV" still counts as a video by its ending.
bool isVideo(const PickedMedia& media) {
    return media.mimeType.value_or(QString()).startsWith(QStringLiteral("video/")) ||
           endsWithAny(media.path, {".mp4", ".mov", ".m4v", ".webm", ".mkv", ".avi", ".3gp"});
}

// Goes by the name alone; the file is not opened.
bool isPastedImage(const QString& path) {
    return endsWithAny(path, {".jpg", ".jpeg", ".png", ".gif", ".webp", ".heic", ".heif"});
}

// The last "/" segment of a path or address.
QString lastSegment(const QString& path) { return path.section(u'/', -1); }

}  // namespace

namespace {

// What a picker's hook gives; nothing without one. The hook is copied first:
// it may be replaced while it runs.
template <class T>
QCoro::Task<QList<T>> pickThrough(std::function<QCoro::Task<QList<T>>()> hook) {
    if (!hook) co_return QList<T>();
    co_return co_await hook();
}

}  // namespace

std::shared_ptr<DocumentPicker> DocumentPicker::of() { return common::wiringState<DocumentPicker>(); }

QCoro::Task<QList<PickedFile>> DocumentPicker::pick() { return pickThrough(of()->pickHook); }

std::shared_ptr<GalleryPicker> GalleryPicker::of() { return common::wiringState<GalleryPicker>(); }

QCoro::Task<QList<PickedMedia>> GalleryPicker::pick() { return pickThrough(of()->pickHook); }

std::optional<QString> ThreadAttachments::copyToTemp(const PickedFile& file) {
    // Only the name's last segment: a picked name cannot lead out of the folder.
    const QString name = lastSegment(file.name);
    // The time in milliseconds in front keeps copies of equally named files apart: "a/b/plan.pdf"
    // becomes "<milliseconds>_plan.pdf".
    const QString path = FileCompressor::outputDirectory() + u'/' +
                         QString::number(common::DateTime::now().millisecondsSinceEpoch()) + u'_' + name;
    const std::optional<QByteArray> bytes = file.read ? file.read() : std::nullopt;
    QFile out(path);
    // The checks run from left to right, so an empty name or unreadable bytes never create a file.
    // A short write leaves a partial one, which is removed below.
    if (name.isEmpty() || !bytes || !out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size()) {
        common::log(QStringLiteral("document copy failed: ") +
                    (bytes ? out.errorString() : QStringLiteral("the file cannot be read")));
        if (out.isOpen()) out.remove();
        return std::nullopt;
    }
    m_madeFiles << path;
    return path;
}

QCoro::Task<> ThreadAttachments::pickDocuments() {
    auto alive = common::guard(this);
    const QList<PickedFile> files = co_await DocumentPicker::pick();
    // The picker may stay open for long, and the object can be gone or disposed by the time it
    // returns.
    if (!alive || m_disposed || files.isEmpty()) co_return;
    const qint64 base = common::DateTime::now().millisecondsSinceEpoch();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const PickedFile& file = files[i];
        std::optional<QString> path;
        // A local file is used in place and not noted in m_madeFiles, so dispose() leaves the
        // user's original alone. Anything else is copied first.
        if (file.address.isLocalFile())
            path = file.address.toLocalFile();
        else
            path = copyToTemp(file);
        if (!path) continue;
        // The index keeps ids apart within one pick: base 1000 gives "1000_0" and "1000_1". A file
        // that was skipped leaves a gap.
        pendingDocuments.add({QStringLiteral("%1_%2").arg(base).arg(i), *path, file.name, file.size});
    }
}

QCoro::Task<> ThreadAttachments::addPickedMedia(QList<PickedMedia> media) {
    const qint64 base = common::DateTime::now().millisecondsSinceEpoch();
    QStringList images;
    qsizetype videos = 0;
    for (const PickedMedia& medium : media) {
        if (!isVideo(medium)) {
            images << medium.path;
            continue;
        }
        const qint64 size = medium.length.value_or(QFileInfo(medium.path).size());
        pendingDocuments.add(
            {QStringLiteral("%1_%2").arg(base).arg(videos++), medium.path, lastSegment(medium.path), size});
    }
    // Videos are already listed by now and do not wait for the images to be compressed.
    if (!images.isEmpty()) co_await compressFiles(images);
}

// Adds the images in one go and in the order given. One that fails to compress is kept with its
// original path.
QCoro::Task<> ThreadAttachments::compressFiles(QStringList files) {
    auto alive = common::guard(this);
    const file_compression_plus::BatchCompressionResult batch = co_await FileCompressor::compressBatch(files);
    if (!alive || m_disposed) co_return;
    const qint64 base = common::DateTime::now().millisecondsSinceEpoch();
    QList<PickedImage> picked;
    qsizetype next = 0;
    for (const QString& file : files) {
        const auto failed = std::find_if(batch.failures.cbegin(), batch.failures.cend(),
                                         [&](const auto& failure) { return failure.file == file; });
        QString path = file;
        if (failed != batch.failures.cend()) {
            common::log(QStringLiteral("[Messages] compressing ") + file + QStringLiteral(" failed, sent as it is: ") +
                        failed->error);
        } else if (next < batch.results.size()) {
            // Results are matched by position among the files that did not fail. For a, b, c with
            // b failed, results[0] goes to a and results[1] to c, so next must not move on a
            // failure.
            path = batch.results[next++].file;
            // An unchanged path is the user's own file; noting it would make dispose() delete it.
            if (path != file) m_madeFiles << path;
        }
        picked.append({base + picked.size(), path});
    }
    if (!picked.isEmpty()) pickedImages.addAll(picked);
}

// Sorts by file ending: images are compressed, and everything else, videos included, becomes a
// document.
QCoro::Task<> ThreadAttachments::addPastedFiles(QStringList files) {
    const qint64 base = common::DateTime::now().millisecondsSinceEpoch();
    QStringList images;
    qsizetype documents = 0;
    for (const QString& file : files) {
        if (isPastedImage(file)) {
            images << file;
            continue;
        }
        pendingDocuments.add(
            {QStringLiteral("%1_%2").arg(base).arg(documents++), file, lastSegment(file), QFileInfo(file).size()});
    }
    if (!images.isEmpty()) co_await compressFiles(images);
}

// Takes only the entry off the list; a copy made for it stays on disk until dispose().
void ThreadAttachments::removeDocument(const QString& id) {
    pendingDocuments.removeWhere([&](const PendingDocument& d) { return d.id == id; });
}

void ThreadAttachments::removeImage(qint64 id) {
    pickedImages.removeWhere([&](const PickedImage& image) { return image.id == id; });
}

// The flag stops picks and compressions still waiting from adding anything afterwards. Paths of
// made files are not valid after this call.
void ThreadAttachments::dispose() {
    m_disposed = true;
    for (const QString& made : std::as_const(m_madeFiles)) QFile::remove(made);
    m_madeFiles.clear();
}

}  // namespace conversation
