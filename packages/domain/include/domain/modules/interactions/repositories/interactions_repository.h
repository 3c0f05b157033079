#pragma once

#include <qcoro/qcorotask.h>

#include "common/json.h"
#include "common/result.h"
#include "domain/modules/interactions/entities/interaction_entity.h"

namespace domain {

// Interactions are only added and changed: a contact's interactions come
// with the contact's own record.
class InteractionsRepository {
public:
    virtual ~InteractionsRepository() = default;
    // Sends `body` as it is.
    virtual QCoro::Task<common::Result<InteractionEntity>> addInteraction(common::Json body) = 0;
    virtual QCoro::Task<common::Result<InteractionEntity>> updateInteraction(qint64 interactionId,
                                                                             InteractionEntity interaction) = 0;
};

}  // namespace domain
