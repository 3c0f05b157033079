#pragma once

#include <functional>

#include <QLoggingCategory>
#include <QString>

namespace common {

// The program's logging categories, quiet by default: QT_LOGGING_RULES turns
// them on ("quorvel*=true" all of them, "quorvel.http=true" the requests).
// "quorvel": what the program does; "quorvel.http": every request and answer.
const QLoggingCategory& programLog();
const QLoggingCategory& httpLog();

// The program's console log: no levels, no time stamps, in the program's
// category unless another is given, written only while that category is on
// (a test's sink gets every line). A message is cut into lines of at most
// 800 UTF-16 units; line terminators are never written and empty lines
// disappear. Never pass tokens, passwords, authorisation headers or request
// bodies.
void consoleLog(const QString& message);
void consoleLog(const QLoggingCategory& category, const QString& message);
inline void log(const QString& message) { consoleLog(message); }
// Whether a line in `category` goes anywhere (the category is on, or a sink
// is installed): a message that costs something to build waits for it.
bool consoleLogOn(const QLoggingCategory& category);

// Splits a message the way consoleLog writes it.
QList<QString> consoleLogLines(const QString& message);

// Where the lines go; standard output unless a test installs its own sink.
// Returns the sink that was installed before.
using LogSink = std::function<void(const QString& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace common
