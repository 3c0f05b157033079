#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace shared {

enum class IvraOrbMode { idle, listening, speaking };

// The handle through which the assistant screen drives its orb: the mode, and
// a loudness level the orb smooths frame by frame. Only mode changes notify;
// the orb reads level, decay, gain and pulseLevel on every frame.
class IvraOrbController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    IvraOrbMode mode() const { return m_mode; }
    void listen() { setMode(IvraOrbMode::listening); }
    void speak() { setMode(IvraOrbMode::speaking); }
    void idle() { setMode(IvraOrbMode::idle); }

    double level = 0;  // nominally 0..1
    double decay = 8;  // per second: fall of the held peak and of the smoothed level
    double gain = 1;   // applied to the smoothed level before it is drawn
    std::optional<double> pulseLevel;

signals:
    void changed();

private:
    void setMode(IvraOrbMode mode);
    IvraOrbMode m_mode = IvraOrbMode::idle;
};

// The orb's smoothing state between frames.
struct OrbSmoothing {
    double lastElapsed = 0;  // seconds since the ticker started; 0 before the first tick
    double time = 0;         // seconds of animation
    double smoothedLevel = 0;
    double peak = 0;

    bool operator==(const OrbSmoothing&) const = default;
};

struct OrbInputs {
    double level = 0;
    double decay = 8;
    std::optional<double> pulseLevel;
};

namespace orb {
constexpr double kMaxStep = 0.1;  // seconds: a stalled frame advances no more
constexpr double kRiseRate = 22;  // per second

// One frame: the time step (0 on the first tick, at most 0.1 s), the held peak
// with its exponential fall, and the level moving towards its target quickly
// when rising (rate 22) and at `decay` when falling.
OrbSmoothing tick(const OrbSmoothing& state, double elapsedSeconds, const OrbInputs& inputs);

// What one frame draws: the values the orb's painting takes, in the order
// width, height, time, level, mode, physical size.
struct Frame {
    double width = 0;
    double height = 0;
    double time = 0;
    double level = 0;  // smoothed level x gain, clamped to 0..1
    double mode = 0;   // 0 idle, 1 listening, 2 speaking
    double physicalSize = 0;
};
Frame frame(const OrbSmoothing& state, double gain, IvraOrbMode mode, QSizeF paintSize, double pixelRatio);
// True when time, level or mode differ (NaN counts as a difference).
bool shouldRepaint(const Frame& next, const Frame& old);
// Draws the orb of `frame` into `box`.
void paint(QPainter& painter, const QRectF& box, const Frame& frame);
}  // namespace orb

// The animated orb of the voice assistant, 260 x 260 logical pixels (or
// `size`), painted every frame from a timer while it is shown.
class IvraOrb : public QWidget {
    Q_OBJECT
public:
    explicit IvraOrb(IvraOrbController* controller, qreal size = 260, QWidget* parent = nullptr);
    ~IvraOrb() override;

    IvraOrbController* controller() const { return m_controller; }
    // Moves to another controller; time and levels carry over.
    void setController(IvraOrbController* controller);
    const OrbSmoothing& smoothing() const { return m_state; }
    orb::Frame currentFrame() const;
    bool isTicking() const;
    QSize sizeHint() const override;

    // Advances one frame as if `elapsedSeconds` had passed since the start.
    void tickAt(double elapsedSeconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<IvraOrbController> m_controller;
    qreal m_size;
    OrbSmoothing m_state;
    QTimer* m_ticker;
    QElapsedTimer m_clock;
    double m_clockOffset = 0;
    orb::Frame m_lastPainted{};
};

}  // namespace shared
