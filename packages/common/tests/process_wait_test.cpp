/*
 * Checks reading a process id from the --finish-update switch and waiting, with a time limit, for
 * a process to end, using a real short-lived child.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <QElapsedTimer>
#include <QProcess>

#include "common/process_wait.h"

using namespace std::chrono_literals;

TEST(ProcessWait, FinishUpdateSwitchGivesTheProcessId) {
    // Other arguments are skipped; a missing, non-numeric or negative id gives no value.
    EXPECT_EQ(common::finishUpdateProcessId({"--other", "--finish-update=4242"}), 4242);
    EXPECT_EQ(common::finishUpdateProcessId({"--finish-update=abc"}), std::nullopt);
    EXPECT_EQ(common::finishUpdateProcessId({"--finish-update=-3"}), std::nullopt);
    EXPECT_EQ(common::finishUpdateProcessId({"--finish-update"}), std::nullopt);
    EXPECT_EQ(common::finishUpdateProcessId({}), std::nullopt);
}

TEST(ProcessWait, WaitsForARunningProcessUntilItEnds) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("0.4")});
    ASSERT_TRUE(sleeper.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // 50 ms is well short of the child's 0.4 s, so this wait must give up.
    EXPECT_FALSE(common::waitForProcessEnd(sleeper.processId(), 50ms));
    EXPECT_TRUE(common::waitForProcessEnd(sleeper.processId(), 5s));
    // The clock starts after the child does, so slightly less than 400 ms may be measured; 300
    // leaves room for that.
    EXPECT_GE(clock.elapsed(), 300);
    sleeper.waitForFinished();
    EXPECT_EQ(sleeper.exitStatus(), QProcess::NormalExit);
}
