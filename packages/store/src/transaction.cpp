/*
 * Carries out a store's reads and writes as SQL on one connection, inside a transaction that its
 * caller begins and ends. The methods take the table's SQL from the connection, get a statement,
 * bind its parameters and step through the result. Queries get their conditions and order from
 * buildClause, with the values to bind in placeholder order. Links live in tables of their own as
 * source, position and target; reading them joins the target table. The names of changed tables
 * gather in m_touched, which the store reads after the commit to choose the watchers to run.
 */
#include "store/transaction.h"

#include "connection.h"
#include "query_sql.h"
#include "store/store_error.h"

namespace store {

// Gives -1 for the id, -2 for a name the table lacks, and otherwise the position in `columns`. A
// test for below zero, as in texts(), therefore turns down both the id and unknown names.
int TableSpec::indexOf(const QString& property) const {
    if (property == idName) return -1;
    const qsizetype i = columns.indexOf(property);
    return i < 0 ? -2 : int(i);
}

namespace {

void bindAll(Statement& statement, const QList<Value>& binds) {
    // SQLite counts parameters from 1, so binds[0] goes to parameter 1.
    for (qsizetype i = 0; i < binds.size(); ++i) statement.bind(int(i + 1), binds[i]);
}

void removeLinksOf(Connection& connection, const LinkSql& link, qint64 source) {
    StatementUse remove(connection.statement(link.remove));
    remove->bindInt(1, source);
    remove->step();
}

// Throws for a link the table does not declare. The result refers into `sql` and is not a copy, so
// it is valid only as long as that entry is.
const LinkSql& linkSql(const TableSql& sql, const TableSpec& spec, const QString& link) {
    const auto it = sql.linkTables.constFind(link);
    if (it == sql.linkTables.cend()) throw StoreError(QStringLiteral("%1 has no link %2").arg(spec.name, link));
    return *it;
}

const QString& linkTable(const TableSql& sql, const TableSpec& spec, const QString& link) {
    return linkSql(sql, spec, link).table;
}

// The ids, each once, as one JSON array, bound as a single value and read
// back with json_each: one statement serves any number of ids.
QByteArray idArray(const QList<qint64>& ids) {
    QSet<qint64> seen;
    seen.reserve(ids.size());
    QByteArray out;
    out.reserve(ids.size() * 8 + 2);
    out += '[';
    for (qint64 id : ids) {
        if (seen.contains(id)) continue;
        seen.insert(id);
        // Before the first id only the bracket is there, so commas start with the second: 3, 5, 3
        // gives [3,5].
        if (out.size() > 1) out += ',';
        out += QByteArray::number(id);
    }
    out += ']';
    return out;
}

// "t."id", t."a", t."b"": the id and the columns of a box read as `t`.
QString targetColumns(const TableSpec& spec) {
    // The id comes first and the rest follow spec.columns; eachLinkedRow() reads them by position
    // and relies on this order.
    QStringList columns{QStringLiteral("t.") + quoteIdentifier(spec.idName)};
    for (const QString& c : spec.columns) columns << QStringLiteral("t.") + quoteIdentifier(c);
    return columns.join(QStringLiteral(", "));
}

// Goes straight after a column name; its one placeholder takes the text made by idArray().
const QString kInIds = QStringLiteral("IN (SELECT value FROM json_each(?))");

}  // namespace

void Transaction::requireWritable() const {
    if (!m_writable) throw StoreError(QStringLiteral("write in a read transaction"));
}

// Stores one row and returns its id, where id 0 asks for a new one. The values are bound by
// position, so they must follow the order of spec.columns.
qint64 Transaction::putRow(const TableSpec& spec, qint64 id, const QList<Value>& values) {
    requireWritable();
    const TableSql& sql = m_connection.table(spec);
    StatementUse insert(m_connection.statement(sql.insert));
    if (id == 0)
        insert->bind(1, Value{});
    else
        insert->bindInt(1, id);
    // Parameter 1 is the id, so values[0] goes to parameter 2.
    for (qsizetype i = 0; i < values.size(); ++i) insert->bind(int(i + 2), values[i]);
    insert->step();
    // With id 0 the number is known only after the step, and it must be read before another insert
    // on this connection changes it.
    const qint64 stored = id == 0 ? m_connection.lastInsertId() : id;
    // With any id but 0, `stored` is `id` itself, so this catches a put that left the id of a
    // Fixed table at 0: if SQLite stored the row as 12, then 12 != 0 and the put fails.
    if (spec.assignment == IdAssignment::Fixed && stored != id) {
        // The transaction is undone with this error, the new row with it.
        throw StoreError(QStringLiteral("Field %1.%2 is read-only (final or getter-only) and it was declared to be "
                                        "self-assigned. However, the currently inserted object (.%2=%3) doesn't "
                                        "match the inserted ID (ID %4). You must assign an ID before calling "
                                        "[box.put()].")
                             .arg(spec.name, spec.idName)
                             .arg(id)
                             .arg(stored));
    }
    m_touched.insert(spec.name);
    return stored;
}

std::optional<Row> Transaction::getRow(const TableSpec& spec, qint64 id) {
    const TableSql& sql = m_connection.table(spec);
    StatementUse get(m_connection.statement(sql.get));
    get->bindInt(1, id);
    if (!get->step()) return std::nullopt;
    Row row;
    row.id = get->columnInt(0);
    row.values.reserve(spec.columns.size());
    // Result column 0 is the id, so spec column i is read at i + 1. Its type comes from
    // spec.types, which has to run parallel to spec.columns.
    for (qsizetype i = 0; i < spec.columns.size(); ++i) row.values << get->column(int(i + 1), spec.types[i]);
    return row;
}

QList<Row> Transaction::selectRows(const TableSpec& spec, const Query& query) {
    QList<Row> rows;
    // The Row takes its own copy of `values`, because eachRow() clears and refills that list for
    // the next row.
    eachRow(spec, query, [&rows](qint64 id, const QList<Value>& values) { rows << Row{id, values}; });
    return rows;
}

// Hands out rows one at a time, so a large result need not be held whole. The callback runs while
// the statement is still being stepped, and its list is reused, so it must copy what it wants to
// keep.
void Transaction::eachRow(const TableSpec& spec, const Query& query,
                          const std::function<void(qint64 id, const QList<Value>& values)>& row) {
    const TableSql& sql = m_connection.table(spec);
    const Clause clause = buildClause(spec, query);
    StatementUse select(m_connection.statement(selectRowsSql(sql, clause)));
    bindAll(*select, clause.binds);
    QList<Value> values;
    values.reserve(spec.columns.size());
    while (select->step()) {
        values.clear();
        for (qsizetype i = 0; i < spec.columns.size(); ++i) values << select->column(int(i + 1), spec.types[i]);
        row(select->columnInt(0), values);
    }
}

QList<qint64> Transaction::findIds(const TableSpec& spec, const Query& query) {
    const TableSql& sql = m_connection.table(spec);
    const Clause clause = buildClause(spec, query);
    // clause.order comes last because it also carries the query's limit and offset, which SQL
    // wants at the end.
    StatementUse select(m_connection.statement((QStringLiteral("SELECT ") + quoteIdentifier(spec.idName) +
                                                QStringLiteral(" FROM ") + sql.quotedName + clause.where + clause.order)
                                                   .toUtf8()));
    bindAll(*select, clause.binds);
    QList<qint64> ids;
    while (select->step()) ids << select->columnInt(0);
    return ids;
}

QStringList Transaction::texts(const TableSpec& spec, const Query& query, const QString& property) {
    const int column = spec.indexOf(property);
    // The sign is tested first, so spec.types is not indexed with -1 or -2.
    if (column < 0 || spec.types[column] != ColumnType::Text)
        throw StoreError(QStringLiteral("%1 has no text property %2").arg(spec.name, property));
    const TableSql& sql = m_connection.table(spec);
    const Clause clause = buildClause(spec, query);
    StatementUse select(m_connection.statement((QStringLiteral("SELECT ") + quoteIdentifier(property) +
                                                QStringLiteral(" FROM ") + sql.quotedName + clause.where + clause.order)
                                                   .toUtf8()));
    bindAll(*select, clause.binds);
    QStringList texts;
    while (select->step()) {
        const Value value = select->column(0, ColumnType::Text);
        // A null becomes a null QString instead of being skipped, so the list has one entry for
        // each selected row.
        texts << (isNull(value) ? QString() : std::get<QString>(value));
    }
    return texts;
}

qint64 Transaction::count(const TableSpec& spec, const Query& query) {
    const TableSql& sql = m_connection.table(spec);
    Clause clause = buildClause(spec, query);
    // A limit beside COUNT(*) would apply to the single row holding the count, so the limited
    // query goes into a subquery: 10 matching rows with a limit of 3 count as 3.
    if (query.limitCount() || query.offsetCount()) {
        // Count what the limited query would give.
        StatementUse select(m_connection.statement((QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") +
                                                    sql.quotedName + clause.where + clause.order + u')')
                                                       .toUtf8()));
        bindAll(*select, clause.binds);
        select->step();
        return select->columnInt(0);
    }
    // Without a limit or offset the order cannot change the number of rows, so it is left out.
    StatementUse select(
        m_connection.statement((QStringLiteral("SELECT COUNT(*) FROM ") + sql.quotedName + clause.where).toUtf8()));
    bindAll(*select, clause.binds);
    select->step();
    return select->columnInt(0);
}

// Replaces the whole list of links: the old ones of `id` go first, then each target is added with
// its position, counted from 0. An empty list just leaves the row without links.
void Transaction::setLinks(const TableSpec& source, const QString& link, qint64 id, const QList<qint64>& targets) {
    requireWritable();
    const LinkSql& sql = linkSql(m_connection.table(source), source, link);
    removeLinksOf(m_connection, sql, id);
    for (qsizetype position = 0; position < targets.size(); ++position) {
        StatementUse insert(m_connection.statement(sql.insert));
        insert->bindInt(1, id);
        insert->bindInt(2, position);
        insert->bindInt(3, targets[position]);
        insert->step();
    }
    // Marks the source table even when the new list equals the old one; the target table is not
    // marked.
    m_touched.insert(source.name);
}

// Gives the ids by position. If a row links to 4, 9 and 6 and row 9 has been removed, the result
// is 4, 6.
QList<qint64> Transaction::linkedIds(const TableSpec& source, const QString& link, qint64 id, const TableSpec& target) {
    const QString& table = linkTable(m_connection.table(source), source, link);
    const TableSql& targetSql = m_connection.table(target);
    // Joined with the target box, so that removed targets drop out.
    StatementUse select(m_connection.statement(QStringLiteral("SELECT l.target FROM %1 l JOIN %2 t ON t.%3 = l.target "
                                                              "WHERE l.source = ? ORDER BY l.position")
                                                   .arg(table, targetSql.quotedName, quoteIdentifier(target.idName))
                                                   .toUtf8()));
    select->bindInt(1, id);
    QList<qint64> ids;
    while (select->step()) ids << select->columnInt(0);
    return ids;
}

// Calls `row` by ascending source id, whatever the order of `ids`, and by position within one
// source. A source with no remaining targets gets no call. As in eachRow(), the list passed on is
// reused.
void Transaction::eachLinkedRow(const TableSpec& source, const QString& link, const QList<qint64>& ids,
                                const TableSpec& target,
                                const std::function<void(qint64 source, qint64 id, const QList<Value>& values)>& row) {
    // With no ids nothing is looked up, so an unknown link name does not throw here.
    if (ids.isEmpty()) return;
    const QString& table = linkTable(m_connection.table(source), source, link);
    const TableSql& targetSql = m_connection.table(target);
    // Joined with the target box, so that removed targets drop out.
    StatementUse select(m_connection.statement(
        QStringLiteral("SELECT l.source, %1 FROM %2 l JOIN %3 t ON t.%4 = l.target WHERE l.source %5 "
                       "ORDER BY l.source, l.position")
            .arg(targetColumns(target), table, targetSql.quotedName, quoteIdentifier(target.idName), kInIds)
            .toUtf8()));
    select->bindText(1, idArray(ids));
    QList<Value> values;
    values.reserve(target.columns.size());
    while (select->step()) {
        values.clear();
        // Columns 0 and 1 are the source and target ids, so the target's own columns start at 2.
        for (qsizetype i = 0; i < target.columns.size(); ++i) values << select->column(int(i + 2), target.types[i]);
        row(select->columnInt(0), select->columnInt(1), values);
    }
}

QHash<qint64, qint64> Transaction::linkCounts(const TableSpec& source, const QString& link, const QList<qint64>& ids,
                                              const TableSpec& target) {
    // A source with no remaining targets forms no group and so has no entry; QHash::value() gives
    // 0 for it.
    QHash<qint64, qint64> out;
    if (ids.isEmpty()) return out;
    const QString& table = linkTable(m_connection.table(source), source, link);
    const TableSql& targetSql = m_connection.table(target);
    StatementUse select(m_connection.statement(
        QStringLiteral("SELECT l.source, COUNT(*) FROM %1 l JOIN %2 t ON t.%3 = l.target WHERE l.source %4 "
                       "GROUP BY l.source")
            .arg(table, targetSql.quotedName, quoteIdentifier(target.idName), kInIds)
            .toUtf8()));
    select->bindText(1, idArray(ids));
    while (select->step()) out.insert(select->columnInt(0), select->columnInt(1));
    return out;
}

// The statement has no ORDER BY, so match the rows by their id and not by their place in `ids`.
// Ids without a row are left out, and a repeated id gives one row.
QList<Row> Transaction::rowsWithIds(const TableSpec& spec, const QList<qint64>& ids) {
    QList<Row> rows;
    if (ids.isEmpty()) return rows;
    const TableSql& sql = m_connection.table(spec);
    StatementUse select(
        m_connection.statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                                   .arg(sql.selectColumns, sql.quotedName, quoteIdentifier(spec.idName), kInIds)
                                   .toUtf8()));
    select->bindText(1, idArray(ids));
    while (select->step()) {
        Row row;
        row.id = select->columnInt(0);
        row.values.reserve(spec.columns.size());
        for (qsizetype i = 0; i < spec.columns.size(); ++i) row.values << select->column(int(i + 1), spec.types[i]);
        rows << std::move(row);
    }
    return rows;
}

bool Transaction::remove(const TableSpec& spec, qint64 id) {
    requireWritable();
    const TableSql& sql = m_connection.table(spec);
    StatementUse remove(m_connection.statement(sql.remove));
    remove->bindInt(1, id);
    remove->step();
    // Read before the links are deleted, since those deletes would replace the count.
    const bool removed = m_connection.changes() > 0;
    // Links that start at this id go even if it had no row. Links from other rows to it stay in
    // their tables, and the joins leave them out on reading.
    for (const LinkSql& link : sql.linkTables) removeLinksOf(m_connection, link, id);
    if (removed) m_touched.insert(spec.name);
    return removed;
}

qsizetype Transaction::removeMany(const TableSpec& spec, const QList<qint64>& ids) {
    qsizetype removed = 0;
    // A repeated id counts once, because its second remove() finds no row: 3, 3 gives 1.
    for (qint64 id : ids) removed += remove(spec, id) ? 1 : 0;
    return removed;
}

qsizetype Transaction::removeAll(const TableSpec& spec) {
    requireWritable();
    const TableSql& sql = m_connection.table(spec);
    StatementUse remove(m_connection.statement(sql.removeAll));
    remove->step();
    // Taken before the link tables are emptied, for the same reason as in remove().
    const qsizetype removed = m_connection.changes();
    for (const LinkSql& link : sql.linkTables)
        m_connection.exec(QStringLiteral("DELETE FROM %1").arg(link.table).toUtf8().constData());
    if (removed > 0) m_touched.insert(spec.name);
    return removed;
}

}  // namespace store
