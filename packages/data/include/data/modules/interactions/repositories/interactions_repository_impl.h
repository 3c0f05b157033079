#pragma once

#include <memory>

#include "data/modules/interactions/api/interactions_api_service.h"
#include "domain/modules/interactions/repositories/interactions_repository.h"

namespace data {

class InteractionsRepositoryImpl : public domain::InteractionsRepository {
public:
    explicit InteractionsRepositoryImpl(std::shared_ptr<InteractionsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<domain::InteractionEntity>> addInteraction(common::Json body) override;
    // Sends the interaction's record without its null keys.
    QCoro::Task<common::Result<domain::InteractionEntity>> updateInteraction(
        qint64 interactionId, domain::InteractionEntity interaction) override;

private:
    std::shared_ptr<InteractionsApiService> m_api;
};

}  // namespace data
