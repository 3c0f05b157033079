#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QObject>

#include "common/result.h"

namespace common {

namespace detail {
class CompletionSignal : public QObject {
    Q_OBJECT
signals:
    void completed();
};
}  // namespace detail

// A value that arrives later and that any number of coroutines can await.
// Awaiting after completion returns at once.
template <class T = Unit>
class Completer {
public:
    Completer() : m_state(std::make_shared<State>()) {}

    void complete(T value = T{}) {
        if (m_state->done) return;
        m_state->value = std::move(value);
        finish();
    }
    void completeError(std::exception_ptr error) {
        if (m_state->done) return;
        m_state->error = std::move(error);
        finish();
    }
    bool isCompleted() const { return m_state->done; }

    QCoro::Task<T> future() const {
        auto state = m_state;
        if (!state->done) co_await qCoro(state->signal.get(), &detail::CompletionSignal::completed);
        if (state->error) std::rethrow_exception(state->error);
        co_return *state->value;
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::unique_ptr<detail::CompletionSignal> signal = std::make_unique<detail::CompletionSignal>();
    };
    void finish() {
        m_state->done = true;
        emit m_state->signal->completed();
    }
    std::shared_ptr<State> m_state;
};

}  // namespace common
