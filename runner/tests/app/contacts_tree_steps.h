#pragma once

#include <QModelIndex>
#include <QString>
#include <QTest>

#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/section_tree_model.h"

namespace runner_scenarios {

// The contacts tab's section tree as a person reads and taps it.

// The header of the section or group titled or keyed `title`; invalid when
// the tree shows none.
inline QModelIndex sectionHeader(networking::SectionTreeView* tree, const QString& title) {
    for (const QModelIndex& index : tree->sectionModel()->sectionIndexes()) {
        const auto* node = networking::SectionTreeModel::nodeOf(index);
        if (node->section->groupTitle == title || node->section->title == title) return index;
    }
    return {};
}

// The row of the contact named `firstName` under `group`; invalid when none.
inline QModelIndex contactRow(networking::SectionTreeView* tree, const QModelIndex& group, const QString& firstName) {
    for (int row = 0; row < tree->model()->rowCount(group); ++row) {
        const QModelIndex child = tree->model()->index(row, 0, group);
        const auto* node = networking::SectionTreeModel::nodeOf(child);
        if (node->kind == networking::SectionNode::Kind::contact && node->contact().firstName == firstName)
            return child;
    }
    return {};
}

// The load-more row of the group at `group`, invalid when it has none.
inline QModelIndex loadMoreOf(networking::SectionTreeView* tree, const QModelIndex& group) {
    for (int row = 0; row < tree->model()->rowCount(group); ++row) {
        const QModelIndex child = tree->model()->index(row, 0, group);
        if (networking::SectionTreeModel::nodeOf(child)->kind == networking::SectionNode::Kind::loadMore) return child;
    }
    return {};
}

// Whether the block at `index` is open and its rows have come: a row still
// growing is not yet where a person would tap it.
inline bool isOpenAtRest(networking::SectionTreeView* tree, const QModelIndex& index) {
    return tree && tree->isExpanded(index) && tree->isResting();
}

// Taps the row at `index` as a person does, after scrolling it into view.
inline void tapRow(networking::SectionTreeView* tree, const QModelIndex& index) {
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

}  // namespace runner_scenarios
