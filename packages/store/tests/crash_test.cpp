#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include "numbered_entry.h"
#include "store/box.h"
#include "testing/await.h"

using namespace store;
using store_test::NumberedEntry;
using store_test::numberedEntrySchema;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

constexpr int kRowsPerTransaction = 25;

// The transaction writer running on a store folder, with the numbers it has
// reported as committed.
class Writer {
public:
    explicit Writer(const QString& folder) {
        m_process.setProgram(QStringLiteral(STORE_TRANSACTION_WRITER));
        m_process.setArguments({folder, QString::number(kRowsPerTransaction)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }

    bool started() { return m_process.waitForStarted(5000); }
    // The last number reported so far (0 before the first).
    qint64 lastReported() {
        m_buffer += m_process.readAllStandardOutput();
        while (true) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end < 0) break;
            m_last = m_buffer.left(end).toLongLong();
            m_buffer.remove(0, end + 1);
        }
        return m_last;
    }
    void killAndWait() {
        m_process.kill();  // SIGKILL
        m_process.waitForFinished(5000);
    }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
    QByteArray m_buffer;
    qint64 m_last = 0;
};

// Every transaction in the store by number, with the parts it holds.
QMap<qint64, QList<qint64>> transactionsIn(const QString& folder) {
    auto db = await(Store::open(folder));
    QMap<qint64, QList<qint64>> byNumber;
    for (const NumberedEntry& e : await(Box<NumberedEntry>(db, numberedEntrySchema()).getAll()))
        byNumber[e.transaction] << e.part;
    return byNumber;
}

// Each transaction 1..n present once and whole; gives n.
qint64 checkWholeAndGapless(const QMap<qint64, QList<qint64>>& transactions) {
    QList<qint64> allParts;
    for (int p = 0; p < kRowsPerTransaction; ++p) allParts << p;
    qint64 expected = 1;
    for (auto it = transactions.cbegin(); it != transactions.cend(); ++it, ++expected) {
        EXPECT_EQ(it.key(), expected) << "a committed transaction is missing";
        EXPECT_EQ(it.value(), allParts) << "transaction " << it.key() << " is not whole";
    }
    return transactions.isEmpty() ? 0 : transactions.lastKey();
}

TEST(StoreCrashTest, AWriterKilledAtARandomMomentLosesNoCommittedTransactionAndLeavesNoPartOfOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("obx-crash"));
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    qint64 before = 0;
    for (int round = 0; round < 5; ++round) {
        Writer writer(folder);
        ASSERT_TRUE(writer.started());
        // Past the first commit of this run, then on for a random while.
        ASSERT_TRUE(processEventsUntil([&] { return writer.lastReported() > before; }));
        const int extra = std::uniform_int_distribution<int>(0, 150)(random);
        QElapsedTimer running;
        running.start();
        processEventsUntil([&] { return running.elapsed() >= extra; });
        writer.killAndWait();
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "round " << round;
        const qint64 reported = writer.lastReported();

        const qint64 stored = checkWholeAndGapless(transactionsIn(folder));
        // The transaction that committed just before the kill may not have
        // been reported yet.
        EXPECT_GE(stored, reported) << "round " << round;
        EXPECT_LE(stored, reported + 1) << "round " << round;
        EXPECT_GT(stored, before) << "round " << round;
        before = stored;
    }

    // The store takes writes again after the last kill.
    {
        auto db = await(Store::open(folder));
        QList<NumberedEntry> parts;
        for (int p = 0; p < kRowsPerTransaction; ++p) parts << NumberedEntry{0, before + 1, p};
        await(Box<NumberedEntry>(db, numberedEntrySchema()).putMany(parts));
    }
    EXPECT_EQ(checkWholeAndGapless(transactionsIn(folder)), before + 1);
}

}  // namespace
