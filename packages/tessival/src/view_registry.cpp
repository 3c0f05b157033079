/*
 * Keeps the known views in three maps, for windows, dialogs and pop-ups, each with entries by id
 * and a list of ids in order of first registration. Lookups that span the kinds try the maps in
 * that order. Parent ids stored in the entries are followed upwards for chains and downwards for
 * descendants, with checks that end a walk when the links form a cycle.
 */
#include "tessival/view_registry.h"

namespace tessival {

ViewRegistry::Map& ViewRegistry::mapOf(Kind kind) {
    switch (kind) {
        case Kind::window: return m_windows;
        case Kind::dialog: return m_dialogs;
        case Kind::popup: break;
    }
    return m_popups;
}

void ViewRegistry::add(Kind kind, qint64 id, ViewEntry entry) {
    Map& map = mapOf(kind);
    // Adding a known id again replaces its entry but keeps its place in the order, so no id is
    // listed twice.
    if (!map.entries.count(id)) map.order.append(id);
    map.entries[id] = std::move(entry);
}

bool ViewRegistry::remove(qint64 id) {
    for (Map* map : {&m_windows, &m_dialogs, &m_popups}) {
        if (map->entries.erase(id)) {
            map->order.removeAll(id);
            return true;
        }
    }
    return false;
}

const ViewEntry* ViewRegistry::find(qint64 id) const {
    for (const Map* map : {&m_windows, &m_dialogs, &m_popups}) {
        auto it = map->entries.find(id);
        if (it != map->entries.end()) return &it->second;
    }
    return nullptr;
}

bool ViewRegistry::isModalDialog(qint64 id) const {
    auto it = m_dialogs.entries.find(id);
    return it != m_dialogs.entries.end() && it->second.isModal;
}

std::optional<qint64> ViewRegistry::windowParentId(qint64 id) const {
    auto it = m_windows.entries.find(id);
    // An unknown window and a window without a parent both give nullopt.
    return it == m_windows.entries.end() ? std::nullopt : it->second.parentId;
}

QList<qint64> ViewRegistry::childrenOf(const Map& map, qint64 parent) {
    QList<qint64> ids;
    for (qint64 id : map.order)
        if (map.entries.at(id).parentId == parent) ids.append(id);
    return ids;
}

QList<qint64> ViewRegistry::parentWindowChain(qint64 id) const {
    QList<qint64> chain;
    // Nearest parent first: if 4 has parent 3 and 3 has parent 1, the chain of 4 is 3, 1.
    for (auto parent = windowParentId(id); parent && !chain.contains(*parent); parent = windowParentId(*parent))
        chain.append(*parent);
    return chain;
}

QList<qint64> ViewRegistry::parentDialogChain(qint64 id) const {
    QList<qint64> chain;
    for (qint64 at = id;;) {
        auto it = m_dialogs.entries.find(at);
        if (it == m_dialogs.entries.end() || !it->second.parentId) break;
        const qint64 parent = *it->second.parentId;
        if (!isDialog(parent) || chain.contains(parent)) break;
        chain.append(parent);
        at = parent;
    }
    return chain;
}

QList<qint64> ViewRegistry::descendantWindowIdsDeepestFirst(qint64 root) const {
    QList<qint64> result;
    std::function<void(qint64)> visit = [&](qint64 id) {
        for (qint64 child : directChildWindowIds(id)) {
            if (child == root || result.contains(child)) continue;  // a cycle ends here
            visit(child);
            // Appended after its own children: if 1 has children 2 and 5, and 2 has child 3, the
            // result is 3, 2, 5.
            result.append(child);
        }
    };
    visit(root);
    return result;
}

}  // namespace tessival
