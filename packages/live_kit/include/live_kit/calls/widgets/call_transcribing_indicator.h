#pragma once

#include <array>
#include <functional>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace live_kit {

// The motion of the transcribing indicator's five bars: a phase that runs
// with time and a level that follows the voices, rising fast and falling
// slowly.
struct TranscribingBars {
    static constexpr std::array<double, 5> kFrequency{5.1, 6.7, 5.9, 7.3, 6.1};
    static constexpr std::array<double, 5> kPhase{0.0, 1.9, 0.7, 2.6, 1.3};
    static constexpr std::array<double, 5> kAmplitude{0.55, 0.8, 1.0, 0.8, 0.55};
    static constexpr double kRise = 14;
    static constexpr double kFall = 4;

    double t = 0;
    double level = 0;

    // One tick `dt` seconds after the last, with the source's level (0..1;
    // clamped, and silence when it is not a number).
    void advance(double dt, double sourceLevel);
    // Bar i's height as a fraction of the full height, 0.2..1.
    double fraction(int i) const;
};

// The small red pill whose bars move with the voices while a call is
// transcribed; `size` is 13 in the call page's header and 11 in the floating
// panel. It ticks only while shown.
class CallTranscribingIndicator : public QWidget {
    Q_OBJECT
public:
    CallTranscribingIndicator(qreal size, std::function<double()> levelSource, QWidget* parent = nullptr);

    const TranscribingBars& bars() const { return m_bars; }
    bool ticking() const { return m_ticker.isActive(); }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    qreal m_size;
    std::function<double()> m_levelSource;
    TranscribingBars m_bars;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTickUs = 0;
};

}  // namespace live_kit
