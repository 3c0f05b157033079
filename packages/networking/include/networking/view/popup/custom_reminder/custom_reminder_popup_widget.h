#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "common/date_time.h"
#include "networking/view/selectable_week_days_widget.h"
#include "networking/view_items/form_items.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

class QAbstractButton;
class QLabel;

namespace networking {

// The recurrence editor's state, one per opening: the start, the frequency,
// the interval and the week days of a recurring reminder.
class CustomReminderController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;
    explicit CustomReminderController(Clock now = common::DateTime::now, QObject* parent = nullptr);

    RecurrenceNumberViewItem interval;
    RecurrenceItemViewItem frequency;
    shared::DateTimeViewItem startDateItem{QStringLiteral("start_date"), false};
    common::DateTime openedAt;
    QList<WeekDayEntry> weekDays;  // Monday to Sunday, none selected
    WeekDayViewItem weekDayItem;   // what the day picker shows and toggles

    // Fills the editor from the recurrence being edited; without one: now,
    // daily, every 1 day, on every day.
    void initData(const std::optional<RecurrenceViewItem>& recurrence);
    // The days follow a change of frequency or interval.
    void onUpdateFreq();
    // The frequency follows the toggled days: none monthly, all daily, else weekly.
    void selectedValues(const QStringList& codes);
    // The start, the frequency and (unless yearly) the interval; `onValid`
    // with the editor's recurrence only when all are there.
    void validateData(std::function<void(const RecurrenceViewItem&)> onValid);
    // Adds the recurring reminder, or replaces the rule of `reminderId`. The
    // start moves five minutes on for a new recurrence or a start chosen in
    // the editor; an edited rule whose start was not touched keeps it.
    void addReminder(qint64 contactId, std::function<void(const ReminderViewModel&)> onSaved,
                     std::optional<qint64> reminderId);

    std::optional<common::DateTime> start() const;
    std::optional<RecurrenceType> chosenFrequency() const { return frequency.field.value; }

private:
    void selectAll(bool selected);

    Clock m_now;
    std::optional<common::DateTime> m_initialStart;
};

// The recurrence editor's sheet: the start date, "repeat_every" with the
// interval (left out for yearly) and the frequency, and the day picker while
// a day is selected. Its save runs `saveItem`.
class CustomReminderPopUpWidget : public QWidget {
    Q_OBJECT
public:
    CustomReminderPopUpWidget(std::optional<RecurrenceViewItem> recurrence, qint64 contactId,
                              std::function<void(const ReminderViewModel&)> onSave,
                              CustomReminderController::Clock now = common::DateTime::now, QWidget* parent = nullptr);

    CustomReminderController* controller() const { return m_controller; }
    void saveItem();
    // Redraws the fields, the interval's place and the day picker.
    void refresh();

    shared::SelectableFieldWidget* intervalField() const { return m_interval; }
    shared::SelectableFieldWidget* frequencyField() const { return m_frequency; }
    SelectableWeekDaysWidget* dayPicker() const { return m_days; }
    QList<QAbstractButton*> dayButtons() const;
    QWidget* startField() const { return m_start; }

private:
    void chooseFrequency();
    void chooseInterval();

    std::optional<RecurrenceViewItem> m_recurrence;
    qint64 m_contactId;
    std::function<void(const ReminderViewModel&)> m_onSave;
    CustomReminderController* m_controller;
    QWidget* m_start = nullptr;
    shared::SelectableFieldWidget* m_interval = nullptr;
    shared::SelectableFieldWidget* m_frequency = nullptr;
    SelectableWeekDaysWidget* m_days = nullptr;
};

}  // namespace networking
