/*
 * Draws a sliding two-state switch and turns clicks and activation keys into value changes. The
 * value itself changes at once, while a separate position between 0 and 1 follows it through an
 * animation, and painting reads only that position. User input runs through flip(), which is the
 * one place that emits toggled; setValue() called from code moves the switch silently. Being
 * enabled and taking input are independent: both are needed for flipping and for keyboard focus,
 * but only the first affects the drawing.
 */
#include "shared/widgets/controls/toggles/animated_switch.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"

namespace shared {

AnimatedSwitch::AnimatedSwitch(bool value, Look look, QWidget* parent)
    : QWidget(parent), m_value(value), m_look(std::move(look)), m_position(value ? 1 : 0) {
    // Fractional look sizes are rounded up, so 33.2 x 20 gives a 34 x 20 widget and nothing is cut
    // off.
    setFixedSize(sizeHint());
    m_slide.setDuration(motion::duration(200));
    m_slide.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toReal();
        update();
    });
    updateFocusPolicy();
}

QSize AnimatedSwitch::sizeHint() const {
    return QSize(int(std::ceil(m_look.size.width())), int(std::ceil(m_look.size.height())));
}

void AnimatedSwitch::setValue(bool value) {
    // An unchanged value must not restart the slide.
    if (value == m_value) return;
    m_value = value;
    m_slide.stop();
    // Starting from the current position lets a change in mid-slide turn back from where the knob
    // is: reversed at 0.4, it runs from 0.4 to 0 instead of jumping to 1 first.
    m_slide.setStartValue(m_position);
    m_slide.setEndValue(value ? 1.0 : 0.0);
    m_slide.start();
}

void AnimatedSwitch::setSwitchEnabled(bool enabled) {
    m_enabled = enabled;
    updateFocusPolicy();
    update();
}

void AnimatedSwitch::setTakesInput(bool takesInput) {
    m_takesInput = takesInput;
    // Without input the mouse events pass by this widget, so whatever lies around it can handle
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesInput);
    updateFocusPolicy();
}

void AnimatedSwitch::updateFocusPolicy() { setFocusPolicy(m_enabled && m_takesInput ? Qt::StrongFocus : Qt::NoFocus); }

void AnimatedSwitch::flip() {
    if (!m_enabled || !m_takesInput) return;
    // The value is stored before the signal goes out, so a listener that asks for it already gets
    // the new one.
    setValue(!m_value);
    emit toggled(m_value);
}

void AnimatedSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_enabled) painter.setOpacity(m_look.disabledOpacity);
    const QRectF track = QRectF(rect());
    // Capped at half the height, so a radius of 15 on a 20 high track becomes 10 and gives round
    // ends.
    const qreal radius = qMin(m_look.radius, track.height() / 2);
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    const bool on = m_position >= 0.5;
    // Each channel is mixed by the position: at 0.25 the colour is a quarter of the way from off
    // to on. The two ends take the look's colours directly, which keeps their alpha; the mixed
    // colour is opaque.
    const QColor color =
        m_position <= 0 ? m_look.offColor
        : m_position >= 1
            ? m_look.onColor
            : QColor::fromRgbF(
                  m_look.offColor.redF() + (m_look.onColor.redF() - m_look.offColor.redF()) * m_position,
                  m_look.offColor.greenF() + (m_look.onColor.greenF() - m_look.offColor.greenF()) * m_position,
                  m_look.offColor.blueF() + (m_look.onColor.blueF() - m_look.offColor.blueF()) * m_position);
    painter.fillPath(path, color);
    // Images are not blended; they swap when the knob passes the middle.
    const std::optional<QPixmap>& image = on ? m_look.onImage : m_look.offImage;
    if (image && !image->isNull()) {
        painter.save();
        painter.setClipPath(path);
        painter.drawPixmap(track, *image, QRectF(image->rect()));
        painter.restore();
    }
    const qreal margin = 2;
    const qreal knob = track.height() - 2 * margin;
    // For a 34 x 20 track the knob is 16 wide and x runs from 2 to 16, with 9 at the half-way
    // position.
    const qreal x = margin + (track.width() - knob - 2 * margin) * m_position;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawEllipse(QRectF(x, margin + 0.5, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, margin, knob, knob));
    if (hasFocus()) {
        // Undoes the disabled opacity, so the focus ring is drawn at full strength.
        painter.setOpacity(1);
        paintFocusRing(painter, track, radius);
    }
}

void AnimatedSwitch::mousePressEvent(QMouseEvent* event) {
    // Accepting the press is what brings the matching release here; the flip waits for that
    // release.
    if (event->button() == Qt::LeftButton && m_takesInput) return event->accept();
    QWidget::mousePressEvent(event);
}

void AnimatedSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the switch cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) flip();
}

void AnimatedSwitch::keyPressEvent(QKeyEvent* event) {
    if (isActivationKey(event)) return flip();
    QWidget::keyPressEvent(event);
}

void AnimatedSwitch::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void AnimatedSwitch::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace shared
