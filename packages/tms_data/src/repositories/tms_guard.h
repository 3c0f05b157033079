#pragma once

#include "common/repository_guard.h"

namespace tms_data {

// Runs one task-service repository operation: whatever it throws is logged
// as "error on <operation> <error>" and becomes the failure that
// common::guarded maps it to.
template <class T>
QCoro::Task<common::Result<T>> tmsGuarded(QString operation, std::function<QCoro::Task<T>()> body) {
    return common::guardedErrorOn<T>(std::move(operation), std::move(body));
}

}  // namespace tms_data
