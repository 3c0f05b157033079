/*
 * Asks for the home summary over the HTTP client it was given and holds no other state, so one
 * call leaves nothing for the next.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "data/modules/user_settings/dto/summary_api_dto.h"

namespace data {

// The home summary on "relationship_dio".
class UserSettingApiService {
public:
    explicit UserSettingApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<SummaryApiDto> getSummary();

private:
    common::HttpClientPtr m_client;
};

}  // namespace data
