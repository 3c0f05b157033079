#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "squad_data/dto/provider_dtos.h"

namespace squad_data {

// The agent service's provider endpoints, on a "squad_dio" client. An answer
// without a body fails the call.
class ProvidersApiService {
public:
    explicit ProvidersApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<ResponseProviderApiDto> getProviders();
    // The key goes out as one path segment; the empty text, "." and ".." are refused.
    QCoro::Task<ResponseAiModelApiDto> getProviderModels(QString key);

private:
    common::HttpClientPtr m_client;
};

}  // namespace squad_data
