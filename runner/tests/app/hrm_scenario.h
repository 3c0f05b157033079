#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// HR as a signed-in person reaches it today: the app-wide event "openHrm"
// opens the HR main page; its Tasks card opens the recruiting task list,
// which is filtered by an assignee picked in its picker and scrolled to its
// last page; from there a candidate is opened and moved on, another one is
// refused and given a task that then shows in their tab. Each step prints a
// "scenario: hrm ..." line.
QCoro::Task<> useHrm(ScenarioSteps steps);

}  // namespace runner_scenarios
