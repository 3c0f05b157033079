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
    // The item's bytes; throws when they cannot be had.
    static QCoro::Task<QByteArray> _bytes(CopiedMediaItem item);
    // The folder the copies go into.
    static QString temporaryFolder();
};

}  // namespace conversation
