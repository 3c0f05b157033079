#pragma once

#include <functional>

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "store/query.h"
#include "store/schema.h"
#include "store/value.h"

namespace store {

class Connection;

// One stored row: its id and its property values in schema order.
struct Row {
    qint64 id = 0;
    QList<Value> values;
};

// The work of one transaction, handed to the function given to
// Store::write() or Store::read(). It runs on the store's thread and is
// valid only inside that function. Errors are thrown as StoreError and undo
// the whole transaction.
class Transaction {
public:
    Transaction(Connection& connection, bool writable) : m_connection(connection), m_writable(writable) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isWritable() const { return m_writable; }
    // The boxes this transaction changed.
    const QSet<QString>& touched() const { return m_touched; }

    // Inserts the object, or replaces the one with its id. A store-assigned
    // id of 0 is replaced by a new id, written into the object; a fixed id of
    // 0 fails. Gives the object's id.
    template <class T>
    qint64 put(const EntitySchema<T>& schema, T& object) {
        const qint64 id = putRow(schema.spec(), schema.idOf(object), schema.values(object));
        schema.setId(object, id);
        schema.saveLinks(*this, id, object);
        return id;
    }
    template <class T>
    QList<qint64> putMany(const EntitySchema<T>& schema, QList<T>& objects) {
        QList<qint64> ids;
        ids.reserve(objects.size());
        for (T& object : objects) ids << put(schema, object);
        return ids;
    }

    // Objects are read with the targets of their links filled in (see
    // store/links.h), each link for all the objects read in one query; the
    // targets' own to-many links are counted, not read, and their to-one
    // links keep only their ids.
    template <class T>
    std::optional<T> get(const EntitySchema<T>& schema, qint64 id) {
        auto object = getWithoutLinks(schema, id);
        if (object) schema.resolveLinks(*this, QList<T*>{&*object});
        return object;
    }
    template <class T>
    std::optional<T> getWithoutLinks(const EntitySchema<T>& schema, qint64 id) {
        auto row = getRow(schema.spec(), id);
        if (!row) return std::nullopt;
        return schema.make(row->id, row->values);
    }
    template <class T>
    QList<T> find(const EntitySchema<T>& schema, const Query& query = {}) {
        QList<T> out;
        eachRow(schema.spec(), query, [&](qint64 id, const QList<Value>& values) { out << schema.make(id, values); });
        resolveLinks(schema, out);
        return out;
    }
    // Reads the links of objects read before (for example the targets of
    // another link, which come with their links only counted), each link for
    // all of them in one query.
    template <class T>
    void resolveLinks(const EntitySchema<T>& schema, QList<T>& objects) {
        QList<T*> pointers;
        pointers.reserve(objects.size());
        for (T& object : objects) pointers << &object;
        schema.resolveLinks(*this, pointers);
    }
    template <class T>
    void resolveLinks(const EntitySchema<T>& schema, const QList<T*>& objects) {
        schema.resolveLinks(*this, objects);
    }
    template <class T>
    QList<T> getAll(const EntitySchema<T>& schema) {
        return find(schema);
    }
    template <class T>
    std::optional<T> findFirst(const EntitySchema<T>& schema, Query query = {}) {
        auto rows = find(schema, query.limit(1));
        if (rows.isEmpty()) return std::nullopt;
        return rows.first();
    }

    QList<qint64> findIds(const TableSpec& spec, const Query& query = {});
    // One text property of the rows the query selects, in its order (an unset
    // value reads as an empty text), without reading the other columns.
    QStringList texts(const TableSpec& spec, const Query& query, const QString& property);
    qint64 count(const TableSpec& spec, const Query& query = {});
    bool remove(const TableSpec& spec, qint64 id);
    qsizetype removeMany(const TableSpec& spec, const QList<qint64>& ids);
    qsizetype removeAll(const TableSpec& spec);

    // The ordered targets of the object `source` in the to-many link `link`
    // of its box: replaced as a whole, read back without the ids whose
    // objects are no longer in `target`.
    void setLinks(const TableSpec& source, const QString& link, qint64 id, const QList<qint64>& targets);
    QList<qint64> linkedIds(const TableSpec& source, const QString& link, qint64 id, const TableSpec& target);
    // The same for many holders in one query: calls `row` for each target
    // row of each holder, holder by holder and in order, reusing one value
    // list; holders without targets are not called for.
    void eachLinkedRow(const TableSpec& source, const QString& link, const QList<qint64>& ids, const TableSpec& target,
                       const std::function<void(qint64 source, qint64 id, const QList<Value>& values)>& row);
    // How many targets each holder links, without reading them.
    QHash<qint64, qint64> linkCounts(const TableSpec& source, const QString& link, const QList<qint64>& ids,
                                     const TableSpec& target);
    // The rows with the given ids, in one query, in no particular order.
    QList<Row> rowsWithIds(const TableSpec& spec, const QList<qint64>& ids);

    // The untyped forms the templates above build on.
    qint64 putRow(const TableSpec& spec, qint64 id, const QList<Value>& values);
    std::optional<Row> getRow(const TableSpec& spec, qint64 id);
    QList<Row> selectRows(const TableSpec& spec, const Query& query);
    // Calls `row` for each result in order, reusing one value list.
    void eachRow(const TableSpec& spec, const Query& query,
                 const std::function<void(qint64 id, const QList<Value>& values)>& row);

private:
    void requireWritable() const;

    Connection& m_connection;
    bool m_writable;
    QSet<QString> m_touched;
};

}  // namespace store
