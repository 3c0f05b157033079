/*
 * Draws calendar days as columns: a header row, a row of all-day chips and a scrolling hour grid
 * with timed blocks. CalendarTimeGridWidget owns the shared state, namely the days, the all-day
 * entries and the current time, and refills it from the controller in rebuild(). The two upper
 * rows keep no copy of it: they ask the view for entries and rectangles while painting and again
 * on a click. The hour grid gets its columns pushed in and paints blocks through caches of fonts,
 * shapes and laid-out text. Clicks go back to the controller.
 */
#include "presentation/calendar/calendar_time_grid_widget.h"

#include <algorithm>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "calendar_look.h"
#include "shared/calendar/calendar_chip_widget.h"
#include "shared/calendar/calendar_dates.h"
#include "shared/calendar/calendar_title_lines.h"
#include "shared/framework/rx.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"

namespace presentation {

using namespace calendar_look;
using shared::CalendarEntries;
using shared::CalendarEntryViewItem;
using M = DesktopGridMetrics;

// The axis is as wide as the gutter that headerRect() leaves free, so headers, chips and hour
// columns start at the same x.
shared::HourGridGeometry DesktopGridMetrics::geometry() {
    shared::HourGridGeometry g;
    g.axisWidth = kGutter;
    g.labelInset = 8;
    g.labelRaise = 7;
    g.nowDot = 10;
    g.nowDotOffset = 5;
    g.block = {2, 22};
    return g;
}

// ---------------------------------------------------------------- blocks

DesktopHourGridWidget::DesktopHourGridWidget(QWidget* parent) : CalendarHourGridWidget(parent, M::geometry()) {
    setObjectName(QStringLiteral("calendarHourGrid"));
}

// Tooltips are resolved here because blocks are painted, not child widgets. Returning true on a
// miss as well ends the event, so the base class does not handle it again.
bool DesktopHourGridWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (const auto hit = blockAt(help->pos())) {
            // The hit holds a column and a position in that column's placed list; the placed
            // item's index then leads to the entry in the timed list. Passing the block's
            // rectangle makes Qt hide the tip once the cursor leaves that block.
            QToolTip::showText(help->globalPos(), timed(hit->first)[placed(hit->first)[hit->second].index].title, this,
                               blockRect(hit->first, hit->second).toRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return CalendarHourGridWidget::event(e);
}

// Builds the fonts and their measurements on first use and again when the language changes, since
// the badge text and its width depend on the translation. Otherwise the stored set is returned
// without measuring anything.
const DesktopHourGridWidget::Look& DesktopHourGridWidget::look() const {
    const QString language = shared::Translations::instance().locale().value();
    if (m_look && m_lookLanguage == language) return *m_look;
    Look l;
    l.title = lookFont(shared::TextStyles::bold, 12);
    l.struck = l.title;
    l.struck.setStrikeOut(true);
    l.small = lookFont(shared::TextStyles::regular, 11);
    l.badge = lookFont(shared::TextStyles::bold, 10);
    l.titleHeight = QFontMetricsF(l.title).height();
    l.smallMetrics = QFontMetricsF(l.small);
    l.smallHeight = l.smallMetrics.height();
    l.reply = shared::tr(QStringLiteral("calendar_reply"));
    // The extra 10 leaves 5 on each side of the label, as paintBlock() centres it in the badge.
    l.replyWidth = QFontMetricsF(l.badge).horizontalAdvance(l.reply) + 10;
    l.badgeHeight = QFontMetricsF(l.badge).height();
    m_look = std::move(l);
    m_lookLanguage = language;
    // Laid-out texts are keyed by a font tag, not by the font itself, so they must go whenever the
    // fonts are built anew.
    m_texts.clear();
    return *m_look;
}

// Paints from back to front: coloured shape, title, time range, guest count, reply badge. Compact
// blocks stop after one line with the title and start time. Each save() must meet one restore() on
// both ways out.
void DesktopHourGridWidget::paintBlock(QPainter& painter, const QRectF& rect,
                                       const CalendarEntryViewItem& entry) const {
    const Look& l = look();
    const qreal h = rect.height();
    const bool compact = h < M::kCompactBelow;
    const QColor bar = sourceColor(entry);
    painter.save();
    // Intersecting keeps a clip the caller has already set; replacing it would let blocks paint
    // outside the area being drawn.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The block in the source colour, then its body 3 in: the bar follows the
    // curve. The shape is the same for blocks of one size and colours: drawn once.
    const QColor soft = entry.soft();
    // The key must name whatever the drawing lambda reads besides the size. Here that is both
    // colours and whether the body is striped or plain; a new input left out would make differing
    // blocks share one picture.
    const QString shapeKey =
        QString::number(bar.rgba()) + u'|' + QString::number(soft.rgba()) + u'|' + (entry.needsReply ? u's' : u'-');
    // The lambda draws relative to the rectangle it is handed, not to the block's own, so that the
    // picture does not depend on where the block lies.
    m_stamps.draw(painter, shapeKey, rect, 0, [&](QPainter& q, const QRectF& at) {
        q.setClipRect(at, Qt::IntersectClip);
        q.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(at, 6, 6);
        q.fillPath(shape, bar);
        const QRectF body = at.adjusted(3, 0, 0, 0);
        // Half the width caps the corner radius on narrow blocks: a block 11 wide has a body of 8
        // and gets radius 4 instead of 6.
        const qreal radius = std::min<qreal>(6, body.width() / 2);
        QPainterPath bodyShape;
        bodyShape.addRoundedRect(body, radius, radius);
        if (entry.needsReply) {
            q.setClipPath(bodyShape, Qt::IntersectClip);
            shared::CalendarStripesPainter{soft}.paint(q, body);
        } else {
            q.fillPath(bodyShape, soft);
        }
    });
    const QRectF box = rect.adjusted(7, compact ? 0 : 3, -7, compact ? 0 : -3);
    const QFont& title = entry.isCanceled ? l.struck : l.title;
    // As many whole lines as fit, from one to three. A box 40 high with titles 16 high gives 2; a
    // box 10 high gives 0, which is raised to 1.
    const int maxLines = compact ? 1 : std::clamp(int(box.height() / l.titleHeight), 1, 3);
    // Wrapping depends on width, line count, font and text, so all four are in the key. Width 120,
    // two lines and an active entry called Lunch give "120x2-Lunch".
    const QString key = QString::number(qRound(box.width())) + u'x' + QString::number(maxLines) +
                        (entry.isCanceled ? u's' : u'-') + entry.title;
    auto lines = m_titles.find(key);
    if (lines == m_titles.end()) {
        // The cache is emptied as a whole once it has passed 4000 entries, which bounds its growth
        // across many widths and titles. This has to happen before the insert, whose iterator is
        // used below.
        if (m_titles.size() > 4000) m_titles.clear();
        lines = m_titles.insert(key, compact ? QStringList{elided(title, entry.title, box.width())}
                                             : shared::calendar::titleLines(entry.title, title, box.width(), maxLines));
    }
    const QChar titleTag = entry.isCanceled ? u's' : u't';
    painter.setFont(title);
    painter.setPen(kDark);
    if (compact) {
        const Text& shown = text(lines->value(0), title, titleTag);
        painter.drawStaticText(QPointF(box.left(), box.top() + (box.height() - l.titleHeight) / 2), shown.laidOut);
        // Room left after the title and a gap of 6. In a box 100 wide, a title of 80 leaves 14, so
        // the time is drawn and the clip cuts what sticks out; a title of 96 leaves less than
        // nothing and the time is skipped.
        const qreal rest = box.width() - shown.advance - 6;
        if (rest > 0) {
            painter.setFont(l.small);
            painter.setPen(kGrey);
            painter.drawStaticText(
                QPointF(box.left() + shown.advance + 6, box.top() + (box.height() - l.smallHeight) / 2),
                text(formatTime(entry.startsAt), l.small, u'm').laidOut);
        }
        // The early return needs its own restore(), or the clip, font and pen would leak into the
        // next block.
        painter.restore();
        return;
    }
    qreal y = box.top();
    for (const QString& line : *lines) {
        painter.drawStaticText(QPointF(box.left(), y), text(line, title, titleTag).laidOut);
        y += l.titleHeight;
    }
    painter.setFont(l.small);
    painter.setPen(kGrey);
    // An entry without an end uses its start for both sides of the range.
    const QString range =
        formatTime(entry.startsAt) + QStringLiteral(" – ") + formatTime(entry.endsAt.value_or(entry.startsAt));
    // Width enters the key in quarter units, so 100.3 becomes 401 and 100.6 becomes 402, and each
    // gets its own elided text.
    const QString rangeKey = QString::number(qRound(box.width() * 4)) + u'|' + range;
    auto shownRange = m_ranges.constFind(rangeKey);
    if (shownRange == m_ranges.cend()) {
        if (m_ranges.size() > 4000) m_ranges.clear();
        shownRange = m_ranges.insert(rangeKey, l.smallMetrics.elidedText(range, Qt::ElideRight, box.width()));
    }
    painter.drawStaticText(QPointF(box.left(), y), text(*shownRange, l.small, u'm').laidOut);
    y += l.smallHeight;
    // The guest line needs a tall enough block and at least one guest; a count of zero shows
    // nothing.
    if (h >= M::kGuestsFrom && entry.guestCount > 0) {
        const qreal icon = 12;
        shared::AppIcons::people({kGrey, icon})
            .paint(painter, QRectF(box.left(), y + (l.smallHeight - icon) / 2, icon, icon));
        painter.drawStaticText(QPointF(box.left() + icon + 3, y),
                               text(QString::number(entry.guestCount), l.small, u'm').laidOut);
    }
    if (entry.needsReply) {
        // Anchored to the block's bottom right corner, not to the text above: 4 from the right
        // and, being 15 high and starting 18 up, 3 from the bottom. Compact blocks never get here
        // and show a pending reply by their stripes alone.
        const QRectF badge(rect.right() - l.replyWidth - 4, rect.bottom() - 18, l.replyWidth, 15);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar);
        painter.drawRoundedRect(badge, 4, 4);
        painter.setFont(l.badge);
        painter.setPen(Qt::white);
        const Text& reply = text(l.reply, l.badge, u'b');
        painter.drawStaticText(QPointF(badge.left() + (badge.width() - reply.advance) / 2,
                                       badge.top() + (badge.height() - l.badgeHeight) / 2),
                               reply.laidOut);
    }
    painter.restore();
}

// Returns the text laid out for a font together with its width, made on the first request. The tag
// stands for the font in the key, so a tag must always go with the same font and a new font needs
// a tag of its own.
const DesktopHourGridWidget::Text& DesktopHourGridWidget::text(const QString& shown, const QFont& font,
                                                               QChar fontTag) const {
    const QString key = fontTag + shown;
    auto it = m_texts.constFind(key);
    if (it == m_texts.cend()) {
        if (m_texts.size() > 4000) m_texts.clear();
        Text made;
        made.laidOut.setText(shown);
        // Without this Qt would guess the format, and a title containing markup could be rendered
        // as rich text.
        made.laidOut.setTextFormat(Qt::PlainText);
        made.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        // Prepared last, after text and format are set, and with the font the painter will use; a
        // different painter font would force a new layout when drawing.
        made.laidOut.prepare(QTransform(), font);
        made.advance = QFontMetricsF(font).horizontalAdvance(shown);
        it = m_texts.insert(key, made);
    }
    return *it;
}

// ---------------------------------------------------------------- headers and all-day row

namespace {

// Uses the view's headerRect() directly as local coordinates, which works because this widget
// starts at the view's left edge: the layout has no margins.
class DayHeadersWidget : public QWidget {
public:
    DayHeadersWidget(CalendarTimeGridWidget* grid, CalendarController* controller)
        : QWidget(grid), m_grid(grid), m_controller(controller) {
        setObjectName(QStringLiteral("calendarDayHeaders"));
        setFixedHeight(52);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), kLine);
        painter.setRenderHint(QPainter::Antialiasing);
        const QDate today = m_grid->now().date();
        // A single day is aligned to the left of its wide column, while several days are centred
        // in theirs.
        const bool dayView = m_grid->days().size() == 1;
        const QFont nameFont = lookFont(shared::TextStyles::medium, 12);
        const QFont numberFont = lookFont(shared::TextStyles::bold, 15);
        const QFontMetricsF nm(nameFont);
        const QFontMetricsF dm(numberFont);
        for (int i = 0; i < m_grid->days().size(); ++i) {
            const QDate day = m_grid->days()[i];
            const QRectF r = m_grid->headerRect(i);
            const bool isToday = day == today;
            const QString name = formatDate(day, QStringLiteral("ddd"));
            const QString number = QString::number(day.day());
            // Never narrower than its height of 32, so short numbers get a full circle with radius
            // 16. A number 12 wide gives 32, one 24 wide gives 38.
            const qreal pill = std::max<qreal>(32, dm.horizontalAdvance(number) + 14);
            const qreal total = nm.horizontalAdvance(name) + 8 + pill;
            const qreal left = dayView ? r.left() + 12 : r.center().x() - total / 2;
            painter.setFont(nameFont);
            painter.setPen(isToday ? kGreen : kGrey);
            painter.drawText(QRectF(left, r.top(), nm.horizontalAdvance(name) + 1, r.height()), Qt::AlignVCenter, name);
            const QRectF p(left + nm.horizontalAdvance(name) + 8, r.center().y() - 16, pill, 32);
            if (isToday) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(kGreen);
                painter.drawRoundedRect(p, 16, 16);
            }
            painter.setFont(numberFont);
            painter.setPen(isToday ? QColor(Qt::white) : kDark);
            painter.drawText(p, Qt::AlignCenter, number);
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        // The controller pointer turns null when the controller is destroyed, and clicks are then
        // ignored. A click in the gutter hits no column and does nothing.
        if (e->button() != Qt::LeftButton || !m_controller) return;
        for (int i = 0; i < m_grid->days().size(); ++i)
            if (m_grid->headerRect(i).contains(e->position())) {
                m_controller->openDay(m_grid->days()[i]);
                return;
            }
    }

private:
    // Not owned: the view is passed as parent on construction and supplies days, time and
    // rectangles.
    CalendarTimeGridWidget* m_grid;
    QPointer<CalendarController> m_controller;
};

// Painting and clicking both use allDayChipRect(), so a click matches the chip as drawn. Change
// the chip layout there rather than here.
class AllDayRowWidget : public QWidget {
public:
    AllDayRowWidget(CalendarTimeGridWidget* grid, CalendarController* controller)
        : QWidget(grid), m_grid(grid), m_controller(controller) {
        setObjectName(QStringLiteral("calendarAllDayRow"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QFont label = lookFont(shared::TextStyles::regular, 11);
        painter.setFont(label);
        painter.setPen(kGrey);
        painter.drawText(QRectF(0, 6, M::kGutter - 8, M::kChipHeight), Qt::AlignRight | Qt::AlignVCenter,
                         elided(label, shared::tr(QStringLiteral("calendar_all_day")), M::kGutter - 8));
        const auto& columns = m_grid->allDayEntries();
        // List c is drawn in column c, so the all-day lists must stay in the same order as the
        // visible days.
        for (int c = 0; c < columns.size(); ++c) {
            painter.fillRect(QRectF(m_grid->headerRect(c).left(), 0, 1, height()), kLine);
            for (int row = 0; row < columns[c].size(); ++row)
                shared::CalendarChipWidget::paintChip(painter, m_grid->allDayChipRect(c, row), columns[c][row], false);
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !m_controller) return;
        const auto& columns = m_grid->allDayEntries();
        for (int c = 0; c < columns.size(); ++c)
            for (int row = 0; row < columns[c].size(); ++row)
                if (m_grid->allDayChipRect(c, row).contains(e->position())) {
                    m_controller->select(columns[c][row]);
                    return;
                }
    }

private:
    CalendarTimeGridWidget* m_grid;
    QPointer<CalendarController> m_controller;
};

}  // namespace

// ---------------------------------------------------------------- the view

CalendarTimeGridWidget::CalendarTimeGridWidget(CalendarController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_now(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("calendarTimeGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headers = new DayHeadersWidget(this, controller);
    layout->addWidget(m_headers);

    m_allDay = new AllDayRowWidget(this, controller);
    m_allDayArea = shared::calendar::gridScroll(this, m_allDay, QStringLiteral("calendarAllDayArea"));
    layout->addWidget(m_allDayArea);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(kLine.name()));
    layout->addWidget(line);

    m_grid = new DesktopHourGridWidget;
    m_grid->setCallbacks(
        [this](const CalendarEntryViewItem& entry) {
            if (m_controller) m_controller->select(entry);
        },
        {});
    m_scroll = shared::calendar::gridScroll(this, m_grid, QStringLiteral("calendarHourScroll"));
    // The stretch gives the hour grid all the height left over, since the rows above it have fixed
    // heights.
    layout->addWidget(m_scroll, 1);

    m_clock = shared::calendar::minuteClock(this, [this](const QDateTime& now) { setNow(now); });
    shared::calendar::rebuildOnChanges(controller, this, [this] { rebuild(); });
    // Fills the view for the first time. It has to follow the creation of the headers, the all-day
    // row with its scroll area and the hour grid, because it touches each of them.
    rebuild();
}

// Passes the time on to the grid and repaints the headers, whose highlight of today is worked out
// from it. Without that repaint the highlight could stay on yesterday after midnight.
void CalendarTimeGridWidget::setNow(const QDateTime& now) {
    m_now = now;
    m_grid->setNow(now);
    m_headers->update();
}

// Column i in coordinates the header and all-day rows share. Until the grid has a width, the
// view's own is used. With seven days and a width of the gutter plus 700, column 2 starts 200
// right of the gutter and is 100 wide.
QRectF CalendarTimeGridWidget::headerRect(int i) const {
    // The columns share the hour grid's width (the scroll bar included, so
    // headers stay above their columns).
    const qreal width = m_grid->width() > 0 ? m_grid->width() : this->width();
    // Counting at least one column avoids dividing by zero while there are no days.
    const qreal w = (width - M::kGutter) / qreal(std::max<qsizetype>(1, m_days.size()));
    return QRectF(M::kGutter + i * w, 0, w, m_headers->height() - 1);
}

// Takes only the horizontal span from the header. Rows stack from 6 down, one chip height plus gap
// apart.
QRectF CalendarTimeGridWidget::allDayChipRect(int column, int row) const {
    const QRectF col = headerRect(column);
    return QRectF(col.left() + 3, 6 + row * (M::kChipHeight + M::kChipGap), col.width() - 6, M::kChipHeight);
}

// Reads everything afresh from the controller. Without a controller it returns at once and leaves
// the last contents in place.
void CalendarTimeGridWidget::rebuild() {
    if (!m_controller) return;
    m_days = m_controller->visibleDays();
    shared::calendar::DaysSplit split = shared::calendar::splitAllDay(m_controller->entriesOnDays(m_days));
    // Days and all-day entries are replaced together, as the rows index both by the same column
    // number. Moving this list out leaves split.timed intact for the reference below.
    m_allDayEntries = std::move(split.allDay);
    const QList<CalendarEntries>& timed = split.timed;
    const qsizetype most = split.mostAllDay;
    // Height for the fullest day: 6 above, one chip and gap per row, 3 below. The 6 and the row
    // step must agree with allDayChipRect(), or the last chips would be cut off.
    const qreal content = 6 + most * (M::kChipHeight + M::kChipGap) + 3;
    m_allDay->setMinimumHeight(qCeil(std::max(M::kAllDayMin, content)));
    // The row itself grows to its full content, but its scroll area stops at the maximum, so
    // further chips are reached by scrolling.
    m_allDayArea->setFixedHeight(qCeil(std::clamp(content, M::kAllDayMin, M::kAllDayMax)));
    m_grid->setNow(m_now);
    m_grid->setColumns(m_days, timed, M::kHourHeight, m_days.size() > 1);
    m_headers->update();
    m_allDay->update();
}

void CalendarTimeGridWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The opening scroll position is applied on the first show only; coming back to the view later
    // keeps the place the user had scrolled to.
    if (m_offsetApplied) return;
    m_offsetApplied = true;
    shared::calendar::openGridAt(this, m_scroll, M::kInitialOffset);
}

}  // namespace presentation
