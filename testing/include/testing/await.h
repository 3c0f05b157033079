#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

namespace detail {
template <class T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, Outcome<T>& outcome, QEventLoop& loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
    loop.quit();
}

template <>
struct Outcome<void> {
    bool done = false;
    std::optional<int> value;
    std::exception_ptr error;
};
}  // namespace detail

// Runs the event loop until the task is done; gives its value or rethrows
// what it threw. Gives up after `timeout`.
template <class T>
T await(QCoro::Task<T>&& task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QEventLoop loop;
    detail::Outcome<T> outcome;
    detail::settle<T>(std::move(task), outcome, loop);
    if (!outcome.done) {
        QTimer::singleShot(timeout, &loop, [&loop] { loop.quit(); });
        loop.exec();
    }
    if (!outcome.done) throw std::runtime_error("the awaited task did not finish in time");
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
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
