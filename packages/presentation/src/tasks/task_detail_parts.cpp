/*
 * Paints two small custom widgets: a tab bar whose underline slides between equal segments, and a
 * tinted pill with a dot or icon, text and, when tappable, a chevron. The tab bar asks its label
 * callback again on each paint and click, so labels can change without being stored here. A click
 * only reports the index through the callback; the highlight moves when setCurrent is called. The
 * pill measures itself in sizeHint with the same offsets that paintEvent draws with, so the two
 * must change together.
 */
#include "task_detail_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "presentation/tasks/task_styles.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace presentation::tasks_detail {

using namespace shared;

namespace {
const QColor kAccent = shared::AppColors::secondary.s2;
}

SegmentedTabBar::SegmentedTabBar(std::function<QStringList()> labels, int height, qreal labelSize,
                                 std::function<void(int)> onChoose, QWidget* parent)
    : QWidget(parent),
      m_labels(std::move(labels)),
      m_height(height),
      m_labelSize(labelSize),
      m_onChoose(std::move(onChoose)) {
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    m_slide.setParent(this);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    // m_underline is a position counted in segments, not pixels: 0.5 lies halfway between the
    // first two tabs. A resize in mid-slide therefore needs no correction.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_underline = v.toReal();
        update();
    });
}

QSize SegmentedTabBar::sizeHint() const { return {200, m_height}; }

QRect SegmentedTabBar::segmentRect(int index) const {
    // Counting at least one segment avoids dividing by zero when there are no labels.
    const int count = std::max<qsizetype>(1, m_labels().size());
    const qreal w = qreal(width()) / count;
    // Position and width are rounded separately, so neighbours may overlap by a pixel: at width
    // 200 with three labels, segment 1 covers 67 to 134 and segment 2 starts at 133.
    return QRect(qRound(index * w), 0, qRound(w), height());
}

void SegmentedTabBar::setCurrent(int index) {
    if (index == m_current) return;
    const int from = m_current;
    m_current = index;
    m_slide.stop();
    m_slide.setDuration(motion::duration(220));
    // Both ends must be qreal, because an animation between ints would yield whole numbers and the
    // underline would jump.
    m_slide.setStartValue(qreal(from));
    m_slide.setEndValue(qreal(index));
    if (m_slide.duration() == 0) {
        m_underline = index;
        update();
    } else {
        m_slide.start();
    }
}

void SegmentedTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, height() - 1, width(), 1), argb(0xFFEAEEF2));
    const QStringList labels = m_labels();
    for (int i = 0; i < labels.size(); ++i) {
        const bool chosen = i == m_current;
        p.setFont((chosen ? TextStyles::bold : TextStyles::medium).style({.size = m_labelSize / 0.8}).font());
        p.setPen(chosen ? kAccent : shared::AppColors::foreground.s3);
        p.drawText(segmentRect(i), Qt::AlignCenter, labels[i]);
    }
    if (labels.isEmpty()) return;
    const qreal w = qreal(width()) / labels.size();
    p.fillRect(QRectF(m_underline * w, height() - 2.5, w, 2.5), kAccent);
}

void SegmentedTabBar::mouseReleaseEvent(QMouseEvent* e) {
    const int count = int(m_labels().size());
    if (count == 0 || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    // At width 200 with three labels, x = 150 gives 150 / 66.67 = 2.25, so index 2. The clamp
    // keeps rounding at the edges within the labels.
    const int index = std::clamp(int(e->position().x() / (qreal(width()) / count)), 0, count - 1);
    if (m_onChoose) m_onChoose(index);
}

Pill::Pill(QWidget* parent) : Tappable({}, parent) {
    setObjectName(QStringLiteral("taskPill"));
    setFixedHeight(qRound(units::h(30)));
}

void Pill::set(const QString& text, const QColor& color, const QString& leadingIcon, std::function<void()> onTap) {
    m_text = text;
    m_color = color;
    m_icon = leadingIcon;
    setOnTap(std::move(onTap));
    setAccessibleName(text);
    // The preferred width depends on the text, the icon and whether the pill is tappable, so the
    // layout has to ask again.
    updateGeometry();
    update();
}

QSize Pill::sizeHint() const {
    const QFont font = TextStyles::bold.style({.size = 16.25}).font();
    const qreal text = QFontMetricsF(font).horizontalAdvance(m_text);
    const qreal mark = units::h(m_icon.isEmpty() ? 8 : 14);
    const qreal chevron = tappable() ? units::h(14) + units::w(4) : 0;
    // If units are unscaled, a tappable pill without icon and with 50 px of text needs 10 + 8 + 6
    // + 50 + 18 + 10 = 102. Rounding up keeps the text from being cut.
    return QSize(qCeil(units::w(10) + mark + units::w(6) + text + chevron + units::w(10)), qRound(units::h(30)));
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The alpha goes on a copy, leaving m_color at full strength for the mark, text and focus
    // ring.
    QColor ground = m_color;
    ground.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()), units::r(8), units::r(8));
    if (hasFocus()) {
        p.setPen(QPen(m_color, 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset keeps the 1.5 px stroke, centred on its path, inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), units::r(8), units::r(8));
    }
    qreal x = units::w(10);
    if (m_icon.isEmpty()) {
        const qreal dot = units::h(8);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(x, (height() - dot) / 2, dot, dot), 2, 2);
        x += dot;
    } else {
        const qreal icon = units::h(14);
        taskIcon(m_icon, m_color, icon).paint(p, QRectF(x, (height() - icon) / 2, icon, icon));
        x += icon;
    }
    x += units::w(6);
    const QFont font = TextStyles::bold.style({.size = 16.25}).font();
    p.setFont(font);
    p.setPen(m_color);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(m_text);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    if (tappable()) {
        const qreal chevron = units::h(14);
        taskIcon(QStringLiteral("chevron_down"), m_color, chevron)
            .paint(p, QRectF(x + textWidth + units::w(4), (height() - chevron) / 2, chevron, chevron));
    }
}

}  // namespace presentation::tasks_detail
