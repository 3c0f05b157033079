#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>

namespace conversation {

// One medium of a message to put on the clipboard. `source` is a web
// address; a local file is read only when `ownLocalFile` says the file is
// the user's own just-sent attachment (addresses from the chat service never
// reach the disk).
struct CopiedMediaItem {
    QString source;
    QString name;
    bool isImage = false;
    bool ownLocalFile = false;

    bool operator==(const CopiedMediaItem&) const = default;
};

// Puts the images or files of a message on the clipboard: one image as image
// data, anything else as files written to a new "copied_<µs>" folder in the
// program's temporary folder.
class CopiedMedia {
public:
    // True when the clipboard was written; false (after a log line) otherwise.
    static QCoro::Task<bool> copy(QList<CopiedMediaItem> items);
    // The largest picture read into memory to go on the clipboard as image data.
    static constexpr qint64 kLargestImage = 64 * 1024 * 1024;
    // The largest file copied from a web address: it goes to disk as it arrives.
    static constexpr qint64 kLargestFile = 4LL * 1024 * 1024 * 1024;

    // The item's bytes (a picture); throws when they cannot be had.
    static QCoro::Task<QByteArray> _bytes(CopiedMediaItem item);
    // Writes the item to the file `path`, from the web as it arrives or as a
    // copy of its own file; throws when it cannot.
    static QCoro::Task<> _save(CopiedMediaItem item, QString path);
    // The folder the copies go into.
    static QString temporaryFolder();
};

}  // namespace conversation
