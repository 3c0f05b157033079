#pragma once

#include <exception>
#include <memory>

#include <qcoro/qcorotask.h>

#include "common/failure.h"
#include "common/repository_guard.h"
#include "common/result.h"
#include "common/service_locator.h"

namespace mail {

namespace detail {
template <class Task>
struct ResultOf;
template <class R>
struct ResultOf<QCoro::Task<R>> {
    using type = R;
};
}  // namespace detail

// Calls the registered use case U with `params` and gives its result; a use
// case that is not registered or throws gives an OtherFailure, so that no
// operation of the controller throws.
template <class U, class... P>
auto callUseCase(P... params) -> typename std::remove_reference_t<decltype(std::declval<U&>().call(params...))> {
    using R = typename detail::ResultOf<decltype(std::declval<U&>().call(params...))>::type;
    std::exception_ptr error;
    try {
        std::shared_ptr<U> useCase = common::ServiceLocator::instance().get<U>();
        R result = co_await useCase->call(std::move(params)...);
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    co_return R(
        common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(common::exceptionText(error))});
}

}  // namespace mail
