/*
 * Draws and drives two hand-painted controls: a row of equal segments with one chosen, and an
 * on/off switch. Clicks and keys do not change a control's state; they pass the wanted value to
 * its m_onChanged callback, and the control moves once setSelected or setValue is called. Those
 * setters store the new state and hand the move to slideTo, whose animation feeds m_position.
 * paintEvent then reads m_position for the moving part and the stored state for colours and text.
 */
#include "crm/widgets/crm_choice_controls.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "crm/theme/crm_theme.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

using shared::MiniAppColors;
using shared::units::h;
using shared::units::r;

namespace {

constexpr int kSlideMs = 150;

// Runs `slide` from `from` to `to`, or jumps there when animations are off.
void slideTo(QVariantAnimation& slide, qreal from, qreal to, qreal& position, QWidget* owner) {
    // Stopping first ends a slide still under way, so its ticks cannot overwrite a position set
    // below.
    slide.stop();
    const int ms = shared::motion::duration(kSlideMs);
    // Both sides get 1 added because qFuzzyCompare is unreliable next to zero, and segment 0 and
    // the off state both sit at zero. A jump starts no animation, so position is written and the
    // repaint requested here.
    if (ms <= 0 || qFuzzyCompare(from + 1, to + 1)) {
        position = to;
        owner->update();
        return;
    }
    slide.setDuration(ms);
    slide.setStartValue(from);
    slide.setEndValue(to);
    slide.start();
}

}  // namespace

CrmSegmented::CrmSegmented(QStringList labels, int selected, std::function<void(int)> onChanged, QColor track,
                           qreal labelSize, QWidget* parent)
    : QWidget(parent),
      m_labels(std::move(labels)),
      m_selected(selected),
      m_onChanged(std::move(onChanged)),
      m_track(track),
      m_labelSize(labelSize),
      m_position(selected) {
    setObjectName(QStringLiteral("crmSegmented"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toReal();
        update();
    });
}

void CrmSegmented::setSelected(int index) {
    if (index == m_selected || index < 0 || index >= m_labels.size()) return;
    m_selected = index;
    // m_position goes in twice: by value as the start, by reference as the target of a jump.
    // Starting from it rather than from the old index means that a change made mid-slide continues
    // from where the white segment stands, say 0.4.
    slideTo(m_slide, m_position, index, m_position, this);
    update();
}

QRectF CrmSegmented::segmentRect(int index) const {
    const qreal inset = h(3);
    const QRectF inner = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // An empty list gives width 0 instead of a division by zero. With h(3) equal to 3, a control
    // 306 pixels wide has 300 inside, so three labels get 100 each and segment 1 starts at 103.
    const qreal width = m_labels.isEmpty() ? 0 : inner.width() / m_labels.size();
    return {inner.left() + index * width, inner.top(), width, inner.height()};
}

QSize CrmSegmented::sizeHint() const {
    return {qRound(h(96)) * int(std::max<qsizetype>(1, m_labels.size())), qRound(h(38))};
}

QSize CrmSegmented::minimumSizeHint() const {
    const QFontMetrics metrics(shared::TextStyles::bold.style({.size = m_labelSize}).font());
    int widest = 0;
    // Measured in bold, the font of the chosen label, since any label can become the chosen one.
    // Segments are equally wide, so the widest label sets them all: with h() changing nothing,
    // three labels of at most 50 pixels need 3 * (50 + 16) + 6 = 204, the 6 being both insets.
    for (const QString& label : m_labels) widest = std::max(widest, metrics.horizontalAdvance(label));
    return {int(m_labels.size()) * (widest + qRound(h(16))) + qRound(h(6)), qRound(h(38))};
}

void CrmSegmented::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_track);
    p.drawRoundedRect(QRectF(rect()), r(10), r(10));
    // The white segment, where the animation has it.
    const QRectF first = segmentRect(0);
    // m_position is a fractional index: 0.5 with segments 100 wide draws the pill 50 pixels right
    // of the first segment.
    const QRectF pill = first.translated(m_position * first.width(), 0);
    p.setBrush(QColor(16, 24, 40, 18));
    p.drawRoundedRect(pill.translated(0, 1), r(8), r(8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(pill, r(8), r(8));
    if (hasFocus()) {
        p.setPen(QPen(CrmColors::accent, 1.5));
        p.setBrush(Qt::NoBrush);
        // Pulled in by half the pen width so the stroke is not cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), r(10), r(10));
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        const bool chosen = i == m_selected;
        const shared::TextStyle style = chosen ? shared::TextStyles::bold.style({.size = m_labelSize})
                                               : shared::TextStyles::medium.style({.size = m_labelSize});
        p.setFont(style.font());
        p.setPen(chosen ? MiniAppColors::ink : MiniAppColors::muted);
        p.drawText(segmentRect(i), Qt::AlignCenter, m_labels[i]);
    }
}

void CrmSegmented::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < m_labels.size(); ++i) {
        // The release point alone decides, wherever the press began. A point on the border of two
        // segments counts for the left one, which is found first; the segment already chosen is
        // reported too.
        if (segmentRect(i).contains(event->position()) && m_onChanged) {
            m_onChanged(i);
            return;
        }
    }
}

void CrmSegmented::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const int next = m_selected + step;
    // There is no wrap-around: Left on segment 0 gives next = -1 and goes to the base class, like
    // the keys not handled here, so a parent widget can use it.
    if (step == 0 || next < 0 || next >= m_labels.size()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_onChanged) m_onChanged(next);
}

CrmSwitch::CrmSwitch(bool value, std::function<void(bool)> onChanged, qreal width, qreal height, QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_onChanged(std::move(onChanged)),
      m_size(h(width), h(height)),
      m_position(value ? 1 : 0) {
    setObjectName(QStringLiteral("crmSwitch"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // sizeHint() reads m_size, which the initialiser list has already set.
    setFixedSize(sizeHint());
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toReal();
        update();
    });
}

void CrmSwitch::setValue(bool value) {
    if (value == m_value) return;
    m_value = value;
    // m_onChanged is not called from here, so an owner that answers the callback with setValue()
    // starts no loop.
    slideTo(m_slide, m_position, value ? 1 : 0, m_position, this);
    update();
}

QSize CrmSwitch::sizeHint() const { return m_size.toSize(); }

void CrmSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF(0, 0), m_size);
    p.setPen(hasFocus() ? QPen(MiniAppColors::ink, 1.5) : Qt::NoPen);
    // The colour follows m_value and flips at once, while the knob glides along with m_position.
    p.setBrush(m_value ? CrmColors::accent : QColor::fromRgba(0xFFD0D5DD));
    p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), track.height() / 2, track.height() / 2);
    const qreal inset = h(3);
    // With width 51, height 31 and h() changing nothing: inset 3, knob min(26, 25) = 25, travel 51
    // - 6 - 25 = 20, so m_position 0.5 puts the knob's left edge at 13.
    const qreal knob = std::min(h(26), track.height() - 2 * inset);
    const qreal travel = track.width() - 2 * inset - knob;
    const QRectF circle(inset + m_position * travel, (track.height() - knob) / 2, knob, knob);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 24, 40, 40));
    p.drawEllipse(circle.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
}

void CrmSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the switch cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onChanged)
        m_onChanged(!m_value);
}

void CrmSwitch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_onChanged) m_onChanged(!m_value);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace crm
