#include "networking/pages/contacts/section_tree_model.h"

#include <functional>

#include "shared/framework/translations.h"

namespace networking {

void SectionTreeModel::build(SectionNode* into, const SectionPtr& section, int depth) {
    auto node = std::make_unique<SectionNode>();
    node->kind = SectionNode::Kind::section;
    node->section = section;
    node->parent = into;
    node->depth = depth;
    node->row = int(into->children.size());
    SectionNode* self = node.get();
    into->children.push_back(std::move(node));
    for (const SectionChild& child : section->children) {
        if (const auto* sub = std::get_if<SectionPtr>(&child)) {
            build(self, *sub, depth + 1);
            continue;
        }
        auto entry = std::make_unique<SectionNode>();
        entry->parent = self;
        entry->depth = depth + 1;
        entry->row = int(self->children.size());
        if (const auto* contact = std::get_if<ContactViewItem>(&child)) {
            entry->kind = SectionNode::Kind::contact;
            entry->contactRef = contact;
        } else {
            entry->kind = SectionNode::Kind::loadMore;
            entry->loadMore = std::get<CTAPtr>(child);
        }
        self->children.push_back(std::move(entry));
    }
}

void SectionTreeModel::setSections(const QList<SectionPtr>& sections) {
    beginResetModel();
    m_sections = sections;
    m_root.children.clear();
    for (const SectionPtr& section : sections) build(&m_root, section, 0);
    endResetModel();
}

QModelIndex SectionTreeModel::indexOf(const SectionPtr& section) const {
    for (const QModelIndex& index : sectionIndexes())
        if (nodeOf(index)->section == section) return index;
    return {};
}

void SectionTreeModel::rowSizesChanged(const QModelIndex& parent) {
    const int rows = rowCount(parent);
    if (rows > 0) emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {Qt::SizeHintRole});
}

QList<QModelIndex> SectionTreeModel::sectionIndexes() const {
    QList<QModelIndex> out;
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < rowCount(parent); ++row) {
            const QModelIndex child = index(row, 0, parent);
            if (nodeOf(child)->kind != SectionNode::Kind::section) continue;
            out.append(child);
            walk(child);
        }
    };
    walk({});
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
    if (!up || up == &m_root) return {};
    return createIndex(up->row, 0, const_cast<SectionNode*>(up));
}

int SectionTreeModel::rowCount(const QModelIndex& parent) const {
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
