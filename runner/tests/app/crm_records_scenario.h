#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmMainPage;
}

namespace runner_scenarios {

// The CRM's records as a person reaches them from the more tab: "Contacts"
// opens the directory on its people with their count, a search finds one
// person, the companies tab lists the companies, and the back button brings
// the more tab again; then More -> Leads opens the first lead, whose phone
// refuses a national number and keeps one with its country code, and whose
// status chip picks "Contacted"; opened again, the lead shows both. Each
// step prints a "scenario: crm directory ..." or "scenario: crm lead ..." line.
QCoro::Task<> useCrmRecords(ScenarioSteps steps, QPointer<crm::CrmMainPage> page);

}  // namespace runner_scenarios
