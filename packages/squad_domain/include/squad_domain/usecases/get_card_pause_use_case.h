#pragma once

#include "common/use_case.h"
#include "squad_domain/repositories/card_pause_repository.h"
#include "squad_domain/usecases/repository_holder.h"

namespace squad_domain {

// The card pause of a CRM opportunity, by the opportunity's id.
class GetCardPauseUseCase : public common::UseCase<CardPauseEntity, qint64>, RepositoryHolder<CardPauseRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CardPauseEntity>> call(qint64 opportunityId) override {
        return m_repository->getCardPause(opportunityId);
    }
};

}  // namespace squad_domain
