#include "common/http/interceptor.h"

namespace common {

QCoro::Task<InterceptorAction> Interceptor::onRequest(HttpRequest request) {
    co_return InterceptorAction::next(std::move(request));
}

QCoro::Task<InterceptorAction> Interceptor::onResponse(HttpResponse response) {
    co_return InterceptorAction::next(std::move(response));
}

QCoro::Task<InterceptorAction> Interceptor::onError(HttpError error) {
    co_return InterceptorAction::next(std::move(error));
}

QCoro::Task<InterceptorAction> RequestInterceptor::onResponse(HttpResponse response) {
    return Interceptor::onResponse(std::move(response));
}

QCoro::Task<InterceptorAction> RequestInterceptor::onError(HttpError error) {
    return Interceptor::onError(std::move(error));
}

}  // namespace common
