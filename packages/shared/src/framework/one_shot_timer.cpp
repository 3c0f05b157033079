#include "shared/framework/one_shot_timer.h"

namespace shared {

QtOneShotTimer::QtOneShotTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // The run may start the timer again: take it out first.
        const auto fire = std::exchange(m_fire, nullptr);
        if (fire) fire();
    });
}

void QtOneShotTimer::start(std::chrono::milliseconds delay, std::function<void()> fire) {
    m_fire = std::move(fire);
    m_timer.start(delay);
}

void QtOneShotTimer::cancel() {
    m_timer.stop();
    m_fire = nullptr;
}

}  // namespace shared
