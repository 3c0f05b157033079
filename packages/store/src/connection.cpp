/*
 * Opens the SQLite file, prepares and reuses statements, and makes a box's table, columns, indexes
 * and link tables the first time the box is asked for. General SQL goes through a cache that
 * shares ownership with its users, while the transaction bounds keep statements of their own
 * outside it. The SQL texts are remembered per box name. Since tables are made inside whatever
 * transaction is open, a rollback has to be followed by forgetTables().
 */
#include "connection.h"

#include <QSet>

#include "store/store_error.h"

namespace store {

void throwSqlite(sqlite3* db, const QString& context) {
    throw StoreError(context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

// Names cannot be bound as values, so they go into the SQL text, where a quote would end the name
// early and a NUL would cut off the text given to exec().
QString quoteIdentifier(const QString& name) {
    if (name.isEmpty() || name.contains(u'"') || name.contains(QChar(0)))
        throw StoreError(QStringLiteral("invalid name in schema: ") + name);
    return u'"' + name + u'"';
}

Statement::Statement(sqlite3* db, const QByteArray& sql) : m_db(db) {
    if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
        SQLITE_OK)
        throwSqlite(db, QStringLiteral("prepare"));
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

void Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(m_statement, index);
    } else if (auto i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_statement, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_statement, index, *d);
    } else if (auto b = std::get_if<bool>(&value)) {
        rc = sqlite3_bind_int(m_statement, index, *b ? 1 : 0);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        rc = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throwSqlite(m_db, QStringLiteral("bind"));
}

void Statement::bindInt(int index, qint64 value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) throwSqlite(m_db, QStringLiteral("bind"));
}

void Statement::bindText(int index, const QByteArray& utf8) {
    if (sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throwSqlite(m_db, QStringLiteral("bind"));
}

// An error leaves the statement without a reset, so the caller has to reset it, as StatementUse
// does when its scope unwinds.
bool Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throwSqlite(m_db, QStringLiteral("step"));
}

void Statement::run() {
    const int rc = sqlite3_step(m_statement);
    // The message is copied before the reset, which may change the connection's error state.
    // Resetting before the throw leaves the statement ready for its next run.
    const QString message = rc == SQLITE_DONE || rc == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_statement);
    if (!message.isNull()) throw StoreError(message);
}

qint64 Statement::columnInt(int column) const { return sqlite3_column_int64(m_statement, column); }

Value Statement::column(int column, ColumnType type) const {
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) return {};
    switch (type) {
        case ColumnType::Integer: return qint64(sqlite3_column_int64(m_statement, column));
        case ColumnType::Real: return sqlite3_column_double(m_statement, column);
        case ColumnType::Bool: return sqlite3_column_int64(m_statement, column) != 0;
        case ColumnType::Text: {
            // The text is fetched before its length: the fetch may convert the value to UTF-8, and
            // the byte count must be that of the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
        }
    }
    return {};
}

void Statement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::shared_ptr<Statement> StatementCache::get(sqlite3* db, const QByteArray& sql) {
    std::string key(sql.constData(), size_t(sql.size()));
    if (auto it = m_index.find(key); it != m_index.end()) {
        // splice moves the list node without copying it, so the iterator kept in m_index stays
        // valid.
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->second;
    }
    auto statement = std::make_shared<Statement>(db, sql);
    m_order.emplace_front(key, statement);
    m_index.emplace(std::move(key), m_order.begin());
    // With a capacity of 64, the 65th distinct text goes in at the front and the back entry
    // leaves. The index entry is erased first because its key is read from that back entry.
    while (size() > m_capacity) {
        // A statement still in use is finalized when its user lets it go.
        m_index.erase(m_order.back().first);
        m_order.pop_back();
    }
    return statement;
}

void StatementCache::clear() {
    m_index.clear();
    m_order.clear();
}

Connection::Connection(const QString& path) {
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. It carries the message and must
        // be closed here, as the destructor does not run after a throwing constructor.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
}

Connection::~Connection() {
    // Statements are finalized before the close, because sqlite3_close refuses to close a
    // connection that still has some. Left alone, these members would be destroyed only after this
    // body.
    m_begin.reset();
    m_beginImmediate.reset();
    m_commit.reset();
    m_rollback.reset();
    m_statements.clear();
    if (m_db) sqlite3_close(m_db);
}

void Connection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw StoreError(message);
    }
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// at the first write. Plain BEGIN takes no lock until the first access.
void Connection::begin(bool writable) {
    if (writable)
        stepOnce(m_beginImmediate, "BEGIN IMMEDIATE");
    else
        stepOnce(m_begin, "BEGIN");
}

void Connection::commit() { stepOnce(m_commit, "COMMIT"); }

void Connection::rollback() { stepOnce(m_rollback, "ROLLBACK"); }

void Connection::stepOnce(std::unique_ptr<Statement>& statement, const char* sql) {
    if (!statement) statement = std::make_unique<Statement>(m_db, QByteArray(sql));
    statement->run();
}

std::shared_ptr<Statement> Connection::statement(const QByteArray& sql) { return m_statements.get(m_db, sql); }

static const char* sqlType(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
        case ColumnType::Bool: return "INTEGER";
        case ColumnType::Real: return "REAL";
        case ColumnType::Text: return "TEXT";
    }
    return "";
}

// Only the name is the key, so the first spec seen for it decides the texts until forgetTables().
// The reference points into m_tables and may become invalid once another box is added.
const TableSql& Connection::table(const TableSpec& spec) {
    if (auto it = m_tables.constFind(spec.name); it != m_tables.cend()) return *it;

    const QString name = quoteIdentifier(spec.name);
    const QString id = quoteIdentifier(spec.idName);
    QStringList definitions{id + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (qsizetype i = 0; i < spec.columns.size(); ++i)
        definitions << quoteIdentifier(spec.columns[i]) + u' ' + QLatin1String(sqlType(spec.types[i]));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, definitions.join(u", ")).toUtf8().constData());

    // Properties added to the schema since the file was written become new columns.
    QSet<QString> existing;
    {
        Statement info(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(name).toUtf8());
        while (info.step()) existing.insert(std::get<QString>(info.column(1, ColumnType::Text)));
    }
    // If the file has the columns id and a, and the spec lists a and b, only b is added; rows
    // already stored read as NULL there.
    for (qsizetype i = 0; i < spec.columns.size(); ++i) {
        if (existing.contains(spec.columns[i])) continue;
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(name, quoteIdentifier(spec.columns[i]), QLatin1String(sqlType(spec.types[i])))
                 .toUtf8()
                 .constData());
    }

    // Comes after the new columns, since an index may name one of them.
    makeIndexes(spec);

    TableSql sql;
    sql.linkTables = makeLinkTables(spec);
    sql.quotedName = name;
    // The id leads, so for columns a and b the insert has three marks: 1 is the id, 2 is a and 3
    // is b.
    QStringList columns{id};
    for (const QString& c : spec.columns) columns << quoteIdentifier(c);
    sql.selectColumns = columns.join(u", ");
    QStringList marks(columns.size(), QStringLiteral("?"));
    sql.insert = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                     .arg(name, sql.selectColumns, marks.join(u", "))
                     .toUtf8();
    sql.get = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(sql.selectColumns, name, id).toUtf8();
    sql.remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, id).toUtf8();
    sql.removeAll = QStringLiteral("DELETE FROM %1").arg(name).toUtf8();
    // Stored last: a throw above leaves no entry, and the next call runs all the steps again.
    return *m_tables.insert(spec.name, sql);
}

void Connection::makeIndexes(const TableSpec& spec) {
    for (const Index& index : spec.indexes) {
        if (index.properties.isEmpty())
            throw StoreError(QStringLiteral("an index of %1 without properties").arg(spec.name));
        QStringList columns;
        for (const QString& property : index.properties) {
            if (spec.indexOf(property) == -2)
                throw StoreError(QStringLiteral("an index of %1 names no property %2").arg(spec.name, property));
            columns << quoteIdentifier(property);
        }
        // Named after its box and properties, so that a store opened again
        // finds the index it made before.
        const QString indexName = quoteIdentifier(spec.name + u'_' + index.properties.join(u'_'));
        // Properties a and b of a box note give note_a_b. A changed property list gives a new
        // name, and the old index is not dropped here.
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                 .arg(indexName, quoteIdentifier(spec.name), columns.join(u", "))
                 .toUtf8()
                 .constData());
    }
}

QHash<QString, LinkSql> Connection::makeLinkTables(const TableSpec& spec) {
    QHash<QString, LinkSql> tables;
    for (const QString& link : spec.links) {
        // One row per target: its holder, its place in the holder's list and its id.
        const QString table = quoteIdentifier(spec.name + u'.' + link);
        // Without a rowid the rows lie in key order, so a holder's targets sit together by
        // position. The key rejects a second target at a taken position, but one target may appear
        // at several.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (source INTEGER NOT NULL, position INTEGER NOT NULL, "
                            "target INTEGER NOT NULL, PRIMARY KEY (source, position)) WITHOUT ROWID")
                 .arg(table)
                 .toUtf8()
                 .constData());
        tables.insert(
            link,
            {table, QStringLiteral("INSERT INTO %1 (source, position, target) VALUES (?, ?, ?)").arg(table).toUtf8(),
             QStringLiteral("DELETE FROM %1 WHERE source = ?").arg(table).toUtf8()});
    }
    return tables;
}

// Inserts into the link tables do not change this value, as WITHOUT ROWID tables have no rowid;
// another insert into a box does.
qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

int Connection::changes() const { return sqlite3_changes(m_db); }

}  // namespace store
