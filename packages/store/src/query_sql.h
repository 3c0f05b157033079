#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "store/query.h"
#include "store/schema.h"
#include "store/value.h"

namespace store {

struct TableSql;

// The SQL of a query's conditions and order, with the values to bind in turn.
struct Clause {
    QString where;  // with " WHERE " when there are conditions
    QString order;
    QList<Value> binds;
};

Clause buildClause(const TableSpec& spec, const Query& query);

// SELECT of the id and every column of the rows a query selects, in order.
QByteArray selectRowsSql(const TableSql& sql, const Clause& clause);

}  // namespace store
