#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// The relationship manager as a signed-in person reaches it: the rail's
// applications tile, the relationship manager's card ("scenario: networking
// main page" once it is pushed, a second tap while it opens ignored), the
// home tab ("scenario: networking tab 0 <tab>", then home_scenario.h), the contacts tab with the
// sample network ("scenario: networking contacts <n> groups, <count> in my
// network"), a group opened to its last page ("scenario: networking group
// <title> <shown> of <count>"), its first contact's menu, "share" and the QR
// dialog's "share_qr_code" ("scenario: networking shared contact <id>", the
// card's link on the clipboard), the All header's picker finding a typed name
// ("scenario: networking picker found <name>"), a name searched from the bottom bar
// ("scenario: networking search found <name>"), the connections map and a
// reminder set and a contact marked as contacted (reminders_scenario.h), a
// contact added with a photo (add_contact_scenario.h), the
// search that switches to
// the contacts tab, and the bar's close button back to the applications
// ("scenario: networking closed, applications shown").
QCoro::Task<> openNetworkingFromTheLauncher(ScenarioSteps steps);

// After a restart, the relationship manager's contacts tab again: its
// sections as the store holds them, shown before the service's groups come
// ("scenario: networking contacts again <n> groups, <count> in my network,
// the service <ms> ms later").
QCoro::Task<> reopenTheContactsTabFromTheStore(ScenarioSteps steps);

}  // namespace runner_scenarios
