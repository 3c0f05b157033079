#pragma once

#include <utility>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/logger.h"
#include "common/repository_guard.h"

namespace common {

// Awaits `task` and writes what it throws to the log under `what` (a short
// description, never user data) instead of passing it on: for work whose
// failure must not stop the ones awaited beside it.
template <class T>
QCoro::Task<> logFailure(QCoro::Task<T> task, QString what) {
    try {
        co_await std::move(task);
    } catch (...) {
        consoleLog(what + QStringLiteral(" failed: ") + exceptionText(std::current_exception()));
    }
}

// Lets a started task run on without waiting for it. What it throws would
// otherwise vanish with the task; here it is written to the log under `what`
// (a short description, never user data):
//
//     common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
template <class T>
void detach(QCoro::Task<T> task, QString what) {
    [[maybe_unused]] auto running = logFailure(std::move(task), std::move(what));
}

}  // namespace common
