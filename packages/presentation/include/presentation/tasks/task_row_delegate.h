#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "presentation/tasks/task_view_item.h"

namespace presentation {

// What a row shows on its due line.
struct TaskDueLook {
    QString label;
    QColor color;
    bool bold = false;
    bool urgentIcon = false;  // the exclamation disc, else a calendar
};
// "task_no_due_date", the date "d MMM" when overdue, "today" (and " HH:mm"
// with a time of day), or "ddd d MMM"; red when overdue, amber when urgent.
TaskDueLook taskDueLook(const TaskViewItem& item);

// The rows of a task list: no widgets, one painted row each. Keeps each
// row's height for the width it was laid out at.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TaskListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

    void setRows(const QList<TaskRow>& rows);
    const QList<TaskRow>& rows() const { return m_rows; }
    TaskRow rowAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr; }

    // The open task: its row (the same object, or the same key) is tinted.
    void setOpenTask(const TaskRow& task);
    bool isOpen(int row) const;

    // The height of `row` at `width`, computed once per width.
    int heightFor(int row, int width, const std::function<int()>& compute) const;
    void clearLayoutCache();

private:
    struct Cached {
        int width = -1;
        int height = 0;
    };
    QList<TaskRow> m_rows;
    mutable QList<Cached> m_heights;
    TaskRow m_open;
};

// Paints one task row: the status mark, the bold title, the source tag with
// the subtitle, and the due line with the priority.
class TaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TaskRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's height at `width`.
    static int rowHeight(const TaskViewItem& item, int width);
    static void paintRow(QPainter& painter, const QRect& rect, const TaskViewItem& item, bool hovered, bool open);
};

// A scrolling list of task rows over a TaskListModel: a click (or Enter on
// the current row) hands the row to `onOpen`.
class TaskRowsView : public QListView {
    Q_OBJECT
public:
    explicit TaskRowsView(QWidget* parent = nullptr);

    TaskListModel* rowsModel() const { return m_model; }
    void setRows(const QList<TaskRow>& rows) { m_model->setRows(rows); }
    void setOnOpen(std::function<void(const TaskRow&)> onOpen) { m_onOpen = std::move(onOpen); }
    // The rectangle of the row showing `key`, in viewport coordinates; empty when none does.
    QRect rectOfKey(const QString& key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void open(const QModelIndex& index);

    TaskListModel* m_model;
    std::function<void(const TaskRow&)> m_onOpen;
    int m_laidOutWidth = -1;
};

}  // namespace presentation
