#include "core/json_body.h"
#include "core/rest_path.h"
#include "data/modules/interactions/api/interactions_api_service.h"
#include "data/modules/interactions/repositories/interactions_repository_impl.h"

#include "common/repository_guard.h"

namespace data {

using domain::InteractionEntity;

QCoro::Task<InteractionApiDto> InteractionsApiService::addInteraction(common::Json body) {
    auto response = co_await m_client->post(QStringLiteral("interactions/"), std::move(body));
    co_return InteractionApiDto::fromJson(response.data);
}

QCoro::Task<InteractionApiDto> InteractionsApiService::updateInteraction(qint64 id, common::Json body) {
    auto response = co_await m_client->patch(recordPath("interactions/", id), std::move(body));
    co_return InteractionApiDto::fromJson(response.data);
}

QCoro::Task<common::Result<InteractionEntity>> InteractionsRepositoryImpl::addInteraction(common::Json body) {
    return common::guarded<InteractionEntity>(QString(), [this, body]() -> QCoro::Task<InteractionEntity> {
        const InteractionApiDto stored = co_await m_api->addInteraction(body);
        co_return ApiInteractionExtension::apiToEntity(stored);
    });
}

QCoro::Task<common::Result<InteractionEntity>> InteractionsRepositoryImpl::updateInteraction(
    qint64 interactionId, InteractionEntity interaction) {
    return common::guarded<InteractionEntity>(
        QString(), [this, interactionId, interaction]() -> QCoro::Task<InteractionEntity> {
            common::Json body = withoutNulls(EntityInteractionExtension::entityToApi(interaction).toJson());
            const InteractionApiDto changed = co_await m_api->updateInteraction(interactionId, std::move(body));
            co_return ApiInteractionExtension::apiToEntity(changed);
        });
}

}  // namespace data
