#include "networking/view_items/group_selection.h"

#include <algorithm>

namespace networking {

QList<qint64> groupIdsOf(const QList<GroupChipViewItem>& chips) {
    QList<qint64> ids;
    for (const GroupChipViewItem& chip : chips) {
        if (chip.subgroups.isEmpty()) {
            ids.append(chip.id);
            continue;
        }
        for (const SubGroupViewItem& sub : chip.subgroups) ids.append(sub.id);
    }
    return ids;
}

qsizetype groupChipsTotalLength(const QList<GroupChipViewItem>& chips) {
    qsizetype total = 0;
    for (const GroupChipViewItem& chip : chips) total += 1 + chip.subgroups.size();
    return total;
}

void tickGroup(GroupViewItem& group, bool ticked) {
    group.isSelected = ticked;
    if (ticked) return;
    for (GroupViewItem& sub : group.subgroups) sub.isSelected = false;
}

void tickSubgroup(GroupViewItem& group, qint64 subgroupId, bool ticked) {
    for (GroupViewItem& sub : group.subgroups)
        if (sub.id == subgroupId) sub.isSelected = ticked;
    if (ticked && !group.isSelected) group.isSelected = true;
}

GroupChipViewItem chipOfGroup(const GroupViewItem& group) {
    GroupChipViewItem chip;
    chip.title = group.title;
    chip.id = group.id;
    for (const GroupViewItem& sub : group.subgroups) {
        if (!sub.isSelected) continue;
        SubGroupViewItem item;
        item.id = sub.id;
        item.title = sub.title;
        chip.subgroups.append(item);
    }
    return chip;
}

QList<ChipViewItem> chipsByTitleLength(const QList<ChipViewItem>& chips) {
    QList<ChipViewItem> sorted = chips;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ChipViewItem& a, const ChipViewItem& b) { return a.title.size() > b.title.size(); });
    return sorted;
}

void toggleTagSelection(QList<ChipViewItem>& selection, const ChipViewItem& chip) {
    if (chip.isSelected) {
        selection.append(chip);
        return;
    }
    selection.removeIf([&chip](const ChipViewItem& c) { return c.id == chip.id; });
}

}  // namespace networking
