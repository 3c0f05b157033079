#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace crm {
class CrmMorePage;
}

namespace runner_scenarios {

// The CRM's meetings as a person reaches them from the more tab: "Meetings"
// opens the calendar with the stand-in's meetings, the month view lists
// today's, the online call opens in its sheet, and Join hands the meeting's
// address to the desktop, which records it here instead of starting a
// browser; the address is the stand-in's page of that meeting. The back
// button returns to the more tab. Each step prints a "scenario: crm ..." line.
QCoro::Task<> useCrmMeetings(ScenarioSteps steps, QPointer<crm::CrmMorePage> more);

}  // namespace runner_scenarios
