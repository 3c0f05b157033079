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
// A click on a page's back button.
void pressBack(QWidget* page);

// In the phone sheet that shows: `national` is refused with the sheet's
// message ("scenario: crm <record> phone refused: ..."), then `full` is
// typed and saved. False when no sheet showed.
QCoro::Task<bool> typePhone(ScenarioSteps& steps, const QString& record, const QString& national, const QString& full);

QCoro::Task<> useCrmRecords(ScenarioSteps steps, QPointer<crm::CrmMainPage> page);

}  // namespace runner_scenarios
