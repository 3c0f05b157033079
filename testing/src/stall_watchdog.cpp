/*
 * Prints the stacks of all threads, by way of gdb, when a test hangs or Qt reports a fatal
 * message. A Google Test listener notes when each test starts and ends, and a thread of its own
 * sleeps until the running test's deadline; if that passes, it prints the stacks and aborts the
 * program. The mutex guards the state they share, and each change wakes the thread. The message
 * handler works separately and passes every message on to the handler before it.
 */
#include "testing/stall_watchdog.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

// Prints every thread's stack of this process to standard error.
void printStacks() {
    const std::string pid = std::to_string(getpid());
    // The -nx option skips gdb's startup files, and -batch makes it exit after the command. At
    // most 40 frames per thread are printed.
    const char* args[] = {"gdb", "-nx", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt 40", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends gdb's normal output to standard error, next to the messages printed around it.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, "gdb", &actions, nullptr, const_cast<char**>(args), environ) == 0) {
        int status = 0;
        // Without this wait the caller could abort the process while gdb is still reading it.
        waitpid(child, &status, 0);
    } else {
        std::fprintf(stderr, "(no gdb on this machine: no stacks)\n");
    }
    posix_spawn_file_actions_destroy(&actions);
}

class StallWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit StallWatchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { watch(); }) {}
    ~StallWatchdog() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        // The lock is released by now; joining while holding it would deadlock, as the thread
        // needs it to wake and see m_stop.
        m_thread.join();
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard lock(m_mutex);
        m_test = std::string(test.test_suite_name()) + "." + test.name();
        m_since = std::chrono::steady_clock::now();
        ++m_generation;
        m_changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(m_mutex);
        m_test.clear();
        ++m_generation;
        m_changed.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (m_test.empty()) {
                // Between tests there is no deadline. The loop checks the state again after every
                // wake-up, so a spurious one does no harm.
                m_changed.wait(lock);
                continue;
            }
            const unsigned generation = m_generation;
            // False only if the deadline passed with the same test still running. With a limit of
            // 60 s, a test that ends after 10 s changes the generation, and the next one gets a
            // full 60 s from its own start.
            if (m_changed.wait_until(lock, m_since + m_limit, [&] { return m_stop || m_generation != generation; }))
                continue;
            std::fprintf(stderr, "\n%s has run for %lld s: it is taken as hung. The threads' stacks:\n", m_test.c_str(),
                         static_cast<long long>(m_limit.count()));
            std::fflush(stderr);
            printStacks();
            std::fflush(stderr);
            std::abort();
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_test;
    std::chrono::steady_clock::time_point m_since;
    // Goes up at every start and end, so a change shows even when the same test runs again under
    // the same name.
    unsigned m_generation = 0;
    bool m_stop = false;
    // Declared last: members are initialized in this order, and the thread uses the others as soon
    // as it starts.
    std::thread m_thread;
};

QtMessageHandler previousHandler = nullptr;

// A failed assertion or a fatal message says in which test and where it
// stood, then ends the program as before.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "\n%s%s%s: %s\nThe threads' stacks:\n", test ? test->test_suite_name() : "",
                     test ? "." : "", test ? test->name() : "outside the tests", qPrintable(message));
        std::fflush(stderr);
        // Lets gdb, a child, attach to this process even when the stall watchdog, which also
        // permits it, was not installed.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        printStacks();
        std::fflush(stderr);
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

// To be called once: a second call would store onMessage as its own previous handler, and it would
// call itself without end.
void installFatalMessageStacks() { previousHandler = qInstallMessageHandler(onMessage); }

void installStallWatchdog() {
    const char* value = std::getenv("QUORVEL_TEST_STALL_SECONDS");
    // Text without a leading number gives 0, so unset, "abc", "0" and negative values all leave
    // the watchdog off, while "90s" counts as 90.
    const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
    if (seconds <= 0) return;
    // gdb, a child of this process, may read it where the kernel lets only
    // ancestors trace.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StallWatchdog(std::chrono::seconds(seconds)));
}

}  // namespace testing_support
