#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QObject>

#include "common/result.h"

namespace common {

// What whoever still awaits a Completer gets when the program's event loop
// ends: nothing could complete it any more.
class ProgramEndingError : public std::runtime_error {
public:
    ProgramEndingError() : std::runtime_error("the program is ending") {}
};

namespace detail {
class CompletionSignal : public QObject {
    Q_OBJECT
signals:
    void completed();
};

// A completion not yet done, as the end of the program's event loop sees it.
class PendingCompletion {
public:
    virtual ~PendingCompletion() = default;
    virtual bool pending() const = 0;
    virtual void failAtEnd() = 0;
    // How long the end waits for it to finish first; zero: it is failed at once.
    std::chrono::milliseconds keptFor{0};
};

// Hands a new completion to the end of the event loop, which first lets the
// kept ones finish (the loop runs for them, up to the longest time kept),
// then fails every one still pending with ProgramEndingError, so that no
// coroutine stays suspended.
void registerCompletion(const std::shared_ptr<PendingCompletion>& completion);
}  // namespace detail

// A value that arrives later and that any number of coroutines can await.
// Awaiting after completion returns at once. When the program's event loop
// ends, a completer still pending fails with ProgramEndingError, unless it is
// kept: then the end lets the loop run until it is done, for at most the time
// it is kept (work that must not be lost, as a credential write).
template <class T = Unit>
class Completer {
public:
    Completer() : m_state(std::make_shared<State>()) { detail::registerCompletion(m_state); }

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
    // The end of the program's event loop waits up to `atMost` for this one.
    void keepAtExit(std::chrono::milliseconds atMost) { m_state->keptFor = atMost; }

    QCoro::Task<T> future() const {
        auto state = m_state;
        if (!state->done) co_await qCoro(state->signal.get(), &detail::CompletionSignal::completed);
        if (state->error) std::rethrow_exception(state->error);
        co_return *state->value;
    }

private:
    struct State : detail::PendingCompletion {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::unique_ptr<detail::CompletionSignal> signal = std::make_unique<detail::CompletionSignal>();

        bool pending() const override { return !done; }
        void failAtEnd() override {
            if (done) return;
            error = std::make_exception_ptr(ProgramEndingError());
            done = true;
            emit signal->completed();
        }
    };
    void finish() {
        m_state->done = true;
        emit m_state->signal->completed();
    }
    std::shared_ptr<State> m_state;
};

}  // namespace common
