/*
 * Keeps providers, models and agents in the local store and gives them out as streams. Each sync
 * runs as a single write, with its lookups and puts on the same transaction. Providers are merged
 * by key, while agents are replaced as a whole. Models can be saved only for a provider that is
 * already stored, so a provider sync has to come before its model sync.
 */
#include "squad_data/local/squad_local_sources.h"

#include "common/logger.h"

namespace squad_data {

using store::Condition;
using store::Query;
using store::Transaction;

namespace {

// The property name must match the one in the provider schema.
Query byProviderKey(const QString& key) { return Query().where(Condition::equal(QStringLiteral("providerKey"), key)); }

}  // namespace

store::Box<ProviderBox>& ProvidersLocalSourceImpl::providerBox() {
    // The box is made on first use and kept for later calls.
    if (!m_providerBox) m_providerBox.emplace(m_store, providerBoxSchema());
    return *m_providerBox;
}

QCoro::Task<> ProvidersLocalSourceImpl::syncProviders(QList<ProviderBox> providers) {
    co_await providerBox().store().write([providers = std::move(providers)](Transaction& tx) mutable {
        const auto& schema = providerBoxSchema();
        for (ProviderBox& incoming : providers) {
            // Each lookup sees the puts before it, so a key given twice ends
            // as one record with the later entry's values.
            const auto found = tx.findFirst(schema, byProviderKey(incoming.providerKey.value_or(QString())));
            if (!found) {
                tx.put(schema, incoming);
                continue;
            }
            // Keeping the found dbId makes the put overwrite the stored record instead of adding
            // another. The model links are kept as well, because the incoming box has none and
            // would otherwise empty the provider's models on every sync. Stored providers that the
            // list no longer names are left in place.
            ProviderBox replaced;
            replaced.dbId = found->dbId;
            replaced.providerKey = incoming.providerKey;
            replaced.label = incoming.label;
            replaced.defaultValue = incoming.defaultValue;
            replaced.models = found->models;
            tx.put(schema, replaced);
        }
    });
}

QCoro::Task<> ProvidersLocalSourceImpl::syncModels(QList<AiModelBox> models, QString key) {
    common::consoleLog(QStringLiteral("syncModels %1 to ").arg(models.size()) + key);
    co_await providerBox().store().write([models = std::move(models), key](Transaction& tx) mutable {
        auto provider = tx.findFirst(providerBoxSchema(), byProviderKey(key));
        // With no provider under the key there is nothing to link to, so the models are dropped
        // without an error.
        if (!provider) return;
        QList<qint64> ids;
        // The models go in first because the link list is made of the ids that put returns. An
        // empty list gives no ids and so clears the provider's links.
        for (AiModelBox& model : models) ids << tx.put(aiModelBoxSchema(), model);
        provider->models.replace(ids);
        tx.put(providerBoxSchema(), *provider);
    });
}

common::Stream<QList<ProviderBox>> ProvidersLocalSourceImpl::streamProviders() { return providerBox().watch(); }

store::Box<AgentBox>& AgentsLocalSourceImpl::agentBox() {
    if (!m_agentBox) m_agentBox.emplace(m_store, agentBoxSchema());
    return *m_agentBox;
}

QCoro::Task<> AgentsLocalSourceImpl::syncAgents(QList<AgentBox> agents) {
    co_await agentBox().store().write([agents = std::move(agents)](Transaction& tx) mutable {
        // Clearing first drops agents the service no longer lists, with no comparison needed; an
        // empty list therefore leaves no agents. Both steps share one write, so they belong
        // together.
        tx.removeAll(agentBoxSchema().spec());
        tx.putMany(agentBoxSchema(), agents);
    });
}

common::Stream<QList<AgentBox>> AgentsLocalSourceImpl::streamAgents() { return agentBox().watch(); }

common::Stream<QList<ThreadsListBox>> ThreadsLocalSourceImpl::streamThreadsList(qint64 page) {
    // Entries come sorted by their order property, and the repository keeps that sequence when it
    // maps them.
    return m_store->watch(
        threadsListBoxSchema(),
        Query().where(Condition::equal(QStringLiteral("page"), page)).orderBy(QStringLiteral("order")));
}

QCoro::Task<> clearSquadStore(std::shared_ptr<store::Store> store) {
    // All five box types are cleared in one write, linked records included. A new box type has to
    // be added here or its data will outlive the clearing.
    co_await store->write([](Transaction& tx) {
        tx.removeAll(agentBoxSchema().spec());
        tx.removeAll(aiModelBoxSchema().spec());
        tx.removeAll(providerBoxSchema().spec());
        tx.removeAll(threadBoxSchema().spec());
        tx.removeAll(threadsListBoxSchema().spec());
    });
}

}  // namespace squad_data
