/*
 * Lets the user pick several colleagues to add to a call and closes with their ids as the screen's
 * result; the page itself adds nobody. The controller holds the selection and the excluded ids,
 * the picker body shows the rows, and the button follows the selection through canAdd.
 */
#include "conversation_screens/pages/people/add_call_people_page.h"

#include <QVBoxLayout>

#include "conversation_screens/pickers/colleague_picker_body.h"
#include "conversation_screens/pickers/picker_frame.h"
#include "pickers/picker_screen.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"

namespace conversation {

QStringList AddCallPeopleController::selectedSsoIds() const {
    QStringList ids;
    for (const ColleagueViewItem& item : selected()) ids.append(item.ssoId);
    return ids;
}

AddCallPeoplePage::AddCallPeoplePage(QSet<QString> excludedSsoIds, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<AddCallPeopleController>(); }) {
    setObjectName(QStringLiteral("addCallPeoplePage"));
    initState();
    AddCallPeopleController* c = controller();
    // Set before the body is built, so the exclusions are in place by the time a row asks
    // isInCall.
    c->excludedSsoIds = std::move(excludedSsoIds);

    m_body = new ColleaguePickerBody(pickSeveralArgs(
        c, [c](const ColleagueViewItem& item) { return c->isInCall(item); }, QStringLiteral("call_in_call_label")));
    m_button = new PickerActionButton(shared::tr(QStringLiteral("call_add_action")), false, [this] { _add(); });
    // The button is created disabled; this rule ties it to the selection from here on.
    followRule(c->selection, m_button, [c] { return c->canAdd(); });
    // The same header on both layouts: the sheet of the desktop shows it too.
    buildPickerScreen(this, {shared::tr(QStringLiteral("call_add_people")), m_body, m_button, false, {}});
}

AddCallPeoplePage::~AddCallPeoplePage() { dispose(); }

void AddCallPeoplePage::_add() {
    shared::hideKeyboard(this);
    // The ids are collected before closing starts, while the controller is still there.
    closeScreen(this, controller()->selectedSsoIds());
}

}  // namespace conversation
