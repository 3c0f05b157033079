#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmPipelinePage;
}

namespace runner_scenarios {

// A new deal made on the board with its custom fields: the "+" opens the
// sheet; Create without the required fields names them; with the PO number
// typed, the budget switched on and a deal size picked the deal is made and
// tops its stage's column. Each step prints a "scenario: crm ..." line.
QCoro::Task<> createCrmDeal(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> board);

}  // namespace runner_scenarios
