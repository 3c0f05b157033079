#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

// How long a test waits by default for something that is expected to come.
// The sanitizers make every step several times slower, and the waits stretch
// with them: only a test that waits for something not to come takes longer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kWaitScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kWaitScale = 4;
#else
inline constexpr int kWaitScale = 1;
#endif
#else
inline constexpr int kWaitScale = 1;
#endif
inline constexpr std::chrono::milliseconds kDefaultWait = std::chrono::seconds(5) * kWaitScale;

namespace detail {

// What an awaited task gave, shared between await() and the coroutine that
// waits for the task: a task that finishes after await() gave up writes here,
// not into await()'s finished stack frame.
template <class T>
struct AwaitState {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
    std::exception_ptr error;
    QEventLoop* loop = nullptr;  // set while await() runs its loop
};

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop) state->loop->quit();
}

}  // namespace detail

// Runs the event loop until the task is done; gives its value or rethrows
// what it threw. Gives up after `timeout`; the task may still finish later.
template <class T>
T await(QCoro::Task<T>&& task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    detail::settle<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        // A timer of this call's own, gone when it returns: a single-shot
        // one would stay registered until it fired, and a long run of awaits
        // would leave thousands of them for the event loop to keep.
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(timeout);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) throw std::runtime_error("the awaited task did not finish in time");
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
}

// Runs the event loop until `done` holds or the time runs out; gives `done()`.
inline bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kDefaultWait) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets every pending layout request reach the window. A widget whose size
// changed tells its parent by a posted request, which is handled in the next
// pass of posted events: a change deep in a sheet takes one pass per level.
inline void settleLayouts() {
    for (int level = 0; level < 64; ++level) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Lets events already posted (for example stream deliveries) run, and the
// layouts they changed settle.
inline void flushEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    settleLayouts();
}

}  // namespace testing_support
