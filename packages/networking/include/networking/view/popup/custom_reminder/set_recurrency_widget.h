#pragma once

#include <functional>

#include <QWidget>

#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"

class QLabel;
class QVBoxLayout;

namespace shared {
class ErrorFieldAlertWidget;
}

namespace networking {

// The look of a chosen recurrence in a form: a framed box, grey while
// nothing is chosen and white once a rule is, with the title (and a clear
// icon once chosen), "repeats" with the rule, "on_days" with the seven day
// codes of a rule with days, and the start date. A tap on the box runs
// `onTap`; the error line under it shows the selection's error.
class SetRecurrencyFieldWidget : public QWidget {
    Q_OBJECT
public:
    using Selection = shared::SelectableRoundedItemViewItem<ReminderViewModel>;
    // `selection` must outlive the field.
    SetRecurrencyFieldWidget(Selection* selection, std::function<void()> onTap, std::function<void()> onClear,
                             QWidget* parent = nullptr);

    void refresh();
    QWidget* box() const { return m_box; }
    QWidget* clearIcon() const { return m_clear; }
    // The recurrence as the box reads it, "" while nothing is chosen.
    QString ruleText() const;
    bool showsDays() const { return m_daysShown; }
    shared::ErrorFieldAlertWidget* errorLine() const { return m_error; }

private:
    Selection* m_selection;
    std::function<void()> m_onTap;
    std::function<void()> m_onClear;
    QWidget* m_box = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_clear = nullptr;
    QLabel* m_rule = nullptr;
    bool m_daysShown = false;
    shared::ErrorFieldAlertWidget* m_error = nullptr;
};

// The recurring-reminder field of a form: a tap opens the recurrence editor
// for the item's contact, started from the item's rule; a saved rule goes
// into the item with its start, then `onChanged` runs. Clearing drops the
// rule without calling `onChanged`.
class SetRecurrencyWidget : public QWidget {
    Q_OBJECT
public:
    // `item` must outlive the field.
    SetRecurrencyWidget(RecurrencyReminderViewItem* item, std::function<void()> onChanged, QWidget* parent = nullptr);

    void refresh();
    // The editor's input for the item's current rule.
    static RecurrenceViewItem recurrenceOf(const RecurrencyReminderViewItem& item);
    // What a saved rule does to the field.
    void applySaved(const ReminderViewModel& reminder);
    SetRecurrencyFieldWidget* field() const { return m_field; }

private:
    void open();

    RecurrencyReminderViewItem* m_item;
    std::function<void()> m_onChanged;
    SetRecurrencyFieldWidget* m_field;
};

}  // namespace networking
