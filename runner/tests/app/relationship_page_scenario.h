#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class RelationshipPage;
}

namespace runner_scenarios {

// A contact's relationship page, opened by `tapRow` (a contact row with a
// photo): "scenario: networking relationship <name>, <n> tabs, photo <yes|no>";
// the notes typed into the details tab, a tag ticked in the tag picker and a
// group in the group selection, each confirmed with the sheets' buttons
// ("scenario: networking relationship changed"); the page closed with its
// back button and opened again, showing what was changed ("scenario:
// networking relationship reopened notes <text>, tags <titles>, groups
// <titles>, photo <yes|no>"). Hands back the reopened page.
QCoro::Task<QPointer<networking::RelationshipPage>> changeARelationship(ScenarioSteps& steps,
                                                                        std::function<void()> tapRow);

}  // namespace runner_scenarios
