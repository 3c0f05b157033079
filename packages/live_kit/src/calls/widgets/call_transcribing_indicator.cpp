/*
 * Draws five bouncing bars on a pale pill, driven by a sound level. While the widget is visible a
 * timer measures the time since the last tick, asks the level source for a value, advances the
 * bars' smoothed state and requests a repaint. Painting only reads that state.
 */
#include "live_kit/calls/widgets/call_transcribing_indicator.h"

#include <cmath>

#include <QPainter>

#include "shared/framework/translations.h"

namespace live_kit {

namespace {
constexpr QRgb kIndicatorRed = 0xFFFF4D4F;
constexpr int kBarCount = 5;
}  // namespace

void TranscribingBars::advance(double dt, double sourceLevel) {
    // A source that gives no number counts as silence: the level must stay a
    // number for the bars to be drawn at all.
    const double value = std::isnan(sourceLevel) ? 0.0 : std::clamp(sourceLevel, 0.0, 1.0);
    // The square root lifts quiet sound: an input of 0.25 aims for 0.5.
    const double target = std::sqrt(value);
    const double k = (!std::isnan(level) && target > level) ? kRise : kFall;
    t += dt;
    // Moves a share of the remaining distance that depends on elapsed time, so for a steady target
    // and rate two short steps equal one long one.
    level += (target - level) * (1.0 - std::exp(-k * dt));
}

double TranscribingBars::fraction(int i) const {
    // Shifts the sine into 0 to 1. In silence the level term vanishes, so each bar sways between
    // 0.2 and 0.26 of full height.
    const double w = std::sin(t * kFrequency[i] + kPhase[i]) * 0.5 + 0.5;
    return std::clamp(0.2 + 0.06 * w + level * kAmplitude[i] * (w * 0.55 + 0.45) * 0.8, 0.2, 1.0);
}

CallTranscribingIndicator::CallTranscribingIndicator(qreal size, std::function<double()> levelSource, QWidget* parent)
    : QWidget(parent), m_size(size), m_levelSource(std::move(levelSource)) {
    setAttribute(Qt::WA_TranslucentBackground);
    shared::onLanguage(this, [this] { setAccessibleName(shared::tr(QStringLiteral("call_transcribing"))); });
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, &CallTranscribingIndicator::tick);
    setFixedSize(sizeHint());
}

QSize CallTranscribingIndicator::sizeHint() const {
    // Must use the same proportions as paintEvent. For size 10 the row is 12.9 wide, and with
    // padding the widget is 25 by 21.
    const qreal row = kBarCount * 0.13 * m_size + (kBarCount - 1) * 0.16 * m_size;
    return QSize(qCeil(row + 2 * 0.6 * m_size), qCeil(1.5 * m_size + 2 * 0.3 * m_size));
}

void CallTranscribingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_clock.start();
    // Reset together with the clock, so the first step does not include time spent hidden.
    m_lastTickUs = 0;
    m_ticker.start();
}

void CallTranscribingIndicator::hideEvent(QHideEvent* event) {
    m_ticker.stop();
    QWidget::hideEvent(event);
}

void CallTranscribingIndicator::tick() {
    const qint64 elapsedUs = m_clock.nsecsElapsed() / 1000;
    // Uses measured time, as timer ticks can arrive later than the 16 ms interval.
    const double dt = double(elapsedUs - m_lastTickUs) / 1e6;
    m_lastTickUs = elapsedUs;
    m_bars.advance(dt, m_levelSource ? m_levelSource() : 0.0);
    update();
}

void CallTranscribingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor pill = QColor::fromRgba(kIndicatorRed);
    pill.setAlphaF(0.16);
    painter.setBrush(pill);
    const QRectF box = rect();
    painter.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    painter.setBrush(QColor::fromRgba(kIndicatorRed));
    const qreal full = 1.5 * m_size;
    const qreal barWidth = 0.13 * m_size;
    const qreal rowWidth = kBarCount * barWidth + (kBarCount - 1) * 0.16 * m_size;
    const qreal left = (box.width() - rowWidth) / 2.0;
    const qreal middle = box.height() / 2.0;
    for (int i = 0; i < kBarCount; ++i) {
        const qreal height = m_bars.fraction(i) * full;
        // Bars grow both ways from the middle line.
        const QRectF bar(left + i * (barWidth + 0.16 * m_size), middle - height / 2.0, barWidth, height);
        const qreal radius = qMin(m_size, barWidth / 2.0);
        painter.drawRoundedRect(bar, radius, radius);
    }
}

}  // namespace live_kit
