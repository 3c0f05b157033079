#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>

namespace networking {

// A directed edge of the connections graph, between two node keys.
struct GraphEdge {
    qint64 source = 0;
    qint64 destination = 0;
    bool operator==(const GraphEdge&) const = default;
};

// Keyed nodes and directed edges; two nodes with the same key are one node,
// and one source and destination keep a single edge. It only grows.
class ConnectionGraph {
public:
    // Each key not in the graph yet, in order; true when one was added.
    bool addNodes(const QList<qint64>& keys);
    // The edge, adding the nodes it needs; false when it was there already.
    bool addEdge(qint64 source, qint64 destination);

    const QList<qint64>& nodes() const { return m_nodes; }
    const QList<GraphEdge>& edges() const { return m_edges; }
    bool contains(qint64 key) const { return m_known.contains(key); }
    bool hasEdge(qint64 source, qint64 destination) const;

private:
    QList<qint64> m_nodes;
    QSet<qint64> m_known;
    QList<GraphEdge> m_edges;
};

// A force-directed layout of the Fruchterman-Reingold kind.
struct FruchtermanReingoldSettings {
    int iterations = 500;
    qreal repulsionRate = 10;
    qreal repulsionPercentage = 0.4;  // of the graph's extent: farther nodes do not push
    qreal attractionRate = 0.2;
    qreal clusterPadding = 15;  // between separate clusters
    qreal epsilon = 0.0001;     // the smallest distance taken
    bool shuffleNodes = true;   // before the first layout
};

struct LayoutRequest {
    QList<qint64> nodes;
    QList<GraphEdge> edges;        // edges naming a node outside `nodes` are left out
    QHash<qint64, QPointF> start;  // where nodes already are; the others start near a neighbour
    QHash<qint64, QSizeF> sizes;   // a node's box; missing is a point
    qreal unit = 90;               // the length an edge settles at, roughly
    quint32 seed = 1;              // the same request and seed give the same layout
};

// The centres of the nodes. A pure function of its arguments: safe on any
// thread, and run on a worker so that the view never waits for it.
QHash<qint64, QPointF> layOutGraph(const LayoutRequest& request, const FruchtermanReingoldSettings& settings);

}  // namespace networking
