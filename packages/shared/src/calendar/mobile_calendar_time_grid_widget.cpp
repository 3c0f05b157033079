/*
 * Shows a day or a week as three stacked parts: a strip of seven days, a band of all-day entries
 * and a scrolling hour grid. The constructor and changes in the controller call
 * MobileCalendarTimeGridWidget::rebuild, which fetches the entries, splits them into all-day and
 * timed and hands each part its share. The grid lays out its columns at that point, then paints
 * and finds clicked blocks from the stored placement. Clicks go to the controller from the strip
 * and to the open and create callbacks from the other parts, while a minute timer moves the now
 * line.
 */
#include "shared/calendar/mobile_calendar_time_grid_widget.h"

#include <algorithm>

#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include "calendar/calendar_paint.h"
#include "shared/calendar/calendar_chip_widget.h"
#include "shared/calendar/calendar_title_lines.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared {

using calendar_paint::elided;
using calendar_paint::fontOf;

// ---------------------------------------------------------------- shared parts

namespace calendar {

QScrollArea* gridScroll(QWidget* parent, QWidget* content, const QString& name) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // The scroll area becomes the owner of the content and deletes it along with itself.
    scroll->setWidget(content);
    // Lets the content follow the width of the viewport; its fixed height is what makes it scroll
    // vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

// The first tick comes a full minute after the start, so the caller has to set the opening time
// itself. Ticks are not aligned to the clock's minutes. With the owner as context the connection
// ends when the owner does, which is why tick may capture it.
QTimer* minuteClock(QObject* owner, std::function<void(const QDateTime&)> tick) {
    auto* clock = new QTimer(owner);
    clock->setInterval(60'000);
    QObject::connect(clock, &QTimer::timeout, owner, [tick = std::move(tick)] { tick(QDateTime::currentDateTime()); });
    clock->start();
    return clock;
}

void rebuildOnChanges(CalendarBaseController* controller, QObject* owner, std::function<void()> rebuild) {
    if (!controller) return;
    // The observed values differ in type, so the lambda accepts whatever it is given and ignores
    // it; rebuild reads the current state from the controller instead.
    auto later = [rebuild = std::move(rebuild)](const auto&) { rebuild(); };
    auto* holder = new BindingHolder(owner);
    holder->keep(controller->view.listen(later, owner));
    holder->keep(controller->cursor.listen(later, owner));
    holder->keep(controller->entries.listen(later, owner));
    holder->keep(controller->hiddenSources.listen(later, owner));
}

// Sets the scroll position of a view whose layout may not have run yet. A scroll bar clamps its
// value to its range, so the layout, the content's size and the range must be brought up to date
// first; otherwise the offset would be cut to the old range.
void openGridAt(QWidget* view, QScrollArea* scroll, qreal offset) {
    if (view->layout()) view->layout()->activate();
    scroll->widget()->adjustSize();
    scroll->verticalScrollBar()->setRange(0, std::max(0, scroll->widget()->height() - scroll->viewport()->height()));
    scroll->verticalScrollBar()->setValue(qRound(offset));
}

// Takes the days by value because it moves the entries out of them. Both result lists get one item
// per day, even for an empty day, so an index means the same day in either. Entries keep their
// order within each part.
DaysSplit splitAllDay(QList<CalendarEntries> days) {
    DaysSplit split;
    for (CalendarEntries& ofDay : days) {
        CalendarEntries timed;
        CalendarEntries allDay;
        for (CalendarEntryViewItem& e : ofDay) (e.isAllDay() ? allDay : timed).append(std::move(e));
        split.mostAllDay = std::max(split.mostAllDay, allDay.size());
        split.timed.append(std::move(timed));
        split.allDay.append(std::move(allDay));
    }
    return split;
}

}  // namespace calendar

// ---------------------------------------------------------------- hour grid

CalendarHourGridWidget::CalendarHourGridWidget(QWidget* parent, HourGridGeometry geometry)
    : QWidget(parent), m_geometry(geometry) {
    // Qt leaves the background uncleared with this attribute, so paintEvent must cover the whole
    // dirty area itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

// The two lists must be equally long, as painting and clicks count over days and use the same
// index into the entries and placements. Placements refer to entries by position, so m_timed and
// m_placed have to be replaced together.
void CalendarHourGridWidget::setColumns(const QList<QDate>& days, const QList<CalendarEntries>& timed, qreal hourHeight,
                                        bool week) {
    m_days = days;
    m_timed = timed;
    m_hourHeight = hourHeight;
    m_week = week;
    m_placed.clear();
    m_placed.reserve(timed.size());
    for (const CalendarEntries& column : m_timed) m_placed.append(calendar::layOutColumn(column, hourHeight));
    setFixedHeight(qCeil(24 * m_hourHeight + m_bottomSpace));
    update();
}

void CalendarHourGridWidget::setNow(const QDateTime& now) {
    m_now = now;
    update();
}

// The extra space lies below the 24 hours: changing it lets the grid scroll further but moves no
// block.
void CalendarHourGridWidget::setBottomSpace(qreal space) {
    m_bottomSpace = space;
    setFixedHeight(qCeil(24 * m_hourHeight + m_bottomSpace));
}

void CalendarHourGridWidget::setCallbacks(CalendarOpen onOpen, CalendarCreate onCreate) {
    m_onOpen = std::move(onOpen);
    m_onCreate = std::move(onCreate);
}

QSize CalendarHourGridWidget::sizeHint() const { return QSize(360, qCeil(24 * m_hourHeight + m_bottomSpace)); }

QRectF CalendarHourGridWidget::columnRect(int column) const {
    // Counts as one column while there are no days, which avoids dividing by zero. With a width of
    // 390, an axis of 40 and seven days, a column is 50 wide and column 2 starts at 140.
    const int n = std::max<int>(1, int(m_days.size()));
    const qreal axis = m_geometry.axisWidth;
    const qreal w = (width() - axis) / qreal(n);
    return QRectF(axis + column * w, 0, w, 24 * m_hourHeight);
}

// Here i is a position in m_placed, not in m_timed. CalendarPlaced::rect measures from the
// column's own left edge, hence the shift.
QRectF CalendarHourGridWidget::blockRect(int column, int i) const {
    const QRectF col = columnRect(column);
    return m_placed[column][i].rect(col.width(), m_geometry.block).translated(col.topLeft());
}

// Gives the column and the position in m_placed, so a caller still has to go through the block's
// index to reach the entry. A column includes its left edge but not its right one, so a point on a
// shared border belongs to one column. Points on the time axis find nothing.
std::optional<std::pair<int, int>> CalendarHourGridWidget::blockAt(const QPointF& pos) const {
    for (int c = 0; c < m_days.size(); ++c) {
        const QRectF col = columnRect(c);
        if (pos.x() < col.left() || pos.x() >= col.right()) continue;
        // The block drawn last is on top.
        for (qsizetype i = m_placed[c].size() - 1; i >= 0; --i)
            if (blockRect(c, int(i)).contains(pos)) return std::pair<int, int>(c, int(i));
        return std::nullopt;
    }
    return std::nullopt;
}

// The order of the steps is the stacking order: weekend shading, lines, axis, blocks and last the
// now line. Parts outside the dirty rectangle are skipped, so an update of a small area does not
// paint the whole day.
void CalendarHourGridWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF dirty = QRectF(event->rect());
    painter.fillRect(event->rect(), Qt::white);
    const qreal gridHeight = 24 * m_hourHeight;

    // Column backgrounds, borders and hour lines.
    for (int c = 0; c < m_days.size(); ++c) {
        const QRectF col = columnRect(c);
        if (!col.intersects(dirty)) continue;
        if (m_week && m_days[c].dayOfWeek() >= Qt::Saturday) painter.fillRect(col, CalendarColors::gridSurface);
        painter.fillRect(QRectF(col.left(), 0, 1, gridHeight), CalendarColors::cardBorder);
    }
    // Hours 1 to 23 only: midnight gets neither a line nor a label at either end.
    for (int h = 1; h < 24; ++h) {
        const qreal y = h * m_hourHeight;
        if (y < dirty.top() - 1 || y > dirty.bottom() + 1) continue;
        painter.fillRect(QRectF(m_geometry.axisWidth, y, width() - m_geometry.axisWidth, 1),
                         CalendarColors::cardBorder);
    }

    // The time axis.
    if (dirty.left() < m_geometry.axisWidth) {
        const QFont font = fontOf(TextStyles::regular, 10);
        painter.setFont(font);
        painter.setPen(CalendarColors::mutedText);
        const QFontMetricsF metrics(font);
        const QLocale locale;
        for (int h = 1; h < 24; ++h) {
            const qreal top = h * m_hourHeight - m_geometry.labelRaise;
            if (top > dirty.bottom() || top + metrics.height() < dirty.top()) continue;
            painter.drawText(QRectF(0, top, m_geometry.axisWidth - m_geometry.labelInset, metrics.height()),
                             Qt::AlignRight | Qt::AlignTop, locale.toString(QTime(h, 0), QStringLiteral("HH:mm")));
        }
    }

    // Entry blocks, each clipped to itself.
    for (int c = 0; c < m_days.size(); ++c) {
        const QRectF col = columnRect(c);
        if (!col.intersects(dirty)) continue;
        const QList<CalendarPlaced>& placed = m_placed[c];
        for (const CalendarPlaced& p : placed) {
            const QRectF r = p.rect(col.width(), m_geometry.block).translated(col.topLeft());
            if (!r.intersects(dirty)) continue;
            // Placements are sorted by start while m_timed keeps the order it was given, so the
            // entry is looked up by index.
            paintBlock(painter, r, m_timed[c][p.index]);
        }
    }

    // The now line, above the entries, its dot reaching left of its column.
    for (int c = 0; c < m_days.size(); ++c) {
        // A time that was never set draws nothing, and a week without today has no line at all.
        if (!m_now.isValid() || m_days[c] != m_now.date()) continue;
        const QRectF col = columnRect(c);
        const qreal top = calendar::nowLineTop(m_now.time(), m_hourHeight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CalendarColors::nowRed);
        const qreal dot = m_geometry.nowDot;
        const qreal dotLeft = col.left() - m_geometry.nowDotOffset;
        // The line is 2 pixels high, so its middle is at top + 1 and the dot is centred there: a
        // dot of 8 reaches from top - 3 to top + 5.
        painter.drawEllipse(QRectF(dotLeft, top + 1 - dot / 2, dot, dot));
        painter.fillRect(QRectF(dotLeft + dot, top, col.right() - dotLeft - dot, 2), CalendarColors::nowRed);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

// The block's height decides what it shows. Below 28 pixels it holds a single centred line; from
// 38 the day view adds the time range and from 64 the guest count, while the week view shows just
// the title. At 60 pixels an hour, half an hour is 28 high and gets a title without its time, and
// a full hour is 58 high and gets both.
void CalendarHourGridWidget::paintBlock(QPainter& painter, const QRectF& rect,
                                        const CalendarEntryViewItem& entry) const {
    const bool narrow = m_week;
    const qreal height = rect.height();
    const bool compact = height < 28;
    const bool showTime = !narrow && !compact && height >= 38;
    const bool showGuests = !narrow && height >= 64 && entry.guestCount >= 1;
    const qreal radius = units::r(5);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    // The block in the entry's colour, then its body 3 pixels in: a left border along the curve.
    painter.fillPath(shape, entry.color());
    const QRectF body = rect.adjusted(3, 0, 0, 0);
    QPainterPath bodyShape;
    // Overlapping entries in a week column can be narrower than two radii, so the radius is capped
    // at half the body's width.
    bodyShape.addRoundedRect(body, std::min(radius, body.width() / 2), std::min(radius, body.width() / 2));
    if (entry.needsReply) {
        // This inner save confines the curved clip to the stripes; the text after it is clipped by
        // the block's plain rectangle again.
        painter.save();
        painter.setClipPath(bodyShape, Qt::IntersectClip);
        CalendarStripesPainter{entry.soft()}.paint(painter, body);
        painter.restore();
    } else {
        painter.fillPath(bodyShape, entry.soft());
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor text = entry.isCanceled ? CalendarColors::mutedText : CalendarColors::primaryText;
    QFont title = fontOf(TextStyles::bold, compact ? (narrow ? 9 : 11) : (narrow ? 10 : 13));
    title.setStrikeOut(entry.isCanceled);
    painter.setPen(text);
    if (compact) {
        const qreal inset = narrow ? 3 : units::w(8);
        const QRectF line = rect.adjusted(inset, 0, -inset, 0);
        QString shown = entry.title;
        if (!narrow) {
            painter.setFont(title);
            const QFontMetricsF tm(title);
            const QString start = QStringLiteral("  ") + entry.startsAt.toString(QStringLiteral("HH:mm"));
            const QFont timeFont = fontOf(TextStyles::regular, 10);
            // Measures the uncut title but stops at the line's width. A title that fills the line
            // therefore leaves no room, and the start time is dropped rather than drawn over it.
            const qreal titleWidth = std::min(tm.horizontalAdvance(entry.title), line.width());
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, elided(title, entry.title, line.width()));
            if (titleWidth < line.width()) {
                painter.setFont(timeFont);
                painter.setPen(CalendarColors::secondaryText);
                painter.drawText(line.adjusted(titleWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 elided(timeFont, start, line.width() - titleWidth));
            }
        } else {
            painter.setFont(title);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, elided(title, shown, line.width()));
        }
        painter.restore();
        return;
    }

    // In the week view the left inset is the 3 pixels of the coloured border plus 3 of padding.
    const QRectF box = narrow ? rect.adjusted(3 + 3, 2, -2, -2)
                              : rect.adjusted(3 + units::w(8), units::h(4), -units::w(8), -units::h(4));
    painter.setFont(title);
    const qreal lineHeight = QFontMetricsF(title).height();
    // Even a box lower than one line gets a line, which the clip below then cuts.
    const int maxLines = std::max(1, int(box.height() / lineHeight));
    // The key holds what the line breaks depend on: width, number of lines, font variant and
    // title, as in "100x3w-Lunch". The width is rounded, so blocks 100.2 and 100.4 wide share
    // their lines. A new setting that changes the font or the wrapping must be added here, or old
    // lines would be reused.
    const QString key = QString::number(qRound(box.width())) + u'x' + QString::number(maxLines) +
                        (narrow ? u'n' : u'w') + (entry.isCanceled ? u's' : u'-') + entry.title;
    auto cached = m_titles.find(key);
    if (cached == m_titles.end()) {
        // Clearing has to come before the insert, because it invalidates iterators and cached is
        // read below. The cache is emptied as a whole, so it holds at most 4001 titles.
        if (m_titles.size() > 4000) m_titles.clear();
        // Whole words per line; what does not fit in the block ends in "…".
        cached = m_titles.insert(key, calendar::titleLines(entry.title, title, box.width(), maxLines));
    }
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    qreal y = box.top();
    for (const QString& line : *cached) {
        painter.drawText(QRectF(box.left(), y, box.width(), lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
        y += lineHeight;
    }
    painter.restore();
    // The lines may run past the box, so the time row starts at its bottom edge at the latest.
    y = std::min(y, box.bottom());
    if (showTime) {
        const QFont font = fontOf(TextStyles::regular, 11);
        painter.setFont(font);
        painter.setPen(CalendarColors::secondaryText);
        const QString range = entry.startsAt.toString(QStringLiteral("HH:mm")) + QStringLiteral(" – ") +
                              entry.endsAt.value_or(entry.startsAt).toString(QStringLiteral("HH:mm"));
        const qreal lh = QFontMetricsF(font).height();
        painter.drawText(QRectF(box.left(), y, box.width(), lh), Qt::AlignLeft | Qt::AlignVCenter,
                         elided(font, range, box.width()));
        y += lh;
    }
    if (showGuests) {
        const QFont font = fontOf(TextStyles::regular, 11);
        const qreal icon = units::h(12);
        // The row is as high as the taller of icon and number, and the icon is centred in it.
        const qreal lh = std::max(icon, QFontMetricsF(font).height());
        calendar_paint::peopleIcon(icon).paint(painter, QRectF(box.left(), y + (lh - icon) / 2, icon, icon));
        painter.setFont(font);
        painter.setPen(CalendarColors::secondaryText);
        painter.drawText(QRectF(box.left() + icon + units::w(3), y, box.width(), lh), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(entry.guestCount));
    }
    painter.restore();
}

// A block under the pointer wins over the empty grid behind it. Elsewhere in a column the click is
// rounded down to the full hour: at 60 pixels an hour, y = 615 gives 10:00. The space below
// midnight yields hour 24 or more and creates nothing.
void CalendarHourGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF pos = event->position();
    if (const auto hit = blockAt(pos)) {
        if (m_onOpen) m_onOpen(m_timed[hit->first][m_placed[hit->first][hit->second].index]);
        return;
    }
    for (int c = 0; c < m_days.size(); ++c) {
        const QRectF col = columnRect(c);
        if (pos.x() < col.left() || pos.x() >= col.right()) continue;
        const int hour = int(pos.y() / m_hourHeight);
        if (hour >= 0 && hour < 24 && m_onCreate) m_onCreate(QDateTime(m_days[c], QTime(hour, 0)));
        return;
    }
}

// ---------------------------------------------------------------- day strip

namespace {

class DayStripWidget : public QWidget {
public:
    // The grid is also the parent widget, so the plain pointer to it stays valid for as long as
    // the strip exists.
    explicit DayStripWidget(MobileCalendarTimeGridWidget* grid, CalendarBaseController* controller)
        : QWidget(grid), m_grid(grid), m_controller(controller) {
        setObjectName(QStringLiteral("calendarDayStrip"));
        setCursor(Qt::PointingHandCursor);
    }

    // Updates only the height. Days, colours and dots are read from the controller on each paint,
    // so no copy here can go stale.
    void rebuild() {
        setFixedHeight(qCeil(units::h(m_grid->isWeek() ? 62 : 70)));
        update();
    }

    // The strip's area of day `i` (0 = Monday).
    QRectF dayRect(int i) const {
        // The week view keeps kAxisWidth free on the left, as the all-day band does, so that the
        // days stand above their columns. The day view has no columns to match and spreads the
        // days between two small margins.
        const qreal left = m_grid->isWeek() ? CalendarHourGridWidget::kAxisWidth : units::w(4);
        const qreal w = (width() - left - (m_grid->isWeek() ? 0 : units::w(4))) / 7.0;
        return QRectF(left + i * w, 0, w, height() - 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_controller) return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), CalendarColors::divider);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool week = m_grid->isWeek();
        const QDate monday = m_controller->weekStart();
        const QDate today = m_controller->today();
        const QDate cursor = m_controller->cursor();
        const QLocale locale;
        const QFont nameFont = fontOf(TextStyles::medium, 11);
        const qreal circle = units::h(32);
        QList<QDate> weekDays;
        for (int i = 0; i < 7; ++i)
            weekDays.append(calendar::dateFromFields(monday.year(), monday.month(), monday.day() + i));
        // The week view draws no dots, so it skips the query; seven empty lists keep the index
        // valid.
        const QList<CalendarEntries> ofDays = week ? QList<CalendarEntries>(7) : m_controller->entriesOnDays(weekDays);
        for (int i = 0; i < 7; ++i) {
            const QDate day = calendar::dateFromFields(monday.year(), monday.month(), monday.day() + i);
            const QRectF r = dayRect(i);
            QString name = locale.toString(day, QStringLiteral("ddd"));
            if (week) name = name.left(2);
            painter.setFont(nameFont);
            painter.setPen(day == today ? CalendarColors::accent : CalendarColors::mutedText);
            const qreal nameHeight = QFontMetricsF(nameFont).height();
            painter.drawText(QRectF(r.left(), units::h(6), r.width(), nameHeight), Qt::AlignCenter, name);

            const QRectF c(r.center().x() - circle / 2, units::h(6) + nameHeight + units::h(3), circle, circle);
            QFont numberFont = fontOf(TextStyles::medium, 15);
            QColor numberColor = CalendarColors::primaryText;
            // Today is tested first, so its filled circle also wins when today is the chosen day.
            // The outlined circle belongs to the day view, as a week has no single chosen day.
            if (day == today) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(CalendarColors::accent);
                painter.drawEllipse(c);
                numberFont = fontOf(TextStyles::bold, 15);
                numberColor = Qt::white;
            } else if (!week && day == cursor) {
                painter.setPen(QPen(CalendarColors::accent, 1.5));
                painter.setBrush(CalendarColors::accentTint);
                painter.drawEllipse(c.adjusted(0.75, 0.75, -0.75, -0.75));
                numberFont = fontOf(TextStyles::bold, 15);
                numberColor = CalendarColors::darkAccent;
            }
            painter.setFont(numberFont);
            painter.setPen(numberColor);
            painter.drawText(c, Qt::AlignCenter, QString::number(day.day()));

            if (!week) {
                const QList<QColor> dots = calendarDotColors(ofDays[i]);
                const qreal dot = units::h(4);
                const qreal step = dot + units::w(2);
                // The last dot has no gap after it, so one gap is taken off before centring. With
                // dots of 4 and gaps of 2, three dots are 16 wide and start 8 left of the middle.
                qreal x = r.center().x() - (dots.size() * step - units::w(2)) / 2;
                painter.setPen(Qt::NoPen);
                for (const QColor& color : dots) {
                    painter.setBrush(color);
                    painter.drawEllipse(QRectF(x, c.bottom() + units::h(4), dot, dot));
                    x += step;
                }
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_controller) return;
        for (int i = 0; i < 7; ++i) {
            // Uses the same rectangles as the painting, so a change in dayRect moves the days and
            // their click areas together.
            if (!dayRect(i).contains(event->position())) continue;
            const QDate monday = m_controller->weekStart();
            const QDate day = calendar::dateFromFields(monday.year(), monday.month(), monday.day() + i);
            if (m_grid->isWeek())
                m_controller->openDay(day);
            else
                m_controller->moveTo(day);
            return;
        }
    }

private:
    MobileCalendarTimeGridWidget* m_grid;
    // Turns null when the controller is deleted, which painting and clicks check before using it.
    QPointer<CalendarBaseController> m_controller;
};

// The band of all-day entries: a label column, then each column's entries stacked.
class AllDayBandWidget : public QWidget {
public:
    AllDayBandWidget(QWidget* parent, CalendarOpen onOpen) : QWidget(parent), m_onOpen(std::move(onOpen)) {
        setObjectName(QStringLiteral("calendarAllDayBand"));
    }

    void setColumns(QList<CalendarEntries> columns, bool week) {
        m_columns = std::move(columns);
        // Must be set before the height is computed, because chipHeight depends on it.
        m_week = week;
        qsizetype most = 0;
        for (const CalendarEntries& c : m_columns) most = std::max(most, c.size());
        // The fullest column sets the height. Before scaling, three rows in the day view take 3 *
        // (26 + 2) + 6 = 90.
        setFixedHeight(qCeil(most * (chipHeight() + units::h(2)) + units::h(6)));
        update();
    }

    qreal chipHeight() const { return units::h(m_week ? 16 : 26); }

    // Shared by painting and clicks. Two pixels stay free on each side, so chips of neighbouring
    // columns are 4 apart, and an empty list counts as one column to avoid dividing by zero.
    QRectF chipRect(int column, int row) const {
        const qreal left = CalendarHourGridWidget::kAxisWidth;
        const qreal w = (width() - left) / qreal(std::max<qsizetype>(1, m_columns.size()));
        return QRectF(left + column * w + 2, units::h(4) + row * (chipHeight() + units::h(2)), w - 4, chipHeight());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CalendarColors::lightSurface);
        const QFont label = fontOf(TextStyles::regular, 9);
        painter.setFont(label);
        painter.setPen(CalendarColors::mutedText);
        // The label is as high as one chip and stands beside the first row, however many rows
        // follow.
        painter.drawText(QRectF(0, units::h(4), CalendarHourGridWidget::kAxisWidth - 4, chipHeight()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                         shared::tr(QStringLiteral("calendar_all_day")));
        for (int c = 0; c < m_columns.size(); ++c) {
            for (int row = 0; row < m_columns[c].size(); ++row) {
                const CalendarEntryViewItem& e = m_columns[c][row];
                const QRectF r = chipRect(c, row);
                // The day view borrows the full chip, stripes and ring included, without a time.
                // The week view paints a smaller solid one of its own.
                if (!m_week) {
                    CalendarChipWidget::paintChip(painter, r, e, false);
                    continue;
                }
                painter.setRenderHint(QPainter::Antialiasing);
                QPainterPath shape;
                shape.addRoundedRect(r, units::r(4), units::r(4));
                painter.fillPath(shape, e.color());
                QFont font = fontOf(TextStyles::bold, 9);
                font.setStrikeOut(e.isCanceled);
                painter.setFont(font);
                painter.setPen(e.onColor());
                // Keeps the clip to this one chip; without the restore the next chip would be cut
                // by it. The title has no ellipsis and simply ends at the chip's edge.
                painter.save();
                painter.setClipRect(r);
                painter.drawText(r.adjusted(3, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, e.title);
                painter.restore();
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        for (int c = 0; c < m_columns.size(); ++c) {
            for (int row = 0; row < m_columns[c].size(); ++row) {
                if (chipRect(c, row).contains(event->position())) {
                    if (m_onOpen) m_onOpen(m_columns[c][row]);
                    return;
                }
            }
        }
    }

private:
    CalendarOpen m_onOpen;
    QList<CalendarEntries> m_columns;
    bool m_week = true;
};

}  // namespace

// ---------------------------------------------------------------- the view

MobileCalendarTimeGridWidget::MobileCalendarTimeGridWidget(CalendarBaseController* controller, CalendarOpen onOpen,
                                                           CalendarCreate onCreate, qreal bottomInset, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_onOpen(std::move(onOpen)),
      m_onCreate(std::move(onCreate)),
      m_bottomInset(bottomInset),
      m_now(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("mobileCalendarTimeGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_strip = new DayStripWidget(this, controller);
    layout->addWidget(m_strip);

    // The callback is copied rather than moved, as the hour grid needs it too.
    m_allDay = new AllDayBandWidget(this, m_onOpen);
    m_allDayArea = calendar::gridScroll(this, m_allDay, QStringLiteral("calendarAllDayArea"));
    m_allDayArea->setStyleSheet(
        QStringLiteral("QScrollArea{border:none;border-bottom:1px solid %1;}").arg(CalendarColors::divider.name()));
    layout->addWidget(m_allDayArea);

    // Created without a parent because gridScroll hands it over to the scroll area.
    m_grid = new CalendarHourGridWidget;
    m_grid->setObjectName(QStringLiteral("calendarHourGrid"));
    m_grid->setCallbacks(m_onOpen, m_onCreate);
    m_grid->setBottomSpace(m_bottomInset + units::h(16));
    m_scroll = calendar::gridScroll(this, m_grid, QStringLiteral("calendarHourScroll"));
    // The stretch of 1 gives the hour grid the height that the strip and the band leave over.
    layout->addWidget(m_scroll, 1);

    m_clock = calendar::minuteClock(this, [this](const QDateTime& now) { setNow(now); });
    calendar::rebuildOnChanges(controller, this, [this] { rebuild(); });
    // Only computed here and applied in showEvent, when the scroll area has a real size. It uses
    // the hour height of the view that is active now.
    m_initialOffset = calendar::initialScrollOffset(m_now.time(), hourHeight());
    // Comes last because it uses the strip, the band and the grid, which must all exist by then.
    rebuild();
}

// Without a controller, or after it is deleted, this counts as the day view.
bool MobileCalendarTimeGridWidget::isWeek() const { return m_controller && m_controller->view() == CalendarView::week; }

qreal MobileCalendarTimeGridWidget::hourHeight() const {
    return units::h(isWeek() ? calendar::kWeekHourUnits : calendar::kDayHourUnits);
}

void MobileCalendarTimeGridWidget::setNow(const QDateTime& now) {
    m_now = now;
    m_grid->setNow(now);
}

// Refreshes all parts from the controller, so it can run after any change and as often as needed.
// Without a controller the parts keep what they last showed.
void MobileCalendarTimeGridWidget::rebuild() {
    if (!m_controller) return;
    const bool week = isWeek();
    QList<QDate> days;
    if (week) {
        const QDate monday = m_controller->weekStart();
        for (int i = 0; i < 7; ++i)
            days.append(calendar::dateFromFields(monday.year(), monday.month(), monday.day() + i));
    } else {
        days.append(m_controller->cursor());
    }
    // The grid and the band match entries to days by position, so the lists must come in the order
    // of days, one for each.
    calendar::DaysSplit split = calendar::splitAllDay(m_controller->entriesOnDays(days));
    const QList<CalendarEntries>& timed = split.timed;
    // The casts hold because the constructor made these widgets with exactly these types, which
    // are local to this file.
    static_cast<DayStripWidget*>(m_strip)->rebuild();
    static_cast<AllDayBandWidget*>(m_allDay)->setColumns(split.allDay, week);
    m_allDayArea->setVisible(split.mostAllDay > 0);
    // Reads the height that setColumns has just fixed, so it must follow that call. The band grows
    // with its rows up to 120 units and scrolls beyond that; the extra pixel is for the border
    // line.
    m_allDayArea->setFixedHeight(qMin(qCeil(units::h(120)), m_allDay->height() + 1));
    m_grid->setNow(m_now);
    m_grid->setColumns(days, timed, hourHeight(), week);
}

void MobileCalendarTimeGridWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The offset is applied on the first show only, so hiding and showing the view again keeps the
    // user's scroll position.
    if (m_offsetApplied) return;
    m_offsetApplied = true;
    calendar::openGridAt(this, m_scroll, m_initialOffset);
}

}  // namespace shared
