#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

namespace conversation {

// Files dropped on the main window are copied before they go with a message,
// into a temporary folder of the program's own: made on first use with
// mode 0700, one per run, removed when the program ends.
class DroppedFiles {
public:
    // The run's temporary folder; empty when it cannot be made.
    static QString temporaryFolder();

    // The name a dropped path's copy keeps: the part after its last "/".
    static QString nameOf(const QString& path);

    // Copies each item into the temporary folder as
    // "dropped_<microseconds>_<position>_<name>", one after the other, on a
    // worker thread: folders are skipped (they still count for the
    // position), an item that cannot be read or copied is logged and left
    // out. A copy is always a new file; nothing is written through one that
    // exists. Completes with the copies, in order.
    static QCoro::Task<QStringList> copy(QStringList paths);

    // The same work on the calling thread. `now` gives the time in
    // microseconds since the epoch that names the copies (tests set it; the
    // clock when unset).
    static QStringList copyNow(const QStringList& paths, const QString& folder,
                               const std::function<qint64()>& now = {});
};

}  // namespace conversation
