#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class MainPage;
}

namespace runner_scenarios {

// From the contacts tab: the "Studio Nord" group of the sample network, the
// CRM-linked contact's row and its relationship page (changeARelationship),
// the page's menu and its connections map with the two roots
// ("scenario: networking map <name>: <n> nodes"), the lead node tapped
// ("scenario: networking map unfolded <n> nodes"), a long press on one of
// the nodes it revealed ("scenario: networking map details <name>"), and
// Escape twice back to the page ("scenario: networking map closed"), and
// the page's back button to the tab.
QCoro::Task<> openTheConnectionsMap(ScenarioSteps& steps, QPointer<networking::MainPage> page);

}  // namespace runner_scenarios
