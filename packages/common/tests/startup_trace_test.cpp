#include "common/startup_trace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "testing/await.h"

// The trace counts from the start of the process: `ps` reads the same
// process's age in whole seconds, and the trace's clock runs on.
TEST(StartupTraceTest, CountsFromTheStartOfTheProcessAsPsSeesIt) {
    QProcess ps;
    ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("etimes="), QStringLiteral("-p"),
                                    QString::number(QCoreApplication::applicationPid())});
    const qint64 before = common::StartupTrace::msSinceProcessStart();
    ASSERT_TRUE(ps.waitForFinished(10000));
    const qint64 after = common::StartupTrace::msSinceProcessStart();
    bool ok = false;
    const qint64 seconds = ps.readAllStandardOutput().trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok);
    EXPECT_GE(before, 0);
    EXPECT_GE(after / 1000 + 1, seconds);
    EXPECT_LE(before / 1000, seconds + 1);

    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return common::StartupTrace::msSinceProcessStart() - after >= 40; }, std::chrono::seconds(2)));
}
