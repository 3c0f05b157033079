/*
 * Suspends one coroutine at a time until a timer runs out or interrupt cuts the wait short; both
 * ways go through resume.
 */
#include "common/pause.h"

#include <utility>

namespace common {

Pause::Pause() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { resume(false); });
}

void Pause::interrupt() { resume(true); }

void Pause::begin(std::coroutine_handle<> waiter, std::chrono::milliseconds interval) {
    Q_ASSERT(!m_waiter);
    m_interrupted = false;
    m_waiter = waiter;
    m_timer.start(interval);
}

void Pause::resume(bool interrupted) {
    m_timer.stop();
    // Emptied before the waiter runs, so that it can begin a new pause at once.
    const auto waiter = std::exchange(m_waiter, {});
    if (!waiter) return;
    m_interrupted = interrupted;
    // Last: the resumed coroutine may end this pause's owner.
    waiter.resume();
}

}  // namespace common
