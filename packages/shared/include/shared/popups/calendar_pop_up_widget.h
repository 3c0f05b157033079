#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include "common/date_time.h"

class QAbstractButton;

namespace shared {

class MonthGridDatePicker;

struct CalendarPopUpArgs {
    std::function<void(const QList<common::DateTime>&)> onSave;
    std::optional<bool> showTime;  // none counts as false
    // True: today and later can be picked and the chosen time is merged into
    // the date; false: only days before today.
    bool isFuture = false;
    std::optional<common::DateTime> initDate;
};

// The content of the date (and time) picking sheet: a month grid and,
// when asked, a time row whose chip opens the time picker.
class CalendarPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeAheadSeconds = 5 * 60;

    explicit CalendarPopUpWidget(CalendarPopUpArgs args, QWidget* parent = nullptr);

    const QList<common::DateTime>& selectedDates() const { return m_selected; }
    QTime chosenTime() const { return m_time; }
    MonthGridDatePicker* picker() const { return m_picker; }
    QAbstractButton* timeChip() const { return m_timeChip; }
    // The chip's text for `time`: the locale's short time form, to the minute.
    static QString timeText(const QTime& time);

    // Hands the selection to onSave (with the chosen time merged in when the
    // dates lie in the future).
    void save();
    // The time chip's press: the picker's answer becomes the chosen time; a
    // cancelled picker leaves it as it was.
    QCoro::Task<> pickTime();

private:
    void onSelectionChanged(const QList<QDate>& dates);
    void updateChip();

    CalendarPopUpArgs m_args;
    QList<common::DateTime> m_selected;
    QTime m_time;
    MonthGridDatePicker* m_picker = nullptr;
    QAbstractButton* m_timeChip = nullptr;
};

}  // namespace shared
