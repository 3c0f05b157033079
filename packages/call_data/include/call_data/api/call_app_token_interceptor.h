#pragma once

#include <QString>

#include "common/http/interceptor.h"

namespace call_data {

// Lets each call's requests carry that call's own application token. The
// registry of tokens by call id is shared by every instance and kept for the
// life of the process; a later token for a call replaces the earlier one.
//
// A request whose path begins "api/calls/<id>/" (one segment, read back from
// its percent-encoding, so it compares with the id as registered) gets
// "SAAS-APP-TOKEN" set to the token registered for that id, replacing the
// chat application's. Nothing else is changed, nothing rejected, nothing
// logged.
class CallAppTokenInterceptor : public common::RequestInterceptor {
public:
    // Registers `token` for `callId`; an empty token registers nothing.
    static void use(const QString& callId, const QString& token);
    // The token registered for `callId`, if any.
    static std::optional<QString> tokenFor(const QString& callId);

    QCoro::Task<common::InterceptorAction> onRequest(common::HttpRequest request) override;
};

}  // namespace call_data
