#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include <QPointer>

#include "common/completer.h"

class QObject;

namespace store::detail {

// The answer of one store operation to the coroutine that awaits it. It is
// made, ended and awaited on that coroutine's thread; the store's thread
// hands it its value through that thread's event loop, and the coroutine
// resumes right there, in the same pass. An operation still pending when the
// program's event loop ends fails with common::ProgramEndingError, as every
// Completer does.
class ReplyBase : public common::detail::PendingCompletion, public std::enable_shared_from_this<ReplyBase> {
public:
    ReplyBase();
    ReplyBase(const ReplyBase&) = delete;
    ReplyBase& operator=(const ReplyBase&) = delete;

    // The object whose events run on the awaiting thread: the store posts
    // the answer to it.
    QObject* home() const { return m_home; }
    bool isDone() const { return m_done; }

    // Ends with `error` at once; the coroutine resumes in a later pass of its
    // event loop, never inside the caller of this (a closing store).
    void failLater(std::exception_ptr error);

    bool pending() const override { return !m_done; }
    void failAtEnd() override;

    bool await_ready() const noexcept { return m_done; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_waiter = waiter; }

protected:
    // Marks the answer given and resumes the coroutine now, if it waits.
    void finish(std::exception_ptr error);
    void rethrowError() const;

private:
    void resumeWaiter();

    QPointer<QObject> m_home;
    std::coroutine_handle<> m_waiter;
    std::exception_ptr m_error;
    bool m_done = false;
};

template <class T>
class Reply : public ReplyBase {
public:
    // Ends with the value, or the error when there is one; an answer that
    // comes after the reply ended (its store closed) is dropped.
    void complete(std::optional<T> value, std::exception_ptr error) {
        if (isDone()) return;
        m_value = std::move(value);
        finish(error);
    }

    T await_resume() {
        rethrowError();
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

// A new reply, made on the thread that will await it.
template <class T>
std::shared_ptr<Reply<T>> makeReply() {
    auto reply = std::make_shared<Reply<T>>();
    common::detail::registerCompletion(reply);
    return reply;
}

}  // namespace store::detail
