#pragma once

#include <chrono>
#include <functional>

#include <QObject>

namespace networking {

// The one-shot delays of the relationship sheets (a chip's report, a step's
// move, the jump to a step). Each is tied to a context object and does
// nothing once that object is gone. Qt timers in the program; tests install
// a source they drive by hand.
class SheetTimers {
public:
    using Source = std::function<void(std::chrono::milliseconds, QObject* context, std::function<void()>)>;

    static void start(std::chrono::milliseconds delay, QObject* context, std::function<void()> action);
    // Installs `source` into the service locator's wiring; none (or a reset
    // locator): Qt timers again.
    static void setSource(Source source);
};

}  // namespace networking
