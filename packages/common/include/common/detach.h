#pragma once

#include <utility>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/logger.h"
#include "common/repository_guard.h"

namespace common {

namespace detail {
template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QString what) {
    try {
        co_await std::move(task);
    } catch (...) {
        consoleLog(what + QStringLiteral(" failed: ") + exceptionText(std::current_exception()));
    }
}
}  // namespace detail

// Lets a started task run on without waiting for it. What it throws would
// otherwise vanish with the task; here it is written to the log under `what`
// (a short description, never user data):
//
//     common::detach(MainAppRouter::openSuperMainPage(), QStringLiteral("open the workspace"));
template <class T>
void detach(QCoro::Task<T> task, QString what) {
    [[maybe_unused]] auto running = detail::runDetached(std::move(task), std::move(what));
}

}  // namespace common
