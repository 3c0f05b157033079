#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include "shared/calendar/calendar_base_controller.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

class QLabel;
class QPushButton;

namespace shared {

// "Calendar" over "Today: 3 May", the title of a calendar's top bar.
class CalendarTitle : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTitle(std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

// A white 44-unit square with a border, holding `child` centred.
class CalendarSquareButton : public QWidget {
    Q_OBJECT
public:
    CalendarSquareButton(QWidget* child, std::function<void()> onTap, const QString& tooltip = {},
                         QWidget* parent = nullptr);
    // The standard content: the icon at 24 units in the primary-text colour.
    static QWidget* icon(VectorIcon (*iconData)(const IconArgs&));

    QWidget* child() const { return m_child; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_child;
    std::function<void()> m_onTap;
};

// The refresh button: a spinner while the controller loads, else a refresh
// icon whose tap reloads (through the feature's own loadEvents when it has one).
class CalendarRefreshButton : public QWidget {
    Q_OBJECT
public:
    explicit CalendarRefreshButton(CalendarBaseController* controller, QWidget* parent = nullptr);
    CalendarSquareButton* button() const { return m_button; }

private:
    void rebuild(bool loading);

    QPointer<CalendarBaseController> m_controller;
    CalendarSquareButton* m_button = nullptr;
};

// The cursor's month and year with a chevron (opens the month picker) and
// arrows that step a month up and down.
class CalendarMonthBar : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMonthBar(CalendarBaseController* controller, QWidget* parent = nullptr);

    QPushButton* monthButton() const { return m_month; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    // "May 2024": the month name's first letter in upper case.
    static QString monthText(const QDate& date);

private:
    QCoro::Task<> pickMonth();

    QPointer<CalendarBaseController> m_controller;
    QPushButton* m_month = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

// A year with arrows over the twelve months; tapping a month closes the sheet
// with the first day of that month.
class CalendarMonthPickerSheet : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMonthPickerSheet(const QDate& initial, QWidget* parent = nullptr);

    // Shows the sheet; the chosen month, or none when dismissed.
    static QCoro::Task<std::optional<QDate>> pick(const QDate& initial);

    int year() const { return m_year; }
    void setYear(int year);
    QPushButton* monthButton(int month) const { return m_months.value(month - 1); }
    QPushButton* previousYear() const { return m_previous; }
    QPushButton* nextYear() const { return m_next; }
    // How month `month` is drawn: filled (the chosen one), outlined (today's), or plain.
    enum class MonthLook { chosen, current, plain };
    MonthLook lookOf(int month) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QDate m_initial;
    int m_year;
    QLabel* m_yearLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QList<QPushButton*> m_months;
};

}  // namespace shared
