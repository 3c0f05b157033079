/*
 * Holds small parts that other widgets are built from: a key test, a painted box, an eliding
 * label, layout clearing and two animation helpers. slideFadeIn() runs on animate(), which ties
 * its animation to an owner object and reports each value through a callback.
 */
#include "widgets/widget_parts.h"

#include <memory>

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include "shared/theme/motion.h"

namespace shared::widget_parts {

bool isPressKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: return true;
        default: return false;
    }
}

DecoratedBox::DecoratedBox(Decoration decoration, QWidget* parent) : QWidget(parent), m_decoration(decoration) {}

void DecoratedBox::setDecoration(const Decoration& decoration) {
    m_decoration = decoration;
    update();
}

void DecoratedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal bw = m_decoration.borderWidth;
    const QRectF box = QRectF(rect());
    // Half the shorter side is the largest radius that fits: 999 on an 80 by 30 box becomes 15 and
    // gives a pill.
    const qreal radius = std::min(m_decoration.radius, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, m_decoration.fill);
    // Needed for width 0 too, as a QPen of width 0 still draws a one-pixel line.
    if (bw <= 0 || m_decoration.border.alpha() == 0) return;
    if (m_decoration.borderBottomOnly) {
        p.fillRect(QRectF(0, box.height() - bw, box.width(), bw), m_decoration.border);
        return;
    }
    // A pen paints half its width to each side of its path, so the path moves inwards by that
    // half. A border of 2 on a radius of 16 runs 1 px inside with radius 15, and its outer edge
    // meets the fill's.
    const QRectF inner = box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const qreal r = std::max<qreal>(0, radius - bw / 2);
    p.setPen(QPen(m_decoration.border, bw));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, r, r);
}

// The text is kept in m_full and not passed to QLabel, so size and painting are worked out here.
// The accessible name carries the whole text even when the painted one is cut.
ElidedLabel::ElidedLabel(QString text, QWidget* parent) : QLabel(parent), m_full(std::move(text)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_full);
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // The extra pixel leaves room for rounding, so that a label at its own hint can show its text
    // uncut.
    return {fm.horizontalAdvance(m_full) + 1, fm.height()};
}

// A width of 0 lets a layout shrink the label as far as it needs; the text is then cut.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()), shownText());
}

QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    style.applyTo(label);
    return label;
}

void clearLayout(QBoxLayout* layout) {
    // takeAt() hands the item over, so it must be deleted here; on an empty layout it returns null
    // and ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, and until then the widget would still be
            // seen. The delay lets a widget's own handler clear the layout it sits in.
            w->hide();
            w->deleteLater();
        }
        // A nested layout is its own item, so its contents must be taken out before `delete item`
        // frees it.
        if (auto* inner = qobject_cast<QBoxLayout*>(item->layout())) clearLayout(inner);
        delete item;
    }
}

QVariantAnimation* animate(QObject* owner, qreal from, qreal to, int durationMs, QEasingCurve curve,
                           std::function<void(qreal)> apply, std::function<void()> done) {
    auto* anim = new QVariantAnimation(owner);
    anim->setStartValue(from);
    anim->setEndValue(to);
    anim->setDuration(motion::duration(durationMs));
    anim->setEasingCurve(curve);
    // A zero-length animation takes its end value while it is set up, before
    // anything listens, and then only finishes without a step: the end value
    // is applied when it finishes. (Otherwise the last step gave it.)
    auto stepped = std::make_shared<bool>(false);
    // `owner` is also the context of both connections, so no callback runs once it is gone.
    QObject::connect(anim, &QVariantAnimation::valueChanged, owner, [apply, stepped](const QVariant& v) {
        *stepped = true;
        apply(v.toReal());
    });
    QObject::connect(anim, &QVariantAnimation::finished, owner, [apply, stepped, to, done = std::move(done)] {
        if (!*stepped) apply(to);
        if (done) done();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    // The pointer goes stale after the animation stops, so a caller that keeps it needs a
    // QPointer.
    return anim;
}

void slideFadeIn(QWidget* widget, QPoint offset, int durationMs, QEasingCurve curve) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    QPointer<QWidget> guard(widget);
    // A second slide-in replaces (and deletes) this effect: this one then stops.
    QPointer<QGraphicsOpacityEffect> fade(effect);
    animate(widget, 0, 1, durationMs, curve, [guard, fade, offset](qreal t) {
        if (!guard || !fade || guard->graphicsEffect() != fade) return;
        fade->setOpacity(t);
        // Dropping the effect lets the widget paint directly again. It also clears `fade`, while
        // `guard` stays good for the last margins.
        if (t >= 1) guard->setGraphicsEffect(nullptr);
        // The slide: the content starts `offset` away and moves home.
        const QPoint at = offset * (1 - t);
        // The margins push the content: offset (0, 20) at t = 0.25 leaves (0, 15), a top margin of
        // 15. A negative offset goes to the right or bottom margin instead. Margins the widget had
        // before are overwritten and end at 0.
        guard->setContentsMargins(std::max(0, at.x()), std::max(0, at.y()), std::max(0, -at.x()), std::max(0, -at.y()));
    });
}

}  // namespace shared::widget_parts
