/*
 * Builds the pieces of the calendar's top bar and the sheet that picks a month. The refresh button
 * and the month bar read a controller's observable loading and cursor values and answer taps by
 * calling the controller, so a change comes back to them through those values. The month bar also
 * opens the picker sheet, waits for its date and passes it to the controller. Both accept a null
 * controller and then have nothing to show or act on.
 */
#include "shared/calendar/calendar_bar_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/calendar_paint.h"
#include "common/guard.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"

namespace shared {

using calendar_paint::fontOf;

namespace {

// Some languages write month names in lower case; this raises the first letter and leaves the
// rest, so "mars 2025" becomes "Mars 2025". Empty text has no first character to index and comes
// back unchanged.
QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QPushButton* flatButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    return b;
}

}  // namespace

// ------------------------------------------------------------------- title

CalendarTitle::CalendarTitle(std::optional<TextStyle> style, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new QLabel(shared::tr(QStringLiteral("calendar")), this);
    if (style) {
        style->applyTo(m_title);
    } else {
        TextStyles::bold.style(CalendarColors::primaryText, 26).applyTo(m_title);
        // Read back from the label after the style is applied, so the style's family, weight and
        // size stay and just the spacing changes.
        QFont f = m_title->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        m_title->setFont(f);
    }
    m_subtitle = new QLabel(shared::tr(QStringLiteral("today")) + QStringLiteral(": ") +
                                QLocale().toString(QDate::currentDate(), QStringLiteral("d MMMM")),
                            this);
    TextStyles::regular.style(CalendarColors::mutedText, 14).applyTo(m_subtitle);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
}

// ----------------------------------------------------------- square button

CalendarSquareButton::CalendarSquareButton(QWidget* child, std::function<void()> onTap, const QString& tooltip,
                                           QWidget* parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap)) {
    const int side = qRound(units::h(44));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    if (!tooltip.isEmpty()) setToolTip(tooltip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the child part of this button, which then owns it. A null child gives an
    // empty square.
    if (child) layout->addWidget(child, 0, Qt::AlignCenter);
}

QWidget* CalendarSquareButton::icon(VectorIcon (*iconData)(const IconArgs&)) {
    return iconData(IconArgs{CalendarColors::primaryText, units::h(24)}).widget();
}

void CalendarSquareButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CalendarColors::divider, 1));
    p.setBrush(Qt::white);
    // The one-pixel pen is centred on the path; the half-pixel inset keeps the whole stroke inside
    // the widget instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), units::r(12), units::r(12));
}

void CalendarSquareButton::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the square cancels the tap. An empty action is allowed and has to be
    // tested, since calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

// ---------------------------------------------------------- refresh button

CalendarRefreshButton::CalendarRefreshButton(CalendarBaseController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (controller) bind<bool>(controller->loading, this, [this](const bool& loading) { rebuild(loading); });
}

// The icon and the action of a square button are fixed when it is made, so each change of the
// loading state builds a new one. The busy one has a spinner and an empty action, and its own
// object name tells the two apart.
void CalendarRefreshButton::rebuild(bool loading) {
    delete m_button;
    QWidget* child = loading
                         ? static_cast<QWidget*>(new LoadingIndicatorWidget(units::h(20), CalendarColors::primaryText))
                         : CalendarSquareButton::icon(&AppIcons::calendarRefresh);
    std::function<void()> onTap;
    if (!loading) {
        onTap = [controller = m_controller] {
            // Tested at the moment of the tap, so a load that is already running is not started
            // again. The returned task is not awaited; its outcome shows through the controller's
            // observable values.
            if (controller && !controller->loading()) controller->loadEvents();
        };
    }
    m_button = new CalendarSquareButton(child, std::move(onTap), {}, this);
    m_button->setObjectName(loading ? QStringLiteral("calendarRefreshBusy") : QStringLiteral("calendarRefresh"));
    layout()->addWidget(m_button);
}

// --------------------------------------------------------------- month bar

CalendarMonthBar::CalendarMonthBar(CalendarBaseController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("calendarMonthBar"));
    // The Window colour set below is painted only because auto-fill is on; the bar needs both.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CalendarColors::lightSurface);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(16)), qRound(units::h(8)), qRound(units::w(12)), qRound(units::h(8)));
    m_month = flatButton(this);
    m_month->setObjectName(QStringLiteral("calendarMonthButton"));
    m_month->setFont(fontOf(TextStyles::regular, 22));
    m_month->setLayoutDirection(Qt::RightToLeft);  // the chevron after the text
    m_month->setIcon(AppIcons::chevronDown(IconArgs{CalendarColors::secondaryText, units::h(18)}).icon());
    // Setting a style sheet replaces the old one, so the flat button's rules are read back and
    // extended; without them the border and background would return.
    m_month->setStyleSheet(
        m_month->styleSheet() +
        QStringLiteral("QPushButton{color:%1;text-align:left;}").arg(CalendarColors::secondaryText.name()));
    row->addWidget(m_month);
    row->addStretch(1);
    m_up = flatButton(this);
    m_up->setObjectName(QStringLiteral("calendarMonthUp"));
    m_up->setIcon(AppIcons::calendarArrowUp(IconArgs{CalendarColors::secondaryText, units::h(18)}).icon());
    m_down = flatButton(this);
    m_down->setObjectName(QStringLiteral("calendarMonthDown"));
    m_down->setIcon(AppIcons::calendarArrowDown(IconArgs{CalendarColors::secondaryText, units::h(18)}).icon());
    for (QPushButton* b : {m_up, m_down}) {
        b->setFixedSize(qRound(units::h(36)), qRound(units::h(36)));
        b->setIconSize(QSize(qRound(units::h(18)), qRound(units::h(18))));
        row->addWidget(b);
    }
    connect(m_month, &QPushButton::clicked, this, [this] { pickMonth(); });
    connect(m_up, &QPushButton::clicked, this, [this] {
        if (m_controller) m_controller->stepMonth(-1);
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        if (m_controller) m_controller->stepMonth(1);
    });
    // The label gets its text nowhere else, so without a controller it stays blank.
    if (controller) bind<QDate>(controller->cursor, this, [this](const QDate& d) { m_month->setText(monthText(d)); });
}

QString CalendarMonthBar::monthText(const QDate& date) {
    return capitalised(QLocale().toString(date, QStringLiteral("MMMM yyyy")));
}

// Runs from the tap until the sheet closes, then lets the controller move its cursor; the label
// follows through the binding on that cursor.
QCoro::Task<> CalendarMonthBar::pickMonth() {
    if (!m_controller) co_return;
    auto alive = common::guard(this);
    const std::optional<QDate> month = co_await CalendarMonthPickerSheet::pick(m_controller->cursor());
    // The bar may be destroyed while the sheet is open, so the guard is tested before the member
    // is read. No month means that nothing was picked, and the cursor stays.
    if (!alive || !m_controller || !month) co_return;
    m_controller->pickMonth(*month);
}

// ------------------------------------------------------- month picker sheet

CalendarMonthPickerSheet::CalendarMonthPickerSheet(const QDate& initial, QWidget* parent)
    : QWidget(parent), m_initial(initial), m_year(initial.year()) {
    setObjectName(QStringLiteral("calendarMonthPicker"));
    auto* column = new QVBoxLayout(this);
    const int side = qRound(units::w(20));
    column->setContentsMargins(side, qRound(units::h(24)), side, qRound(units::h(20)));
    column->setSpacing(qRound(units::h(16)));

    auto* header = new QHBoxLayout;
    m_previous = flatButton(this);
    m_previous->setObjectName(QStringLiteral("calendarPickerPrevious"));
    m_previous->setIcon(AppIcons::chevronLeftThin(IconArgs{CalendarColors::primaryText, units::h(24)}).icon());
    m_next = flatButton(this);
    m_next->setObjectName(QStringLiteral("calendarPickerNext"));
    m_next->setIcon(AppIcons::chevronRightThin(IconArgs{CalendarColors::primaryText, units::h(24)}).icon());
    m_yearLabel = new QLabel(this);
    m_yearLabel->setAlignment(Qt::AlignCenter);
    TextStyles::bold.style(CalendarColors::primaryText, 20).applyTo(m_yearLabel);
    header->addWidget(m_previous);
    header->addWidget(m_yearLabel, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    connect(m_previous, &QPushButton::clicked, this, [this] { setYear(m_year - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setYear(m_year + 1); });

    auto* grid = new QGridLayout;
    grid->setSpacing(qRound(units::h(8)));
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        // The standalone form is the name as it reads without a day beside it; several languages
        // inflect the month inside a full date.
        auto* b = new QPushButton(capitalised(locale.standaloneMonthName(m, QLocale::LongFormat)), this);
        b->setObjectName(QStringLiteral("calendarPickerMonth%1").arg(m));
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(qRound(units::h(44)));
        b->setMinimumWidth(qRound(units::h(44) * 2.4));
        // The month is captured by value but the year is read at the tap, so the year on show
        // counts: opened on 15 March 2025, moved one year ahead and tapped on May, the sheet
        // returns 1 May 2026. The popped type must match the QDate that pick() waits for.
        connect(b, &QPushButton::clicked, this, [this, m] { AppRouter::pop(this, QDate(m_year, m, 1)); });
        // Three months to a row: May (5) gives 4 / 3 = 1 and 4 % 3 = 1, the middle of the second
        // row.
        grid->addWidget(b, (m - 1) / 3, (m - 1) % 3);
        m_months.append(b);
    }
    column->addLayout(grid);
    // Fills in the year and the looks of the months, so it has to follow the loop: it indexes
    // twelve buttons in m_months, January at 0.
    restyle();
}

QCoro::Task<std::optional<QDate>> CalendarMonthPickerSheet::pick(const QDate& initial) {
    co_return co_await AppRouter::showSheet<QDate>(new CalendarMonthPickerSheet(initial));
}

void CalendarMonthPickerSheet::setYear(int year) {
    m_year = year;
    restyle();
}

// The year is part of both comparisons, so a mark disappears when another year is shown. The
// chosen month is tested first: if it is also the current month, it gets the fill and not the
// outline.
CalendarMonthPickerSheet::MonthLook CalendarMonthPickerSheet::lookOf(int month) const {
    if (m_year == m_initial.year() && month == m_initial.month()) return MonthLook::chosen;
    const QDate today = QDate::currentDate();
    if (m_year == today.year() && month == today.month()) return MonthLook::current;
    return MonthLook::plain;
}

// Goes over all twelve buttons because a change of year can both add and remove marks.
void CalendarMonthPickerSheet::restyle() {
    m_yearLabel->setText(QString::number(m_year));
    const int radius = qRound(units::r(12));
    for (int m = 1; m <= 12; ++m) {
        QPushButton* b = m_months[m - 1];
        const MonthLook look = lookOf(m);
        QString style;
        if (look == MonthLook::chosen) {
            b->setFont(fontOf(TextStyles::bold, 15));
            style = QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:%2px;}")
                        .arg(CalendarColors::darkAccent.name())
                        .arg(radius);
        } else {
            b->setFont(fontOf(TextStyles::medium, 15));
            // The three-text arg call fills %1 to %3 in one pass, which leaves %4 as the lowest
            // marker for the radius. The border text resolves its own %1 before it is inserted.
            style = QStringLiteral("QPushButton{background:%1;color:%2;border:%3;border-radius:%4px;}")
                        .arg(CalendarColors::lightSurface.name(), CalendarColors::primaryText.name(),
                             look == MonthLook::current
                                 ? QStringLiteral("1.5px solid %1").arg(CalendarColors::darkAccent.name())
                                 : QStringLiteral("none"))
                        .arg(radius);
        }
        b->setStyleSheet(style);
    }
}

void CalendarMonthPickerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = units::r(20);
    QPainterPath panel;
    // The path runs one radius past the bottom edge, where the widget clips it, so only the top
    // corners look round. With a radius of 20 and a height of 400 it ends at 420, and the lower
    // curves begin at 400.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(panel, Qt::white);
    if (!BaseViewBottomSheetWidget::isInDesktopSheetDialog(this)) {
        p.setPen(Qt::NoPen);
        p.setBrush(CalendarColors::softBorder);
        // The sheet's grab handle, centred by starting half its width left of the middle: at a
        // scale of 1 and a width of 360 it spans 162 to 198. A desktop dialog goes without it.
        p.drawRoundedRect(QRectF(width() / 2.0 - units::w(18), units::h(8), units::w(36), units::h(4)), 2, 2);
    }
}

}  // namespace shared
