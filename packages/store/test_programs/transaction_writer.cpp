// Writes numbered transactions to a store until it is killed, for the crash
// test. Usage: transaction_writer FOLDER ROWS
// It goes on from the highest number already in the store and, after each
// commit, prints the transaction's number on a line of its own.
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>

#include "numbered_entry.h"
#include "store/box.h"

using store_test::NumberedEntry;
using store_test::numberedEntrySchema;

namespace {

// One short write per line, so that a reader never sees half a number.
void report(qint64 transaction) {
    const QByteArray line = QByteArray::number(transaction) + '\n';
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size()) std::_Exit(3);
}

QCoro::Task<> writeUntilKilled(QString folder, int rows) {
    try {
        auto db = co_await store::Store::open(folder);
        store::Box<NumberedEntry> box(db, numberedEntrySchema());
        const auto last = co_await box.findFirst(store::Query().orderBy(QStringLiteral("transaction"), true));
        for (qint64 n = last ? last->transaction + 1 : 1;; ++n) {
            QList<NumberedEntry> parts;
            for (int p = 0; p < rows; ++p) parts << NumberedEntry{0, n, p};
            co_await box.putMany(parts);
            report(n);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "transaction_writer: %s\n", error.what());
        std::_Exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: transaction_writer FOLDER ROWS\n");
        return 1;
    }
    auto writing = writeUntilKilled(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toInt());
    return app.exec();
}
