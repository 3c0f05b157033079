#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// The CRM as a signed-in person reaches it: the rail's CRM tile shows the
// CRM main page, whose overview lists today's meetings and the tasks due; the chats tab lists the inbox with the unread
// badge, opens a conversation and comes back, and shows its unassigned view; the more tab shows who is signed in, the
// create button's sheet opens and closes, and after a visit to another section the tile shows the same page again. Each
// step prints a "scenario: crm ..." line.
QCoro::Task<> useCrm(ScenarioSteps steps);

// The CRM from the applications pane: before anything of it is used no CRM
// screen exists; the pane's CRM card opens the CRM main page with its close
// button, and the close button brings the pane back. Each step prints a
// "scenario: crm launcher ..." line.
QCoro::Task<> openCrmFromTheLauncher(ScenarioSteps steps);

}  // namespace runner_scenarios
