#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class MainPage;
}

namespace runner_scenarios {

// The home tab once the summary has answered ("scenario: networking home <n>
// cards, <m> missed"); the first missed reminder's contact opened from its
// row ("scenario: networking home opened <name>") and closed again; the
// wheel turned at the top of the list to refresh it ("scenario: networking
// home refreshed, <n> cards"); a progress card opening the progress page
// ("scenario: networking progress <n> charts") and back; the add card's
// button and its menu's "add_a_new_contact" opening the add-contact form
// ("scenario: networking home add card opened <title>"), left with "cancel".
QCoro::Task<> visitTheHomeTab(ScenarioSteps& steps, QPointer<networking::MainPage> page);

}  // namespace runner_scenarios
