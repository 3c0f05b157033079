#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "common/repository_guard.h"

namespace data {

// A repository operation in the one guarded block (common::guarded), which
// first logs what was thrown as `label` (ending with a blank), the error's
// text and a blank. The line never carries a request's body.
template <class T>
QCoro::Task<common::Result<T>> guardedLogged(QString label, std::function<QCoro::Task<T>()> body) {
    return common::guarded<T>(QString(), [label, body]() -> QCoro::Task<T> {
        try {
            T value = co_await body();
            co_return value;
        } catch (...) {
            common::consoleLog(label + common::exceptionText(std::current_exception()) + u' ');
            throw;
        }
    });
}

}  // namespace data
