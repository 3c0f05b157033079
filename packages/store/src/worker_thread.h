#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include <QString>

class QThread;

namespace store {

// A thread that runs jobs one at a time in the order they were posted.
// Between jobs it looks for the next one for a moment before it sleeps: a
// store's operations come in runs (a screen's reads, an answer's writes), and
// waking a sleeping thread costs more than the look.
class WorkerThread {
public:
    // How long the thread looks for another job before it sleeps.
    static constexpr std::chrono::microseconds kLook{100};

    explicit WorkerThread(const QString& name);
    // Runs the jobs posted before, then ends the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void post(std::function<void()> job);
    // True while the thread sleeps, waiting for a job.
    bool asleep() const { return m_asleep.load(); }

private:
    void run();
    bool waitForJob(std::unique_lock<std::mutex>& lock);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_ending = false;
    std::atomic<bool> m_asleep{false};
    QThread* m_thread = nullptr;
};

}  // namespace store
