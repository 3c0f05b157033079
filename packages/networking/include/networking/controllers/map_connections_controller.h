#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QSet>

#include "domain/modules/contacts/entities/connection_entity.h"
#include "networking/view_items/section_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The state of one contact's connections map. The map starts with its two
// roots shown; every other node stays hidden until a shown node that links
// to it is unfolded. A graph node is keyed by the id of its record.
class MapConnectionsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using OnNodes = std::function<void(const QList<qint64>& nodes)>;

    using BaseGetXController::BaseGetXController;

    shared::Rx<QSet<qint64>> visibleIds;
    shared::Rx<bool> loading{false};
    // A node to the items of the nodes it links to, in link order.
    shared::Rx<QHash<qint64, QList<NodeViewItem>>> links;
    shared::RxList<qint64> nodes;
    shared::RxList<NodeViewItem> nodeItems;

    // Loads the contact's connections under "getConnections" and fills every
    // member; `onNodes` gets the graph nodes, the records that have an id, in
    // the order received. A failure only ends the loading.
    void initItems(qint64 contactId, OnNodes onNodes);
    // What a load does with the connections it received.
    void applyConnections(const QList<domain::ConnectionEntity>& connections, const OnNodes& onNodes);
    void setLoading(bool value);

    // The node's linked items that are not shown yet, in link order.
    QList<NodeViewItem> getRelatedContacts(qint64 node) const;
    // How many of the node's linked items are not shown yet.
    int getEdges(qint64 node) const;
    // True when none of the node's linked items is hidden.
    bool haveEdges(qint64 node) const;
    // The first node item with this id, null when none.
    const NodeViewItem* itemOf(qint64 id) const;
};

}  // namespace networking
