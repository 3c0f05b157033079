#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_types.h"

namespace common {

// What an interceptor's hook decided. `next` passes the (possibly changed)
// value on to the next interceptor; `resolve` ends the request with an answer;
// `reject` ends it with an error. Both endings go straight to the caller.
struct InterceptorAction {
    enum class Kind { Next, Resolve, Reject };
    Kind kind = Kind::Next;
    std::optional<HttpRequest> request;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;

    static InterceptorAction next(HttpRequest r) { return {Kind::Next, std::move(r), {}, {}}; }
    static InterceptorAction next(HttpResponse r) { return {Kind::Next, {}, std::move(r), {}}; }
    static InterceptorAction next(HttpError e) { return {Kind::Next, {}, {}, std::move(e)}; }
    static InterceptorAction resolve(HttpResponse r) { return {Kind::Resolve, {}, std::move(r), {}}; }
    static InterceptorAction reject(HttpError e) { return {Kind::Reject, {}, {}, std::move(e)}; }
};

// One link of a client's chain. Each hook runs for every request, answer and
// error in the order of the client's list; the defaults pass everything on.
class Interceptor {
public:
    // The hooks of an interceptor that do more than pass their value on.
    enum Hook : unsigned { OnRequest = 1, OnResponse = 2, OnError = 4, AllHooks = OnRequest | OnResponse | OnError };

    virtual ~Interceptor() = default;
    virtual QCoro::Task<InterceptorAction> onRequest(HttpRequest request);
    virtual QCoro::Task<InterceptorAction> onResponse(HttpResponse response);
    virtual QCoro::Task<InterceptorAction> onError(HttpError error);

    // The chain calls only these hooks: one left out would pass its value on
    // unchanged, and a call costs a coroutine of its own. An interceptor that
    // overrides a hook names it here; all three unless it says otherwise.
    virtual unsigned hooks() const { return AllHooks; }
};

// An interceptor that only changes or refuses requests: the chain does not
// call it for answers and errors, which it cannot override.
class RequestInterceptor : public Interceptor {
public:
    QCoro::Task<InterceptorAction> onResponse(HttpResponse response) final;
    QCoro::Task<InterceptorAction> onError(HttpError error) final;
    unsigned hooks() const final { return OnRequest; }
};

using InterceptorPtr = std::shared_ptr<Interceptor>;

}  // namespace common
