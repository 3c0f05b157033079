#pragma once

#include <QAbstractButton>

#include "shared/screens/base_page.h"

namespace hrm {

// The HR module's front page: the "HRM" header and its one entry, the
// "Tasks" card, which opens the recruiting task list.
class HrmMainPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit HrmMainPage(QWidget* parent = nullptr);

    QAbstractButton* tasksCard() const { return m_tasks; }

private:
    QAbstractButton* m_tasks = nullptr;
};

}  // namespace hrm
