#include "common/startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <optional>

#include <QFile>
#include <QTextStream>

namespace common {

namespace {
// When the process started, in milliseconds of the boot clock; none when the
// system does not say.
std::optional<qint64> processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which sits in parentheses and may
    // hold spaces; the start time is the 22nd field of the line.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTimeAfterName = 22 - 3;
    if (fields.size() <= kStartTimeAfterName) return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields[kStartTimeAfterName].toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0) return std::nullopt;
    return ticks * 1000 / ticksPerSecond;
}

qint64 bootClockMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
}  // namespace

bool StartupTrace::enabled() {
    static const bool on = qEnvironmentVariable("QUORVEL_STARTUP_TRACE") == QLatin1String("1");
    return on;
}

void StartupTrace::mark(const QString& phase) {
    if (!enabled()) return;
    QTextStream(stdout) << "startup: " << phase << " after " << msSinceProcessStart() << " ms" << Qt::endl;
}

qint64 StartupTrace::msSinceProcessStart() {
    static const std::optional<qint64> start = processStartMs();
    static const qint64 fallback = bootClockMs();
    return bootClockMs() - start.value_or(fallback);
}

}  // namespace common
