#pragma once

#include <exception>

#include <qcoro/qcorotask.h>

#include "common/failure.h"
#include "common/result.h"

namespace presentation::tasks_detail {

// Calls a use case the task screens call directly: whatever it throws, at
// once or from its future, comes back as an OtherFailure like any failure.
template <class T, class Start>
QCoro::Task<common::Result<T>> guardedCall(Start start) {
    std::exception_ptr error;
    try {
        co_return co_await start();
    } catch (...) {
        error = std::current_exception();
    }
    co_return common::Left<common::FailurePtr>{common::makeFailure<common::OtherFailure>(common::exceptionText(error))};
}

}  // namespace presentation::tasks_detail
