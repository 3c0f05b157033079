/*
 * Runs timers on a simulated time that only advance() moves. after() queues a wait holding a weak
 * pointer to its callback, so the caller's handle owns it and dropping the handle cancels the
 * wait.
 */
#include "live_kit/fakes/fake_call_clock.h"

#include <QCoreApplication>

namespace live_kit::fakes {

std::shared_ptr<void> FakeCallClock::after(std::chrono::milliseconds delay, std::function<void()> fire) {
    auto handle = std::make_shared<std::function<void()>>(std::move(fire));
    m_waits.append({m_now + delay, handle});
    return handle;
}

void FakeCallClock::advance(std::chrono::milliseconds by) {
    const auto until = m_now + by;
    for (;;) {
        qsizetype next = -1;
        // The strict comparison lets waits due at the same moment fire in the order they were
        // added.
        for (qsizetype i = 0; i < m_waits.size(); ++i)
            if (m_waits[i].due <= until && (next < 0 || m_waits[i].due < m_waits[next].due)) next = i;
        if (next < 0) break;
        const Wait wait = m_waits.takeAt(next);
        // Time steps to the due moment before the callback runs, so a new wait counts from there:
        // within advance(100), a 30 ms wait that starts a 50 ms one sees it fire at 80.
        m_now = wait.due;
        if (const auto fire = wait.fire.lock()) (*fire)();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    m_now = until;
}

int FakeCallClock::pending() const {
    return int(std::count_if(m_waits.begin(), m_waits.end(), [](const Wait& w) { return !w.fire.expired(); }));
}

}  // namespace live_kit::fakes
