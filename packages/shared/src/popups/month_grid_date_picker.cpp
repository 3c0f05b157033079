/*
 * Shows one month as a grid of days and lets the user move between months and pick a day by mouse
 * or keyboard. dateAt() maps a cell to its date and cellRect() maps it to pixels; painting and hit
 * testing share both, so they stay in step. The shown month is held as its first day, next to a
 * keyboard focus date and the selected dates. A pick only emits selectionChanged; the highlighted
 * selection changes when setSelectedDates() is called.
 */
#include "shared/popups/month_grid_date_picker.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {
QDate firstOfMonth(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}
}  // namespace

MonthGridDatePicker::MonthGridDatePicker(MonthGridDatePickerArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("monthGridDatePicker"));
    setFocusPolicy(Qt::StrongFocus);
    m_selected = m_args.initialSelection;
    // The first selected date decides the opening month and the focus; without a selection it is
    // currentDate.
    const QDate start = m_selected.isEmpty() ? m_args.currentDate : m_selected.first();
    m_month = firstOfMonth(start);
    m_focus = start;
}

void MonthGridDatePicker::setSelectedDates(QList<QDate> dates) {
    m_selected = std::move(dates);
    update();
}

void MonthGridDatePicker::showMonth(QDate month) {
    month = firstOfMonth(month);
    // Months are compared by their first day, so the months holding firstDate and lastDate are
    // both reachable even when those dates fall mid-month. A request beyond them is ignored.
    if (month < firstOfMonth(m_args.firstDate) || month > firstOfMonth(m_args.lastDate)) return;
    m_month = month;
    // The focus has to lie in the shown month, or its ring would vanish and Enter would pick a
    // date that is not on screen.
    if (firstOfMonth(m_focus) != m_month) m_focus = m_month;
    update();
}

QString MonthGridDatePicker::headerText() const {
    return QLocale(QLocale::English).standaloneMonthName(m_month.month(), QLocale::LongFormat) +
           QStringLiteral("   ") + QString::number(m_month.year());
}

QString MonthGridDatePicker::columnLabel(int column) const {
    // Labels come Sunday first; Qt numbers the days Monday = 1 … Sunday = 7.
    const int dayOfWeek = (int(m_args.firstDayOfWeek) - 1 + column) % 7 + 1;
    // With Monday (1) as the first day, column 0 gives day 1 and label 1, while column 6 gives day
    // 7, which wraps to label 0, Sunday. A label missing from the list comes out empty.
    const int index = dayOfWeek % 7;
    return m_args.weekdayLabels.value(index);
}

QDate MonthGridDatePicker::dateAt(int row, int column) const {
    // Counts the blank cells before day 1. For a month starting on Wednesday (3) in a week
    // starting on Sunday (7), (3 - 7 + 7) % 7 = 3, so row 0, column 3 gives 0 + 3 - 3 + 1 = day 1.
    // Adding 7 keeps the remainder from going negative.
    const int lead = (m_month.dayOfWeek() - int(m_args.firstDayOfWeek) + 7) % 7;
    const int day = row * 7 + column - lead + 1;
    // Cells before the first or after the last day yield an invalid date, which painting skips and
    // pick() rejects.
    if (day < 1 || day > m_month.daysInMonth()) return {};
    return QDate(m_month.year(), m_month.month(), day);
}

int MonthGridDatePicker::headerHeight() const {
    return 48;
}
int MonthGridDatePicker::labelsHeight() const {
    return 28;
}
int MonthGridDatePicker::cellHeight() const {
    return 40;
}

QSize MonthGridDatePicker::sizeHint() const {
    // Up to 6 leading blanks plus 31 days take 37 cells, so kRows must be at least six for every
    // month to fit.
    return {7 * 44, headerHeight() + labelsHeight() + kRows * cellHeight() + 4};
}

QRect MonthGridDatePicker::cellRect(int row, int column) const {
    const qreal w = width() / 7.0;
    // The left edge is rounded from the exact position, not summed from rounded widths, so error
    // does not build up across the row.
    return QRect(qRound(column * w), headerHeight() + labelsHeight() + row * cellHeight(), qRound(w), cellHeight());
}

std::optional<QPoint> MonthGridDatePicker::cellCenterOf(const QDate& date) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 7; ++c)
            if (dateAt(r, c) == date) return cellRect(r, c).center();
    return std::nullopt;
}

QRect MonthGridDatePicker::previousChevronRect() const {
    // Each chevron has a 40 pixel slot at the right edge and is 36 wide, leaving 4 pixels between
    // them; mousePressEvent() tests these same boxes.
    return QRect(width() - 2 * 40, (headerHeight() - 36) / 2, 36, 36);
}
QRect MonthGridDatePicker::nextChevronRect() const {
    return QRect(width() - 40, (headerHeight() - 36) / 2, 36, 36);
}

bool MonthGridDatePicker::canGoBack() const {
    return firstOfMonth(m_args.firstDate) < m_month;
}
bool MonthGridDatePicker::canGoForward() const {
    return m_month < firstOfMonth(m_args.lastDate);
}

bool MonthGridDatePicker::isSelectable(const QDate& date) const {
    // Both bounds are inclusive, and the predicate is asked only about valid dates within them.
    if (!date.isValid() || date < m_args.firstDate || date > m_args.lastDate) return false;
    return !m_args.selectableDayPredicate || m_args.selectableDayPredicate(date);
}

void MonthGridDatePicker::pick(const QDate& date) {
    if (!isSelectable(date)) return;
    m_focus = date;
    const QList<QDate> picked{date};
    // m_selected is left alone here; the receiver decides whether the pick becomes the selection.
    emit selectionChanged(picked);
    update();
}

void MonthGridDatePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Header: month and year, and the two chevrons.
    const TextStyle header = TextStyles::bold.style(AppColors::foreground.s1, 16);
    p.setFont(header.font());
    p.setPen(header.color);
    p.drawText(QRect(8, 0, width() - 100, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter, headerText());
    // One chevron picture, mirrored for the previous month.
    const VectorIcon next = AppIcons::nextIcon({.color = AppColors::foreground.s1, .width = 20});
    auto chevron = [&](const QRect& box, bool mirrored, bool enabled) {
        p.save();
        p.setOpacity(enabled ? 1.0 : 0.3);
        // The origin moves to the centre of the box so that the flip mirrors the icon in place;
        // the icon must then be drawn centred on zero.
        p.translate(box.center());
        if (mirrored) p.scale(-1, 1);
        const QSizeF s = next.size();
        next.paint(p, QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()));
        p.restore();
    };
    chevron(previousChevronRect(), true, canGoBack());
    chevron(nextChevronRect(), false, canGoForward());

    // Weekday labels, each over its own column.
    const TextStyle labels = TextStyles::medium.style(AppColors::grey.s500, 13);
    p.setFont(labels.font());
    p.setPen(labels.color);
    const qreal w = width() / 7.0;
    for (int c = 0; c < 7; ++c)
        p.drawText(QRectF(c * w, headerHeight(), w, labelsHeight()), Qt::AlignCenter, columnLabel(c));

    const TextStyle dayStyle = TextStyles::medium.style(AppColors::foreground.s1, 16);
    p.setFont(dayStyle.font());
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QDate date = dateAt(r, c);
            if (!date.isValid()) continue;
            const QRect cell = cellRect(r, c);
            const bool selected = m_selected.contains(date);
            const bool today = date == m_args.currentDate;
            // Text colour is settled in rising priority: selectable or disabled, then today, then
            // selected, and last a look from dayLook, which replaces everything, including whether
            // the filled circle is drawn.
            DayCellLook look{isSelectable(date) ? AppColors::foreground.s1 : m_args.disabledColor, selected};
            if (today && !selected) look.textColor = m_args.highlightColor;
            if (selected) look.textColor = AppColors::white.s1;
            if (m_args.dayLook)
                if (auto custom = m_args.dayLook(date, selected, today)) look = *custom;
            // A 44 by 40 cell gets a circle of 36, which leaves room for the focus ring one pixel
            // outside it.
            const qreal d = std::min(cell.width(), cell.height()) - 4;
            const QRectF circle(cell.center().x() - d / 2 + 0.5, cell.center().y() - d / 2 + 0.5, d, d);
            if (look.selected) {
                QLinearGradient g(circle.topLeft(), circle.bottomLeft());
                g.setColorAt(0, m_args.selectionTop);
                g.setColorAt(1, m_args.selectionBottom);
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawEllipse(circle);
            } else if (today) {
                p.setPen(QPen(m_args.highlightColor, 1));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(circle);
            }
            if (hasFocus() && date == m_focus) {
                p.setPen(QPen(m_args.highlightColor, 2, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
            }
            p.setPen(look.textColor);
            p.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
        }
    }
}

void MonthGridDatePicker::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (previousChevronRect().contains(pos)) {
        if (canGoBack()) showMonth(m_month.addMonths(-1));
        // A press on a chevron that cannot go further is still consumed here and does not fall
        // through to the day cells.
        return;
    }
    if (nextChevronRect().contains(pos)) {
        if (canGoForward()) showMonth(m_month.addMonths(1));
        return;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 7; ++c)
            if (cellRect(r, c).contains(pos)) {
                pick(dateAt(r, c));
                return;
            }
}

void MonthGridDatePicker::keyPressEvent(QKeyEvent* e) {
    QDate next = m_focus;
    switch (e->key()) {
    case Qt::Key_Left: next = m_focus.addDays(-1); break;
    case Qt::Key_Right: next = m_focus.addDays(1); break;
    case Qt::Key_Up: next = m_focus.addDays(-7); break;
    case Qt::Key_Down: next = m_focus.addDays(7); break;
    // addMonths() shortens the day where needed: 31 January plus one month is the last day of
    // February.
    case Qt::Key_PageUp: next = m_focus.addMonths(-1); break;
    case Qt::Key_PageDown: next = m_focus.addMonths(1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: pick(m_focus); return;
    default: QWidget::keyPressEvent(e); return;
    }
    // A step past the range is dropped, not clamped: with firstDate on 10 March, PageUp from 5
    // April aims at 5 March and leaves the focus where it was.
    if (next < m_args.firstDate || next > m_args.lastDate) return;
    // The focus may land on a date that the predicate refuses; pick() checks again when Enter or
    // Space is pressed.
    m_focus = next;
    if (firstOfMonth(next) != m_month) m_month = firstOfMonth(next);
    update();
}

}  // namespace shared
