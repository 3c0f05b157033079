#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QSemaphore>
#include <QThread>

#include "worker_thread.h"

using store::WorkerThread;

namespace {

// Jobs posted in a burst (the thread still looking for the next one) and
// each once the thread has gone to sleep all run, one at a
// time, in the order they were posted, on the worker's own thread; ending
// the worker runs what was posted before.
TEST(WorkerThreadTest, RunsEveryJobInOrderOnItsThreadWhetherItLooksOrSleeps) {
    const struct {
        const char* name;
        bool asleep;  // the worker sleeps before each post
    } cases[] = {
        {"burst", false},
        {"asleep between jobs", true},
    };
    for (const auto& c : cases) {
        std::vector<int> ran;
        std::atomic<int> running{0};
        QSemaphore done;
        bool overlapped = false;
        bool onCallerThread = false;
        QThread* const caller = QThread::currentThread();
        {
            WorkerThread worker(QStringLiteral("test"));
            for (int i = 0; i < 40; ++i) {
                worker.post([&, i] {
                    overlapped = overlapped || running.fetch_add(1) != 0;
                    onCallerThread = onCallerThread || QThread::currentThread() == caller;
                    ran.push_back(i);
                    running.fetch_sub(1);
                    done.release();
                });
                if (!c.asleep) continue;
                // Each job runs while the worker lives: a sleeping worker wakes for it.
                ASSERT_TRUE(done.tryAcquire(1, 5000)) << c.name;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!worker.asleep() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
                ASSERT_TRUE(worker.asleep()) << c.name;
            }
        }  // ends the worker: what was posted has run
        ASSERT_EQ(ran.size(), 40u) << c.name;
        for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[size_t(i)], i) << c.name;
        EXPECT_FALSE(overlapped) << c.name;
        EXPECT_FALSE(onCallerThread) << c.name;
    }
}

}  // namespace
