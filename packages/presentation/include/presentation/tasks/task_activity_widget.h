#pragma once

#include <QWidget>

#include "presentation/tasks/task_detail_controller.h"

namespace presentation {

// One activity entry as a small card: an icon and label by kind, who did it
// (when they have a name) and the time "HH:mm".
class TaskActivityWidget : public QWidget {
    Q_OBJECT
public:
    explicit TaskActivityWidget(TaskActivityViewItem item, QWidget* parent = nullptr);

    const TaskActivityViewItem& item() const { return m_item; }
    // The texts shown, left to right.
    QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TaskActivityViewItem m_item;
    QStringList m_texts;
};

}  // namespace presentation
