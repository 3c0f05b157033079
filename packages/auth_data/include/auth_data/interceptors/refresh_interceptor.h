#pragma once

#include <memory>
#include <optional>

#include "auth_data/api/auth_api_service.h"
#include "common/completer.h"
#include "common/http/interceptors.h"

namespace auth_data {

// The one token refresh of the process. While a refresh runs, every other
// caller waits for it instead of sending its own; all then read the outcome.
class RefreshInterceptor : public common::TokenRefresher {
public:
    RefreshInterceptor(std::shared_ptr<AuthApiService> api, std::shared_ptr<common::AuthLocalSource> tokens,
                       std::shared_ptr<common::AuthSession> session)
        : m_api(std::move(api)), m_tokens(std::move(tokens)), m_session(std::move(session)) {}

    QCoro::Task<> regenerateAccessToken() override;
    bool lastRefreshSucceeded() const override { return m_lastRefreshSucceeded; }
    bool isRefreshing() const { return m_refreshInFlight.has_value(); }

private:
    QCoro::Task<> refresh();

    std::shared_ptr<AuthApiService> m_api;
    std::shared_ptr<common::AuthLocalSource> m_tokens;
    std::shared_ptr<common::AuthSession> m_session;
    std::optional<common::Completer<>> m_refreshInFlight;
    bool m_lastRefreshSucceeded = false;
};

}  // namespace auth_data
