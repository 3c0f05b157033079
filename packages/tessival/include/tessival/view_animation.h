#pragma once

#include <functional>
#include <map>

#include <QElapsedTimer>
#include <QObject>

namespace tessival {

// Hands out displayed frames: each request is answered once with the frame's
// time stamp in milliseconds.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual void requestFrame(QObject* context, std::function<void(qint64 timestampMs)> callback) = 0;
};

// Frames at the display's usual pace of about 60 a second.
class TimerFrameClock : public FrameClock {
public:
    TimerFrameClock() { m_clock.start(); }
    void requestFrame(QObject* context, std::function<void(qint64)> callback) override;

private:
    QElapsedTimer m_clock;
};

// The ease-in curve: cubic with control points (0.42, 0) and (1, 1).
double easeIn(double t);

// Fades windows in on open and out before close, one opacity step per frame
// over 150 ms; only the newest animation of a view keeps changing it.
class ViewAnimationController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 150;
    using SetOpacity = std::function<void(qint64 id, double value)>;
    using Show = std::function<void(qint64 id)>;

    ViewAnimationController(FrameClock& clock, SetOpacity setOpacity, Show show, QObject* parent = nullptr);

    void animateOpen(qint64 id, bool fade, std::function<void()> done);
    void animateClose(qint64 id, bool fade, std::function<void()> done);
    void cancelAnimations(qint64 id) { ++m_generations[id]; }

private:
    void animate(qint64 id, double from, double to, std::function<void()> done);
    void step(qint64 id, int generation, double from, double to, qint64 start, qint64 timestamp,
              std::function<void()> done);

    FrameClock& m_clock;
    SetOpacity m_setOpacity;
    Show m_show;
    std::map<qint64, int> m_generations;
};

}  // namespace tessival
