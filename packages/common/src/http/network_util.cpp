#include "common/http/network_util.h"

#include "common/http/interceptors.h"

namespace common {

HttpClientPtr NetworkUtil::buildDio(const InterceptorsFor& interceptors, const QString& baseUrl,
                                    milliseconds connectTimeout, milliseconds receiveTimeout, milliseconds sendTimeout,
                                    qint64 maxResponseBytes) {
    BaseOptions options{baseUrl, connectTimeout, receiveTimeout, sendTimeout};
    options.maxResponseBytes = maxResponseBytes;
    auto client = HttpClient::create(std::move(options));
    if (interceptors)
        for (auto& interceptor : interceptors(client)) client->addInterceptor(std::move(interceptor));
    client->addInterceptor(std::make_shared<LoggingInterceptor>());
    return client;
}

}  // namespace common
