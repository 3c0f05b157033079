#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmPipelinePage;
}

namespace runner_scenarios {

// One deal of "Renewals" worked on its own page: a row of the list opens it;
// the forward button steps it on, the stage button's "Move to" loses it with
// a reason asked for, a custom field is typed in, a company is linked from
// the picker and a task added from the new-task sheet; the back button
// leaves it, and the deal opened again shows what the service stored. Each
// step prints a "scenario: crm deal ..." line.
QCoro::Task<> useCrmDeal(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> list);

}  // namespace runner_scenarios
