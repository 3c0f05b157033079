#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/interactions/dto/interaction_api_dto.h"

namespace data {

// The relationship service's interactions, on "relationship_dio".
class InteractionsApiService {
public:
    explicit InteractionsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    // POST "interactions/".
    QCoro::Task<InteractionApiDto> addInteraction(common::Json body);
    // PATCH "interactions/<id>/".
    QCoro::Task<InteractionApiDto> updateInteraction(qint64 id, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
