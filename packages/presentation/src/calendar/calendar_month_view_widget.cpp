/*
 * Draws the month as a grid of six weeks and, in the sidebar, a small month above the list of
 * sources. The big grid caches its days and entries in rebuild(), while the sidebar asks the
 * controller anew when it paints. Small rect functions compute the geometry, and painting, clicks
 * and tooltips share them, so what is drawn is what can be hit. Clicks on days, entries and
 * sources go to the controller, whose changes come back as a rebuild or a repaint.
 */
#include "presentation/calendar/calendar_month_view_widget.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "calendar_look.h"
#include "shared/calendar/calendar_chip_widget.h"
#include "shared/calendar/calendar_dates.h"
#include "shared/calendar/mobile_calendar_time_grid_widget.h"
#include "shared/framework/rx.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"

namespace presentation {

using namespace calendar_look;
using shared::CalendarEntries;

// Returns how many entries to list and whether a line for the rest follows. When they do not all
// fit, that line takes the place of the last chip: with room for 3, three entries give {3, false},
// but five give {2, true} and the line stands for the other 3.
MonthCellFit CalendarMonthViewWidget::fit(qreal innerHeight, int entries) {
    const int n = std::clamp(int(std::floor((innerHeight - kLabelRow) / kLineHeight)), 0, kMostListed);
    // With no room at all n - 1 would be -1, so it is held at 0: nothing is listed and only the
    // line for the rest remains.
    if (entries > n) return {std::clamp(n - 1, 0, kMostListed), true};
    return {entries, false};
}

CalendarMonthViewWidget::CalendarMonthViewWidget(CalendarController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("calendarMonthView"));
    // Qt then no longer clears the widget before painting, so paintEvent must cover every pixel it
    // is asked for; its first white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    shared::calendar::rebuildOnChanges(controller, this, [this] { rebuild(); });
    rebuild();
}

// Takes a snapshot of what the grid shows. m_entries runs parallel to m_days, entry list i
// belonging to day i, so both must be replaced together; painting and hit tests index them with
// the same number.
void CalendarMonthViewWidget::rebuild() {
    if (!m_controller) return;
    m_days = m_controller->monthGrid();
    m_entries = m_controller->entriesOnDays(m_days);
    m_month = m_controller->cursor().month();
    m_today = QDate::currentDate();
    update();
}

// Cell 9 lies in column 9 % 7 = 2 and row 9 / 7 = 1. The index division must stay integral, while
// w and h are fractional so that seven columns and six rows fill the widget exactly. Six rows are
// assumed whatever the month.
QRectF CalendarMonthViewWidget::cellRect(int i) const {
    const qreal w = width() / 7.0;
    const qreal h = (height() - kHeaderHeight) / 6.0;
    return QRectF((i % 7) * w, kHeaderHeight + (i / 7) * h, w, h);
}

// The clickable label, also the pill behind today's number. Its font must match the one paintEvent
// uses for labels, or the measured width would not fit the text; a one-digit day still gets 24
// across.
QRectF CalendarMonthViewWidget::labelRect(int i) const {
    const QRectF cell = cellRect(i);
    const QFontMetricsF fm(lookFont(shared::TextStyles::bold, 12));
    const qreal w = std::max<qreal>(24, fm.horizontalAdvance(labelOf(i)) + 12);
    return QRectF(cell.left() + kInner + 2, cell.top() + kInner + 2, w, 26);
}

// Rows count from 0 below the label. The extra 1 allows for the grid line at the cell's right
// edge, so the gap to that line equals the gap on the left.
QRectF CalendarMonthViewWidget::chipRect(int i, int row) const {
    const QRectF cell = cellRect(i);
    return QRectF(cell.left() + kInner, cell.top() + kInner + kLabelRow + row * kLineHeight,
                  cell.width() - 2 * kInner - 1, kChipHeight);
}

// Sits in the row after the last listed chip, the one fit() gave up for it. Use it only when
// fitOf(i).more is set, for otherwise the count would be 0.
QRectF CalendarMonthViewWidget::moreRect(int i) const {
    const MonthCellFit f = fitOf(i);
    const QRectF chip = chipRect(i, f.listed);
    const QFontMetricsF fm(lookFont(shared::TextStyles::bold, 11));
    const QString text = shared::tr(QStringLiteral("calendar_more"), {QString::number(m_entries[i].size() - f.listed)});
    return QRectF(chip.left() + 4, chip.top(), std::min(chip.width() - 4, fm.horizontalAdvance(text) + 4), kChipHeight);
}

// The one place that decides what a cell lists, so painting, clicks and tooltips agree. value()
// yields an empty list for a day without one, and kInner is taken off at top and bottom.
MonthCellFit CalendarMonthViewWidget::fitOf(int i) const {
    return fit(cellRect(i).height() - 2 * kInner, int(m_entries.value(i).size()));
}

// The first of a month carries the month's short name, as in "1 Dec", which marks where a month
// begins; other days show the bare number.
QString CalendarMonthViewWidget::labelOf(int i) const {
    const QDate day = m_days.value(i);
    return day.day() == 1 ? formatDate(day, QStringLiteral("d MMM")) : QString::number(day.day());
}

void CalendarMonthViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF dirty(event->rect());
    painter.fillRect(event->rect(), Qt::white);
    const QFont headerFont = lookFont(shared::TextStyles::medium, 12);
    painter.setFont(headerFont);
    painter.setPen(kGrey);
    for (int d = 0; d < 7 && d < m_days.size(); ++d) {
        const QRectF cell = cellRect(d);
        painter.drawText(QRectF(cell.left(), 0, cell.width(), kHeaderHeight - 1), Qt::AlignCenter,
                         formatDate(m_days[d], QStringLiteral("ddd")));
    }
    painter.fillRect(QRectF(0, kHeaderHeight - 1, width(), 1), kLine);

    const QFont labelFont = lookFont(shared::TextStyles::bold, 12);
    const QFont moreFont = lookFont(shared::TextStyles::bold, 11);
    for (int i = 0; i < m_days.size(); ++i) {
        const QRectF cell = cellRect(i);
        if (!cell.intersects(dirty)) continue;
        const QDate day = m_days[i];
        const bool inMonth = day.month() == m_month;
        painter.fillRect(cell, inMonth ? QColor(Qt::white) : kOtherMonth);
        painter.fillRect(QRectF(cell.right() - 1, cell.top(), 1, cell.height()), kLine);
        painter.fillRect(QRectF(cell.left(), cell.bottom() - 1, cell.width(), 1), kLine);

        const QRectF label = labelRect(i);
        const bool isToday = day == m_today;
        if (isToday) {
            // Smoothing is on for the pill alone. Cell edges can fall between pixels, and with it
            // left on the fills and lines of the next cells would blur. 13 is half the label's
            // height, which makes round ends.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kGreen);
            painter.drawRoundedRect(label, 13, 13);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        painter.setFont(labelFont);
        painter.setPen(isToday ? QColor(Qt::white) : inMonth ? kDark : kFaint);
        painter.drawText(label, Qt::AlignCenter, labelOf(i));

        const MonthCellFit f = fitOf(i);
        for (int row = 0; row < f.listed; ++row)
            shared::CalendarChipWidget::paintChip(painter, chipRect(i, row), m_entries[i][row], true);
        if (f.more) {
            painter.setFont(moreFont);
            painter.setPen(kGrey);
            painter.drawText(
                moreRect(i), Qt::AlignLeft | Qt::AlignVCenter,
                shared::tr(QStringLiteral("calendar_more"), {QString::number(m_entries[i].size() - f.listed)}));
        }
    }
}

// Finds the cell, then tries the label, the chips and the line for the rest. The label or that
// line opens the day, a chip selects its entry, and empty space does nothing.
void CalendarMonthViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_controller) return;
    const QPointF pos = event->position();
    for (int i = 0; i < m_days.size(); ++i) {
        if (!cellRect(i).contains(pos)) continue;
        if (labelRect(i).contains(pos)) {
            m_controller->openDay(m_days[i]);
            return;
        }
        const MonthCellFit f = fitOf(i);
        for (int row = 0; row < f.listed; ++row)
            if (chipRect(i, row).contains(pos)) {
                m_controller->select(m_entries[i][row]);
                return;
            }
        if (f.more && moreRect(i).contains(pos)) m_controller->openDay(m_days[i]);
        return;
    }
}

// Answers tooltip requests itself and hands everything else to QWidget::event, which is what calls
// paintEvent and the mouse handlers; dropping that call would leave the view dead.
bool CalendarMonthViewWidget::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    for (int i = 0; i < m_days.size(); ++i) {
        if (!cellRect(i).contains(help->pos())) continue;
        const MonthCellFit f = fitOf(i);
        for (int row = 0; row < f.listed; ++row)
            if (chipRect(i, row).contains(help->pos())) {
                // The hit test uses widget coordinates, the placement screen coordinates. Passing
                // the chip's rectangle makes Qt hide the tip once the pointer leaves that chip.
                QToolTip::showText(help->globalPos(), m_entries[i][row].title, this, chipRect(i, row).toRect());
                return true;
            }
    }
    // Reached off the chips: a tip still showing from one is removed, and true keeps the request
    // from travelling to the parent.
    QToolTip::hideText();
    return true;
}

// ---------------------------------------------------------------- sidebar

namespace {

constexpr qreal kMiniWeekdayRow = 24;

// Draws the small month and passes a clicked day to the controller. It holds no dates of its own:
// day, place, look and dot of each cell come from the sidebar.
class MiniMonthGrid : public QWidget {
public:
    MiniMonthGrid(CalendarSidebarWidget* sidebar, CalendarController* controller)
        : QWidget(sidebar), m_sidebar(sidebar), m_controller(controller) {
        setObjectName(QStringLiteral("calendarMiniMonth"));
        // Six rows at all times, so that the list below does not jump between months that span
        // five weeks and six.
        setFixedHeight(qCeil(kMiniWeekdayRow + 6 * CalendarSidebarWidget::kMiniRow));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QStringList names = m_sidebar->weekdayNames();
        const qreal w = width() / 7.0;
        painter.setFont(lookFont(shared::TextStyles::medium, 11));
        painter.setPen(kGrey);
        for (int d = 0; d < names.size(); ++d)
            painter.drawText(QRectF(d * w, 0, w, kMiniWeekdayRow), Qt::AlignCenter, names[d]);
        // Without a controller this date is invalid and its month 0, which no real day matches, so
        // all numbers come out faint.
        const QDate miniMonth = m_controller ? m_controller->miniMonth() : QDate();
        for (int i = 0; i < 42; ++i) {
            const QDate day = m_sidebar->miniDay(i);
            const QRectF c = m_sidebar->miniDayRect(i);
            QColor text = day.month() == miniMonth.month() ? kDark : kFaint;
            bool bold = false;
            painter.setPen(Qt::NoPen);
            switch (m_sidebar->lookOf(i)) {
                case CalendarSidebarWidget::DayLook::today:
                    painter.setBrush(kGreen);
                    painter.drawEllipse(c);
                    text = Qt::white;
                    bold = true;
                    break;
                case CalendarSidebarWidget::DayLook::cursor:
                    painter.setBrush(kCursorFill);
                    painter.drawEllipse(c);
                    text = kGreen;
                    bold = true;
                    break;
                case CalendarSidebarWidget::DayLook::week:
                    painter.setBrush(kWeekFill);
                    painter.drawEllipse(c);
                    break;
                case CalendarSidebarWidget::DayLook::plain: break;
            }
            painter.setFont(lookFont(bold ? shared::TextStyles::bold : shared::TextStyles::regular, 12));
            painter.setPen(text);
            painter.drawText(c, Qt::AlignCenter, QString::number(day.day()));
            if (m_sidebar->hasDot(i)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(kGreen);
                painter.drawEllipse(QRectF(c.center().x() - 2, c.bottom() - 5, 4, 4));
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !m_controller) return;
        for (int i = 0; i < 42; ++i)
            if (m_sidebar->miniDayRect(i).contains(e->position())) {
                m_controller->moveTo(m_sidebar->miniDay(i));
                return;
            }
    }

private:
    // A plain pointer, as the sidebar is an ancestor of this widget and lives longer; the
    // controller is not, hence the QPointer tested before use.
    CalendarSidebarWidget* m_sidebar;
    QPointer<CalendarController> m_controller;
};

// One source with its check box. A click asks the controller to toggle it, and the repaint comes
// from the sidebar's hiddenSources listener, not from here.
class SourceRow : public QWidget {
public:
    SourceRow(shared::CalendarSource source, CalendarController* controller, QWidget* parent)
        : QWidget(parent), m_source(source), m_controller(controller) {
        setObjectName(QStringLiteral("calendarSource_") + shared::calendarSourceLabelKey(source));
        setFixedHeight(qCeil(CalendarSidebarWidget::kSourceRow));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = shared::calendarSourceColor(m_source);
        const bool hidden = m_controller && m_controller->hiddenSources().contains(m_source);
        const QRectF box(16, (height() - 16) / 2.0, 16, 16);
        painter.setPen(QPen(color, 2));
        painter.setBrush(hidden ? QColor(Qt::transparent) : color);
        // The 2 wide pen straddles the path, so the box is drawn 1 smaller on each side to stay
        // within its 16 by 16.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        if (!hidden) {
            painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF a(box.left() + 4, box.center().y()), b(box.left() + 7, box.bottom() - 4.5),
                c(box.right() - 3.5, box.top() + 4.5);
            painter.drawPolyline(QList<QPointF>{a, b, c});
        }
        const QFont label = lookFont(shared::TextStyles::medium, 13);
        painter.setFont(label);
        painter.setPen(kDark);
        const QString text = shared::tr(shared::calendarSourceLabelKey(m_source));
        // The 80 keeps the name clear of the tag on the right: in a row 240 wide the text starts
        // at 42 and may take 240 - 32 - 80 = 128, ending at 170.
        painter.drawText(QRectF(box.right() + 10, 0, width() - box.right() - 80, height()), Qt::AlignVCenter,
                         elided(label, text, width() - box.right() - 80));
        if (m_source == shared::CalendarSource::work || m_source == shared::CalendarSource::team) {
            painter.setFont(lookFont(shared::TextStyles::regular, 11));
            painter.setPen(kFaint);
            painter.drawText(QRectF(0, 0, width() - 16, height()), Qt::AlignRight | Qt::AlignVCenter,
                             shared::tr(QStringLiteral("calendar_shared")));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && m_controller) m_controller->toggleSource(m_source);
    }

private:
    shared::CalendarSource m_source;
    QPointer<CalendarController> m_controller;
};

QPushButton* arrowButton(const shared::VectorIcon& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFixedSize(28, 28);
    button->setIcon(icon.icon());
    button->setIconSize(QSize(14, 14));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-radius:14px;background:transparent;}"
                       "QPushButton:hover{background:#F2F4F7;}"));
    return button;
}

}  // namespace

CalendarSidebarWidget::CalendarSidebarWidget(CalendarController* controller, std::function<void()> onNewMeeting,
                                             QWidget* parent)
    : QWidget(parent), m_controller(controller), m_onNewMeeting(std::move(onNewMeeting)) {
    setObjectName(QStringLiteral("calendarSidebar"));
    setFixedWidth(kWidth);
    // A QWidget subclass paints its style sheet's background and border only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#calendarSidebar{background:white;border-right:1px solid %1;}").arg(kLine.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("calendarSidebarHeader"));
    header->setFixedHeight(56);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#calendarSidebarHeader{border-bottom:1px solid %1;}").arg(kLine.name()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 12, 0);
    auto* title = new QLabel(header);
    shared::TextStyles::bold.style({.color = kDark, .size = 17}).applyTo(title);
    shared::onLanguage(title, [title] { title->setText(shared::tr(QStringLiteral("calendar"))); });
    headerRow->addWidget(title, 1);
    m_new = new QPushButton(header);
    m_new->setObjectName(QStringLiteral("calendarNewMeeting"));
    m_new->setFixedSize(36, 36);
    m_new->setIcon(shared::AppIcons::headerPlus({kDark, 18}).icon());
    m_new->setIconSize(QSize(18, 18));
    m_new->setCursor(Qt::PointingHandCursor);
    m_new->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:10px;}"
                                        "QPushButton:hover{background:#F8FAFB;}")
                             .arg(kLine.name()));
    shared::onLanguage(m_new, [this] { m_new->setToolTip(shared::tr(QStringLiteral("calendar_new"))); });
    connect(m_new, &QPushButton::clicked, this, [this] {
        if (m_onNewMeeting) m_onNewMeeting();
    });
    headerRow->addWidget(m_new);
    column->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("calendarSidebarContent"));
    content->setStyleSheet(QStringLiteral("#calendarSidebarContent{background:white;}"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(4);

    auto* monthRow = new QHBoxLayout;
    m_previous = arrowButton(shared::AppIcons::chevronLeftThin({kDark, 14}), content);
    m_previous->setObjectName(QStringLiteral("calendarMiniPrevious"));
    m_next = arrowButton(shared::AppIcons::chevronRightThin({kDark, 14}), content);
    m_next->setObjectName(QStringLiteral("calendarMiniNext"));
    auto* monthTitle = new QLabel(content);
    monthTitle->setObjectName(QStringLiteral("calendarMiniTitle"));
    monthTitle->setAlignment(Qt::AlignCenter);
    shared::TextStyles::bold.style({.color = kDark, .size = 14}).applyTo(monthTitle);
    monthRow->addWidget(m_previous);
    monthRow->addWidget(monthTitle, 1);
    monthRow->addWidget(m_next);
    list->addLayout(monthRow);
    // The constructor takes the sidebar as the object it asks for days, then the widget moves into
    // the scrolled content. m_mini has to be set before miniDayRect() runs, which reads its width.
    m_mini = new MiniMonthGrid(this, controller);
    m_mini->setParent(content);
    list->addWidget(m_mini);
    list->addSpacing(12);

    auto* section = new QLabel(content);
    shared::TextStyles::bold.style({.color = kGrey, .size = 11}).applyTo(section);
    shared::onLanguage(section,
                       [section] { section->setText(shared::tr(QStringLiteral("calendar_from_apps")).toUpper()); });
    list->addWidget(section);
    for (shared::CalendarSource source : {shared::CalendarSource::crm, shared::CalendarSource::team}) {
        auto* row = new SourceRow(source, controller, content);
        m_sourceRows << row;
        list->addWidget(row);
    }
    list->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_controller) m_controller->stepMiniMonth(-1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_controller) m_controller->stepMiniMonth(1);
    });
    if (controller) {
        auto refresh = [this, monthTitle](const auto&) {
            monthTitle->setText(miniTitle());
            m_mini->update();
            for (QWidget* row : m_sourceRows) row->update();
        };
        auto* holder = new shared::BindingHolder(this);
        // Month, cursor and view alter the small month's days and looks, entries its dots,
        // hiddenSources the check boxes. A new input to lookOf() or hasDot() needs its own
        // listener here, or the drawing goes stale.
        holder->keep(controller->miniMonth.listen(refresh, this));
        holder->keep(controller->cursor.listen(refresh, this));
        holder->keep(controller->view.listen(refresh, this));
        holder->keep(controller->entries.listen(refresh, this));
        holder->keep(controller->hiddenSources.listen(refresh, this));
        monthTitle->setText(miniTitle());
    }
}

QString CalendarSidebarWidget::miniTitle() const {
    return m_controller ? monthTitleAsWritten(m_controller->miniMonth()) : QString();
}

// Takes the names from the first row of dates, so the order follows miniDay(), and cuts them to
// two characters: "Mon" becomes "Mo".
QStringList CalendarSidebarWidget::weekdayNames() const {
    QStringList names;
    for (int d = 0; d < 7; ++d) {
        QString name = formatDate(miniDay(d), QStringLiteral("ddd"));
        if (name.size() > 2) name = name.left(2);
        names << name;
    }
    return names;
}

// Day i of the 42 shown, counted from the Monday of the week that holds the first. For December
// 2026 that is 30 November, so cell 1 asks for 31 November and depends on dateFromFields()
// carrying it over to 1 December.
QDate CalendarSidebarWidget::miniDay(int i) const {
    const QDate month = m_controller ? m_controller->miniMonth() : QDate::currentDate();
    const QDate start = shared::calendar::mondayOf(shared::calendar::firstOfMonth(month));
    return shared::calendar::dateFromFields(start.year(), start.month(), start.day() + i);
}

QRectF CalendarSidebarWidget::miniDayRect(int i) const {
    const qreal w = m_mini->width() / 7.0;
    const qreal top = kMiniWeekdayRow + (i / 7) * kMiniRow + (kMiniRow - kMiniDay) / 2;
    return QRectF((i % 7) * w + (w - kMiniDay) / 2, top, kMiniDay, kMiniDay);
}

// The tests run from strongest to weakest, and the first match wins: today stays green even when
// it is the cursor or lies in the shown week.
CalendarSidebarWidget::DayLook CalendarSidebarWidget::lookOf(int i) const {
    if (!m_controller) return DayLook::plain;
    const QDate day = miniDay(i);
    if (day == QDate::currentDate()) return DayLook::today;
    if (day == m_controller->cursor()) return DayLook::cursor;
    if (m_controller->view() == shared::CalendarView::week) {
        // A half-open range: if weekStart() is 30 November, days up to 6 December match and 7
        // December does not. Month and day views tint no week.
        const QDate monday = m_controller->weekStart();
        if (day >= monday && day < monday.addDays(7)) return DayLook::week;
    }
    return DayLook::plain;
}

// Today has no dot, since green on its green circle would not show.
bool CalendarSidebarWidget::hasDot(int i) const {
    const QDate day = miniDay(i);
    return m_controller && day != QDate::currentDate() && m_controller->hasEntries(day);
}

}  // namespace presentation
