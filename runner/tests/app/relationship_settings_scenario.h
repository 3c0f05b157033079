#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class SettingsPage;
}
namespace shared {
class RowItemWidget;
}

namespace runner_scenarios {

// The relationship manager's settings page reached from the rail's
// applications tile, the relationship manager's card and the main page's
// settings button once it shows the signed-in user ("scenario: networking
// settings <user>, <rows> rows"); none when a step does not come.
QCoro::Task<QPointer<networking::SettingsPage>> openRelationshipSettings(ScenarioSteps& steps);

// The settings page's last row titled `key` (translated), or none.
shared::RowItemWidget* settingsRow(networking::SettingsPage* settings, const QString& key);

// The relationship manager's settings as a signed-in person reaches them:
// the rail's applications tile, the relationship manager's card and the main
// page's settings button ("scenario: networking settings <user>, <rows>
// rows"), the groups row with a new group of two sub-groups made in the
// editor ("scenario: networking group <title> with <a>+<b>"), one sub-group
// renamed from its card ("scenario: networking renamed <old> to <new>"), and
// the header's "logout" answered on the workspace's question ("scenario:
// signed out").
QCoro::Task<> useRelationshipSettings(ScenarioSteps steps);

}  // namespace runner_scenarios
