#pragma once

#include <qcoro/qcorotask.h>

#include "chat_window_drop_scenario.h"

namespace runner_scenarios {

// Mail as a signed-in person reaches it: the rail's mail tile opens the mail
// pane on the inbox; a row is starred from its hover bar, two unread rows
// are checked and dragged onto Archive, and a search shows its result count.
// Each step prints a "scenario: mail ..." line.
QCoro::Task<> useMail(ScenarioSteps steps);

// Reading and answering: the rail's mail tile, the stand-in's newsletter
// opened from the list with its remote pictures held back, a reply sent from
// the reader ("Message sent"), "Show pictures", and the reply in Sent.
// Each step prints a "scenario: mail ..." line.
QCoro::Task<> readAndReplyMail(ScenarioSteps steps);

// A person without a mailbox opens mail from the rail: "scenario: mail
// unavailable <title>" once the page says why.
QCoro::Task<> openMailWithoutMailbox(ScenarioSteps steps);

// Mail from the launcher: the rail's applications pane, whose mail card
// pushes the mail page, wide, and then, with the window made 800 wide, the
// home tab's "All apps", whose mail tile pushes it narrow. Each time
// "scenario: mail launcher page <layout>, <n> rows", and after its back
// button "scenario: mail launcher page closed, <layout> applications shown".
QCoro::Task<> openMailFromTheLauncher(ScenarioSteps steps);

}  // namespace runner_scenarios
