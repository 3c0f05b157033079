#include "networking/controllers/select_groups_controller.h"

#include <QSet>

#include "networking/view_items/group_selection.h"

namespace networking {

GroupViewItem* SelectGroupsController::groupAt(qsizetype index) {
    if (!m_state || index < 0 || index >= m_state->groups.size()) return nullptr;
    return &m_state->groups[index];
}

void SelectGroupsController::initItems(const QList<GroupViewItem>& groups, const QList<GroupChipViewItem>& chosen) {
    QSet<qint64> chipIds;
    QSet<qint64> subgroupIds;
    for (const GroupChipViewItem& chip : chosen) {
        chipIds.insert(chip.id);
        for (const SubGroupViewItem& sub : chip.subgroups) subgroupIds.insert(sub.id);
    }
    GroupsViewItem state;
    state.groups = groups;
    for (GroupViewItem& group : state.groups) {
        group.isSelected = chipIds.contains(group.id);
        for (GroupViewItem& sub : group.subgroups) sub.isSelected = subgroupIds.contains(sub.id);
    }
    state.selectedChips = chosen;
    m_state = std::move(state);
    emit changed();
}

void SelectGroupsController::addGroup(const GroupViewItem& group) {
    if (m_state) m_state->groups.append(group);
    emit changed();
}

void SelectGroupsController::removeGroup(const GroupChipViewItem& chip) {
    if (m_state) {
        for (GroupViewItem& group : m_state->groups) {
            if (group.id != chip.id) continue;
            tickGroup(group, false);
            break;
        }
        m_state->selectedChips.removeIf([&chip](const GroupChipViewItem& c) { return c.id == chip.id; });
    }
    emit changed();
}

void SelectGroupsController::updateSelectedGroups(const GroupViewItem& group) {
    if (!m_state) return;
    QList<GroupChipViewItem>& chips = m_state->selectedChips;
    const auto matched =
        std::find_if(chips.begin(), chips.end(), [&group](const GroupChipViewItem& c) { return c.id == group.id; });
    if (group.isSelected) {
        const GroupChipViewItem chip = chipOfGroup(group);
        if (matched == chips.end())
            chips.append(chip);
        else
            *matched = chip;
    } else if (matched != chips.end()) {
        chips.erase(matched);
    }
    emit changed();
}

std::optional<QList<GroupChipViewItem>> SelectGroupsController::result() const {
    if (!m_state) return std::nullopt;
    return m_state->selectedChips;
}

}  // namespace networking
