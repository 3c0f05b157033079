#pragma once

#include <functional>

#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/date_time.h"
#include "networking/pages/relationships/reminders/keyed_list_model.h"
#include "networking/view_items/view_items.h"

class QLabel;
class QStackedLayout;

namespace networking {

using ReminderListModel = KeyedListModel<ReminderViewItem>;

// What a reminder row shows, apart from its look.
struct ReminderRowTexts {
    // The start as "Mar 5, 2026 - 14:07".
    static QString displayDate(const ReminderViewItem& reminder);
    // The recurring parent's label and, unless it repeats daily, its days in
    // parentheses after ", "; empty without a parent.
    static QString recurrenceText(const ReminderViewItem& reminder);
    // Whether the reminder is still ahead: active, and more than 10 whole
    // minutes from `now` to its start.
    static bool isAvailable(const ReminderViewItem& reminder, const common::DateTime& now);
};

// Paints one reminder row: a bordered box with the bell in a tinted circle,
// "next_reminder" with the start (red once it is no longer ahead), the
// recurrence line of an occurrence and the note. Each row's layout is kept
// for the width it was made for and the row's revision.
class ReminderRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;
    explicit ReminderRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void setClock(Clock clock) { m_now = std::move(clock); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The laid-out rows kept, for tests and benchmarks.
    qsizetype cachedRows() const { return m_cache.size(); }

private:
    struct Layout {
        int height = 0;
        QString date;
        QString recurrence;
        QStringList message;  // its lines at that width
        bool recurring = false;
    };
    const Layout& layoutOf(const QModelIndex& index, int width) const;

    Clock m_now = common::DateTime::now;
    mutable RowLayoutCache<Layout> m_cache;
};

// A contact's reminders, one painted row each in the given order, as tall
// as its rows (the page around it scrolls); "empty_reminders" when there are
// none. A tap opens the reminder's options; a change reported there calls
// `onChanged`. A new list is taken in place.
class ReminderListWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReminderListWidget(QList<ReminderViewItem> reminders, std::function<void()> onChanged = {},
                                QWidget* parent = nullptr);

    void setReminders(const QList<ReminderViewItem>& reminders);
    QListView* listView() const { return m_list; }
    ReminderListModel* model() const { return m_model; }
    ReminderRowDelegate* delegate() const { return m_delegate; }
    QLabel* emptyView() const { return m_empty; }
    bool showsEmpty() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    std::function<void()> m_onChanged;
    ReminderListModel* m_model;
    ReminderRowDelegate* m_delegate;
    QListView* m_list;
    QLabel* m_empty;
    QStackedLayout* m_stack;
};

}  // namespace networking
