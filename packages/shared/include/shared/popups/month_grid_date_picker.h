#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace shared {

// How one day cell is drawn, as the picker's owner decides it.
struct DayCellLook {
    QColor textColor;
    bool selected = false;  // white on the selection gradient
};

// The options of MonthGridDatePicker.
struct MonthGridDatePickerArgs {
    QDate firstDate = QDate(1970, 1, 1);
    QDate lastDate = QDate(QDate::currentDate().year() + 50, 1, 1);
    QDate currentDate = QDate::currentDate();  // "today"
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    // Seven labels starting with Sunday; each stands over its own weekday's column.
    QStringList weekdayLabels = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    QColor highlightColor = QColor::fromRgba(0xFF0F766E);
    QColor selectionTop = QColor::fromRgba(0xFF143E38);
    QColor selectionBottom = QColor::fromRgba(0xFF054C47);
    QColor disabledColor = QColor::fromRgba(0xFFB2B8B1);
    std::function<bool(const QDate&)> selectableDayPredicate;  // none: every day in range
    // Overrides the look of a day; none: the default look.
    std::function<std::optional<DayCellLook>(const QDate&, bool selected, bool today)> dayLook;
    QList<QDate> initialSelection;
};

// A month of days in a grid of seven columns, with previous- and next-month
// chevrons, for picking one day. Mouse: press a day. Keyboard: arrows move the
// focused day, Page Up / Page Down change the month, Enter or Space picks.
class MonthGridDatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    explicit MonthGridDatePicker(MonthGridDatePickerArgs args, QWidget* parent = nullptr);

    const QList<QDate>& selectedDates() const { return m_selected; }
    void setSelectedDates(QList<QDate> dates);
    // The first day of the month shown.
    QDate displayedMonth() const { return m_month; }
    void showMonth(QDate month);
    QDate focusedDate() const { return m_focus; }

    // The header's text: the full English month name, three spaces, the year.
    QString headerText() const;
    // The label over column `column` (0 = the first day of the week).
    QString columnLabel(int column) const;
    // The day drawn in the cell, or an invalid date for an empty cell.
    QDate dateAt(int row, int column) const;
    QRect cellRect(int row, int column) const;
    // Where the day's cell is, when the day is in the displayed month.
    std::optional<QPoint> cellCenterOf(const QDate& date) const;
    QRect previousChevronRect() const;
    QRect nextChevronRect() const;
    bool isSelectable(const QDate& date) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user picked a day: the new selection (one day).
    void selectionChanged(const QList<QDate>& dates);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int headerHeight() const;
    int labelsHeight() const;
    int cellHeight() const;
    void pick(const QDate& date);
    bool canGoBack() const;
    bool canGoForward() const;

    MonthGridDatePickerArgs m_args;
    QList<QDate> m_selected;
    QDate m_month;
    QDate m_focus;
};

}  // namespace shared
