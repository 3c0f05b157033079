/*
 * Shows or hides a child by animating its height and opacity together. setShown starts both
 * animations from the current values; the height changes what the widget reports to its layout,
 * and the fade goes through applyOpacity. settle brings everything to the exact end state.
 */
#include "presentation/sign_in/reveal_widget.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTimer>

#include "shared/theme/motion.h"
#include "shared/widgets/graphics_effects.h"

namespace presentation {

RevealWidget::RevealWidget(QWidget* child, bool shown, Args args, QWidget* parent)
    : QWidget(parent), m_child(child), m_args(args), m_shown(shown), m_factor(shown ? 1 : 0), m_opacity(shown ? 1 : 0) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag a layout would not ask heightForWidth, and wrapped children would get the
    // wrong height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_child->setParent(this);
    m_child->installEventFilter(this);
    for (auto* animation : {&m_height, &m_fade}) animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_height, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_factor = value.toReal();
        // Makes the parent layout ask for the height again at each step.
        updateGeometry();
    });
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOpacity(value.toReal()); });
    // The end of the height animation ends the whole change; settle cuts off a fade that is still
    // running.
    connect(&m_height, &QVariantAnimation::finished, this, [this] { settle(); });
    setVisible(shown);
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void RevealWidget::setShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    // Pointer input stops at once when leaving; keys leave with the last frame.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (shown) setVisible(true);
    const qreal target = shown ? 1 : 0;
    const int heightMs = shared::motion::duration(m_args.heightMs);
    const int fadeMs = shared::motion::duration(m_args.fadeMs);
    m_height.stop();
    m_fade.stop();
    // With both durations at zero the end state is set directly, without an animation.
    if (heightMs == 0 && fadeMs == 0) {
        m_factor = target;
        applyOpacity(target);
        updateGeometry();
        settle();
        return;
    }
    m_height.setDuration(qMax(1, heightMs));
    // Starts from the current value, so reversing at 0.4 continues from there without a jump.
    m_height.setStartValue(m_factor);
    m_height.setEndValue(target);
    m_fade.setDuration(qMax(1, fadeMs));
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(target);
    m_height.start();
    m_fade.start();
}

void RevealWidget::settle() {
    if (m_fade.state() == QAbstractAnimation::Running) m_fade.stop();
    applyOpacity(m_shown ? 1 : 0);
    // Hidden only now, so the closing animation can be seen.
    if (!m_shown) setVisible(false);
    updateGeometry();
}

void RevealWidget::applyOpacity(qreal opacity) {
    m_opacity = opacity;
    // The effect lives only while the child is partly transparent: a resting
    // child paints straight into its parent.
    if (opacity >= 1) {
        // Passing null also deletes the effect; the next fade creates a new one.
        m_child->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_child->graphicsEffect());
    if (!effect) {
        if (!shared::effectAllowed(m_child)) return;  // inside another fade: the height alone moves
        effect = new QGraphicsOpacityEffect(m_child);
        m_child->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

int RevealWidget::childHeight(int width) const {
    if (m_child->hasHeightForWidth()) return m_child->heightForWidth(width);
    return m_child->sizeHint().height();
}

// A child 200 high at factor 0.25 reports 50.
int RevealWidget::heightForWidth(int width) const { return qRound(childHeight(width) * m_factor); }

QSize RevealWidget::sizeHint() const {
    const QSize child = m_child->sizeHint();
    return {child.width(), qRound(child.height() * m_factor)};
}

// A minimum height of 0 lets the widget close completely.
QSize RevealWidget::minimumSizeHint() const { return {m_child->minimumSizeHint().width(), 0}; }

void RevealWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChild();
}

void RevealWidget::placeChild() {
    // The child keeps its full height; this widget's edge clips what does not show.
    m_child->setGeometry(0, 0, width(), childHeight(width()));
}

// Watches the child for layout requests and passes the event on. The timer is bound to this
// widget, so it does not fire after its destruction.
bool RevealWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        // Measured again once the child has laid itself out anew.
        QTimer::singleShot(0, this, [this] {
            updateGeometry();
            placeChild();
        });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace presentation
