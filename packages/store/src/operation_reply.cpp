#include "store/operation_reply.h"

#include <QObject>

namespace store::detail {

namespace {

// One plain object per thread that awaits store operations: answers are
// posted to it rather than to their store, so that a coroutine it resumes
// may let the last owner of that store go.
QObject* homeOfThisThread() {
    thread_local std::unique_ptr<QObject> home;
    if (!home) home = std::make_unique<QObject>();
    return home.get();
}

}  // namespace

ReplyBase::ReplyBase() : m_home(homeOfThisThread()) {}

void ReplyBase::failLater(std::exception_ptr error) {
    if (m_done) return;
    m_error = std::move(error);
    m_done = true;
    if (!m_home) return;
    QMetaObject::invokeMethod(
        m_home, [self = shared_from_this()] { self->resumeWaiter(); }, Qt::QueuedConnection);
}

void ReplyBase::failAtEnd() { failLater(std::make_exception_ptr(common::ProgramEndingError())); }

void ReplyBase::finish(std::exception_ptr error) {
    m_error = std::move(error);
    m_done = true;
    resumeWaiter();
}

void ReplyBase::rethrowError() const {
    if (m_error) std::rethrow_exception(m_error);
}

void ReplyBase::resumeWaiter() {
    if (auto waiter = std::exchange(m_waiter, {})) waiter.resume();
}

}  // namespace store::detail
