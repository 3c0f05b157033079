#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "common/logger.h"
#include "common/repository_guard.h"

namespace tms_data {

// Runs one task-service repository operation: whatever it throws is logged
// as "error on <operation> <error>" and becomes the failure that
// common::guarded maps it to. The line carries the error's text only, never
// the request's body.
template <class T>
QCoro::Task<common::Result<T>> tmsGuarded(QString operation, std::function<QCoro::Task<T>()> body) {
    return common::guarded<T>(QString(), [operation, body]() -> QCoro::Task<T> {
        try {
            T value = co_await body();
            co_return value;
        } catch (...) {
            common::consoleLog(QStringLiteral("error on ") + operation + u' ' +
                               common::exceptionText(std::current_exception()));
            throw;
        }
    });
}

}  // namespace tms_data
