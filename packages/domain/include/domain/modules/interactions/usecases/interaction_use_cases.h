#pragma once

#include "common/use_case.h"
#include "domain/modules/interactions/repositories/interactions_repository.h"

namespace domain {

struct AddInteractionParams {
    qint64 contactId = 0;
    QString interactionType;
    common::DateTime date;
    std::optional<QString> dateOption;
    std::optional<QString> message;
};

struct UpdateInteractionUseCaseParams {
    qint64 interactionId = 0;
    qint64 contactId = 0;
    QString interactionType;
    QString date;  // as the screens write it
    std::optional<QString> dateOption;
    std::optional<QString> message;
};

// Logs a new interaction: the kind and the date option in lower case, the
// date in UTC, the message null when there is none.
class AddInteractionUseCase : public common::UseCase<InteractionEntity, AddInteractionParams>,
                              common::RepositoryHolder<InteractionsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<InteractionEntity>> call(AddInteractionParams params) override;

    // The request's body, in the service's key order.
    static common::Json body(const AddInteractionParams& params);
};

// Changes an interaction: the kind in lower case, the date read from its
// text; a date that cannot be read sends nothing and fails.
class UpdateInteractionUseCase : public common::UseCase<InteractionEntity, UpdateInteractionUseCaseParams>,
                                 common::RepositoryHolder<InteractionsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<InteractionEntity>> call(UpdateInteractionUseCaseParams params) override;
};

}  // namespace domain
