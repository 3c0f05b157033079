#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "connection.h"

using namespace store;

namespace {

// A connection on a file in a temporary folder with a table t(x) of 1..5.
class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_connection = std::make_unique<Connection>(m_dir.filePath(QStringLiteral("data.db")));
        m_connection->exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3), (4), (5)");
    }

    // The statements SQLite holds prepared on the connection, counted by
    // SQLite itself rather than by the cache.
    int preparedOnTheConnection() const {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(m_connection->handle(), nullptr); s;
             s = sqlite3_next_stmt(m_connection->handle(), s))
            ++n;
        return n;
    }

    // Runs a distinct statement `n` times over, each with a text of its own.
    void runDistinct(int from, int n) {
        for (int i = from; i < from + n; ++i) {
            StatementUse use(m_connection->statement(QByteArray("SELECT x + ") + QByteArray::number(i) + " FROM t"));
            ASSERT_TRUE(use->step());
            EXPECT_EQ(use->columnInt(0), 1 + i);
        }
    }

    QList<qint64> steps(StatementUse& use, int most = 100) {
        QList<qint64> out;
        while (out.size() < most && use->step()) out << use->columnInt(0);
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_connection;
};

constexpr const char* kAtLeast = "SELECT x FROM t WHERE x >= ? ORDER BY x";

TEST_F(StatementCacheTest, ManyDistinctQueriesKeepTheCacheAtItsBoundAndFinalizeTheEvicted) {
    const int bound = int(Connection::kStatementCacheSize);
    runDistinct(0, bound * 3);
    EXPECT_EQ(m_connection->statements().size(), bound);
    EXPECT_EQ(preparedOnTheConnection(), bound);

    // The most recently used statement is still cached: using it again
    // prepares nothing new, while an evicted one comes back prepared anew.
    const auto recent =
        m_connection->statement(QByteArray("SELECT x + ") + QByteArray::number(bound * 3 - 1) + " FROM t");
    EXPECT_EQ(m_connection->statement(QByteArray("SELECT x + ") + QByteArray::number(bound * 3 - 1) + " FROM t"),
              recent);
    runDistinct(0, 1);
    EXPECT_EQ(m_connection->statements().size(), bound);
    EXPECT_EQ(preparedOnTheConnection(), bound);
}

TEST_F(StatementCacheTest, AReusedStatementStartsOverWithOnlyItsNewBindings) {
    {
        StatementUse first(m_connection->statement(kAtLeast));
        first->bindInt(1, 2);
        EXPECT_EQ(steps(first, 1), QList<qint64>{2});  // left after one row
    }
    {
        StatementUse second(m_connection->statement(kAtLeast));
        second->bindInt(1, 4);
        EXPECT_EQ(steps(second), (QList<qint64>{4, 5}));
    }
    {
        // No binding this time: the old one is cleared, so x >= NULL holds nowhere.
        StatementUse unbound(m_connection->statement(kAtLeast));
        EXPECT_EQ(steps(unbound), QList<qint64>{});
    }
}

TEST_F(StatementCacheTest, AStatementEvictedWhileInUseRunsOnAndIsFinalizedWhenLetGo) {
    {
        StatementUse held(m_connection->statement(kAtLeast));
        held->bindInt(1, 1);
        EXPECT_EQ(steps(held, 2), (QList<qint64>{1, 2}));
        runDistinct(0, int(Connection::kStatementCacheSize));  // pushes `held` out of the cache
        EXPECT_EQ(preparedOnTheConnection(), Connection::kStatementCacheSize + 1);
        EXPECT_EQ(steps(held), (QList<qint64>{3, 4, 5}));
    }
    EXPECT_EQ(preparedOnTheConnection(), Connection::kStatementCacheSize);

    // Asked for again, it is prepared anew and runs from the start.
    StatementUse again(m_connection->statement(kAtLeast));
    again->bindInt(1, 3);
    EXPECT_EQ(steps(again), (QList<qint64>{3, 4, 5}));
}

}  // namespace
