#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace shared {

// What a date sheet closes with: both ends none means "cleared"; no result
// at all (the sheet was dismissed) means "nothing changes".
struct DateSheetResult {
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool operator==(const DateSheetResult&) const = default;
};

struct DateSheetArgs {
    QString title;
    bool isRange = false;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QDate> firstDay;  // earliest pickable day; none: no bound
    bool clearable = true;
    // Latest pickable day; none: no bound. Only the calendar pop-up sets it.
    std::optional<QDate> lastDay;
    std::function<QDate()> today;  // none: the current local day
};

// The one picker of calendar days. Day mode closes at once with the tapped
// day (or Today, or Clear); range mode builds a range from two taps or a
// preset chip and closes with Apply. Weeks start on Monday; month and weekday
// names follow the interface language.
class DateSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBarrier = 0x73101828;

    explicit DateSheet(DateSheetArgs args, QWidget* parent = nullptr);

    // Shows a day-mode sheet through AppRouter::showSheet.
    static QCoro::Task<std::optional<DateSheetResult>> pickDay(std::optional<QDate> initial, const QString& title,
                                                               std::optional<QDate> firstDay = std::nullopt,
                                                               bool clearable = true);
    // Shows a range-mode sheet titled "Created At".
    static QCoro::Task<std::optional<DateSheetResult>> pickRange(std::optional<QDate> from, std::optional<QDate> to);
    static QCoro::Task<std::optional<DateSheetResult>> open(DateSheetArgs args);

    // The month grid's arithmetic, Monday first.
    static int rowCount(const QDate& month);
    // The day number in cell (row, column), or 0 for an empty cell.
    static int dayAt(const QDate& month, int row, int column);

    // How one day cell is drawn.
    struct DayLook {
        bool isStart = false, isEnd = false, selected = false, inRange = false, isToday = false, pickable = true;
        bool band = false;
        bool leftHalf = false, rightHalf = false;        // which halves of the band are drawn
        bool leftRounded = false, rightRounded = false;  // round band ends
        QColor textColor;
        bool boldText = false;
    };
    DayLook lookOf(const QDate& day) const;

    std::optional<QDate> from() const { return m_from; }
    std::optional<QDate> to() const { return m_to; }
    QDate shownMonth() const { return m_month; }
    QDate today() const;
    bool isPickable(const QDate& day) const;

    void step(int months);
    void tap(const QDate& day);
    static QStringList presetLabels();
    void applyPreset(int index);

    QString monthLabel() const;
    QStringList weekdayLabels() const;
    QString summary() const;

    QWidget* grid() const { return m_grid; }
    // The day's cell in grid coordinates; empty when the day is not shown.
    QRect dayRect(const QDate& day) const;
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QList<QAbstractButton*> presetChips() const { return m_chips; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* todayButton() const { return m_todayButton; }
    QAbstractButton* applyButton() const { return m_apply; }
    QLabel* summaryLabel() const { return m_summary; }

private:
    void refresh();
    void close(DateSheetResult result);

    DateSheetArgs m_args;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    QDate m_month;
    QWidget* m_frame = nullptr;
    QWidget* m_grid = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_summary = nullptr;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    QList<QAbstractButton*> m_chips;
    QAbstractButton* m_clear = nullptr;
    QAbstractButton* m_todayButton = nullptr;
    QAbstractButton* m_apply = nullptr;
};

}  // namespace shared
