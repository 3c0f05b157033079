#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// The keyboard and the window's size across the layers of the workspace: on
// the tasks section the settings open from the rail's account button, the
// language sheet from their row; Escape closes the sheet, then the settings.
// The settings open again and the window shrinks to 420 pixels: the dialog
// stays inside it and Escape closes it; back at 1600 pixels the desktop shell
// shows the tasks section again. Each step prints a "scenario: keys ..." line.
QCoro::Task<> useKeysAndSizes(ScenarioSteps steps);

}  // namespace runner_scenarios
