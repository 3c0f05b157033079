/*
 * Attaches a per-call app token to chat requests: tokens are stored by call id, the interceptor
 * reads the id out of the request path, and a match adds a header. Requests without a match pass
 * on unchanged.
 */
#include "call_data/api/call_app_token_interceptor.h"

#include <QUrl>

namespace call_data {

namespace {

// The call id of a path "api/calls/<id>/…", decoded; none for other paths.
std::optional<QString> callIdOf(const QString& path) {
    static const QLatin1String prefix("api/calls/");
    if (!path.startsWith(prefix)) return std::nullopt;
    // The slash after the id is required: "api/calls/c1/join/" has it at index 12, giving "c1",
    // while "api/calls/c1" and "api/calls//" give none.
    const qsizetype end = path.indexOf(u'/', prefix.size());
    if (end <= prefix.size()) return std::nullopt;
    return QUrl::fromPercentEncoding(path.mid(prefix.size(), end - prefix.size()).toUtf8());
}

}  // namespace

void CallAppTokens::use(const QString& callId, const QString& token) {
    // An empty token leaves one stored earlier in place.
    if (token.isEmpty()) return;
    m_tokens.insert(callId, token);
}

std::optional<QString> CallAppTokens::tokenFor(const QString& callId) const {
    const auto it = m_tokens.constFind(callId);
    if (it == m_tokens.constEnd()) return std::nullopt;
    return *it;
}

QCoro::Task<common::InterceptorAction> CallAppTokenInterceptor::onRequest(common::HttpRequest request) {
    if (const auto id = callIdOf(request.path))
        if (const auto token = m_tokens->tokenFor(*id)) request.headers.set(QStringLiteral("SAAS-APP-TOKEN"), *token);
    co_return common::InterceptorAction::next(std::move(request));
}

}  // namespace call_data
