#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>

namespace live_kit::rtc {

namespace detail {
class PendingSignal : public QObject {
    Q_OBJECT
signals:
    void settled();
};
}  // namespace detail

// A result that arrives later, awaited by any number of coroutines; the
// first completion wins, and it can fail by itself after a time-out. Copies
// share one state. (common::Completer's counterpart for the call media
// module, which links no part of common.)
template <class T>
class Pending {
public:
    Pending() : m_state(std::make_shared<State>()) {}

    void complete(T value) {
        if (m_state->done) return;
        m_state->value = std::move(value);
        settle();
    }
    void fail(std::exception_ptr error) {
        if (m_state->done) return;
        m_state->error = std::move(error);
        settle();
    }
    // Fails with `error` unless completed within `timeout`.
    template <class Error>
    void failAfter(std::chrono::milliseconds timeout, Error error) {
        std::weak_ptr<State> weak = m_state;
        m_state->timer.setSingleShot(true);
        m_state->timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
        QObject::connect(&m_state->timer, &QTimer::timeout, m_state->signal.get(), [weak, error] {
            if (auto state = weak.lock(); state && !state->done) Pending(state).fail(std::make_exception_ptr(error));
        });
        m_state->timer.start(timeout);
    }
    bool isDone() const { return m_state->done; }
    // The object on whose thread it settles, to post a completion to.
    QObject* context() const { return m_state->signal.get(); }

    QCoro::Task<T> wait() const {
        auto state = m_state;
        if (!state->done) co_await qCoro(state->signal.get(), &detail::PendingSignal::settled);
        if (state->error) std::rethrow_exception(state->error);
        co_return *state->value;
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::unique_ptr<detail::PendingSignal> signal = std::make_unique<detail::PendingSignal>();
        QTimer timer;
    };
    explicit Pending(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    void settle() {
        m_state->done = true;
        m_state->timer.stop();
        emit m_state->signal->settled();
    }
    std::shared_ptr<State> m_state;
};

struct Done {};

}  // namespace live_kit::rtc
