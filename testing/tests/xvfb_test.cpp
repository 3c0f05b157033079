#include <gtest/gtest.h>

#include <csignal>

#include <QFile>
#include <QProcess>

#include "testing/await.h"

namespace {

// Running, and not only a zombie waiting for whoever adopted it.
bool alive(qint64 pid) {
    if (::kill(pid_t(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || line.mid(end + 2, 1) != "Z";
}

}  // namespace

// An X server that a test program started goes when that program is killed,
// instead of staying behind after the run.
TEST(XvfbServerTest, TheServerEndsWithTheProgramThatStartedItEvenWhenThatIsKilled) {
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(QUORVEL_XVFB_HOLDER));
    ASSERT_TRUE(holder.waitForStarted(5000));
    QByteArray out;
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] {
            holder.waitForReadyRead(50);
            out += holder.readAllStandardOutput();
            return out.contains('\n') || holder.state() != QProcess::Running;
        },
        std::chrono::seconds(20)))
        << "the holder printed nothing";
    const qint64 server = out.trimmed().toLongLong();
    ASSERT_GT(server, 0) << out.toStdString();
    ASSERT_TRUE(alive(server));

    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !alive(server); }, std::chrono::seconds(10)))
        << "the X server " << server << " outlived its program";
    if (alive(server)) ::kill(pid_t(server), SIGKILL);
}
