/*
 * Caches the account's sessions in the local database, and lets callers watch, replace or remove
 * them. A sync swaps the whole set in one transaction, so watchers go from the old list to the new
 * one. Nothing here calls the server; revoking only drops the local rows.
 */
#include "super_data/local/device_manager_locale_source.h"

namespace super_data {

using store::Condition;
using store::Query;

DeviceManagerLocaleSourceImpl::DeviceManagerLocaleSourceImpl(std::shared_ptr<store::Store> store)
    : m_store(store), m_sessionBox(store, AccountSessionBox::schema()) {}

common::Stream<QList<AccountSessionBox>> DeviceManagerLocaleSourceImpl::streamUserSessions() {
    return m_sessionBox.watch();
}

QCoro::Task<> DeviceManagerLocaleSourceImpl::syncUserSessions(QList<AccountSessionBox> rows) {
    auto db = m_store;
    // A failure undoes the whole transaction and reaches the caller, so the
    // old rows stay and the sync is not taken for done.
    co_await db->write([rows = std::move(rows)](store::Transaction& tx) mutable {
        const auto& schema = AccountSessionBox::schema();
        // Must come before the put, or it would delete the new rows as well.
        tx.removeAll(schema.spec());
        tx.putMany(schema, rows);
        return true;
    });
}

QCoro::Task<> DeviceManagerLocaleSourceImpl::revokeSession(QString sessionId) {
    auto db = m_store;
    co_await db->write([sessionId](store::Transaction& tx) {
        const auto& schema = AccountSessionBox::schema();
        const auto row = tx.findFirst(schema, Query().where(Condition::equal(QStringLiteral("sessionId"), sessionId)));
        // The session id is resolved to the row's own key first. An unknown session removes
        // nothing and is not an error.
        return row ? tx.remove(schema.spec(), row->boxId) : false;
    });
}

QCoro::Task<> DeviceManagerLocaleSourceImpl::revokeAllSessions() {
    auto box = m_sessionBox;
    co_await box.removeAll();
}

}  // namespace super_data
