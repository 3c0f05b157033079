/*
 * Sends new and changed interactions to the repository, with the interaction type in lower case.
 * Adding builds a JSON body, while updating fills an entity and stops before the repository when
 * the date cannot be read.
 */
#include "domain/modules/interactions/usecases/interaction_use_cases.h"

#include "common/parser.h"

namespace domain {

common::Json AddInteractionUseCase::body(const AddInteractionParams& params) {
    common::Json body = common::Json::object();
    body["contact"] = params.contactId;
    body["interaction_type"] = params.interactionType.toLower();
    body["datetime"] = interactionDateText(params.date);
    // The key is left out when no option is set. The text is lowercased here, whereas the update
    // passes it on as given.
    if (params.dateOption) body["date_option"] = params.dateOption->toLower();
    body["message"] = params.message;
    return body;
}

QCoro::Task<common::Result<InteractionEntity>> AddInteractionUseCase::call(AddInteractionParams params) {
    // Not a coroutine itself: the body is built at once and the repository's own task is handed
    // back.
    return m_repository->addInteraction(body(params));
}

QCoro::Task<common::Result<InteractionEntity>> UpdateInteractionUseCase::call(UpdateInteractionUseCaseParams params) {
    InteractionEntity interaction;
    interaction.contactId = params.contactId;
    interaction.interactionType = params.interactionType.toLower();
    interaction.datetime = common::DateTimeExtension::toDateTime(params.date);
    interaction.message = std::move(params.message);
    interaction.dateOption = std::move(params.dateOption);
    if (!interaction.datetime) {
        // Nothing is sent: the service needs a date, and the screens would
        // otherwise report a change that was never made.
        co_return common::Result<InteractionEntity>(common::Left<common::FailurePtr>{
            common::makeFailure<common::OtherFailure>(QStringLiteral("The interaction's date cannot be read."))});
    }
    // The interaction to change is named by this separate argument; the entity's own id is not
    // filled in above.
    auto result = co_await m_repository->updateInteraction(params.interactionId, std::move(interaction));
    co_return result;
}

}  // namespace domain
