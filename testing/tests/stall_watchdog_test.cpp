#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

// Runs as the child of the test below: a test that never ends.
TEST(StallWatchdogChild, DISABLED_Hangs) { QThread::sleep(60); }

// A test that hangs ends its program after the stall limit, with its name and
// the threads' stacks on standard error.
TEST(StallWatchdog, AHungTestEndsItsProgramWithTheStacks) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_TEST_STALL_SECONDS"), QStringLiteral("1"));
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StallWatchdogChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(40000)) << "the hung test was not ended";
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << err.constData();
    EXPECT_TRUE(err.contains("StallWatchdogChild.DISABLED_Hangs has run for 1 s")) << err.constData();
    // With gdb on the machine (scripts/setup installs it) the main thread's stack shows where it waits.
    EXPECT_TRUE(err.contains("QThread::sleep") || err.contains("no gdb on this machine")) << err.constData();
}

// Runs as the child of the test below: a fatal message, as a failed assertion gives.
TEST(FatalMessageChild, DISABLED_EndsWithAFatalMessage) { qFatal("the child's own fatal message"); }

// A fatal message ends its program with the test's name, the message and the
// threads' stacks on standard error.
TEST(FatalMessageStacks, AFatalMessageNamesItsTestAndShowsTheStacks) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FatalMessageChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(40000)) << "the child did not end";
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << err.constData();
    EXPECT_TRUE(err.contains("FatalMessageChild.DISABLED_EndsWithAFatalMessage: the child's own fatal message"))
        << err.constData();
    // The failing test's own frame, with its file.
    EXPECT_TRUE(QString::fromUtf8(err).contains(
                    QRegularExpression(QStringLiteral(R"(TestBody \([^)]*\) at \S*stall_watchdog_test\.cpp)"))) ||
                err.contains("no gdb on this machine"))
        << err.constData();
}
