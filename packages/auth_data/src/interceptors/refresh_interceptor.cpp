#include "auth_data/interceptors/refresh_interceptor.h"

#include "common/logger.h"
#include "common/repository_guard.h"

namespace auth_data {

QCoro::Task<> RefreshInterceptor::regenerateAccessToken() {
    if (m_refreshInFlight) {
        common::consoleLog(QStringLiteral("refresh already in progress, waiting"));
        const common::Completer<> running = *m_refreshInFlight;
        co_await running.future();
        co_return;
    }
    common::Completer<> handle;
    m_refreshInFlight = handle;
    std::exception_ptr error;
    try {
        co_await refresh();
    } catch (...) {
        error = std::current_exception();
    }
    m_refreshInFlight.reset();
    if (error) {
        handle.completeError(error);
        std::rethrow_exception(error);
    }
    handle.complete();
}

QCoro::Task<> RefreshInterceptor::refresh() {
    m_lastRefreshSucceeded = false;
    common::consoleLog(QStringLiteral("regenerateAccessToken"));

    std::optional<QString> refreshToken;
    try {
        refreshToken = co_await m_tokens->getRefreshToken();
    } catch (...) {
        co_return;  // no token to send: the refresh has failed
    }

    bool succeeded = false;
    try {
        common::Json body;
        body["refresh"] = refreshToken;
        const AccessTokenApiDto answer = co_await m_api->refresh(std::move(body));
        co_await m_tokens->setTokens(answer.access, answer.refresh.value_or(QString()));
        succeeded = true;
    } catch (...) {
        common::consoleLog(QStringLiteral("regenerate error ") + common::exceptionText(std::current_exception()) +
                           u' ');
    }
    m_lastRefreshSucceeded = succeeded;
}

}  // namespace auth_data
