/*
 * Fades views in and out by setting their opacity on frames requested from a FrameClock. Each fade
 * takes a new generation number for its view; animate sets the first opacity, and step asks for
 * further frames until the duration is over. A step whose number is no longer current ends its
 * fade but still calls done, so whoever waits for the fade goes on.
 */
#include "tessival/view_animation.h"

#include <algorithm>

#include <QTimer>

namespace tessival {

void TimerFrameClock::requestFrame(QObject* context, std::function<void(qint64)> callback) {
    QTimer::singleShot(16, context, [this, callback = std::move(callback)] { callback(m_clock.elapsed()); });
}

double easeIn(double t) {
    // x(u) = 3(1-u)^2 u 0.42 + 3(1-u) u^2 + u^3, y(u) = 3(1-u) u^2 + u^3.
    auto x = [](double u) { return 3 * (1 - u) * (1 - u) * u * 0.42 + 3 * (1 - u) * u * u + u * u * u; };
    auto y = [](double u) { return 3 * (1 - u) * u * u + u * u * u; };
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The curve gives x and y by u, so bisection looks for the u with x(u) = t. At u = 0.5, x is
    // 0.6575 and y is 0.5, so t = 0.6575 returns 0.5.
    double lo = 0, hi = 1;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (x(mid) < t ? lo : hi) = mid;
    }
    return y((lo + hi) / 2);
}

ViewAnimationController::ViewAnimationController(FrameClock& clock, SetOpacity setOpacity, Show show, QObject* parent)
    : QObject(parent), m_clock(clock), m_setOpacity(std::move(setOpacity)), m_show(std::move(show)) {}

void ViewAnimationController::animateOpen(qint64 id, bool fade, std::function<void()> done) {
    if (!fade) {
        m_setOpacity(id, 1);
        m_show(id);
        if (done) done();
        return;
    }
    const int generation = ++m_generations[id];
    // Transparent before it is shown, so the view does not flash up opaque.
    m_setOpacity(id, 0);
    m_show(id);
    Q_UNUSED(generation);
    animate(id, 0, 1, std::move(done));
}

void ViewAnimationController::animateClose(qint64 id, bool fade, std::function<void()> done) {
    if (!fade) {
        if (done) done();
        return;
    }
    ++m_generations[id];
    animate(id, 1, 0, std::move(done));
}

void ViewAnimationController::animate(qint64 id, double from, double to, std::function<void()> done) {
    const int generation = m_generations[id];
    m_setOpacity(id, from);
    // The first frame's timestamp also serves as the start, so the fade begins at t = 0 however
    // late that frame comes.
    m_clock.requestFrame(this,
                         [=, this](qint64 timestamp) { step(id, generation, from, to, timestamp, timestamp, done); });
}

void ViewAnimationController::step(qint64 id, int generation, double from, double to, qint64 start, qint64 timestamp,
                                   std::function<void()> done) {
    if (m_generations[id] != generation) {
        if (done) done();
        return;
    }
    const double t = std::clamp(double(timestamp - start) / kDurationMs, 0.0, 1.0);
    m_setOpacity(id, from + (to - from) * easeIn(t));
    if (t >= 1) {
        m_setOpacity(id, to);
        if (done) done();
        return;
    }
    m_clock.requestFrame(this, [=, this](qint64 next) { step(id, generation, from, to, start, next, done); });
}

}  // namespace tessival
