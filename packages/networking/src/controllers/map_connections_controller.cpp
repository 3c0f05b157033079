/*
 * Turns a flat list of connections into the observable state of a graph: node ids, visible ids,
 * links per node and display items. initItems requests the list and hands a successful answer to
 * applyConnections, which fills the state in a fixed order, because getRelatedContacts reads
 * visibleIds and links while the display items are being made. The lookup methods read that same
 * state afterwards.
 */
#include "networking/controllers/map_connections_controller.h"

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/util/enums.h"

namespace networking {

namespace {

// Makes the item for a linked id, taking its name from the same list of connections. An id that is
// not in the list, or whose entry has no name, gets the placeholder text.
NodeViewItem connectionLinkItem(qint64 id, const QList<domain::ConnectionEntity>& connections) {
    NodeViewItem item;
    item.node = id;
    item.id = id;
    for (const domain::ConnectionEntity& entry : connections) {
        // The entry's id is optional; one without a value never equals a plain id and is passed
        // over.
        if (entry.id != id) continue;
        if (entry.name && !entry.name->isEmpty()) item.name = *entry.name;
        break;
    }
    if (item.name.isEmpty()) item.name = QStringLiteral("marks");
    return item;
}

// Maps the domain enum case by case to the networking enum that wireValue takes. A value outside
// the three cases gives an empty string.
QString connectionTypeText(domain::ConnectionType type) {
    switch (type) {
        case domain::ConnectionType::lead: return wireValue(ConnectionType::lead);
        case domain::ConnectionType::contact: return wireValue(ConnectionType::contact);
        case domain::ConnectionType::opportunity: return wireValue(ConnectionType::opportunity);
    }
    return {};
}

}  // namespace

void MapConnectionsController::initItems(qint64 contactId, OnNodes onNodes) {
    setLoading(true);
    launchUseCase<QList<domain::ConnectionEntity>, domain::GetConnectionsParams>(
        getUseCase<domain::GetConnectionsUseCase>(), {contactId}, {QStringLiteral("getConnections")},
        [this, onNodes = std::move(onNodes)](const common::Result<QList<domain::ConnectionEntity>>& result) {
            // A failure only ends the loading state; the graph of an earlier answer stays.
            if (result.isLeft()) {
                setLoading(false);
                return;
            }
            applyConnections(result.right(), onNodes);
        });
}

void MapConnectionsController::applyConnections(const QList<domain::ConnectionEntity>& connections,
                                                const OnNodes& onNodes) {
    // The two roots; a list of one entry has only the first, and nothing
    // past the list is read.
    if (!connections.isEmpty()) {
        // A root without an id counts as 1 in first place and as 2 in second. Ids 7 and 9 give the
        // set {7, 9}.
        QSet<qint64> roots{connections[0].id.value_or(1)};
        if (connections.size() > 1) roots.insert(connections[1].id.value_or(2));
        visibleIds.set(std::move(roots));
    }

    QList<qint64> graphNodes;
    // Entries without an id do not become nodes. The list order is kept, since the first id
    // decides the root below.
    for (const domain::ConnectionEntity& entry : connections)
        if (entry.id) graphNodes.append(*entry.id);
    nodes.set(graphNodes);
    // The callback runs before links and nodeItems are replaced, so it must rely on the ids it is
    // given, not on those two.
    if (onNodes) onNodes(graphNodes);

    QHash<qint64, QList<NodeViewItem>> linked;
    for (const domain::ConnectionEntity& entry : connections) {
        if (!entry.id) continue;
        QList<NodeViewItem> items;
        items.reserve(entry.linkIds.size());
        for (qint64 link : entry.linkIds) items.append(connectionLinkItem(link, connections));
        // Should two entries share an id, the links of the later one replace those of the earlier.
        linked.insert(*entry.id, std::move(items));
    }
    links.set(std::move(linked));

    const std::optional<qint64> firstKey = graphNodes.isEmpty() ? std::nullopt : std::optional(graphNodes.first());
    QList<NodeViewItem> items;
    items.reserve(connections.size());
    for (const domain::ConnectionEntity& entry : connections) {
        NodeViewItem item;
        item.node = entry.id.value_or(0);
        item.id = entry.id.value_or(0);
        // Without any id in the list firstKey is empty, and no item is marked as root.
        item.isRoot = firstKey && item.node == *firstKey;
        item.name = entry.name && !entry.name->isEmpty() ? *entry.name : QStringLiteral("AD");
        item.phone = entry.phone.value_or(QString());
        item.connectionType = connectionTypeText(entry.connectinType);
        // Reads the links and visibleIds set above; made earlier, the items would carry the
        // contacts of the previous graph.
        item.contacts = getRelatedContacts(item.node);
        items.append(std::move(item));
    }
    nodeItems.set(std::move(items));
    setLoading(false);
}

void MapConnectionsController::setLoading(bool value) {
    // Told even when it does not change: the page rebuilds on every call.
    loading.update([value](bool& flag) { flag = value; });
}

// Gives the links of a node that are not already visible as roots. With visible ids {7, 9} and
// links 9, 12 and 15, node 7 gives 12 and 15. An unknown node gives an empty list.
QList<NodeViewItem> MapConnectionsController::getRelatedContacts(qint64 node) const {
    QList<NodeViewItem> out;
    const auto found = links.value().constFind(node);
    if (found == links.value().cend()) return out;
    for (const NodeViewItem& item : *found)
        if (!visibleIds.value().contains(item.id)) out.append(item);
    return out;
}

int MapConnectionsController::getEdges(qint64 node) const { return int(getRelatedContacts(node).size()); }

bool MapConnectionsController::haveEdges(qint64 node) const { return getEdges(node) == 0; }

// The pointer refers into nodeItems, so it must not be kept past the next applyConnections, which
// replaces that list. It is null when no item has the id.
const NodeViewItem* MapConnectionsController::itemOf(qint64 id) const {
    for (const NodeViewItem& item : nodeItems.value())
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace networking
