#pragma once

#include <functional>

#include <QString>

namespace common {

// The program's one console log: no levels, no time stamps. A message is cut
// into lines of at most 800 UTF-16 units; line terminators are never written
// and empty lines disappear. Never pass tokens, passwords, authorisation
// headers or request bodies.
void consoleLog(const QString& message);
inline void log(const QString& message) { consoleLog(message); }

// Splits a message the way consoleLog writes it.
QList<QString> consoleLogLines(const QString& message);

// Where the lines go; standard output unless a test installs its own sink.
// Returns the sink that was installed before.
using LogSink = std::function<void(const QString& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace common
