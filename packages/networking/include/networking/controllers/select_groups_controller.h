#pragma once

#include <optional>

#include <QList>

#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"

namespace networking {

// The group selection's working state: its own copies of the groups, whose
// ticks carry the choice, and of the chips chosen so far.
struct GroupsViewItem {
    QList<GroupViewItem> groups;
    QList<GroupChipViewItem> selectedChips;
};

// The state of one group selection. It works on copies: the caller's chips
// and the groups controller's items stay as they are until the choice is
// confirmed, and a selection closed without confirming changes nothing.
// Chips are told apart by their group's id.
class SelectGroupsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    const std::optional<GroupsViewItem>& state() const { return m_state; }
    // The group at `index` of the state, to tick in place; then
    // updateSelectedGroups with it.
    GroupViewItem* groupAt(qsizetype index);

    // Sets the state once: every group ticked exactly when a chip has its
    // id, every sub-group exactly when a chip holds it.
    void initItems(const QList<GroupViewItem>& groups, const QList<GroupChipViewItem>& chosen);
    // A group made from the selection joins its list.
    void addGroup(const GroupViewItem& group);
    // Drops a chip: its group and sub-groups unticked, every chip of its id gone.
    void removeGroup(const GroupChipViewItem& chip);
    // Brings the chips in line with `group`, just ticked or unticked: its chip
    // is replaced in place, appended, or removed.
    void updateSelectedGroups(const GroupViewItem& group);
    // The confirmed choice: none when the state was never set.
    std::optional<QList<GroupChipViewItem>> result() const;

signals:
    void changed();

private:
    std::optional<GroupsViewItem> m_state;
};

}  // namespace networking
