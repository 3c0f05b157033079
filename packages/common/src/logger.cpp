#include "common/logger.h"

#include <algorithm>
#include <cstdio>

namespace common {

namespace {

LogSink& sink() {
    static LogSink current;  // process-wide: the process has one log output
    return current;
}

bool isLineTerminator(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

constexpr qsizetype kMaxLine = 800;

}  // namespace

QList<QString> consoleLogLines(const QString& message) {
    QList<QString> lines;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= message.size(); ++i) {
        const bool end = i == message.size() || isLineTerminator(message.at(i));
        if (end) {
            if (start >= 0) lines.append(message.mid(start, i - start));
            start = -1;
            continue;
        }
        if (start < 0) start = i;
        if (i - start + 1 == kMaxLine) {
            lines.append(message.mid(start, kMaxLine));
            start = -1;
        }
    }
    return lines;
}

// Info and debug are off until QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcProgram, "quorvel", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHttp, "quorvel.http", QtWarningMsg)

const QLoggingCategory& programLog() { return lcProgram(); }
const QLoggingCategory& httpLog() { return lcHttp(); }

void consoleLog(const QString& message) { consoleLog(lcProgram(), message); }

bool consoleLogOn(const QLoggingCategory& category) { return sink() || category.isInfoEnabled(); }

void consoleLog(const QLoggingCategory& category, const QString& message) {
    if (!consoleLogOn(category)) return;
    const LogSink& s = sink();
    const auto write = [&s](const QString& line) {
        if (s) {
            s(line);
            return;
        }
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
    };
    // Most messages are one line short enough to go out as they are.
    if (!message.isEmpty() && message.size() <= kMaxLine &&
        std::none_of(message.begin(), message.end(), isLineTerminator)) {
        write(message);
    } else {
        for (const auto& line : consoleLogLines(message)) write(line);
    }
    if (!s) std::fflush(stdout);
}

LogSink setLogSink(LogSink newSink) {
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

}  // namespace common
