/*
 * Lets the user choose days in a month grid, and optionally a clock time, and hands the choice to
 * a save callback. The constructor seeds the selected days and the time, then wires the grid and
 * the time chip to their handlers. Grid changes pass through onSelectionChanged(), which stores
 * the accepted days and writes them back to the grid. Day and time stay separate until save()
 * joins them, and that happens only in future mode.
 */
#include "shared/popups/calendar_pop_up_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>

#include "common/guard.h"
#include "common/logger.h"
#include "screens/sheet_parts.h"
#include "shared/framework/translations.h"
#include "shared/popups/month_grid_date_picker.h"
#include "shared/popups/time_picker.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"

namespace shared {

namespace {

QString datesText(const QList<common::DateTime>& dates) {
    QStringList parts;
    for (const auto& d : dates) parts << d.toIso8601String();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

common::DateTime localMidnight(const QDate& d) {
    return common::DateTime::local(d.year(), d.month(), d.day());
}

bool isToday(const QDate& d) {
    return d == common::DateTime::now().date();
}

}  // namespace

CalendarPopUpWidget::CalendarPopUpWidget(CalendarPopUpArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("calendarPopUp"));
    common::consoleLog(QStringLiteral("get init date ") +
                       (m_args.initDate ? m_args.initDate->toIso8601String() : QStringLiteral("null")));
    if (m_args.initDate) m_selected = {*m_args.initDate};
    // The proposed time is kTimeAheadSeconds after now, cut to hour and minute.
    const common::DateTime ahead = common::DateTime::now().addSeconds(kTimeAheadSeconds);
    m_time = QTime(ahead.hour(), ahead.minute());

    const QDate today = common::DateTime::now().date();
    const bool isFuture = m_args.isFuture;
    MonthGridDatePickerArgs pickerArgs;
    pickerArgs.currentDate = today;
    pickerArgs.highlightColor = AppColors::secondary.s2;
    pickerArgs.selectionTop = AppColors::secondary.s10;
    pickerArgs.selectionBottom = AppColors::secondary.s9;
    pickerArgs.disabledColor = AppColors::grey.s400;
    // Future mode accepts today and later; otherwise today itself is excluded. With today as 10
    // May, that means 10 May onwards, or up to 9 May. The lambda holds a copy of today, so the
    // limit stays put while the widget is open.
    pickerArgs.selectableDayPredicate = [isFuture, today](const QDate& d) { return isFuture ? d >= today : d < today; };
    // Converted to local time first, because an instant near midnight can fall on another calendar
    // day in UTC.
    for (const auto& d : m_selected) pickerArgs.initialSelection << d.toLocal().date();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(12)));
    m_picker = new MonthGridDatePicker(std::move(pickerArgs), this);
    connect(m_picker, &MonthGridDatePicker::selectionChanged, this,
            [this](const QList<QDate>& dates) { onSelectionChanged(dates); });
    column->addWidget(m_picker);

    if (m_args.showTime.value_or(false)) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(shared::tr(QStringLiteral("time")), this);
        TextStyles::medium.style(AppColors::foreground.s1, 16).applyTo(label);
        row->addWidget(label);
        row->addStretch(1);
        auto* chip = new detail::PillButton(QString(), {AppColors::grey.s3, AppColors::foreground.s1, 36, 8}, this);
        chip->setObjectName(QStringLiteral("timeChip"));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_timeChip = chip;
        connect(chip, &QAbstractButton::clicked, this, [this] { pickTime(); });
        row->addWidget(chip);
        column->addLayout(row);
        updateChip();
    }
}

QString CalendarPopUpWidget::timeText(const QTime& time) {
    // Some locales put seconds in their short format, so both separators are handled: "HH:mm:ss"
    // becomes "HH:mm".
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    format.remove(QStringLiteral(".ss"));
    return QLocale().toString(time, format);
}

void CalendarPopUpWidget::updateChip() {
    if (!m_timeChip) return;
    m_timeChip->setText(timeText(m_time));
    // Measured after setText(), since the chip has a fixed width that must follow each new text.
    m_timeChip->setFixedWidth(m_timeChip->fontMetrics().horizontalAdvance(m_timeChip->text()) + 32);
}

void CalendarPopUpWidget::onSelectionChanged(const QList<QDate>& dates) {
    QList<common::DateTime> picked;
    for (const QDate& d : dates) picked << localMidnight(d);
    common::consoleLog(QStringLiteral("select dates ") + datesText(picked));
    // Picked days are midnights, so today always counts as before now; isToday() lets it through.
    // At 15:00 on 10 May, 10 May is kept and 9 May is dropped.
    if (m_args.isFuture && !picked.isEmpty() && picked.first().isBefore(common::DateTime::now()) &&
        !isToday(dates.first()))
        return;
    m_selected = picked;
    QList<QDate> shown;
    for (const auto& d : m_selected) shown << d.toLocal().date();
    m_picker->setSelectedDates(shown);
}

QCoro::Task<> CalendarPopUpWidget::pickTime() {
    // The widget can be destroyed while the picker is open, so the guard is tested before members
    // are touched. Without a picked time the old one stays.
    auto alive = common::guard(this);
    const std::optional<QTime> picked = co_await TimePicker::pick(m_time);
    if (!alive || !picked) co_return;
    m_time = *picked;
    updateChip();
}

void CalendarPopUpWidget::save() {
    QList<common::DateTime> result = m_selected;
    if (m_args.isFuture && !result.isEmpty()) {
        // Future mode sends one moment: the first day joined with m_time, so 10 May and 14:30 give
        // 10 May 14:30. Otherwise the days go out unchanged, and an empty selection is still
        // reported as an empty list.
        const QDate day = result.first().toLocal().date();
        result = {common::DateTime::local(day.year(), day.month(), day.day(), m_time.hour(), m_time.minute())};
    }
    if (m_args.onSave) m_args.onSave(result);
}

}  // namespace shared
