#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmContactsPage;
}

namespace runner_scenarios {

// A contact found in the directory, worked on its own page as a person
// would: a tap on its row opens it; its responsible is picked from the
// users, its "Nickname" typed, a phone added after a national number is
// refused; its company opens from the companies card and closes again.
// Closed and opened again from the directory it shows what was stored. Each
// step prints a "scenario: crm contact ..." or "scenario: crm company ..." line.
QCoro::Task<> useCrmContact(ScenarioSteps steps, QPointer<crm::CrmContactsPage> directory);

}  // namespace runner_scenarios
