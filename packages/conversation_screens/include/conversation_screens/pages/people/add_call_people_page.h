#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>

#include "conversation_screens/pickers/colleague_picker_controller.h"
#include "shared/screens/base_state.h"

namespace conversation {

class ColleaguePickerBody;
class PickerActionButton;

// Picks colleagues to invite into a running call; those already in it are
// listed but cannot be picked.
class AddCallPeopleController : public ColleaguePickerController {
    Q_OBJECT
public:
    QSet<QString> excludedSsoIds;

    bool isInCall(const ColleagueViewItem& item) const { return excludedSsoIds.contains(item.ssoId); }
    bool canAdd() const { return !selection.value().isEmpty(); }
    // The SSO ids of the selection, in pick order.
    QStringList selectedSsoIds() const;
};

// Closes with the picked SSO ids (a QStringList), or without a result.
class AddCallPeoplePage : public QWidget, public shared::BaseState<AddCallPeopleController> {
    Q_OBJECT
public:
    explicit AddCallPeoplePage(QSet<QString> excludedSsoIds, QWidget* parent = nullptr);
    ~AddCallPeoplePage() override;

    ColleaguePickerBody* body() const { return m_body; }
    PickerActionButton* addButton() const { return m_button; }

private:
    void _add();

    ColleaguePickerBody* m_body = nullptr;
    PickerActionButton* m_button = nullptr;
};

}  // namespace conversation
