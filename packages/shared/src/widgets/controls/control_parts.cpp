/*
 * Supplies two parts for controls: a one-line label that shrinks its font to fit, and a turning
 * arc for loading. Both let mouse events through to the control below.
 */
#include "widgets/controls/control_parts.h"
#include "shared/theme/motion.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace shared {

ShrinkTextLabel::ShrinkTextLabel(QString text, TextStyle style, qreal minPx, qreal maxPx, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)), m_minPx(minPx), m_maxPx(maxPx) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont ShrinkTextLabel::fontAt(qreal px) const {
    TextStyle style = m_style;
    style.fontSize = px;
    return style.font();
}

// Steps down one pixel at a time until the text fits or the minimum is reached. From 10.5 with a
// minimum of 10 the next size is 10, not 9.5.
qreal ShrinkTextLabel::fittedPixelSize() const {
    qreal px = std::clamp(m_style.fontSize, m_minPx, m_maxPx);
    while (px > m_minPx && QFontMetricsF(fontAt(px)).horizontalAdvance(m_text) > width()) px = qMax(m_minPx, px - 1);
    return px;
}

QSize ShrinkTextLabel::sizeHint() const {
    QFontMetricsF metrics(fontAt(std::clamp(m_style.fontSize, m_minPx, m_maxPx)));
    // Rounded up with a pixel to spare, so that the text at its preferred size is not shrunk by a
    // rounding loss.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.height())));
}

QSize ShrinkTextLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label, which is what makes the shrinking take effect.
    return QSize(0, int(std::ceil(QFontMetricsF(fontAt(m_minPx)).height())));
}

void ShrinkTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = fontAt(fittedPixelSize());
    painter.setFont(font);
    painter.setPen(m_style.color);
    // Text still too wide at the smallest size ends in an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

SpinnerWidget::SpinnerWidget(qreal diameter, QColor color, qreal stroke, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_color(color), m_stroke(stroke) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize SpinnerWidget::sizeHint() const {
    const int side = int(std::ceil(m_diameter));
    return QSize(side, side);
}

void SpinnerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Keeps the whole stroke inside the widget: a stroke of 2 gives an inset of 1.5.
    const qreal inset = m_stroke / 2 + 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts arc angles in sixteenths of a degree, with positive values anticlockwise. The
    // minus sign makes it turn clockwise: 90 degrees gives -1440.
    const int start = int(-m_turn.currentValue().toReal() * 16);
    painter.drawArc(box, start, 270 * 16);
}

void SpinnerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The animation is started on show and stopped on hide, so a hidden spinner causes no
    // repaints.
    motion::startLoop(m_turn);
}

void SpinnerWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn.stop();
}

}  // namespace shared
