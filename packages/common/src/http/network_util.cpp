#include "common/http/network_util.h"

#include "common/http/interceptors.h"

namespace common {

HttpClientPtr NetworkUtil::buildDio(const InterceptorsFor& interceptors, const QString& baseUrl,
                                    milliseconds connectTimeout, milliseconds receiveTimeout,
                                    milliseconds sendTimeout) {
    auto client = HttpClient::create(BaseOptions{baseUrl, connectTimeout, receiveTimeout, sendTimeout});
    if (interceptors)
        for (auto& interceptor : interceptors(client)) client->addInterceptor(std::move(interceptor));
    client->addInterceptor(std::make_shared<LoggingInterceptor>());
    return client;
}

}  // namespace common
