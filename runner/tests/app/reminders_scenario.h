#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class MainPage;
}

namespace runner_scenarios {

// From the contacts tab: a contact of the "Close friends" group, its row's
// menu, "set_reminder" and "tomorrow" with a note ("scenario: networking
// reminder set <name> <text>"); its menu again, "mark_as_contacted" with a
// call, a note and a next reminder noted for next week in its field
// ("scenario: networking contacted <name>"); then what the service holds for
// the contact ("scenario: networking holds <name>: <n> new interaction <kind>,
// reminders <tomorrow's day> and <next week's day>").
QCoro::Task<> setAReminderAndMarkContacted(ScenarioSteps& steps, QPointer<networking::MainPage> page);

}  // namespace runner_scenarios
