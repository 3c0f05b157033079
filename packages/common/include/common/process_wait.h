#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QList>

namespace common {

// The switch a program started by its own updater gets: the id of the
// process it replaces, which it lets end before it starts ("--finish-update=<pid>").
inline constexpr char kFinishUpdateSwitch[] = "--finish-update=";

// The process id of the first "--finish-update=<pid>" among the arguments;
// none without one or with an id that is not a positive number.
std::optional<qint64> finishUpdateProcessId(const QList<QByteArray>& arguments);

// Waits until the process ends, without signalling it. True when it has ended
// (or never existed), false when it still runs after `timeout`. Blocks the
// calling thread; the program calls it before its event loop exists.
bool waitForProcessEnd(qint64 pid, std::chrono::milliseconds timeout);

}  // namespace common
