#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "squad_data/dto/card_pause_dtos.h"

namespace squad_data {

// The agent service's card-pause endpoint, on a "squad_dio" client.
class CardPauseApiService {
public:
    explicit CardPauseApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // "opportunity_id" is the only query entry. An answer without a body fails.
    QCoro::Task<CardPauseApiDto> getCardPause(qint64 opportunityId);

private:
    common::HttpClientPtr m_client;
};

}  // namespace squad_data
