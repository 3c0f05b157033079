#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

#include "networking/view_items/group_items.h"

namespace networking {

// One entry of the section tree as the view shows it: a section header (its
// children are the section's entries), a contact row or a load-more row.
struct SectionNode {
    enum class Kind { section, contact, loadMore };
    Kind kind = Kind::section;
    SectionPtr section;
    // A contact of the tree is its section's own entry, read at the node's
    // row (the parent node keeps the section alive, and the rows follow the
    // section's children); a list's contact is its entry, and the found
    // contacts own theirs.
    const ContactViewItem* contactRef = nullptr;
    std::shared_ptr<ContactViewItem> ownContact;
    CTAPtr loadMore;
    // What a contact row ends in: the tree's rows act as details rows.
    std::optional<ContactActionType> actionType = ContactActionType::details;
    SectionNode* parent = nullptr;
    int row = 0;
    int depth = 0;  // 0 for the fixed sections
    std::vector<std::unique_ptr<SectionNode>> children;
    const ContactViewItem& contact() const {
        if (contactRef) return *contactRef;
        if (ownContact) return *ownContact;
        return std::get<ContactViewItem>(parent->section->children.at(row));
    }
    // The row's laid-out texts, kept for the width they were made for.
    mutable int layoutWidth = -1;
    mutable QString elidedTitle;
    // What the view's row animations know the row and, for a section, its
    // opening by; made when first asked for.
    mutable QString rowKey;
    mutable QString openKey;
};

// The contacts tab's section tree as one item model: the fixed sections at
// the top, their groups, sub-groups, contacts and load-more rows below.
// setSections rebuilds it from the shared section objects; take() follows
// one change made in place, with work for the entries it names only.
class SectionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    void setSections(const QList<SectionPtr>& sections);
    const QList<SectionPtr>& sections() const { return m_sections; }
    // Inserts, removes or tells as changed the rows of the entries `change`
    // names, already changed in its section's children; a section not in the
    // tree is left alone.
    void take(const SectionChange& change);

    static const SectionNode* nodeOf(const QModelIndex& index) {
        return static_cast<const SectionNode*>(index.internalPointer());
    }
    // The index of the header of `section`, invalid when it is not in the tree.
    QModelIndex indexOf(const SectionPtr& section) const;
    // Every section header's index under `under` (the whole tree for none), parents before children.
    QList<QModelIndex> sectionIndexes(const QModelIndex& under = {}) const;
    // Tells the views that the heights of the rows under `parent` changed.
    void rowSizesChanged(const QModelIndex& parent);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // The node of `child`, entry `row` of the section of `parent`, with its own entries below it.
    std::unique_ptr<SectionNode> makeNode(SectionNode* parent, const SectionChild& child, int row);
    void forget(const SectionNode& node);
    QModelIndex indexOfNode(const SectionNode* node) const;
    const std::vector<std::unique_ptr<SectionNode>>& childrenOf(const QModelIndex& parent) const;

    QList<SectionPtr> m_sections;
    SectionNode m_root;
    QHash<const GroupParentViewItem*, SectionNode*> m_headers;  // every section's node, by its section
};

}  // namespace networking
