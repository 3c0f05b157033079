#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmMainPage;
}

namespace runner_scenarios {

// The CRM's pipelines as a person works them from the main page: the
// opportunities tab lists "New business", a search narrows it, the stage chip
// filters it to "Proposal", the sort chip orders it by value and the pipeline
// chip switches to "Renewals"; the create sheet's "Deal" opens the board,
// where a long-pressed card is dragged onto the next stage, and the board
// opened again shows it there. Each step prints a "scenario: crm ..." line.
QCoro::Task<> useCrmPipelines(ScenarioSteps steps, QPointer<crm::CrmMainPage> page);

}  // namespace runner_scenarios
