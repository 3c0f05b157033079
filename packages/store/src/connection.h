#pragma once

#include <list>
#include <memory>
#include <unordered_map>

#include <sqlite3.h>
#include <QHash>
#include <QString>

#include "store/schema.h"
#include "store/value.h"

namespace store {

// One prepared statement, kept and reused by its connection.
class Statement {
public:
    Statement(sqlite3* db, const QByteArray& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const Value& value);  // 1-based
    void bindInt(int index, qint64 value);
    void bindText(int index, const QByteArray& utf8);
    // Steps once: true while a row is ready.
    bool step();
    // Runs a statement that gives no rows and resets it, however it ends;
    // an error is thrown with SQLite's message alone.
    void run();
    qint64 columnInt(int column) const;
    Value column(int column, ColumnType type) const;
    void reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// Holds a statement while it runs and resets it when the scope ends, so that
// it can be reused. Holding it keeps it alive even when the cache lets it go.
class StatementUse {
public:
    explicit StatementUse(std::shared_ptr<Statement> statement) : m_statement(std::move(statement)) {}
    ~StatementUse() { m_statement->reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() { return m_statement.get(); }
    Statement& operator*() { return *m_statement; }

private:
    std::shared_ptr<Statement> m_statement;
};

// The prepared statements of one connection, by SQL text, at most `capacity`
// of them: the one used longest ago is finalized to make room. Queries build
// their SQL from their conditions, so without a bound every distinct query
// would keep a statement for the life of the store.
class StatementCache {
public:
    explicit StatementCache(qsizetype capacity) : m_capacity(capacity) {}

    std::shared_ptr<Statement> get(sqlite3* db, const QByteArray& sql);
    qsizetype size() const { return qsizetype(m_order.size()); }
    qsizetype capacity() const { return m_capacity; }
    void clear();

private:
    using Entry = std::pair<std::string, std::shared_ptr<Statement>>;
    qsizetype m_capacity;
    std::list<Entry> m_order;  // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

// The SQL texts of one to-many link's table, made once.
struct LinkSql {
    QString table;      // quoted
    QByteArray insert;  // INSERT (source, position, target)
    QByteArray remove;  // DELETE WHERE source = ?
};

// The SQL texts of one box, made once.
struct TableSql {
    QByteArray insert;      // INSERT OR REPLACE ... VALUES (?, ...)
    QByteArray get;         // SELECT id, columns WHERE id = ?
    QByteArray remove;      // DELETE WHERE id = ?
    QByteArray removeAll;   // DELETE
    QString selectColumns;  // "id", "a", "b"
    QString quotedName;
    QHash<QString, LinkSql> linkTables;  // by the to-many link's name
};

// The SQLite connection of one store. Used on the store's thread only.
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();

    // How many prepared statements a connection keeps.
    static constexpr qsizetype kStatementCacheSize = 64;

    void exec(const char* sql);
    // A transaction's bounds, through statements prepared once (every
    // operation of the store runs one or two transactions).
    void begin(bool writable);
    void commit();
    void rollback();
    std::shared_ptr<Statement> statement(const QByteArray& sql);
    const StatementCache& statements() const { return m_statements; }
    // Makes the box's table (and columns added since) on first use.
    const TableSql& table(const TableSpec& spec);

    // After a rollback: tables made in the undone transaction are gone again.
    void forgetTables() { m_tables.clear(); }

    qint64 lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }

private:
    void makeIndexes(const TableSpec& spec);
    QHash<QString, LinkSql> makeLinkTables(const TableSpec& spec);

    void stepOnce(std::unique_ptr<Statement>& statement, const char* sql);

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statement> m_begin;
    std::unique_ptr<Statement> m_beginImmediate;
    std::unique_ptr<Statement> m_commit;
    std::unique_ptr<Statement> m_rollback;
    StatementCache m_statements{kStatementCacheSize};
    QHash<QString, TableSql> m_tables;
};

QString quoteIdentifier(const QString& name);
[[noreturn]] void throwSqlite(sqlite3* db, const QString& context);

}  // namespace store
