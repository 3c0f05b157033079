#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "chat_window_drop_scenario.h"

namespace networking {
class MainPage;
}

namespace runner_scenarios {

// A new contact as a person adds one from the contacts tab: the All
// header's picker, its add button and "add_a_new_contact"; the names and
// the phone typed, a photo picked by typing its path into the file dialog
// and cropped ("scenario: networking add contact photo <yes|no>"); "next"
// to the new-relationship page ("scenario: networking add contact saved
// <name>"), a daily reminder and the Family group chosen there and saved;
// the relationship page that opens ("scenario: networking add contact
// relationship <name>, photo <yes|no>"), closed again with Escape; back on
// the contacts tab from the home tab, the Family group counts one more and
// its last page shows her ("scenario: networking add contact listed in
// Family, <before> to <after>, row <name|none>").
QCoro::Task<> addAContactWithAPhoto(ScenarioSteps& steps, QPointer<networking::MainPage> page);

}  // namespace runner_scenarios
