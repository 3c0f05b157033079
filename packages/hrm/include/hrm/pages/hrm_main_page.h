#pragma once

#include "shared/screens/base_page.h"
#include "shared/widgets/tap_area.h"

namespace hrm {

// The HR module's front page: the "HRM" header and its one entry, the
// "Tasks" card, which opens the recruiting task list.
class HrmMainPage : public shared::BasePage {
    Q_OBJECT
public:
    explicit HrmMainPage(QWidget* parent = nullptr);

    shared::TapArea* tasksCard() const { return m_tasks; }

private:
    shared::TapArea* m_tasks = nullptr;
};

}  // namespace hrm
