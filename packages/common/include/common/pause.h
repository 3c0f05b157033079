#pragma once

#include <chrono>
#include <coroutine>

#include <QTimer>

namespace common {

// A coroutine's pause that ends when its time is up or, at once, on
// interrupt(). A Completer's waiters resume through the event loop; here
// interrupt() resumes the waiting coroutine before it returns, so a pause
// interrupted after the event loop has ended (by a destructor while the
// program quits) still lets its coroutine run to its end instead of leaving
// it suspended for good.
//
//     while (polling) {
//         ...
//         if (!co_await m_pause.wait(std::chrono::seconds(2))) co_return;  // interrupted
//     }
//     ...
//     m_pause.interrupt();  // in stop(): the loop above ends now
//
// One coroutine waits at a time. The owner interrupts a waiting coroutine before it goes; its destructor does
// not, as the coroutine would run on inside the half-destroyed owner.
class Pause {
public:
    class Awaiter {
    public:
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { m_pause.begin(waiter, m_interval); }
        // Whether the time ran out (false when interrupted).
        bool await_resume() const noexcept { return !m_pause.m_interrupted; }

    private:
        friend class Pause;
        Awaiter(Pause& pause, std::chrono::milliseconds interval) : m_pause(pause), m_interval(interval) {}
        Pause& m_pause;
        std::chrono::milliseconds m_interval;
    };

    Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    Awaiter wait(std::chrono::milliseconds interval) { return Awaiter(*this, interval); }
    // Resumes the waiting coroutine, if any, before returning.
    void interrupt();
    bool isWaiting() const { return bool(m_waiter); }

private:
    void begin(std::coroutine_handle<> waiter, std::chrono::milliseconds interval);
    void resume(bool interrupted);

    QTimer m_timer;
    std::coroutine_handle<> m_waiter;
    bool m_interrupted = false;
};

}  // namespace common
