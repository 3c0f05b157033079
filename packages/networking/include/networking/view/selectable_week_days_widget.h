#pragma once

#include <functional>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "networking/view_items/form_items.h"

class QAbstractButton;

namespace networking {

// The row of week days of the recurrence editor in a white, fully rounded
// box as wide as its place: one toggle per day entry. A toggle updates the
// entry's selected flag and calls `onChanged` with the keys of the selected
// days, in the entries' order (empty when none is selected).
class SelectableWeekDaysWidget : public QWidget {
    Q_OBJECT
public:
    // `item` must outlive the widget; its entries are the days shown.
    SelectableWeekDaysWidget(WeekDayViewItem* item, std::function<void(const QStringList&)> onChanged,
                             QWidget* parent = nullptr);

    // The toggles follow the entries' flags again, in place.
    void refresh();
    QList<QAbstractButton*> dayButtons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggled(int index, bool checked);

    WeekDayViewItem* m_item;
    std::function<void(const QStringList&)> m_onChanged;
    QList<QAbstractButton*> m_buttons;
};

}  // namespace networking
