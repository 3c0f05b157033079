/*
 * Passes provider requests to the ProvidersRepository: one call refreshes the stored providers,
 * the other watches them.
 */
#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/providers_repository.h"
#include "squad_domain/usecases/repository_holder.h"

namespace squad_domain {

// Syncs the providers and starts the sync of each one's models.
class SyncProvidersUseCase : public common::UseCaseNoParams<common::Unit>, RepositoryHolder<ProvidersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // Success does not mean that the models have arrived; a caller that needs them has to watch
    // the provider stream.
    QCoro::Task<common::Result<common::Unit>> call() override { return m_repository->syncProviders(); }
};

class StreamProvidersUseCase : public common::UseCaseStreamNoEitherNoParams<QList<ProviderEntity>>,
                               RepositoryHolder<ProvidersRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<QList<ProviderEntity>> callStream() override { return m_repository->streamProviders(); }
};

}  // namespace squad_domain
