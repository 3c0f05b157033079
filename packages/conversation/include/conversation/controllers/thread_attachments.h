#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "shared/framework/rx.h"

namespace conversation {

// An image the user picked for the next message: a number given when it was
// added, and its local (compressed) file, when it has one.
struct PickedImage {
    qint64 id = 0;
    std::optional<QString> path;

    bool operator==(const PickedImage&) const = default;
};

// A document waiting to go with the next message: "<ms>_<index>" of the
// operation that added it, its local file, its shown name and its size.
struct PendingDocument {
    QString id;
    QString path;
    QString name;
    qint64 size = 0;

    bool operator==(const PendingDocument&) const = default;
};

// A file the file picker returned: its address, its name and length, and how
// to read it when the address is not a local file.
struct PickedFile {
    QUrl address;
    QString name;
    qint64 size = 0;
    std::function<std::optional<QByteArray>()> read;
};

// A medium picked from the gallery.
struct PickedMedia {
    QString path;
    std::optional<QString> mimeType;
    std::optional<qint64> length;
};

// The platform's file picker (several files of any type); none picked gives
// an empty list, as does a missing hook. The messages page views install the
// hook in the picker of the service locator's wiring (`of`).
struct DocumentPicker {
    std::function<QCoro::Task<QList<PickedFile>>()> pickHook;

    static std::shared_ptr<DocumentPicker> of();
    static QCoro::Task<QList<PickedFile>> pick();
};

// The platform's picker of pictures and videos (several at once); none
// picked gives an empty list, as does a missing hook. Installed as the
// document picker is.
struct GalleryPicker {
    std::function<QCoro::Task<QList<PickedMedia>>()> pickHook;

    static std::shared_ptr<GalleryPicker> of();
    static QCoro::Task<QList<PickedMedia>> pick();
};

// The attachments waiting in a chat's composer: documents from the file
// picker, media from the gallery, pasted or dropped files, images compressed
// before they go. It keeps the files it made (document copies, compressed
// images, recordings) until it is disposed, when it removes them: the rows of
// sent messages play and show them until then.
class ThreadAttachments : public QObject {
    Q_OBJECT
public:
    explicit ThreadAttachments(QObject* parent = nullptr) : QObject(parent) {}

    shared::RxList<PickedImage> pickedImages;
    shared::RxList<PendingDocument> pendingDocuments;

    QCoro::Task<> pickDocuments();
    QCoro::Task<> addPickedMedia(QList<PickedMedia> media);
    QCoro::Task<> compressFiles(QStringList files);
    QCoro::Task<> addPastedFiles(QStringList files);
    void removeDocument(const QString& id);
    void removeImage(qint64 id);
    // A copy of a picked file in the program's temporary folder, or none.
    std::optional<QString> copyToTemp(const PickedFile& file);
    // A file made for sending elsewhere (a recording), removed with the others.
    void keepMadeFile(const QString& path) { m_madeFiles << path; }
    // Removes the files it made; what is still awaited then adds nothing.
    void dispose();

private:
    bool m_disposed = false;
    QStringList m_madeFiles;
};

}  // namespace conversation
