#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "common/http/interceptor.h"

namespace call_data {

// The application tokens of the calls the user joined or declined, by call
// id, for as long as the calls wiring that holds them; a later token for a
// call replaces the earlier one, an empty token registers nothing.
class CallAppTokens {
public:
    void use(const QString& callId, const QString& token);
    // The token registered for `callId`, if any.
    std::optional<QString> tokenFor(const QString& callId) const;

private:
    QHash<QString, QString> m_tokens;
};

// Lets each call's requests carry that call's own application token, as
// `tokens` holds it (the calls repository registers them).
//
// A request whose path begins "api/calls/<id>/" (one segment, read back from
// its percent-encoding, so it compares with the id as registered) gets
// "SAAS-APP-TOKEN" set to the token registered for that id, replacing the
// chat application's. Nothing else is changed, nothing rejected, nothing
// logged.
class CallAppTokenInterceptor : public common::RequestInterceptor {
public:
    explicit CallAppTokenInterceptor(std::shared_ptr<const CallAppTokens> tokens) : m_tokens(std::move(tokens)) {}

    QCoro::Task<common::InterceptorAction> onRequest(common::HttpRequest request) override;

private:
    std::shared_ptr<const CallAppTokens> m_tokens;
};

}  // namespace call_data
