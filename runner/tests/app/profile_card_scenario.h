#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// The user's own visit card as a signed-in person reaches it: the
// relationship manager's settings (relationship_settings_scenario.h), the
// "account_information" row opening the profile card ("scenario: networking
// profile card <name>"), its "preview_card" opening the QR pop-up with the
// code's picture ("scenario: networking qr code image <yes|no>, <button>"),
// and "share_qr_code" putting the card's link on the clipboard ("scenario:
// networking qr shared <link>").
QCoro::Task<> shareTheProfileCard(ScenarioSteps steps);

}  // namespace runner_scenarios
