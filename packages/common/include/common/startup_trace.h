#pragma once

#include <QString>

namespace common {

// The phases of start-up, printed on standard output when the environment has
// QUORVEL_STARTUP_TRACE=1, one line each:
//
//     startup: <phase> after <ms> ms
//
// The time counts from the start of the process (before main and its
// libraries), read from the system, so that the runner and the application
// library, which each hold their own copy of this code, print on one clock.
// The system counts process starts in clock ticks: times are good to 10 ms.
class StartupTrace {
public:
    static bool enabled();
    static void mark(const QString& phase);
    static qint64 msSinceProcessStart();
};

}  // namespace common
