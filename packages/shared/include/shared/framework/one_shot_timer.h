#pragma once

#include <chrono>
#include <functional>

#include <QTimer>

namespace shared {

// A pause after which something runs once; starting it again replaces the
// pending run. Controllers take one so that tests can end the pause
// themselves.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};

// The pause on the event loop.
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

}  // namespace shared
