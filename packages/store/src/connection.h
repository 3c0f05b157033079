#pragma once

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
    // Steps once: true while a row is ready.
    bool step();
    qint64 columnInt(int column) const;
    Value column(int column, ColumnType type) const;
    void reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// Resets a statement when the scope ends, so that it can be reused.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : m_statement(statement) {}
    ~StatementUse() { m_statement.reset(); }
    Statement* operator->() { return &m_statement; }

private:
    Statement& m_statement;
};

// The SQL texts of one box, made once.
struct TableSql {
    QByteArray insert;      // INSERT OR REPLACE ... VALUES (?, ...)
    QByteArray get;         // SELECT id, columns WHERE id = ?
    QByteArray remove;      // DELETE WHERE id = ?
    QByteArray removeAll;   // DELETE
    QString selectColumns;  // "id", "a", "b"
    QString quotedName;
};

// The SQLite connection of one store. Used on the store's thread only.
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();

    void exec(const char* sql);
    Statement& statement(const QByteArray& sql);
    // Makes the box's table (and columns added since) on first use.
    const TableSql& table(const TableSpec& spec);

    // After a rollback: tables made in the undone transaction are gone again.
    void forgetTables() { m_tables.clear(); }

    qint64 lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_statements;
    QHash<QString, TableSql> m_tables;
};

QString quoteIdentifier(const QString& name);
[[noreturn]] void throwSqlite(sqlite3* db, const QString& context);

}  // namespace store
