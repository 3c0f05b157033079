#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "squad_data/local/squad_boxes.h"
#include "store/box.h"
#include "store/store.h"

// The local sources over the agent store "squadStore". Each writes in one
// transaction of its own; watchers hear of a change after its commit.
namespace squad_data {

class ProvidersLocalSource {
public:
    virtual ~ProvidersLocalSource() = default;
    // Stores the providers by key: a stored provider with the same key
    // (letter case counts) is overwritten in place and keeps its models; one
    // with another key is added; nothing is removed.
    virtual QCoro::Task<> syncProviders(QList<ProviderBox> providers) = 0;
    // Replaces the models of the provider with that key by new model
    // records; the earlier models stay stored, linked to nothing. A key that
    // no stored provider has stores nothing.
    virtual QCoro::Task<> syncModels(QList<AiModelBox> models, QString key) = 0;
    virtual common::Stream<QList<ProviderBox>> streamProviders() = 0;
};

class ProvidersLocalSourceImpl : public ProvidersLocalSource {
public:
    explicit ProvidersLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<> syncProviders(QList<ProviderBox> providers) override;
    QCoro::Task<> syncModels(QList<AiModelBox> models, QString key) override;
    common::Stream<QList<ProviderBox>> streamProviders() override;

private:
    store::Box<ProviderBox>& providerBox();

    std::shared_ptr<store::Store> m_store;
    std::optional<store::Box<ProviderBox>> m_providerBox;  // taken on first use
};

class AgentsLocalSource {
public:
    virtual ~AgentsLocalSource() = default;
    // Replaces every stored agent with `agents`, in their order.
    virtual QCoro::Task<> syncAgents(QList<AgentBox> agents) = 0;
    // The stored agents in the order of the last sync: at once for a new
    // listener, then after every commit that changed them.
    virtual common::Stream<QList<AgentBox>> streamAgents() = 0;
};

class AgentsLocalSourceImpl : public AgentsLocalSource {
public:
    explicit AgentsLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<> syncAgents(QList<AgentBox> agents) override;
    common::Stream<QList<AgentBox>> streamAgents() override;

private:
    store::Box<AgentBox>& agentBox();

    std::shared_ptr<store::Store> m_store;
    std::optional<store::Box<AgentBox>> m_agentBox;
};

class ThreadsLocalSource {
public:
    virtual ~ThreadsLocalSource() = default;
    // The entries of one page of the thread list in their order, each with
    // its thread.
    virtual common::Stream<QList<ThreadsListBox>> streamThreadsList(qint64 page) = 0;
};

class ThreadsLocalSourceImpl : public ThreadsLocalSource {
public:
    explicit ThreadsLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    common::Stream<QList<ThreadsListBox>> streamThreadsList(qint64 page) override;

private:
    std::shared_ptr<store::Store> m_store;
};

// Empties the five boxes of the agent store in one write transaction; the
// store stays open. Watchers of a box that held records hear one empty list.
QCoro::Task<> clearSquadStore(std::shared_ptr<store::Store> store);

}  // namespace squad_data
