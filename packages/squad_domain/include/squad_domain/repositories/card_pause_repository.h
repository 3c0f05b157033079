#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "squad_domain/entities/card_pause_entity.h"

namespace squad_domain {

// The pause of the AI agent's work on a CRM opportunity's card.
class CardPauseRepository {
public:
    virtual ~CardPauseRepository() = default;
    virtual QCoro::Task<common::Result<CardPauseEntity>> getCardPause(qint64 opportunityId) = 0;
};

}  // namespace squad_domain
