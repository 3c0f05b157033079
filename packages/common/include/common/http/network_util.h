#pragma once

#include <functional>

#include "common/http/http_client.h"

namespace common {

// Builds every HTTP client of the program: base address, time-outs, the
// largest answer it reads (a client that expects longer answers sets its
// own), the interceptors the caller makes for the new client, then the
// logging interceptor.
class NetworkUtil {
public:
    using InterceptorsFor = std::function<QList<InterceptorPtr>(const HttpClientPtr& client)>;

    static HttpClientPtr buildDio(const InterceptorsFor& interceptors, const QString& baseUrl,
                                  milliseconds connectTimeout = milliseconds(15'000),
                                  milliseconds receiveTimeout = milliseconds(30'000),
                                  milliseconds sendTimeout = milliseconds(30'000),
                                  qint64 maxResponseBytes = kDefaultMaxResponseBytes);
};

}  // namespace common
