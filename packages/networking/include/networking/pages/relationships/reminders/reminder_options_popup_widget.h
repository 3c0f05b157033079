#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"

namespace networking {

class MenuPillRow;

// The options of one reminder: edit and dismiss, and dismiss all for an
// occurrence of a recurring series, under a title ("next_reminder", or
// "recurring_reminder" for an occurrence) and the reminder's description.
// An option closes the sheet and acts on the series' parent when there is
// one, else on the reminder itself; `onChanged` runs once it is done.
class ReminderOptionsPopUpWidget : public QWidget {
    Q_OBJECT
public:
    ReminderOptionsPopUpWidget(std::function<void()> onChanged, ReminderViewItem reminder, QWidget* parent = nullptr);

    const QList<SimpleMenuItemViewItem>& options() const { return m_options; }
    const QList<MenuPillRow*>& rows() const { return m_rows; }
    QString title() const;
    // The start alone for a one-off reminder; for an occurrence the parent's
    // label, its days (unless daily), " | " and the start.
    static QString description(const ReminderViewItem& reminder);
    // The id the options act on: the recurring parent's, else the reminder's own.
    static qint64 actedOnId(const ReminderViewItem& reminder);

private:
    void choose(int row);

    std::function<void()> m_onChanged;
    ReminderViewItem m_reminder;
    QList<SimpleMenuItemViewItem> m_options;
    QList<MenuPillRow*> m_rows;
};

}  // namespace networking
