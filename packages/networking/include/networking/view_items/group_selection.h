#pragma once

#include <optional>

#include <QList>

#include "networking/view_items/view_items.h"

namespace networking {

// The rules of choosing a contact's groups and tags, shared by the group
// selection, the group fields and the tag picker.

// The ids sent to the service for a group choice, chip by chip in order: a
// chip's chosen sub-groups when it has any, else the chip itself.
QList<qint64> groupIdsOf(const QList<GroupChipViewItem>& chips);

// The places a chip row needs: one per chip plus one per chosen sub-group.
qsizetype groupChipsTotalLength(const QList<GroupChipViewItem>& chips);

// A group's own tick: unticking it unticks all its sub-groups.
void tickGroup(GroupViewItem& group, bool ticked);
// A sub-group's tick: ticking one of an unchosen group chooses the group too;
// unticking the last leaves the group chosen.
void tickSubgroup(GroupViewItem& group, qint64 subgroupId, bool ticked);

// The chip that stands for `group` as it is ticked: its title and id, and
// its ticked sub-groups in order.
GroupChipViewItem chipOfGroup(const GroupViewItem& group);

// A copy of `chips` ordered by the length of their titles, longest first
// (equal lengths keep their order).
QList<ChipViewItem> chipsByTitleLength(const QList<ChipViewItem>& chips);

// The tag picker's choice after `chip` was toggled: a chip that became
// selected is appended, one that became unselected takes every chip of its
// id out.
void toggleTagSelection(QList<ChipViewItem>& selection, const ChipViewItem& chip);

}  // namespace networking
