#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmMainPage;
}

namespace runner_scenarios {

// The CRM's task board as a person works it: More → Tasks shows the status
// columns; a long-pressed card of "To do" is dragged along the board (the
// edge turns it) onto "Done"; another task is opened, completed, given
// another priority and a subtask; the board opened again shows both in
// "Done". Each step prints a "scenario: crm task ..." line.
QCoro::Task<> useCrmTasks(ScenarioSteps steps, QPointer<crm::CrmMainPage> page);

}  // namespace runner_scenarios
