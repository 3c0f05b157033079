#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmPipelinePage;
}

namespace runner_scenarios {

// The filter page as a person uses it from the opportunities list: the
// Filters chip shows the person's saved views; a responsible person picked
// is saved as a view under a typed name; the page closed and opened again
// (its views loaded anew from the service) lists that view first, and
// applying it filters the list. Each step prints a "scenario: crm ..." line.
// The text of the snack bar shown now, if any.
QString crmShownSnack();
// Saves the window as the CRM scenario's picture of `what`.
void crmShoot(const QString& what);

QCoro::Task<> useCrmFilters(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> list);

}  // namespace runner_scenarios
