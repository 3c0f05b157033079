/*
 * Presents nested sections, contacts and load-more entries to a Qt item view as a tree of nodes.
 * setSections rebuilds the tree, while take applies a single change to one section whose children
 * list has already been updated. An index carries a plain pointer to its node, which is owned by
 * the parent's children vector. Nodes also store their own row number, so going up the tree needs
 * no search, but rows must be renumbered after an insertion or removal. m_headers leads from a
 * section to its node and must never keep a node that is gone.
 */
#include "networking/pages/contacts/section_tree_model.h"

#include <functional>

#include "shared/framework/translations.h"

namespace networking {

// Builds the node and, for a section, its whole subtree by calling itself. The parent must not be
// null; children of m_root get depth 0.
std::unique_ptr<SectionNode> SectionTreeModel::makeNode(SectionNode* parent, const SectionChild& child, int row) {
    auto node = std::make_unique<SectionNode>();
    node->parent = parent;
    node->row = row;
    node->depth = parent == &m_root ? 0 : parent->depth + 1;
    if (const auto* section = std::get_if<SectionPtr>(&child)) {
        node->kind = SectionNode::Kind::section;
        node->section = *section;
        // The node's address can be stored because the unique_ptr may move between vectors while
        // the node itself stays in place.
        m_headers.insert(section->get(), node.get());
        const QList<SectionChild>& entries = (*section)->children;
        node->children.reserve(size_t(entries.size()));
        for (qsizetype i = 0; i < entries.size(); ++i)
            node->children.push_back(makeNode(node.get(), entries.at(i), int(i)));
    } else if (std::holds_alternative<ContactViewItem>(child)) {
        node->kind = SectionNode::Kind::contact;
    } else {
        node->kind = SectionNode::Kind::loadMore;
        node->loadMore = std::get<CTAPtr>(child);
    }
    return node;
}

// Takes the section and the sections nested in it out of m_headers. It must run before the nodes
// are destroyed, or the map would keep dangling pointers.
void SectionTreeModel::forget(const SectionNode& node) {
    if (node.kind != SectionNode::Kind::section) return;
    m_headers.remove(node.section.get());
    for (const auto& child : node.children) forget(*child);
}

void SectionTreeModel::setSections(const QList<SectionPtr>& sections) {
    beginResetModel();
    m_sections = sections;
    // Nodes and map are emptied together, since the map's values point at those nodes.
    m_root.children.clear();
    m_headers.clear();
    for (const SectionPtr& section : sections)
        m_root.children.push_back(makeNode(&m_root, section, int(m_root.children.size())));
    endResetModel();
}

// Null and the root both give the invalid index, which is how Qt names the top level.
QModelIndex SectionTreeModel::indexOfNode(const SectionNode* node) const {
    return node && node != &m_root ? createIndex(node->row, 0, const_cast<SectionNode*>(node)) : QModelIndex();
}

void SectionTreeModel::take(const SectionChange& change) {
    // A change for a section that is not in the tree is ignored.
    SectionNode* node = change.section ? m_headers.value(change.section.get()) : nullptr;
    if (!node) return;
    const QModelIndex parent = indexOfNode(node);
    auto& rows = node->children;
    const int from = int(change.from);
    const int count = int(change.count);
    // Rewrites the stored row numbers from the given position on; indexOfNode and parent build
    // their indexes from them.
    const auto numberFrom = [&rows](size_t first) {
        for (size_t i = first; i < rows.size(); ++i) rows[i]->row = int(i);
    };
    switch (change.kind) {
        case SectionChange::Kind::inserted: {
            // A position equal to the number of rows is allowed and appends; other ranges that do
            // not fit are dropped before the view hears of them.
            if (count <= 0 || from < 0 || from > int(rows.size())) return;
            const QList<SectionChild>& entries = node->section->children;
            std::vector<std::unique_ptr<SectionNode>> made;
            made.reserve(size_t(count));
            // Read at their final places in the updated list: with from 20 and count 10, entries
            // 20 to 29 become new nodes and the old row 20 moves to 30.
            for (int i = from; i < from + count; ++i) made.push_back(makeNode(node, entries.at(i), i));
            beginInsertRows(parent, from, from + count - 1);
            rows.insert(rows.begin() + from, std::make_move_iterator(made.begin()),
                        std::make_move_iterator(made.end()));
            numberFrom(size_t(from + count));  // the load-more row and the sub-sections after the page
            endInsertRows();
            return;
        }
        case SectionChange::Kind::removed: {
            if (count <= 0 || from < 0 || from + count > int(rows.size())) return;
            beginRemoveRows(parent, from, from + count - 1);
            for (int i = from; i < from + count; ++i) forget(*rows[size_t(i)]);
            rows.erase(rows.begin() + from, rows.begin() + from + count);
            // Done before endRemoveRows, because views may ask for indexes as soon as that call
            // tells them.
            numberFrom(size_t(from));
            endRemoveRows();
            return;
        }
        case SectionChange::Kind::changed: {
            if (count <= 0 || from < 0 || from + count > int(rows.size())) return;
            // Dropping the stored width makes the delegate cut the title again from the new text.
            for (int i = from; i < from + count; ++i) rows[size_t(i)]->layoutWidth = -1;
            emit dataChanged(index(from, 0, parent), index(from + count - 1, 0, parent));
            return;
        }
        case SectionChange::Kind::header:
            node->layoutWidth = -1;
            emit dataChanged(parent, parent);
            return;
    }
}

// A null or unknown section gives the invalid index.
QModelIndex SectionTreeModel::indexOf(const SectionPtr& section) const {
    return section ? indexOfNode(m_headers.value(section.get())) : QModelIndex();
}

void SectionTreeModel::rowSizesChanged(const QModelIndex& parent) {
    const int rows = rowCount(parent);
    // An empty parent has no first and last row to name, so nothing is emitted. The role tells
    // listeners that the sizes changed and not the content.
    if (rows > 0) emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {Qt::SizeHintRole});
}

// Lists sections depth first, each ahead of its own sub-sections, without the one passed in. That
// index must be invalid, for the whole tree, or belong to a section, since its section is read
// unchecked.
QList<QModelIndex> SectionTreeModel::sectionIndexes(const QModelIndex& under) const {
    QList<QModelIndex> out;
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        // A section's sub-sections follow its contacts and load-more row: those are not walked.
        const int first = parent.isValid() ? int(nodeOf(parent)->section->subsectionsFrom()) : 0;
        for (int row = first; row < rowCount(parent); ++row) {
            const QModelIndex child = index(row, 0, parent);
            if (nodeOf(child)->kind != SectionNode::Kind::section) continue;
            out.append(child);
            walk(child);
        }
    };
    walk(under);
    return out;
}

const std::vector<std::unique_ptr<SectionNode>>& SectionTreeModel::childrenOf(const QModelIndex& parent) const {
    return parent.isValid() ? nodeOf(parent)->children : m_root.children;
}

QModelIndex SectionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& children = childrenOf(parent);
    if (column != 0 || row < 0 || row >= int(children.size())) return {};
    return createIndex(row, 0, children[size_t(row)].get());
}

QModelIndex SectionTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const SectionNode* up = nodeOf(child)->parent;
    // Children of the root report no parent, as the root itself is never shown as a row.
    if (!up || up == &m_root) return {};
    return createIndex(up->row, 0, const_cast<SectionNode*>(up));
}

int SectionTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only the first column has children.
    if (parent.column() > 0) return 0;
    return int(childrenOf(parent).size());
}

QVariant SectionTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const SectionNode* node = nodeOf(index);
    switch (node->kind) {
        case SectionNode::Kind::section:
            return node->depth == 0 ? shared::tr(node->section->title) : node->section->title;
        case SectionNode::Kind::contact: return node->contact().getFullName();
        case SectionNode::Kind::loadMore: return shared::tr(QStringLiteral("load_more"));
    }
    return {};
}

}  // namespace networking
