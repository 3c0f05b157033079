/*
 * Shows a month calendar in a sheet and returns either one day or a range. The sheet owns the
 * shown month and the two ends of the selection; the grid reads them back through lookOf(),
 * dayAt() and shownMonth() and keeps only its pressed and focused day. Taps, presets and month
 * steps change the sheet's state and then call refresh(), which brings labels, buttons and grid
 * into line. In single-day mode a tap closes the sheet at once, whereas a range waits for the
 * apply button. The result travels through close() to the coroutine started by open().
 */
#include "shared/popups/date_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include "popups/picker_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {

// Colours are written as alpha, red, green, blue. The leading FF matters because
// QColor::fromRgba() reads the alpha, while the QColor(QRgb) constructor ignores it.
constexpr QRgb kGreen = 0xFF0F7B5F;
constexpr QRgb kBand = 0xFFD3EBE2;
constexpr QRgb kInRangeText = 0xFF0B5E48;
constexpr QRgb kText = 0xFF1F2328;
constexpr QRgb kDisabledText = 0xFFB5BCC5;
constexpr QRgb kWeekdayText = 0xFF5B6470;
constexpr QRgb kChip = 0xFFF1F3F5;

// Month and weekday names follow the language chosen in the app, not the system's. The locale is
// read anew on each call, so a later repaint or refresh picks up a change.
QLocale interfaceLocale() { return QLocale(Translations::instance().locale().value()); }

// An unset end matches no day, so callers needn't test it first.
bool sameDay(const QDate& a, const std::optional<QDate>& b) { return b && a == *b; }

QString capitalised(QString text) {
    // Many languages write month names in lower case. The check is needed because an empty string
    // has no first character to replace.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// A rounded chevron in a 44h x 40h touch box.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(bool left, QWidget* parent) : QAbstractButton(parent), m_left(left) {
        setObjectName(left ? QStringLiteral("previousMonth") : QStringLiteral("nextMonth"));
        setFixedSize(qRound(units::h(44)), qRound(units::h(40)));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        if (isDown() || hasFocus()) {
            p.setPen(Qt::NoPen);
            // Pressed wins over focused: alpha 24 against 12.
            p.setBrush(QColor(0, 0, 0, isDown() ? 24 : 12));
            p.drawEllipse(c, units::h(20), units::h(20));
        }
        const qreal s = units::h(26) / 4;
        // Mirrors the chevron: 1 puts the tip left of the centre, -1 right of it. If units::h(26)
        // is 26, s is 6.5, so the arrow is 13 high and 6.5 wide.
        const qreal d = m_left ? 1 : -1;
        QPainterPath path;
        path.moveTo(c + QPointF(d * s * 0.5, -s));
        path.lineTo(c + QPointF(-d * s * 0.5, 0));
        path.lineTo(c + QPointF(d * s * 0.5, s));
        p.setPen(QPen(QColor::fromRgba(kText), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }

private:
    bool m_left;
};

// A preset chip: 34h high, radius 17r, 12h inner space at each side.
class PresetChip : public QAbstractButton {
public:
    PresetChip(const QString& label, QWidget* parent) : QAbstractButton(parent) {
        setText(label);
        setObjectName(QStringLiteral("presetChip"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        QFont f = TextStyles::regular.style(QColor(kText), 13).font();
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setFixedHeight(qRound(units::h(34)));
        // Must come after setFont(), since fontMetrics() measures with the current font. A label
        // 60 wide with 12 at each side gives 84.
        setFixedWidth(fontMetrics().horizontalAdvance(label) + qRound(2 * units::h(12)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(kChip);
        if (isDown()) fill = fill.darker(108);
        p.setPen(hasFocus() ? QPen(QColor::fromRgba(kGreen), 1.5) : Qt::NoPen);
        p.setBrush(fill);
        // Limited to half the height so the ends stay round if rounding makes the chip lower than
        // twice the radius.
        const qreal r = std::min(units::r(17), height() / 2.0);
        // The inset is half the 1.5 focus outline, which is drawn centred on the edge and would
        // otherwise be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), r, r);
        p.setPen(QColor::fromRgba(kText));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

// The weekday header and the day cells of the shown month.
class DateSheetGrid : public QWidget {
public:
    // The sheet is both parent and source of state, so it outlives the grid and the plain pointer
    // stays valid.
    explicit DateSheetGrid(DateSheet* sheet) : QWidget(sheet), m_sheet(sheet) {
        setObjectName(QStringLiteral("monthGrid"));
        setFocusPolicy(Qt::StrongFocus);
    }

    // The day the keyboard acts on: kept inside the shown month.
    QDate focusDay() const {
        const QDate month = m_sheet->shownMonth();
        // m_focus can be unset, or left in another month after the arrow buttons were used. Then
        // today is taken if it is in view, otherwise the 1st. With focus on 12 March and today 3
        // April, April gives 3 April, May gives 1 May, and going back to March gives 12 March
        // again.
        if (m_focus.isValid() && m_focus.year() == month.year() && m_focus.month() == month.month()) return m_focus;
        const QDate today = m_sheet->today();
        if (today.year() == month.year() && today.month() == month.month()) return today;
        return month;
    }

    qreal side() const { return units::h(12); }
    qreal cellHeight() const { return units::h(44); }
    qreal headerHeight() const {
        return QFontMetricsF(TextStyles::bold.style(QColor(kWeekdayText), 12).font()).height() + units::h(6);
    }
    qreal cellWidth() const { return (width() - 2 * side()) / 7.0; }
    // Painting, hit testing and DateSheet::dayRect() all take their geometry from here, so a
    // layout change made here keeps them in step. Columns stretch with the widget; rows have a
    // fixed height.
    QRectF cell(int row, int column) const {
        return {side() + column * cellWidth(), headerHeight() + row * cellHeight(), cellWidth(), cellHeight()};
    }
    QSize sizeHint() const override {
        const QDate month = m_sheet->shownMonth();
        // The height depends on the number of weeks in the month, which is why refresh() calls
        // updateGeometry(). Rounding up keeps the last row from being cut.
        return {qRound(7 * units::h(44) + 2 * side()),
                qCeil(headerHeight() + DateSheet::rowCount(month) * cellHeight())};
    }
    // The width may shrink freely, but the full height is demanded so that a layout can't squeeze
    // out the last week.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    std::optional<QDate> dayAtPoint(const QPointF& pos) const {
        const QDate month = m_sheet->shownMonth();
        // The header, the side margins and blank cells give no day. QRectF::contains() includes
        // the edges, so a point on a shared border goes to the cell found first, the upper or left
        // one.
        for (int r = 0; r < DateSheet::rowCount(month); ++r)
            for (int c = 0; c < 7; ++c)
                if (cell(r, c).contains(pos)) {
                    const int d = DateSheet::dayAt(month, r, c);
                    if (d == 0) return std::nullopt;
                    return QDate(month.year(), month.month(), d);
                }
        return std::nullopt;
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        m_pressed = dayAtPoint(e->position());
        // Focus moves to the pressed day even if it can't be picked, so the arrow keys continue
        // from there.
        if (m_pressed) m_focus = *m_pressed;
        e->accept();
    }
    // Arrows move the focused day (across months), Page Up / Page Down
    // change the month, Enter or Space taps the day.
    void keyPressEvent(QKeyEvent* e) override {
        const QDate day = focusDay();
        int days = 0;
        switch (e->key()) {
            case Qt::Key_Left: days = -1; break;
            case Qt::Key_Right: days = 1; break;
            case Qt::Key_Up: days = -7; break;
            case Qt::Key_Down: days = 7; break;
            // addMonths() shortens the day where needed, so 31 January becomes the last day of
            // February and the focus stays inside the month that step() shows.
            case Qt::Key_PageUp: m_focus = day.addMonths(-1), m_sheet->step(-1); return;
            case Qt::Key_PageDown: m_focus = day.addMonths(1), m_sheet->step(1); return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // Days outside the limits can hold the focus, so the test is made here. The key is
                // consumed either way.
                if (m_sheet->isPickable(day)) m_sheet->tap(day);
                return;
            default: QWidget::keyPressEvent(e); return;
        }
        m_focus = day.addDays(days);
        const QDate month = m_sheet->shownMonth();
        // Counts months across year ends: from 31 December, Right gives 1 January, so 1 * 12 + 1 -
        // 12 = 1 step. Up and Down can cross a month in the same way.
        const int steps = (m_focus.year() - month.year()) * 12 + m_focus.month() - month.month();
        if (steps != 0) m_sheet->step(steps);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const auto day = dayAtPoint(e->position());
        // The pressed day is cleared on every release, so a later release can't match an old
        // press. A tap counts only if press and release hit the same day; dragging to another day
        // does nothing.
        const auto pressed = std::exchange(m_pressed, std::nullopt);
        // Kept last, because a tap can close the sheet.
        if (day && pressed == day && m_sheet->isPickable(*day)) m_sheet->tap(*day);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QStringList names = m_sheet->weekdayLabels();
        p.setFont(TextStyles::bold.style(QColor(kWeekdayText), 12).font());
        p.setPen(QColor::fromRgba(kWeekdayText));
        for (int c = 0; c < 7; ++c)
            p.drawText(QRectF(side() + c * cellWidth(), 0, cellWidth(), headerHeight() - units::h(6)), Qt::AlignCenter,
                       names.value(c));

        const QDate month = m_sheet->shownMonth();
        const QFont medium = TextStyles::medium.style(QColor(kText), 14).font();
        const QFont bold = TextStyles::bold.style(QColor(kText), 14).font();
        for (int r = 0; r < DateSheet::rowCount(month); ++r) {
            for (int c = 0; c < 7; ++c) {
                const int d = DateSheet::dayAt(month, r, c);
                if (d == 0) continue;
                const QDate day(month.year(), month.month(), d);
                const DateSheet::DayLook look = m_sheet->lookOf(day);
                const QRectF box = cell(r, c);
                // Leaves a band as high as the disc: 44 - 2 * 5 = 34 at scale 1. The radius of 17
                // is half of that. Changing one of these numbers means changing the others.
                const qreal inset = units::h(5);
                const qreal bandH = box.height() - 2 * inset;
                const qreal radius = units::h(17);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(kBand));
                // The band is drawn as two halves meeting at the cell's centre and before the
                // disc, so that the disc covers the seam at the range's ends.
                if (look.leftHalf) {
                    const QRectF half(box.left(), box.top() + inset, box.width() / 2, bandH);
                    drawHalf(p, half, look.leftRounded, true, radius);
                }
                if (look.rightHalf) {
                    const QRectF half(box.center().x(), box.top() + inset, box.width() / 2, bandH);
                    drawHalf(p, half, look.rightRounded, false, radius);
                }
                const qreal circle = units::h(34);
                const QRectF disc(box.center().x() - circle / 2, box.center().y() - circle / 2, circle, circle);
                if (look.selected) {
                    p.setBrush(QColor::fromRgba(kGreen));
                    p.drawEllipse(disc);
                } else if (look.isToday) {
                    p.setBrush(Qt::NoBrush);
                    p.setPen(QPen(QColor::fromRgba(kGreen), 1.5));
                    p.drawEllipse(disc.adjusted(0.75, 0.75, -0.75, -0.75));
                }
                // Drawn slightly outside the disc so that it remains visible around a filled one.
                if (hasFocus() && day == focusDay()) {
                    p.setBrush(Qt::NoBrush);
                    p.setPen(QPen(QColor::fromRgba(kText), 1, Qt::DashLine));
                    p.drawEllipse(disc.adjusted(-2, -2, 2, 2));
                }
                p.setFont(look.boldText ? bold : medium);
                // The pen has to be set again here, since the steps above leave it absent, solid
                // green or dashed.
                p.setPen(look.textColor);
                p.drawText(disc, Qt::AlignCenter, QString::number(d));
            }
        }
    }

private:
    static void drawHalf(QPainter& p, const QRectF& half, bool rounded, bool leftSide, qreal radius) {
        if (!rounded) {
            p.drawRect(half);
            return;
        }
        // Round only the outer side: a rounded rectangle joined to a square strip.
        QPainterPath path;
        path.addRoundedRect(half, radius, radius);
        // Covers the half next to the cell's centre, which squares those two corners and lets the
        // band run on without a notch.
        const QRectF inner = leftSide ? QRectF(half.center().x(), half.top(), half.width() / 2, half.height())
                                      : QRectF(half.left(), half.top(), half.width() / 2, half.height());
        path.addRect(inner);
        // The two shapes overlap. With the default odd-even rule the overlap would stay unpainted;
        // winding fills their union.
        path.setFillRule(Qt::WindingFill);
        p.drawPath(path);
    }

    DateSheet* m_sheet;
    // Holds a value only between a press on a day and the release.
    std::optional<QDate> m_pressed;
    // Can be unset or outside the shown month, so read it through focusDay().
    QDate m_focus;
};

DateSheet::DateSheet(DateSheetArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("dateSheet"));
    m_from = m_args.from;
    m_to = m_args.to;
    const QDate anchor = m_from.value_or(today());
    // The shown month is always stored as its 1st day. Every month has one, so repeated steps
    // never shorten the date, as they would from the 31st.
    m_month = QDate(anchor.year(), anchor.month(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new detail::PickerSheetFrame(m_args.title, this);
    m_frame = frame;
    outer->addWidget(frame);
    QVBoxLayout* column = frame->column();

    if (m_args.isRange) {
        auto* strip = new QWidget;
        auto* chips = new QHBoxLayout(strip);
        chips->setContentsMargins(qRound(units::h(16)), 0, qRound(units::h(16)), 0);
        chips->setSpacing(qRound(units::w(8)));
        const QStringList labels = presetLabels();
        // The position of a label is also the index applyPreset() switches on, so the two lists
        // must keep the same order.
        for (int i = 0; i < labels.size(); ++i) {
            auto* chip = new PresetChip(labels[i], strip);
            connect(chip, &QAbstractButton::clicked, this, [this, i] { applyPreset(i); });
            chips->addWidget(chip);
            m_chips << chip;
        }
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("presetStrip"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(strip);
        // The strip can widen with the view but not shrink below its fixed-width chips; what
        // doesn't fit is reached by scrolling, with the bars hidden.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFixedHeight(qRound(units::h(34)));
        scroll->setStyleSheet(QStringLiteral("background: transparent;"));
        column->addWidget(scroll);
        column->addSpacing(qRound(units::h(12)));
    }

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(qRound(units::h(8)), 0, qRound(units::h(8)), 0);
    m_previous = new ArrowButton(true, this);
    m_next = new ArrowButton(false, this);
    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    TextStyles::black.style(QColor(kText), 16).applyTo(m_monthLabel);
    bar->addWidget(m_previous);
    bar->addWidget(m_monthLabel, 1);
    bar->addWidget(m_next);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    column->addLayout(bar);
    column->addSpacing(qRound(units::h(8)));

    m_grid = new DateSheetGrid(this);
    column->addWidget(m_grid);

    if (m_args.isRange) {
        // The summary and apply button exist only for ranges, the today button only for single
        // days; refresh() tests each pointer for that reason.
        m_summary = new QLabel(this);
        m_summary->setObjectName(QStringLiteral("rangeSummary"));
        m_summary->setAlignment(Qt::AlignCenter);
        TextStyles::regular.style(QColor(kText), 14).applyTo(m_summary);
        m_summary->setContentsMargins(qRound(units::h(16)), qRound(units::h(12)), qRound(units::h(16)), 0);
        column->addWidget(m_summary);
        m_clear = new detail::PickerSheetButton(shared::tr(QStringLiteral("clear")), false);
        m_apply = new detail::PickerSheetButton(QStringLiteral("Apply"), true);
        m_clear->setObjectName(QStringLiteral("clearButton"));
        m_apply->setObjectName(QStringLiteral("applyButton"));
        connect(m_apply, &QAbstractButton::clicked, this, [this] {
            // A range with only its first day chosen is returned as one day: 5 May with no end
            // gives 5 May to 5 May.
            if (m_from) close({m_from, m_to ? m_to : m_from});
        });
        frame->addFooter({m_clear, m_apply});
    } else {
        QList<QWidget*> buttons;
        if (m_args.clearable) {
            m_clear = new detail::PickerSheetButton(shared::tr(QStringLiteral("clear")), false);
            m_clear->setObjectName(QStringLiteral("clearButton"));
            buttons << m_clear;
        }
        m_todayButton = new detail::PickerSheetButton(shared::tr(QStringLiteral("today")), true);
        m_todayButton->setObjectName(QStringLiteral("todayButton"));
        connect(m_todayButton, &QAbstractButton::clicked, this, [this] {
            const QDate t = today();
            // Today is read again at the click, because the date may have changed since refresh()
            // last set the button's state.
            if (isPickable(t)) close({t, t});
        });
        buttons << m_todayButton;
        frame->addFooter(buttons);
    }
    // Clearing returns a default-built result instead of no result, so the caller of open() still
    // receives a value.
    if (m_clear) connect(m_clear, &QAbstractButton::clicked, this, [this] { close({}); });
    // Runs last, once all widgets exist, to fill in the texts and the enabled states.
    refresh();
}

QCoro::Task<std::optional<DateSheetResult>> DateSheet::open(DateSheetArgs args) {
    SheetOptions options;
    options.barrierColor = QColor::fromRgba(kBarrier);
    options.settings = RouteSettings{QStringLiteral("dateSheet"), {}};
    co_return co_await AppRouter::showSheet<DateSheetResult>(new DateSheet(std::move(args)), std::move(options));
}

QCoro::Task<std::optional<DateSheetResult>> DateSheet::pickDay(std::optional<QDate> initial, const QString& title,
                                                               std::optional<QDate> firstDay, bool clearable) {
    // The initial day is given as both ends, which lookOf() shows as a single disc without a band.
    return open({.title = title,
                 .isRange = false,
                 .from = initial,
                 .to = initial,
                 .firstDay = firstDay,
                 .clearable = clearable});
}

QCoro::Task<std::optional<DateSheetResult>> DateSheet::pickRange(std::optional<QDate> from, std::optional<QDate> to) {
    return open({.title = QStringLiteral("Created At"), .isRange = true, .from = from, .to = to});
}

int DateSheet::rowCount(const QDate& month) {
    const QDate first(month.year(), month.month(), 1);
    const int w = first.dayOfWeek();  // 1 = Monday
    const int n = first.daysInMonth();
    // Blank cells before the 1st plus the days, rounded up to whole weeks. A 31-day month starting
    // on Saturday gives (5 + 31 + 6) / 7 = 6 rows; a 28-day one starting on Monday gives 34 / 7 =
    // 4.
    return (w - 1 + n + 6) / 7;
}

int DateSheet::dayAt(const QDate& month, int row, int column) {
    const QDate first(month.year(), month.month(), 1);
    // Turns a cell into a day number, with 0 for blanks. If the 1st is a Wednesday (3), row 0,
    // column 2 gives 0 + 2 - 3 + 2 = 1, and column 0 gives -1, returned as 0.
    const int d = 7 * row + column - first.dayOfWeek() + 2;
    return d < 1 || d > first.daysInMonth() ? 0 : d;
}

// A caller can supply its own date source; code here should ask this method and not QDate
// directly, so that highlights, presets and limits agree.
QDate DateSheet::today() const { return m_args.today ? m_args.today() : QDate::currentDate(); }

bool DateSheet::isPickable(const QDate& day) const {
    // Both limits are inclusive, and an unset one leaves that side open.
    if (m_args.firstDay && day < *m_args.firstDay) return false;
    if (m_args.lastDay && day > *m_args.lastDay) return false;
    return true;
}

DateSheet::DayLook DateSheet::lookOf(const QDate& day) const {
    DayLook l;
    l.isStart = sameDay(day, m_from);
    l.isEnd = sameDay(day, m_to);
    l.selected = l.isStart || l.isEnd;
    l.inRange = m_from && m_to && day >= *m_from && day <= *m_to;
    l.isToday = day == today();
    l.pickable = isPickable(day);
    // A one-day range has nothing to connect, so it shows only the disc.
    l.band = l.inRange && !(l.isStart && l.isEnd);
    if (l.band) {
        // The first day has only a right half and the last only a left one, so the band runs from
        // disc centre to disc centre.
        l.leftHalf = !l.isStart;
        l.rightHalf = !l.isEnd;
        // The band also ends in a round edge where a week or the month breaks it. For the 7th to
        // the 14th, with the 11th a Sunday, the 11th is rounded on the right and the 12th on the
        // left.
        l.leftRounded = l.leftHalf && (day.dayOfWeek() == 1 || day.day() == 1);
        l.rightRounded = l.rightHalf && (day.dayOfWeek() == 7 || day.day() == day.daysInMonth());
    }
    l.boldText = l.selected || l.isToday || l.inRange;
    // The order sets the priority: the ends are white, and a day inside the range keeps the range
    // colour even if it can't be picked.
    l.textColor = QColor::fromRgba(l.selected   ? 0xFFFFFFFF
                                   : l.inRange  ? kInRangeText
                                   : l.pickable ? kText
                                                : kDisabledText);
    return l;
}

void DateSheet::step(int months) {
    // Accepts steps in either direction and of more than one month. The selection isn't touched,
    // so a range can start in one month and end in another.
    m_month = m_month.addMonths(months);
    refresh();
}

void DateSheet::tap(const QDate& day) {
    if (!isPickable(day)) return;
    if (!m_args.isRange) {
        close({day, day});
        return;
    }
    // The second tap completes a range only if it isn't before the first; otherwise a new range
    // starts. Taps on 10 and 14 give 10 to 14, and a third on 12 starts again at 12. Tapping 10
    // twice gives a one-day range.
    if (m_from && !m_to && day >= *m_from) {
        m_to = day;
    } else {
        m_from = day;
        m_to.reset();
    }
    refresh();
}

QStringList DateSheet::presetLabels() {
    QStringList labels;
    for (const char* key :
         {"date_preset_today", "date_preset_yesterday", "date_preset_last_7_days", "date_preset_last_30_days",
          "date_preset_this_month", "date_preset_last_month", "date_preset_this_year"})
        labels << shared::tr(QString::fromLatin1(key));
    return labels;
}

void DateSheet::applyPreset(int index) {
    const QDate t = today();
    const QDate monthStart(t.year(), t.month(), 1);
    switch (index) {
        case 0: m_from = t, m_to = t; break;
        case 1: m_from = t.addDays(-1), m_to = t.addDays(-1); break;
        // Today counts as one of the days, so seven days reach back six: on 10 May, 4 May to 10
        // May. The 30-day preset goes back 29 for the same reason.
        case 2: m_from = t.addDays(-6), m_to = t; break;
        case 3: m_from = t.addDays(-29), m_to = t; break;
        case 4: m_from = monthStart, m_to = t; break;
        // The day before this month's 1st is the last day of the previous month, whatever its
        // length.
        case 5: m_from = monthStart.addMonths(-1), m_to = monthStart.addDays(-1); break;
        case 6: m_from = QDate(t.year(), 1, 1), m_to = t; break;
        // Leaving here keeps an unknown index from reaching the code below, which reads m_to
        // without testing it.
        default: return;
    }
    // Shows the month in which the range ends. The sheet stays open, so the user can still adjust
    // the range before applying it.
    m_month = QDate(m_to->year(), m_to->month(), 1);
    refresh();
}

QString DateSheet::monthLabel() const {
    const QLocale locale = interfaceLocale();
    QString text = locale.standaloneMonthName(m_month.month(), QLocale::LongFormat);
    // The year is added only when it differs from the current one.
    if (m_month.year() != today().year()) text += QLatin1Char(' ') + locale.toString(m_month, QStringLiteral("yyyy"));
    return capitalised(text);
}

QStringList DateSheet::weekdayLabels() const {
    const QLocale locale = interfaceLocale();
    QStringList names;
    // Qt numbers the days from 1 for Monday, which matches the columns used by dayAt().
    for (int d = 1; d <= 7; ++d) names << locale.standaloneDayName(d, QLocale::NarrowFormat);
    return names;
}

QString DateSheet::summary() const {
    // Dates here follow the system locale, unlike the month and weekday names, which use the
    // interface language.
    const QLocale system = QLocale::system();
    const auto format = [&system](const QDate& d) { return system.toString(d, QStringLiteral("d MMM yyyy")); };
    if (!m_from) return QStringLiteral("Pick the first day");
    if (!m_to) return format(*m_from) + QStringLiteral(" → pick the last day");
    if (*m_from == *m_to) return format(*m_from);
    return format(*m_from) + QStringLiteral(" – ") + format(*m_to);
}

QRect DateSheet::dayRect(const QDate& day) const {
    if (day.year() != m_month.year() || day.month() != m_month.month()) return {};
    auto* grid = static_cast<DateSheetGrid*>(m_grid);
    // The reverse of dayAt(): with the 1st on a Wednesday (3), day 1 gives 3 - 2 + 1 = 2, so row
    // 0, column 2. The rectangle is in the grid's coordinates, and a day outside the shown month
    // gives an empty one.
    const int offset = QDate(day.year(), day.month(), 1).dayOfWeek() - 2 + day.day();
    return grid->cell(offset / 7, offset % 7).toRect();
}

// Has to follow every change to the shown month or the selection, since nothing else updates the
// labels and buttons.
void DateSheet::refresh() {
    m_monthLabel->setText(monthLabel());
    if (m_summary) m_summary->setText(summary());
    if (m_apply) m_apply->setEnabled(m_from.has_value());
    if (m_todayButton) m_todayButton->setEnabled(isPickable(today()));
    m_grid->updateGeometry();
    m_grid->update();
}

// The value inside std::any has to be a DateSheetResult, the type open() asks the router for.
void DateSheet::close(DateSheetResult result) { AppRouter::pop(this, std::any(std::move(result))); }

}  // namespace shared
