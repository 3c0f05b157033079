#include "shared/widgets/controls/buttons/bouncing_widget.h"

#include <cmath>
#include <numbers>

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "common/logger.h"
#include "common/repository_guard.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/controls/focus_ring_overlay.h"
#include "shared/widgets/graphics_effects.h"

namespace shared {

// Draws the wrapped child scaled about its centre, straight through the
// painter it is given.
class BounceScaleEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setScale(qreal scale) {
        if (qFuzzyCompare(scale, m_scale)) return;
        m_scale = scale;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        if (qFuzzyCompare(m_scale, 1.0)) return drawSource(painter);
        const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(box.center());
        painter->scale(m_scale, m_scale);
        painter->translate(-box.center());
        drawSource(painter);
        painter->restore();
    }

private:
    qreal m_scale = 1.0;
};

BouncingWidget::BouncingWidget(QWidget* child, std::function<void()> onPressed, bool enabled, QWidget* parent)
    : QWidget(parent), m_child(child), m_onPressed(std::move(onPressed)), m_enabled(enabled) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_child);
    m_ring = new FocusRingOverlay(this, 8);

    m_animation.setDuration(motion::duration(kAnimationMs));
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_value = v.toReal();
        // The effect exists only while the child is scaled: effects do not nest
        // well, and a wrapper at rest costs nothing.
        if (m_value > 0 && !m_effect && effectAllowed(m_child)) {
            m_effect = new BounceScaleEffect(m_child);
            m_child->setGraphicsEffect(m_effect);
        }
        if (m_effect) m_effect->setScale(scale());
        if (m_value <= 0 && m_effect) m_child->setGraphicsEffect(nullptr);
    });
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kBurstMs);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] { m_debounce = false; });
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kReleaseDelayMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, [this] { reverseAnimation(); });
    updateFocusPolicy();
}

void BouncingWidget::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    updateFocusPolicy();
}

void BouncingWidget::setPressEnabled(bool enabled) {
    m_enabled = enabled;
    updateFocusPolicy();
}

void BouncingWidget::setFocusRadius(qreal radius) { m_ring->setRadius(radius); }

void BouncingWidget::updateFocusPolicy() {
    const bool focusable = m_enabled && m_onPressed;
    setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    if (!focusable && hasFocus()) clearFocus();
}

void BouncingWidget::runTo(qreal target) {
    m_animation.stop();
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.setDuration(motion::duration(int(kAnimationMs * std::abs(target - m_value) / kMaxValue)));
    m_animation.start();
}

void BouncingWidget::onTapDown() {
    if (m_enabled) runTo(kMaxValue);
}

void BouncingWidget::onTapUp() {
    if (!m_enabled) return;
    m_releaseTimer.start();
    triggerOnPressed();
}

void BouncingWidget::onTapCancel() {
    m_releaseTimer.stop();
    runTo(0);
}

void BouncingWidget::reverseAnimation() {
    if (isVisible()) runTo(0);
}

void BouncingWidget::triggerOnPressed() {
    if (m_enabled && m_onPressed) onTapDebounce();
}

void BouncingWidget::onTapDebounce() {
    // The window restarts after the call even when the call throws, so a
    // failing action never leaves the wrapper unable to call again. The call
    // may also remove this wrapper.
    QPointer<BouncingWidget> self(this);
    struct Restart {
        QPointer<BouncingWidget>& self;
        ~Restart() {
            if (self) self->m_debounceTimer.start();
        }
    } restart{self};
    if (!m_debounce) {
        m_debounce = true;
        onPressCall();
    }
}

void BouncingWidget::onPressCall() {
    if (m_onPressed) {
        auto call = m_onPressed;  // the action may replace it
        call();
    }
}

void BouncingWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    onTapDown();
}

void BouncingWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed && !rect().contains(event->position().toPoint())) {
        m_pressed = false;
        onTapCancel();
    }
}

void BouncingWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (!rect().contains(event->position().toPoint())) return onTapCancel();
    // An exception must not unwind through the event loop: it is logged here.
    try {
        onTapUp();
    } catch (...) {
        common::consoleLog(QStringLiteral("tap action failed ") + common::exceptionText(std::current_exception()));
    }
}

void BouncingWidget::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(event)) return QWidget::keyPressEvent(event);
    if (event->isAutoRepeat()) return;
    onTapDown();
    try {
        onTapUp();
    } catch (...) {
        common::consoleLog(QStringLiteral("tap action failed ") + common::exceptionText(std::current_exception()));
    }
}

qreal BounceOnChangeWidget::scaleAnimation(qreal t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr qreal split = 0.35;
    if (t <= split) {
        static const QEasingCurve easeOut = easeOutCurve();
        return 1.0 + 0.3 * easeOut.valueForProgress(t / split);
    }
    // elastic out with a period of 0.4
    const qreal u = (t - split) / (1 - split);
    if (u >= 1) return 1.0;
    constexpr qreal period = 0.4;
    const qreal s = period / 4;
    const qreal elastic = std::pow(2.0, -10 * u) * std::sin((u - s) * 2 * std::numbers::pi / period) + 1;
    return 1.3 - 0.3 * elastic;
}

}  // namespace shared
