#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QList>

#include "live_kit/calls/call_support.h"

namespace live_kit::fakes {

// A call clock that stands still until the test moves it: advance() fires,
// in time order, every wait that falls due, then lets the event loop run
// what they started.
class FakeCallClock : public CallClock {
public:
    std::shared_ptr<void> after(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void advance(std::chrono::milliseconds by);
    // Waits that are still to fire.
    int pending() const;
    std::chrono::milliseconds now() const { return m_now; }

private:
    struct Wait {
        std::chrono::milliseconds due;
        std::weak_ptr<std::function<void()>> fire;
    };
    std::chrono::milliseconds m_now{0};
    QList<Wait> m_waits;
};

}  // namespace live_kit::fakes
