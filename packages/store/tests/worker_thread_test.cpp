#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QThread>

#include "worker_thread.h"

using store::WorkerThread;

namespace {

// Jobs posted in a burst (the thread still looking for the next one) and
// after pauses longer than the look (the thread asleep) all run, one at a
// time, in the order they were posted, on the worker's own thread; ending
// the worker runs what was posted before.
TEST(WorkerThreadTest, RunsEveryJobInOrderOnItsThreadWhetherItLooksOrSleeps) {
    const struct {
        const char* name;
        std::chrono::microseconds pause;  // between two posts
    } cases[] = {
        {"burst", std::chrono::microseconds(0)},
        {"asleep between jobs", WorkerThread::kLook * 20},
    };
    for (const auto& c : cases) {
        std::vector<int> ran;
        std::atomic<int> running{0};
        std::atomic<int> done{0};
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
                    done.fetch_add(1);
                });
                if (c.pause.count() == 0) continue;
                // Each job runs while the worker lives: a sleeping worker wakes for it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (done.load() < i + 1 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                ASSERT_EQ(done.load(), i + 1) << c.name;
                std::this_thread::sleep_for(c.pause);
            }
        }  // ends the worker: what was posted has run
        ASSERT_EQ(ran.size(), 40u) << c.name;
        for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[size_t(i)], i) << c.name;
        EXPECT_FALSE(overlapped) << c.name;
        EXPECT_FALSE(onCallerThread) << c.name;
    }
}

}  // namespace
