/*
 * Runs posted jobs on one thread, first in, first out. The mutex guards the queue and the ending
 * flag and is released while a job runs, so a job can post another.
 */
#include "worker_thread.h"

#include <thread>

#include <QThread>

namespace store {

WorkerThread::WorkerThread(const QString& name) {
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(name);
    m_thread->start();
}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread->wait();
    delete m_thread;
}

void WorkerThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool WorkerThread::waitForJob(std::unique_lock<std::mutex>& lock) {
    const auto until = std::chrono::steady_clock::now() + kLook;
    while (m_jobs.empty() && !m_ending && std::chrono::steady_clock::now() < until) {
        // post() and the destructor need the mutex, so the look gives it up on each turn.
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    m_asleep = true;
    m_wake.wait(lock, [this] { return !m_jobs.empty() || m_ending; });
    m_asleep = false;
    // False only when the thread is ending and the queue is empty, so jobs still queued at the end
    // are run first.
    return !m_jobs.empty();
}

void WorkerThread::run() {
    std::unique_lock lock(m_mutex);
    while (waitForJob(lock)) {
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // what it held goes on this thread, before the next job
        lock.lock();
    }
}

}  // namespace store
