#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// Mail as a signed-in person reaches it: the rail's mail tile opens the mail
// pane on the inbox; a row is starred from its hover bar, two unread rows
// are checked and dragged onto Archive, and a search shows its result count.
// Each step prints a "scenario: mail ..." line.
QCoro::Task<> useMail(ScenarioSteps steps);

}  // namespace runner_scenarios
