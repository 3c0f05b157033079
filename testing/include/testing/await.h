#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <utility>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <qcoro/qcorotask.h>

namespace testing_support {

namespace detail {
// QCoro::waitFor loses what a task throws (and then never returns); the
// task's outcome is caught here and handed over as a value instead.
template <class T>
QCoro::Task<std::pair<std::optional<T>, std::exception_ptr>> capture(QCoro::Task<T> task) {
    try {
        co_return std::make_pair(std::optional<T>(co_await std::move(task)), std::exception_ptr());
    } catch (...) {
        co_return std::make_pair(std::optional<T>(), std::current_exception());
    }
}
struct Thrown {
    std::exception_ptr error;
};
inline QCoro::Task<Thrown> capture(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Thrown{std::current_exception()};
    }
    co_return Thrown{};
}
}  // namespace detail

// Runs the event loop until the task is done and gives its value, or throws
// what the task threw.
template <class T>
T await(QCoro::Task<T>&& task) {
    auto [value, error] = QCoro::waitFor(detail::capture(std::move(task)));
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}
inline void await(QCoro::Task<>&& task) {
    if (auto thrown = QCoro::waitFor(detail::capture(std::move(task))); thrown.error)
        std::rethrow_exception(thrown.error);
}

// Runs the event loop until `done` holds or the time runs out; gives `done()`.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets events already posted (for example stream deliveries) run.
inline void flushEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace testing_support
