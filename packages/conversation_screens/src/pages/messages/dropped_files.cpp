#include "conversation_screens/pages/messages/dropped_files.h"

#include <memory>

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include "common/date_time.h"
#include "common/logger.h"

namespace conversation {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

// Copies `from` into the new file `to`; an error text, or empty when done.
QString copyInto(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    QFile out(to);
    // NewOnly: the copy is made by this call, never an existing file or link.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return out.errorString();
    // One buffer for the whole copy: a fresh megabyte per read would map and
    // unmap memory each time, which holds the process's memory map against
    // the UI thread's page faults.
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), kCopyChunk);
        if (read < 0) {
            const QString error = in.errorString();
            out.remove();
            return error;
        }
        if (read == 0) break;
        if (out.write(buffer.constData(), read) != read) {
            const QString error = out.errorString();
            out.remove();
            return error;
        }
    }
    out.close();
    return QString();
}

}  // namespace

QString DroppedFiles::temporaryFolder() {
    // QTemporaryDir makes its folder with mode 0700 and removes it when the
    // program's statics go away.
    static const std::unique_ptr<QTemporaryDir> folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvel-XXXXXX"));
    return folder->isValid() ? folder->path() : QString();
}

QString DroppedFiles::nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QStringList DroppedFiles::copyNow(const QStringList& paths, const QString& folder, const std::function<qint64()>& now) {
    QStringList copies;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        const QFileInfo info(path);
        if (info.isDir()) continue;
        QString error;
        const QString name = nameOf(path);
        if (folder.isEmpty()) {
            error = QStringLiteral("there is no temporary folder");
        } else if (name.isEmpty()) {
            error = QStringLiteral("the path names no file");
        } else {
            const QString target = folder + QStringLiteral("/dropped_") +
                                   QString::number(now ? now() : common::DateTime::now().microsecondsSinceEpoch()) +
                                   u'_' + QString::number(i) + u'_' + name;
            error = copyInto(path, target);
            if (error.isEmpty()) copies << target;
        }
        if (!error.isEmpty())
            common::log(QStringLiteral("could not read the dropped ") + path + QStringLiteral(": ") + error);
    }
    return copies;
}

QCoro::Task<QStringList> DroppedFiles::copy(QStringList paths) {
    const QString folder = temporaryFolder();
    co_return co_await QtConcurrent::run([paths, folder] { return copyNow(paths, folder); });
}

}  // namespace conversation
