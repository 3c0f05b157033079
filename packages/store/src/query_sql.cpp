/*
 * Turns a Query into SQL text with a ? for each bound value, plus the list of values to bind.
 * Names are checked against the spec and quoted, and values stay out of the text, so the same
 * conditions with other values can reuse a prepared statement. The binds follow the order of the
 * marks, WHERE first and LIMIT last, so both parts of a clause belong together.
 */
#include "query_sql.h"

#include <QStringList>

#include "connection.h"
#include "store/store_error.h"

namespace store {

namespace {

QString columnFor(const TableSpec& spec, const QString& property) {
    if (spec.indexOf(property) == -2)
        throw StoreError(QStringLiteral("%1 has no property %2").arg(spec.name, property));
    return quoteIdentifier(property);
}

}  // namespace

Clause buildClause(const TableSpec& spec, const Query& query) {
    using Op = Condition::Op;
    Clause clause;
    QStringList parts;
    for (const Condition& c : query.conditions()) {
        const QString column = columnFor(spec, c.property);
        switch (c.op) {
            case Op::Equal:
                // An unset value selects the unset rows.
                if (isNull(c.value))
                    parts << column + QStringLiteral(" IS NULL");
                else
                    parts << column + QStringLiteral(" = ?"), clause.binds << c.value;
                break;
            // IS NOT also selects the unset rows, which <> would leave out because comparing with
            // NULL gives NULL.
            case Op::NotEqual:
                if (isNull(c.value))
                    parts << column + QStringLiteral(" IS NOT NULL");
                else
                    parts << QStringLiteral("%1 IS NOT ?").arg(column), clause.binds << c.value;
                break;
            // An unset value in these four comparisons selects no rows, as comparing with NULL is
            // never true.
            case Op::Less: parts << column + QStringLiteral(" < ?"), clause.binds << c.value; break;
            case Op::LessOrEqual: parts << column + QStringLiteral(" <= ?"), clause.binds << c.value; break;
            case Op::Greater: parts << column + QStringLiteral(" > ?"), clause.binds << c.value; break;
            case Op::GreaterOrEqual: parts << column + QStringLiteral(" >= ?"), clause.binds << c.value; break;
            case Op::IsNull: parts << column + QStringLiteral(" IS NULL"); break;
            case Op::NotNull: parts << column + QStringLiteral(" IS NOT NULL"); break;
            case Op::Contains: parts << QStringLiteral("instr(%1, ?) > 0").arg(column), clause.binds << c.value; break;
            case Op::In: {
                // 0 is false, and since the parts are joined by AND the whole query then selects
                // nothing.
                if (c.values.isEmpty()) {
                    parts << QStringLiteral("0");
                    break;
                }
                parts << QStringLiteral("%1 IN (%2)")
                             .arg(column, QStringList(c.values.size(), QStringLiteral("?")).join(u','));
                clause.binds << c.values;
                break;
            }
        }
    }
    if (!parts.isEmpty()) clause.where = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    QStringList order;
    for (const auto& o : query.order())
        order << columnFor(spec, o.property) + (o.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // The id breaks ties, so rows with equal sort values keep one order and pages cut from
    // unchanged data do not overlap.
    order << quoteIdentifier(spec.idName) + QStringLiteral(" ASC");
    clause.order = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // SQLite takes OFFSET only after a LIMIT, and -1 means no limit: an offset of 20 alone binds
    // -1 and 20.
    if (query.limitCount() || query.offsetCount()) {
        clause.order += QStringLiteral(" LIMIT ? OFFSET ?");
        clause.binds << Value(query.limitCount().value_or(-1)) << Value(query.offsetCount().value_or(0));
    }
    return clause;
}

QByteArray selectRowsSql(const TableSql& sql, const Clause& clause) {
    return (QStringLiteral("SELECT ") + sql.selectColumns + QStringLiteral(" FROM ") + sql.quotedName + clause.where +
            clause.order)
        .toUtf8();
}

}  // namespace store
