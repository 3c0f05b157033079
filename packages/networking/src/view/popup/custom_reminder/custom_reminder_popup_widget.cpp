/*
 * Edits a repeat rule in a popup and saves it as a new or an updated reminder. The controller
 * holds the start, interval, frequency and weekdays; the widget's fields point straight at that
 * state, so a change to it is followed by a refresh. Frequency and weekdays drive each other:
 * choosing a frequency or interval resets the days, while ticking days picks the frequency. Saving
 * validates first, then hands the entity to the reminders controller, and the popup closes only
 * when a saved reminder comes back.
 */
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/util/model_mapping.h"
#include "networking/view/selectable_week_days_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

// An empty clock falls back to the real time. The opening moment is read once, so later defaults
// agree however long the popup stays open. The weekday list stays empty until initData or
// onUpdateFreq fills it from the kept template.
CustomReminderController::CustomReminderController(Clock now, QObject* parent)
    : BaseGetXController(parent), m_now(now ? std::move(now) : Clock(common::DateTime::now)) {
    openedAt = m_now();
    interval.initData(1);
    frequency.setData(RecurrenceType::day);
    weekDays = WeekDayViewItem().days;
    weekDayItem.days.clear();
}

void CustomReminderController::selectAll(bool selected) {
    for (WeekDayEntry& day : weekDayItem.days) day.isSelected = selected;
}

// Loads a rule, or the defaults of every day with all days ticked when there is none. A start at
// epoch zero counts as unset and is replaced by the opening time.
void CustomReminderController::initData(const std::optional<RecurrenceViewItem>& recurrence) {
    const bool hasStart = recurrence && recurrence->dateStart.microsecondsSinceEpoch() != 0;
    const common::DateTime start = hasStart ? recurrence->dateStart : openedAt;
    startDateItem.initData(start.toLocal().toQDateTime());
    // Kept so that addReminder can compare it with the start at saving time.
    m_initialStart = start;
    weekDayItem.days = weekDays;
    if (!recurrence) {
        selectAll(true);
        interval.initData(1);
        frequency.setData(RecurrenceType::day);
        return;
    }
    interval.initData(recurrence->interval.interval);
    frequency.setData(recurrence->frequency.recurrenceType);
    // Stored days win. Without them a daily rule ticks all seven and a weekly rule ticks the
    // weekday on which the popup was opened.
    if (!recurrence->weekDays.days.isEmpty()) {
        weekDayItem.days = recurrence->weekDays.days;
    } else if (recurrence->frequency.recurrenceType == RecurrenceType::day) {
        selectAll(true);
    } else if (recurrence->frequency.recurrenceType == RecurrenceType::week) {
        selectAll(false);
        // Weekdays count from 1 and the list from 0, so weekday 3 is entry 2. The list must stay
        // in weekday order and hold all seven days.
        weekDayItem.days[openedAt.toLocal().weekday() - 1].isSelected = true;
    }
    const RecurrenceType chosen = frequency.field.value.value_or(RecurrenceType::day);
    // Monthly and yearly rules use no weekdays, so even stored ones are unticked here.
    if (chosen == RecurrenceType::month) selectAll(false);
    if (chosen == RecurrenceType::year) {
        selectAll(false);
        interval.field.value.reset();
        interval.field.text.reset();
    }
}

void CustomReminderController::onUpdateFreq() {
    // The weekly case below indexes into this list, so it must be filled first.
    if (weekDayItem.days.isEmpty()) weekDayItem.days = weekDays;
    switch (frequency.field.value.value_or(RecurrenceType::day)) {
        // Every day means all seven ticked; every 2 days fits no fixed weekdays, so none are. A
        // missing interval counts as 1.
        case RecurrenceType::day: selectAll(interval.field.value.value_or(1) == 1); break;
        case RecurrenceType::week:
            selectAll(false);
            weekDayItem.days[openedAt.toLocal().weekday() - 1].isSelected = true;
            break;
        case RecurrenceType::month: selectAll(false); break;
        // A yearly rule has no interval; validateData accepts its absence for this frequency
        // alone.
        case RecurrenceType::year:
            selectAll(false);
            interval.field.value.reset();
            interval.field.text.reset();
            break;
    }
}

// Derives the frequency from the ticked days: none gives month, seven gives day, three gives week.
// It leaves the days alone; calling onUpdateFreq here would overwrite what was just ticked.
void CustomReminderController::selectedValues(const QStringList& codes) {
    if (codes.isEmpty())
        frequency.setData(RecurrenceType::month);
    else if (codes.size() == 7)
        frequency.setData(RecurrenceType::day);
    else
        frequency.setData(RecurrenceType::week);
}

// Gives nothing for a date that is missing or invalid, which validateData reports as an error.
std::optional<common::DateTime> CustomReminderController::start() const {
    const auto& value = startDateItem.selectItem.value;
    if (!value || !value->isValid()) return std::nullopt;
    return common::DateTime::fromQDateTime(*value);
}

// Runs every check before giving up, so all missing fields are marked at once. The callback runs
// before this method returns, and not at all when a check fails.
void CustomReminderController::validateData(std::function<void(const RecurrenceViewItem&)> onValid) {
    bool valid = true;
    if (!start()) {
        startDateItem.selectItem.errorMessageKey = QStringLiteral("select_date_error");
        valid = false;
    }
    if (!frequency.field.value) {
        frequency.field.errorMessageKey = QStringLiteral("select_an_option");
        valid = false;
    }
    // An unset frequency also differs from year, so the interval is then required as well.
    if (!interval.field.value && frequency.field.value != RecurrenceType::year) {
        interval.field.errorMessageKey = QStringLiteral("select_an_option");
        valid = false;
    }
    if (!valid || !onValid) return;
    RecurrenceViewItem item;
    item.dateStart = *start();
    item.frequency = frequency;
    item.interval = interval;
    item.weekDays = weekDayItem;
    onValid(item);
}

void CustomReminderController::addReminder(qint64 contactId, std::function<void(const ReminderViewModel&)> onSaved,
                                           std::optional<qint64> reminderId) {
    // Capturing by reference works only because validateData calls this before returning. The
    // callbacks given to the reminders controller copy onSaved instead, since they may run later.
    validateData([&](const RecurrenceViewItem& item) {
        // Five minutes on for a new rule or a start chosen here; an edited
        // rule whose start was left alone keeps it.
        const bool chosenHere = !m_initialStart || !(item.dateStart == *m_initialStart);
        // A new rule starting at 10:00 is saved as 10:05; editing it without touching the start
        // keeps the stored time.
        const common::DateTime start = !reminderId || chosenHere ? item.dateStart.addSeconds(5 * 60) : item.dateStart;
        domain::ReminderEntity reminder;
        reminder.dateStart = start;
        reminder.repetitionFreq = wireValue(*frequency.field.value);
        // Left unset for a yearly rule, whose interval was cleared.
        if (frequency.field.value != RecurrenceType::year) reminder.repetitionInterval = interval.field.value;
        QList<QString> days;
        for (const WeekDayEntry& day : weekDayItem.days)
            if (day.isSelected) days << day.code;
        reminder.specificDays = days;
        reminder.contact = contactId;
        reminder.statusType = QStringLiteral("active");
        if (!reminderId) {
            remindersController().addReminder(std::move(reminder), [onSaved](const domain::ReminderEntity& created) {
                if (onSaved) onSaved(ReminderModelExtension::entityToModel(created));
            });
            return;
        }
        remindersController().updateRecurrence(
            [onSaved](bool ok, std::optional<ReminderViewModel> model) {
                // A failed update, or one without a model, reports nothing, so the popup stays
                // open.
                if (ok && model && onSaved) onSaved(*model);
            },
            *reminderId, std::move(reminder));
    });
}

CustomReminderPopUpWidget::CustomReminderPopUpWidget(std::optional<RecurrenceViewItem> recurrence, qint64 contactId,
                                                     std::function<void(const ReminderViewModel&)> onSave,
                                                     CustomReminderController::Clock now, QWidget* parent)
    : QWidget(parent),
      m_recurrence(std::move(recurrence)),
      m_contactId(contactId),
      m_onSave(std::move(onSave)),
      m_controller(new CustomReminderController(std::move(now), this)) {
    setObjectName(QStringLiteral("customReminder"));
    // Comes before the fields are built, as they take pointers into the controller and show its
    // values.
    m_controller->initData(m_recurrence);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(16);
    m_start = new shared::SelectDateRoundedWidget(&m_controller->startDateItem, true, true, this);
    m_start->setObjectName(QStringLiteral("recurrenceStart"));
    column->addWidget(m_start);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* repeat = new QLabel(shared::tr(QStringLiteral("repeat_every")), this);
    repeat->setFont(shared::TextStyles::medium.style(colors::ink, 15).font());
    m_interval = new shared::SelectableFieldWidget(
        &m_controller->interval.field, [this] { chooseInterval(); }, this);
    m_interval->setObjectName(QStringLiteral("recurrenceInterval"));
    m_frequency = new shared::SelectableFieldWidget(
        &m_controller->frequency.field, [this] { chooseFrequency(); }, this);
    m_frequency->setObjectName(QStringLiteral("recurrenceFrequency"));
    row->addWidget(repeat);
    row->addWidget(m_interval, 1);
    row->addWidget(m_frequency, 2);
    column->addLayout(row);

    m_days = new SelectableWeekDaysWidget(
        &m_controller->weekDayItem,
        [this](const QStringList& chosen) {
            // The frequency must follow the ticked days before the refresh shows it.
            m_controller->selectedValues(chosen);
            refresh();
        },
        this);
    m_days->setObjectName(QStringLiteral("recurrenceDays"));
    column->addWidget(m_days);
    column->addStretch(1);
    refresh();
}

QList<QAbstractButton*> CustomReminderPopUpWidget::dayButtons() const { return m_days->dayButtons(); }

// Brings the fields in line with the controller. The interval disappears for yearly rules, and the
// day row disappears when no day is ticked, so unticking the last day hides the row and leaves a
// monthly rule.
void CustomReminderPopUpWidget::refresh() {
    m_interval->refresh();
    m_frequency->refresh();
    m_interval->setVisible(m_controller->frequency.field.value != RecurrenceType::year);
    m_days->refresh();
    const QList<WeekDayEntry>& days = m_controller->weekDayItem.days;
    const bool any = std::any_of(days.cbegin(), days.cend(), [](const WeekDayEntry& day) { return day.isSelected; });
    m_days->setVisible(any);
}

void CustomReminderPopUpWidget::chooseFrequency() {
    QList<SimpleMenuItemViewItem> entries;
    for (const RecurrenceType type : allValues<RecurrenceType>()) {
        SimpleMenuItemViewItem entry;
        entry.index = int(entries.size());
        entry.title = textKey(type);
        entry.type = type;
        entries << entry;
    }
    // The menu may answer after this widget is gone; the guarded pointer then turns null and the
    // choice is dropped.
    QPointer<CustomReminderPopUpWidget> self(this);
    AppPopup::openSimpleMenuPopupWidget(
        entries,
        [self](const SimpleMenuItemViewItem& entry) {
            // The pointer form of any_cast yields null on a type mismatch instead of throwing.
            const auto* type = std::any_cast<RecurrenceType>(&entry.type);
            if (!self || !type) return;
            self->m_controller->frequency.setData(*type);
            self->m_controller->onUpdateFreq();
            self->refresh();
        },
        shared::tr(QStringLiteral("select_recurrence")));
}

void CustomReminderPopUpWidget::chooseInterval() {
    QList<SimpleMenuItemViewItem> entries;
    for (int n = 1; n <= 6; ++n) {
        SimpleMenuItemViewItem entry;
        // The index carries the chosen number itself, from 1 to 6, and is read back as the
        // interval.
        entry.index = n;
        entry.title = QString::number(n);
        entries << entry;
    }
    QPointer<CustomReminderPopUpWidget> self(this);
    AppPopup::openSimpleMenuPopupWidget(
        entries,
        [self](const SimpleMenuItemViewItem& entry) {
            if (!self) return;
            self->m_controller->interval.initData(entry.index);
            // The daily weekday ticks depend on the interval, so the frequency rules run again.
            self->m_controller->onUpdateFreq();
            self->refresh();
        },
        shared::tr(QStringLiteral("select_frequency")));
}

void CustomReminderPopUpWidget::saveItem() {
    QPointer<CustomReminderPopUpWidget> self(this);
    // A recurrence with a reminder id leads to an update; without one a new reminder is created.
    const std::optional<qint64> id =
        m_recurrence && m_recurrence->reminderId ? std::optional(m_recurrence->reminderId) : std::nullopt;
    m_controller->addReminder(
        m_contactId,
        [self](const ReminderViewModel& saved) {
            if (!self) return;
            // Closing the popup may destroy the widget along with its members, so the callback is
            // copied out first.
            const auto onSave = self->m_onSave;
            shared::AppRouter::pop(self);
            if (onSave) onSave(saved);
        },
        id);
    // Does not wait for the save; validation may just have set error messages on the fields.
    refresh();
}

}  // namespace networking
