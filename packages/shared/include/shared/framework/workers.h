#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QPointer>
#include <QTimer>

#include "shared/framework/rx.h"

namespace shared {

// A reaction to an observable value. It ends when the Worker is destroyed or
// disposed, or when its context object is destroyed.
class Worker {
public:
    Worker() = default;
    Worker(Worker&&) noexcept = default;
    Worker& operator=(Worker&&) noexcept = default;

    void dispose() {
        m_sub.cancel();
        m_timer.reset();
    }
    bool isDisposed() const { return !m_sub.isActive(); }

    // Internal: what a worker is made of.
    Worker(common::Subscription sub, std::unique_ptr<QTimer> timer)
        : m_sub(std::move(sub)), m_timer(std::move(timer)) {}

private:
    common::Subscription m_sub;
    std::unique_ptr<QTimer> m_timer;
};

// Calls `callback` on every change.
template <class T>
[[nodiscard]] Worker ever(const Rx<T>& value, std::function<void(const T&)> callback, QObject* context = nullptr) {
    return Worker(value.listen(std::move(callback), context), nullptr);
}

// Calls `callback` on the first change only.
template <class T>
[[nodiscard]] Worker once(const Rx<T>& value, std::function<void(const T&)> callback, QObject* context = nullptr) {
    auto fired = std::make_shared<bool>(false);
    return Worker(value.listen(
                      [fired, callback = std::move(callback)](const T& v) {
                          if (*fired) return;
                          *fired = true;
                          callback(v);
                      },
                      context),
                  nullptr);
}

namespace detail {
// A worker that calls `callback` with the latest value when its timer fires;
// A change restarts the timer, or (restartOnChange false) starts it only when idle.
template <class T>
Worker timedWorker(const Rx<T>& value, std::function<void(const T&)> callback, std::chrono::milliseconds wait,
                   QObject* context, bool restartOnChange) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(wait);
    QPointer<QObject> ctx = context;
    const bool hasContext = context != nullptr;
    auto latest = std::make_shared<T>(value.value());
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(),
                     [latest, ctx, hasContext, callback = std::move(callback)] {
                         if (hasContext && !ctx) return;
                         callback(*latest);
                     });
    QTimer* t = timer.get();
    return Worker(value.listen(
                      [t, latest, restartOnChange](const T& v) {
                          *latest = v;
                          if (restartOnChange || !t->isActive()) t->start();
                      },
                      context),
                  std::move(timer));
}
}  // namespace detail

// Calls `callback` with the latest value once the value has stopped changing
// for `wait`.
template <class T>
[[nodiscard]] Worker debounce(const Rx<T>& value, std::function<void(const T&)> callback,
                              std::chrono::milliseconds wait, QObject* context = nullptr) {
    return detail::timedWorker<T>(value, std::move(callback), wait, context, true);
}

// Calls `callback` at most once per `period`: the first change opens a window,
// and when the window ends the callback gets the value then current. Changes
// inside the window open no new one.
template <class T>
[[nodiscard]] Worker interval(const Rx<T>& value, std::function<void(const T&)> callback,
                              std::chrono::milliseconds period, QObject* context = nullptr) {
    return detail::timedWorker<T>(value, std::move(callback), period, context, false);
}

}  // namespace shared
