#pragma once

#include <memory>

#include "store/store.h"

namespace store {

// The objects of one kind in a store, each operation its own transaction.
// For several operations in one transaction use Store::write() with the
// Transaction's methods.
template <class T>
class Box {
public:
    Box(std::shared_ptr<Store> store, const EntitySchema<T>& schema) : m_store(std::move(store)), m_schema(&schema) {}

    Store& store() const { return *m_store; }
    const EntitySchema<T>& schema() const { return *m_schema; }

    // Gives the object's id (a new one for a store-assigned id of 0).
    QCoro::Task<qint64> put(T object) {
        return m_store->write(
            [s = m_schema, object = std::move(object)](Transaction& tx) mutable { return tx.put(*s, object); });
    }
    // All objects in one transaction: all are written or none.
    QCoro::Task<QList<qint64>> putMany(QList<T> objects) {
        return m_store->write(
            [s = m_schema, objects = std::move(objects)](Transaction& tx) mutable { return tx.putMany(*s, objects); });
    }
    QCoro::Task<std::optional<T>> get(qint64 id) {
        return m_store->read([s = m_schema, id](Transaction& tx) { return tx.get(*s, id); });
    }
    QCoro::Task<QList<T>> getAll() {
        return m_store->read([s = m_schema](Transaction& tx) { return tx.getAll(*s); });
    }
    QCoro::Task<QList<T>> find(Query query) {
        return m_store->read([s = m_schema, query = std::move(query)](Transaction& tx) { return tx.find(*s, query); });
    }
    QCoro::Task<std::optional<T>> findFirst(Query query = {}) {
        return m_store->read(
            [s = m_schema, query = std::move(query)](Transaction& tx) { return tx.findFirst(*s, query); });
    }
    QCoro::Task<QList<qint64>> findIds(Query query = {}) {
        return m_store->read(
            [s = m_schema, query = std::move(query)](Transaction& tx) { return tx.findIds(s->spec(), query); });
    }
    QCoro::Task<qint64> count(Query query = {}) {
        return m_store->read(
            [s = m_schema, query = std::move(query)](Transaction& tx) { return tx.count(s->spec(), query); });
    }
    QCoro::Task<bool> remove(qint64 id) {
        return m_store->write([s = m_schema, id](Transaction& tx) { return tx.remove(s->spec(), id); });
    }
    QCoro::Task<qsizetype> removeMany(QList<qint64> ids) {
        return m_store->write(
            [s = m_schema, ids = std::move(ids)](Transaction& tx) { return tx.removeMany(s->spec(), ids); });
    }
    QCoro::Task<qsizetype> removeAll() {
        return m_store->write([s = m_schema](Transaction& tx) { return tx.removeAll(s->spec()); });
    }
    common::Stream<QList<T>> watch(Query query = {}) { return m_store->watch(*m_schema, std::move(query)); }
    // The query's result as `read(Transaction&, QList<T>&)` makes it, on the
    // store's thread (see Store::watch).
    template <class F>
    auto watch(Query query, F read) {
        return m_store->watch(*m_schema, std::move(query), std::move(read));
    }

private:
    std::shared_ptr<Store> m_store;
    const EntitySchema<T>* m_schema;
};

}  // namespace store
