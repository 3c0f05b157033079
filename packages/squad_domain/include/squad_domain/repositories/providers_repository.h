#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "squad_domain/entities/provider_entity.h"

namespace squad_domain {

// The model providers of the agent service and their models, kept locally.
class ProvidersRepository {
public:
    virtual ~ProvidersRepository() = default;

    // Stores the providers by key, then starts one model sync per provider
    // without waiting for it: the models may still be arriving when it succeeds.
    virtual QCoro::Task<common::Result<common::Unit>> syncProviders() = 0;
    // Replaces the models of the provider with that key.
    virtual QCoro::Task<common::Result<common::Unit>> syncModels(QString key) = 0;
    // The stored providers with their models.
    virtual common::Stream<QList<ProviderEntity>> streamProviders() = 0;
};

}  // namespace squad_domain
