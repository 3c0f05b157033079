/*
 * Draws the narrow-screen calendar: a strip of view tabs above either a month page, made of a
 * painted day grid and a list of agenda cards, or a time grid used for both week and day. The
 * selected day, the current view and the entries are read from a CalendarBaseController, not kept
 * in these widgets. A tap on a cell or tab only calls the controller; the listeners set up in the
 * constructors then rebuild the month page or swap the content. Cards lay out their text once per
 * width and use that one result for both their height and their painting.
 */
#include "shared/calendar/mobile_calendar_view.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "calendar/calendar_paint.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"

namespace shared {

using calendar_paint::fontOf;

namespace {

QLabel* label(const QString& text, const FontFamily& family, qreal size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    family.style(color, size).applyTo(l);
    return l;
}

// --------------------------------------------------------------- month grid

class MonthGridWidget : public QWidget {
public:
    // Paints all the day cells itself instead of using a child widget per day, so painting and hit
    // testing both have to go through cellRect().
    explicit MonthGridWidget(CalendarBaseController* controller, QWidget* parent)
        : QWidget(parent), m_controller(controller) {
        setObjectName(QStringLiteral("calendarMonthGrid"));
        setCursor(Qt::PointingHandCursor);
    }

    qreal headerHeight() const { return units::h(28); }
    qreal cellHeight() const { return units::h(46); }
    // Without a controller it falls back to five rows, so callers can still ask for a row count.
    int rows() const { return m_controller ? calendar::monthGridRows(m_controller->cursor()) : 5; }

    // The number of rows depends on the month of the cursor, so the fixed height is set again here
    // and not just once in the constructor. A repaint alone would leave the grid at the height of
    // the previous month.
    void rebuild() {
        setFixedHeight(qCeil(headerHeight() + rows() * cellHeight() + units::h(4)));
        update();
    }

    // Cells are numbered row by row, seven to a row: index 9 is row 1, column 2, the third cell of
    // the second row. The column width stays fractional until the final rounding, so the rounding
    // error does not add up across the row.
    QRect cellRect(int index) const {
        const qreal w = width() / 7.0;
        const int row = index / 7;
        const int col = index % 7;
        return QRectF(col * w, headerHeight() + row * cellHeight(), w, cellHeight()).toRect();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_controller) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QDate> days = m_controller->monthGrid();
        const QDate cursor = m_controller->cursor();
        const QDate today = m_controller->today();
        const QLocale locale;
        const qreal w = width() / 7.0;

        painter.setFont(fontOf(TextStyles::medium, 11));
        painter.setPen(CalendarColors::mutedText);
        for (int i = 0; i < 7; ++i) {
            // The weekday names come from the first seven days of the grid, so the header follows
            // whichever weekday the grid starts on.
            painter.drawText(QRectF(i * w, 0, w, headerHeight()), Qt::AlignCenter,
                             locale.dayName(days[i].dayOfWeek(), QLocale::NarrowFormat));
        }

        const qreal circle = units::h(30);
        const qreal dot = units::h(5);
        const int count = rows() * 7;
        // Entries are fetched in one call for just the visible days. The result is read below by
        // the same index as days, so it must hold one list per day in the same order.
        const QList<CalendarEntries> ofDays = m_controller->entriesOnDays(days.mid(0, count));
        for (int i = 0; i < count; ++i) {
            const QDate day = days[i];
            const QRectF cell = cellRect(i);
            const QRectF c(cell.center().x() - circle / 2, cell.top() + units::h(3), circle, circle);
            QFont font = fontOf(TextStyles::medium, 14);
            // Days of the neighbouring months that fill up the first and last rows are drawn
            // faint.
            QColor color = day.month() == cursor.month() ? CalendarColors::primaryText : CalendarColors::faintText;
            // Today is tested before the cursor, so when both fall on one day the filled circle
            // wins and the outlined one is not drawn.
            if (day == today) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(CalendarColors::accent);
                painter.drawEllipse(c);
                font = fontOf(TextStyles::bold, 14);
                color = Qt::white;
            } else if (day == cursor) {
                painter.setPen(QPen(CalendarColors::accent, 1.5));
                painter.setBrush(CalendarColors::accentTint);
                // The circle shrinks by half the 1.5 pen width, so the outline stays inside the
                // same bounds as the filled circle for today.
                painter.drawEllipse(c.adjusted(0.75, 0.75, -0.75, -0.75));
                font = fontOf(TextStyles::bold, 14);
                color = CalendarColors::darkAccent;
            }
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(c, Qt::AlignCenter, QString::number(day.day()));

            const QList<QColor> dots = calendarDotColors(ofDays[i]);
            const qreal step = dot + 2 * units::w(1);
            // Centres the row of dots under the number. With unscaled units a dot is 5 wide and a
            // step 7, so three dots take 21: x starts at centre - 10.5 + 1 = centre - 9.5, and the
            // last dot ends at centre + 9.5.
            qreal x = cell.center().x() - dots.size() * step / 2 + units::w(1);
            painter.setPen(Qt::NoPen);
            for (const QColor& d : dots) {
                painter.setBrush(d);
                painter.drawEllipse(QRectF(x, c.bottom() + units::h(3), dot, dot));
                x += step;
            }
        }
    }

    // Finds the day by testing the release point against the rectangles used for painting. A tap
    // on a faint day moves the cursor into the neighbouring month; a release outside the cells
    // does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_controller) return;
        const QList<QDate> days = m_controller->monthGrid();
        const int count = rows() * 7;
        for (int i = 0; i < count; ++i) {
            if (cellRect(i).contains(event->position().toPoint())) {
                m_controller->moveTo(days[i]);
                return;
            }
        }
    }

private:
    // A QPointer turns null when the controller is destroyed, which is why painting and mouse
    // handling test it each time.
    QPointer<CalendarBaseController> m_controller;
};

// ------------------------------------------------------------------ view tabs

class ViewTabsWidget : public QWidget {
public:
    // The tab strip keeps no selection of its own: it asks the controller for the current view on
    // each paint and each hit test.
    explicit ViewTabsWidget(CalendarBaseController* controller, QWidget* parent)
        : QWidget(parent), m_controller(controller) {
        setObjectName(QStringLiteral("calendarViewTabs"));
        setFixedHeight(qCeil(units::h(44)));
        setCursor(Qt::PointingHandCursor);
    }

    // Gives the translation key of a tab. The empty return after the switch covers a value outside
    // the three enumerators.
    static QString keyOf(CalendarView view) {
        switch (view) {
            case CalendarView::month: return QStringLiteral("calendar_month");
            case CalendarView::week: return QStringLiteral("calendar_week");
            case CalendarView::day: return QStringLiteral("calendar_day");
        }
        return {};
    }

    // Walks the tabs from the left and adds up text widths until it reaches the one asked for.
    // With unscaled units and texts 50 and 40 wide, month starts at 16, week at 16 + 50 + 24 = 90
    // and day at 90 + 40 + 24 = 154. The current tab is measured in bold, so later tabs shift when
    // the view changes. The fonts here must match those in paintEvent(), or the text will not fit
    // its rectangle.
    QRect tabRect(CalendarView view) const {
        qreal x = units::w(16);
        for (CalendarView v : {CalendarView::month, CalendarView::week, CalendarView::day}) {
            const bool current = m_controller && m_controller->view() == v;
            const QFont font = fontOf(current ? TextStyles::bold : TextStyles::medium, 15);
            const qreal w = QFontMetricsF(font).horizontalAdvance(shared::tr(keyOf(v)));
            if (v == view) return QRectF(x, 0, w, height()).toRect();
            x += w + units::w(24);
        }
        return {};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CalendarColors::lightSurface);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), CalendarColors::divider);
        for (CalendarView v : {CalendarView::month, CalendarView::week, CalendarView::day}) {
            const bool current = m_controller && m_controller->view() == v;
            const QRect r = tabRect(v);
            painter.setFont(fontOf(current ? TextStyles::bold : TextStyles::medium, 15));
            painter.setPen(current ? CalendarColors::primaryText : CalendarColors::secondaryText);
            painter.drawText(r, Qt::AlignCenter, shared::tr(keyOf(v)));
            // The accent bar is drawn after the divider and covers it beneath the current tab.
            if (current) painter.fillRect(QRectF(r.left(), height() - 3, r.width(), 3), CalendarColors::accent);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_controller) return;
        for (CalendarView v : {CalendarView::month, CalendarView::week, CalendarView::day}) {
            // Each tab accepts taps 8 pixels beyond its text on both sides, which makes short
            // words easier to hit. If two widened areas overlap, the first tab in order wins.
            if (tabRect(v).adjusted(-8, 0, 8, 0).contains(event->position().toPoint())) {
                m_controller->setView(v);
                return;
            }
        }
    }

private:
    QPointer<CalendarBaseController> m_controller;
};

}  // namespace

// ------------------------------------------------------------- agenda card

MobileAgendaCardWidget::MobileAgendaCardWidget(CalendarEntryViewItem entry, std::function<void()> onTap,
                                               QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("calendarAgendaCard"));
    setCursor(Qt::PointingHandCursor);
    // The card's height depends on how its text wraps, so the policy makes the layout ask
    // heightForWidth() and keeps the card from stretching vertically.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The meta line and badge are resolved once here. textsAt() uses them for its cached layout
    // and does not notice later changes to them.
    m_meta = metaText(m_entry);
    // A card shows at most one badge, and cancellation comes first: a canceled entry that still
    // needs a reply shows only the canceled badge.
    if (m_entry.isCanceled) {
        m_badge = shared::tr(QStringLiteral("calendar_canceled"));
        m_badgeText = CalendarColors::secondaryText;
        m_badgeFill = m_entry.soft();
    } else if (m_entry.needsReply) {
        m_badge = shared::tr(QStringLiteral("calendar_waiting_reply"));
        m_badgeText = CalendarColors::replyText;
        m_badgeFill = CalendarColors::replyBackground;
    }
    setAccessibleName(m_entry.title);
}

namespace {

// The agenda card's measures.
qreal cardInset() { return units::h(12); }
qreal cardTimeWidth() { return units::h(50); }
// Left edge of the title, meta line and badge: inset, time column, colour bar, then a gap. With
// unscaled units that is 12 + 50 + 4 + 12 = 78.
qreal cardTextLeft() { return cardInset() + cardTimeWidth() + units::w(4) + units::w(12); }
// Shared by measuring, line counting and painting, so the three agree on the title's font.
QFont agendaTitleFont(bool canceled) {
    QFont f = fontOf(TextStyles::bold, 15);
    f.setStrikeOut(canceled);
    return f;
}
qreal badgePadX() { return 6; }
qreal badgePadY() { return 2; }

// Lays the text out ahead of time so that size() is already valid for this font. A width of -1
// means no wrapping. Plain text is forced because QStaticText could otherwise treat a title
// containing tags as rich text. The painter must have the same font set when drawing, or Qt lays
// the text out again and the measured size no longer applies.
QStaticText preparedText(const QString& text, const QFont& font, qreal width = -1) {
    QStaticText out(text);
    out.setTextFormat(Qt::PlainText);
    out.setTextWidth(width);
    out.setPerformanceHint(QStaticText::AggressiveCaching);
    out.prepare(QTransform(), font);
    return out;
}

// Derives the number of lines from the laid-out height: 36 high at a line spacing of 18 gives 2.
// The result is at least 1, even for empty text.
int lineCount(const QStaticText& text, const QFont& font) {
    return qMax(1, qRound(text.size().height() / QFontMetricsF(font).lineSpacing()));
}

}  // namespace

// Returns the laid-out texts and total height for a width, rebuilding them only when the width
// differs from the cached one. Just one width is kept, so the returned reference changes content
// once another width is asked for. heightForWidth(), the line counts and paintEvent() all go
// through here, which keeps the reserved height and the drawing in step.
const MobileAgendaCardWidget::Texts& MobileAgendaCardWidget::textsAt(int width) const {
    if (m_texts.width == width) return m_texts;
    Texts t;
    t.width = width;
    // What remains to the right of the colour bar: a card 328 wide leaves 328 - 78 - 12 = 238 with
    // unscaled units. The minimum of 20 keeps a very narrow card from passing a zero or negative
    // width, which would turn wrapping off.
    const qreal textWidth = std::max<qreal>(20, width - cardTextLeft() - cardInset());
    qreal times = 0;
    if (m_entry.isAllDay()) {
        // The all-day label gets the width of the time column so that a long translation wraps
        // instead of running over the colour bar.
        t.start =
            preparedText(shared::tr(QStringLiteral("calendar_all_day")), fontOf(TextStyles::bold, 13), cardTimeWidth());
        times = t.start.size().height();
    } else {
        t.start = preparedText(m_entry.startsAt.toString(QStringLiteral("HH:mm")), fontOf(TextStyles::bold, 13));
        // endsAt is dereferenced without a test, so this branch relies on an entry that is not
        // all-day having an end.
        t.end = preparedText(m_entry.endsAt->toString(QStringLiteral("HH:mm")), fontOf(TextStyles::regular, 12));
        times = t.start.size().height() + 2 + t.end.size().height();
    }
    t.title = preparedText(m_entry.title, agendaTitleFont(m_entry.isCanceled), textWidth);
    qreal text = t.title.size().height();
    if (!m_meta.isEmpty()) {
        t.meta = preparedText(m_meta, fontOf(TextStyles::regular, 13), textWidth);
        text += units::h(4) + t.meta.size().height();
    }
    if (!m_badge.isEmpty()) {
        t.badge = preparedText(m_badge, fontOf(TextStyles::bold, 11));
        text += units::h(4) + t.badge.size().height() + 2 * badgePadY();
    }
    // The times and the text stand side by side, so the taller column decides. Times of 16 + 2 +
    // 15 = 33 next to texts of 18 + 4 + 16 = 38 give 24 + 38 = 62 with unscaled units.
    t.height = 2 * cardInset() + std::max(times, text);
    m_texts = std::move(t);
    return m_texts;
}

int MobileAgendaCardWidget::heightForWidth(int width) const { return qCeil(textsAt(width).height); }

// When the width is still zero, the hint is worked out for a nominal width of 360 units, since the
// height cannot be known without one.
QSize MobileAgendaCardWidget::sizeHint() const {
    const int w = width() > 0 ? width() : qRound(units::w(360));
    return {w, heightForWidth(w)};
}

int MobileAgendaCardWidget::titleLineCount() const {
    return lineCount(textsAt(width()).title, agendaTitleFont(m_entry.isCanceled));
}

int MobileAgendaCardWidget::metaLineCount() const {
    // An empty meta line reports 0 here, because lineCount() would return 1 for it.
    return m_meta.isEmpty() ? 0 : lineCount(textsAt(width()).meta, fontOf(TextStyles::regular, 13));
}

// Joins source, location and guest count, leaving out what is absent so that no stray separator
// appears. An entry with location "Room 2" and no guests gives the source label, a dot and "Room
// 2".
QString MobileAgendaCardWidget::metaText(const CalendarEntryViewItem& entry) {
    QStringList parts{shared::tr(calendarSourceLabelKey(entry.source))};
    if (entry.location && !entry.location->isEmpty()) parts << *entry.location;
    if (entry.guestCount > 0) parts << shared::trCount(QStringLiteral("calendar_guests"), entry.guestCount);
    return parts.join(QStringLiteral(" · "));
}

// Draws from the layout made by textsAt(). The gaps added to y here must equal those summed there;
// a change in only one place cuts off the last line or leaves empty space.
void MobileAgendaCardWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = units::r(14);
    painter.setPen(QPen(CalendarColors::cardBorder, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset places the one-pixel border on whole pixels and keeps it from being
    // clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal inset = cardInset();
    const QRectF bar(inset + cardTimeWidth(), inset, units::w(4), height() - 2 * inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_entry.color());
    painter.drawRoundedRect(bar, 2, 2);

    // Holding the reference is fine for the whole paint because the width does not change and
    // nothing below asks for another one.
    const Texts& t = textsAt(width());
    // The times.
    painter.setFont(fontOf(TextStyles::bold, 13));
    painter.setPen(CalendarColors::primaryText);
    painter.drawStaticText(QPointF(inset, inset), t.start);
    if (!m_entry.isAllDay()) {
        painter.setFont(fontOf(TextStyles::regular, 12));
        painter.setPen(CalendarColors::mutedText);
        painter.drawStaticText(QPointF(inset, inset + t.start.size().height() + 2), t.end);
    }
    // The title, the meta line and the badge.
    const qreal x = cardTextLeft();
    qreal y = inset;
    painter.setFont(agendaTitleFont(m_entry.isCanceled));
    painter.setPen(m_entry.isCanceled ? CalendarColors::mutedText : CalendarColors::primaryText);
    painter.drawStaticText(QPointF(x, y), t.title);
    y += t.title.size().height();
    if (!m_meta.isEmpty()) {
        y += units::h(4);
        painter.setFont(fontOf(TextStyles::regular, 13));
        painter.setPen(CalendarColors::secondaryText);
        painter.drawStaticText(QPointF(x, y), t.meta);
        y += t.meta.size().height();
    }
    if (!m_badge.isEmpty()) {
        y += units::h(4);
        const QSizeF size = t.badge.size();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_badgeFill);
        // The padding is added on both sides: a text of 40 by 14 gets a background of 52 by 18,
        // and the text is then drawn offset by 6 and 2.
        painter.drawRoundedRect(QRectF(x, y, size.width() + 2 * badgePadX(), size.height() + 2 * badgePadY()), 5, 5);
        painter.setFont(fontOf(TextStyles::bold, 11));
        painter.setPen(m_badgeText);
        painter.drawStaticText(QPointF(x + badgePadX(), y + badgePadY()), t.badge);
    }
}

// The release must fall inside the card, so dragging off it before letting go cancels the tap.
void MobileAgendaCardWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

// -------------------------------------------------------------- month view

MobileCalendarMonthWidget::MobileCalendarMonthWidget(CalendarBaseController* controller, CalendarOpen onOpen,
                                                     qreal bottomInset, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("mobileCalendarMonth"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, which is the width the cards wrap their text
    // to; only vertical scrolling remains.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    // Created without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("calendarMonthContent"));
    // The selector limits the white background to this widget; a bare rule would also apply to its
    // children.
    content->setStyleSheet(QStringLiteral("#calendarMonthContent{background:white;}"));
    auto* column = new QVBoxLayout(content);
    // The caller's inset is added below the last card, so the list can scroll clear of whatever
    // covers the bottom edge.
    column->setContentsMargins(0, 0, 0, qRound(bottomInset + units::h(24)));
    column->setSpacing(0);
    m_grid = new MonthGridWidget(controller, content);
    column->addWidget(m_grid);
    auto* divider = new QWidget(content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(CalendarColors::divider.name()));
    column->addWidget(divider);

    auto* agendaBox = new QWidget(content);
    auto* agenda = new QVBoxLayout(agendaBox);
    const int side = qRound(units::w(16));
    agenda->setContentsMargins(side, qRound(units::h(16)), side, 0);
    agenda->setSpacing(qRound(units::h(8)));
    m_agendaHeader = label({}, TextStyles::bold, 13, CalendarColors::secondaryText, agendaBox);
    m_agendaHeader->setObjectName(QStringLiteral("calendarAgendaHeader"));
    QFont headerFont = m_agendaHeader->font();
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_agendaHeader->setFont(headerFont);
    agenda->addWidget(m_agendaHeader);
    m_nothing = label(shared::tr(QStringLiteral("calendar_nothing_planned")), TextStyles::regular, 14,
                      CalendarColors::secondaryText, agendaBox);
    m_nothing->setObjectName(QStringLiteral("calendarNothingPlanned"));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setContentsMargins(0, qRound(units::h(24)), 0, qRound(units::h(24)));
    agenda->addWidget(m_nothing);
    // Holds nothing but the agenda cards, so rebuild() can clear them without touching the header
    // or the placeholder.
    m_agenda = new QWidget(agendaBox);
    m_agendaLayout = new QVBoxLayout(m_agenda);
    m_agendaLayout->setContentsMargins(0, 0, 0, 0);
    m_agendaLayout->setSpacing(qRound(units::h(8)));
    agenda->addWidget(m_agenda);
    column->addWidget(agendaBox);
    // Takes up spare height on short days, so the grid and the agenda stay at the top.
    column->addStretch(1);
    m_scroll->setWidget(content);

    if (controller) {
        // The cursor, the entries and the hidden sources each affect what the page shows, so a
        // change in any of them runs the full rebuild(). The lambda is generic because the three
        // pass values of different types.
        auto* holder = new BindingHolder(this);
        auto again = [this](const auto&) { rebuild(); };
        holder->keep(controller->cursor.listen(again, this));
        holder->keep(controller->entries.listen(again, this));
        holder->keep(controller->hiddenSources.listen(again, this));
    }
    // The first fill, since the listeners are there for later changes. It has to come last because
    // rebuild() uses the grid, header, placeholder and agenda created above.
    rebuild();
}

// The cast relies on the constructor having stored a MonthGridWidget in m_grid.
int MobileCalendarMonthWidget::rows() const { return static_cast<MonthGridWidget*>(m_grid)->rows(); }

// The rectangle is in the grid's coordinates, not those of this page or its scroll area. A day
// that is not in the grid, or lies past the visible rows, gives an empty rectangle: with five
// rows, indexes 0 to 34 are valid and 35 is not.
QRect MobileCalendarMonthWidget::cellRect(const QDate& day) const {
    if (!m_controller) return {};
    const int index = int(m_controller->monthGrid().indexOf(day));
    if (index < 0 || index >= rows() * 7) return {};
    return static_cast<MonthGridWidget*>(m_grid)->cellRect(index);
}

QList<MobileAgendaCardWidget*> MobileCalendarMonthWidget::agendaCards() const {
    return m_agenda->findChildren<MobileAgendaCardWidget*>(Qt::FindDirectChildrenOnly);
}

// Refreshes the grid, the header and the cards for the cursor's day. Cards are made anew each
// time, so pointers obtained from agendaCards() do not survive a call.
void MobileCalendarMonthWidget::rebuild() {
    if (!m_controller) return;
    static_cast<MonthGridWidget*>(m_grid)->rebuild();
    const QDate cursor = m_controller->cursor();
    QString header = QLocale().toString(cursor, QStringLiteral("dddd, d MMMM"));
    if (cursor == m_controller->today()) header = shared::tr(QStringLiteral("today")) + QStringLiteral(" · ") + header;
    m_agendaHeader->setText(header.toUpper());

    // The cards are deleted at once rather than with deleteLater(), so old ones are not found
    // beside the new ones by agendaCards(). That method returns its own list, so deleting while
    // looping over it is fine; Qt also takes each deleted card out of the layout.
    for (MobileAgendaCardWidget* card : agendaCards()) delete card;
    const CalendarEntries day = m_controller->entriesOn(cursor);
    // Exactly one of the placeholder and the card list is set visible.
    m_nothing->setVisible(day.isEmpty());
    m_agenda->setVisible(!day.isEmpty());
    for (const CalendarEntryViewItem& e : day) {
        // The callback and the entry are copied into the lambda because the list of entries is
        // gone once this method returns, while the card lives on.
        auto onOpen = m_onOpen;
        m_agendaLayout->addWidget(new MobileAgendaCardWidget(
            e,
            [onOpen, e] {
                if (onOpen) onOpen(e);
            },
            m_agenda));
    }
}

// -------------------------------------------------------------------- view

MobileCalendarView::MobileCalendarView(CalendarBaseController* controller, CalendarOpen onOpen, CalendarCreate onCreate,
                                       qreal bottomInset, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_onOpen(std::move(onOpen)),
      m_onCreate(std::move(onCreate)),
      m_bottomInset(bottomInset) {
    setObjectName(QStringLiteral("mobileCalendarView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new ViewTabsWidget(controller, this);
    column->addWidget(m_tabs);
    if (controller) {
        auto* holder = new BindingHolder(this);
        // The listener covers later changes only, so showView() is also called directly to create
        // the first content. The tabs must exist by then because showView() repaints them. Without
        // a controller, only the tab strip is made.
        holder->keep(controller->view.listen([this](const CalendarView& v) { showView(v); }, this));
        showView(controller->view());
    }
}

// The strip sits in the top left corner with no margins, so its coordinates are also those of this
// view.
QRect MobileCalendarView::tabRect(CalendarView view) const {
    return static_cast<ViewTabsWidget*>(m_tabs)->tabRect(view);
}

// Keeps the current content when it already suits the view. Going from week to day, month is false
// and no month page is showing, so only the tabs are repainted; going from month to week the two
// differ and the content is replaced.
void MobileCalendarView::showView(CalendarView view) {
    // The strip has no listener of its own, so it is repainted here, before the early return, or
    // switching between week and day would leave the old tab marked.
    m_tabs->update();
    const bool month = view == CalendarView::month;
    // Week and day share one grid (and its scroll offset); the month view replaces it.
    if (m_content && (month == bool(monthWidget()))) return;
    // The old page goes first, which also removes it from the layout. On the first call there is
    // nothing yet, and deleting null does nothing.
    delete m_content;
    if (month) {
        m_content = new MobileCalendarMonthWidget(m_controller, m_onOpen, m_bottomInset, this);
    } else {
        m_content = new MobileCalendarTimeGridWidget(m_controller, m_onOpen, m_onCreate, m_bottomInset, this);
    }
    // The stretch gives the content all the height left below the fixed-height tabs.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content, 1);
}

}  // namespace shared
