/*
 * Keeps one running animation per key and turns its progress, from 0 for gone to 1 for present,
 * into a size and an opacity. Listeners redraw on changed() and read value(), which gives 1 for a
 * key at rest.
 */
#include "networking/view/row_presence.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QVariantAnimation>

namespace networking {

namespace row_presence {

namespace {
// Size uses the first 70 percent of the way and opacity the rest: at presence 0.35 size is
// eased(0.5) = 0.5 and opacity still 0.
constexpr qreal kSizeFraction = 0.7;
}  // namespace

// Ease in and out: the cubic from (0.42, 0) to (0.58, 1).
qreal eased(qreal t) {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal sizeOf(qreal presence) { return eased(presence / kSizeFraction); }

qreal opacityOf(qreal presence) { return eased((presence - kSizeFraction) / (1 - kSizeFraction)); }

}  // namespace row_presence

void PresenceAnimations::run(const QString& key, qreal to, int ms, std::function<void()> onDone) {
    // This must be read before stop(), which drops the entry. A reversal starts where the old
    // motion stood, and its time shrinks to match: from 0.4 to 0 with ms 300 takes 120 ms.
    const qreal from = m_running.contains(key) ? value(key) : 1 - to;
    stop(key);
    if (ms <= 0 || from == to) {
        emit changed();
        if (onDone) onDone();
        return;
    }
    auto* motion = new QVariantAnimation(this);
    motion->setStartValue(from);
    motion->setEndValue(to);
    motion->setDuration(std::max(1, int(std::lround(ms * std::abs(to - from)))));
    m_running.insert(key, motion);
    connect(motion, &QVariantAnimation::valueChanged, this, [this] { emit changed(); });
    connect(motion, &QVariantAnimation::finished, this, [this, key, motion, onDone = std::move(onDone)] {
        if (m_running.value(key) != motion) return;
        m_running.remove(key);
        motion->deleteLater();
        emit changed();
        if (onDone) onDone();
    });
    motion->start();
}

void PresenceAnimations::stop(const QString& key) {
    QVariantAnimation* motion = m_running.take(key);
    if (!motion) return;
    // Disconnecting means a replaced run never calls its onDone.
    disconnect(motion, nullptr, this, nullptr);
    motion->stop();
    motion->deleteLater();
}

qreal PresenceAnimations::value(const QString& key) const {
    const QVariantAnimation* motion = m_running.value(key);
    return motion ? motion->currentValue().toReal() : 1;
}

}  // namespace networking
