/*
 * Paints one calendar entry as a rounded chip and turns a left click on it into a callback. The
 * static paintChip does the drawing for whatever painter and rectangle it is given, so other views
 * can use it without creating a widget; paintEvent hands it the widget's own entry. An entry that
 * awaits a reply gets stripes in its soft colour with a ring around them, drawn by the two small
 * painters here, while others get a solid fill. Each painter restores the state it found, so a
 * caller's pen, brush and clip survive.
 */
#include "shared/calendar/calendar_chip_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/theme/text_styles.h"

namespace shared {

void CalendarStripesPainter::paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 6, Qt::SolidLine, Qt::FlatCap));
    const qreal h = area.height();
    // Starts one height left of the area because a stripe moves right by h on its way up; from x =
    // 0 the top left triangle would stay bare. Stripes 12 apart along the edge are about 8.5 apart
    // across the slant, so the 6 wide pen leaves white gaps of about 2.5.
    for (qreal x = -h; x < area.width() + h; x += 12) {
        painter.drawLine(QPointF(area.left() + x, area.top() + h), QPointF(area.left() + x + h, area.top()));
    }
    painter.restore();
}

void CalendarRingPainter::paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen width, which keeps the whole stroke inside the area.
    painter.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    painter.restore();
}

CalendarChipWidget::CalendarChipWidget(CalendarEntryViewItem entry, std::function<void()> onTap, bool showTime,
                                       qreal height, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_onTap(std::move(onTap)), m_showTime(showTime), m_height(height) {
    setToolTip(m_entry.title);
    setToolTipDuration(-1);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(height));
}

QSize CalendarChipWidget::sizeHint() const { return QSize(120, qRound(m_height)); }

void CalendarChipWidget::paintChip(QPainter& painter, const QRectF& rect, const CalendarEntryViewItem& entry,
                                   bool showTime) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 5, 5);
    QColor text;
    if (entry.needsReply) {
        painter.setClipPath(shape, Qt::IntersectClip);
        CalendarStripesPainter{entry.soft()}.paint(painter, rect);
        text = entry.isCanceled ? CalendarColors::cancelledGrey : calendarSourceColor(entry.source);
    } else {
        painter.fillPath(shape, entry.isCanceled ? CalendarColors::cancelledGrey : calendarSourceColor(entry.source));
        text = entry.onColor();
    }
    QRectF content = rect.adjusted(6, 0, -6, 0);
    // The time needs an end as well as showTime. Moving the left edge of content also narrows the
    // title: of 108 pixels, a time 28 wide leaves 75.
    if (showTime && entry.endsAt) {
        QColor timeColor = text;
        timeColor.setAlphaF(0.85f);
        const QFont font = TextStyles::medium.style(timeColor, 11).font();
        painter.setFont(font);
        painter.setPen(timeColor);
        const QString time = entry.startsAt.toString(QStringLiteral("HH:mm"));
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, time);
        content.setLeft(content.left() + QFontMetricsF(font).horizontalAdvance(time) + 5);
    }
    QFont font = TextStyles::medium.style(text, 12).font();
    font.setStrikeOut(entry.isCanceled);
    painter.setFont(font);
    painter.setPen(text);
    const QString title = QFontMetricsF(font).elidedText(entry.title, Qt::ElideRight, content.width());
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setClipping(false);
    if (entry.needsReply) {
        CalendarRingPainter{entry.isCanceled ? CalendarColors::cancelledGrey : calendarSourceColor(entry.source)}.paint(
            painter, rect);
    }
    painter.restore();
}

void CalendarChipWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChip(painter, QRectF(rect()), m_entry, m_showTime);
}

void CalendarChipWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the chip before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

}  // namespace shared
