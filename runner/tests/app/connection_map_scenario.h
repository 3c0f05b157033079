#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class MainPage;
}

namespace runner_scenarios {

// From the contacts tab: the "Studio Nord" group of the sample network, the
// CRM-linked contact's row, its connections map with the two roots
// ("scenario: networking map <name>: <n> nodes"), the lead node tapped
// ("scenario: networking map unfolded <n> nodes"), a long press on one of
// the nodes it revealed ("scenario: networking map details <name>"), and
// Escape twice back to the tab ("scenario: networking map closed").
QCoro::Task<> openTheConnectionsMap(ScenarioSteps& steps, QPointer<networking::MainPage> page);

}  // namespace runner_scenarios
