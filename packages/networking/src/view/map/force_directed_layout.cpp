/*
 * Keeps a graph of keys and directed edges without duplicates, and turns such a graph into one
 * point per node by simulating forces. The layout gives each key an index into a single body
 * array, and links, neighbours and cluster parents all refer to bodies by that index, so the array
 * must not be reordered. Positions start from the request or from a generator seeded by it, then
 * each step adds up repulsion and attraction before moving anything. Once the steps are done,
 * unconnected clusters are lined up.
 */
#include "networking/view/map/force_directed_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include <QRectF>

namespace networking {

// The set answers whether a key is known while the list keeps first-seen order, so both must
// change together. Adding {3, 3, 5} to an empty graph appends 3 and 5 and returns true; adding it
// again returns false.
bool ConnectionGraph::addNodes(const QList<qint64>& keys) {
    bool added = false;
    for (qint64 key : keys) {
        if (m_known.contains(key)) continue;
        m_known.insert(key);
        m_nodes.append(key);
        added = true;
    }
    return added;
}

// Both ends become nodes even when the edge is already there, and the result speaks only of the
// edge. Direction counts, so 1 to 2 and 2 to 1 are two edges.
bool ConnectionGraph::addEdge(qint64 source, qint64 destination) {
    addNodes({source, destination});
    if (hasEdge(source, destination)) return false;
    m_edges.append({source, destination});
    return true;
}

bool ConnectionGraph::hasEdge(qint64 source, qint64 destination) const {
    return std::any_of(m_edges.cbegin(), m_edges.cend(),
                       [&](const GraphEdge& edge) { return edge.source == source && edge.destination == destination; });
}

namespace {

// dx and dy hold the force summed up within one step, not a velocity carried from step to step.
struct LayoutBody {
    qint64 key = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    double radius = 0;
};

// Finds the body that is its own parent, pointing each visited entry at its grandparent on the way
// so later searches are shorter. With 0→1→2→3, a search from 0 leaves 0→2 and returns 3.
int findClusterRoot(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// Separate clusters side by side, in the order of their first node, with
// the padding between their boxes; a single cluster stays where it is.
void packLayoutClusters(std::vector<LayoutBody>& bodies, const std::vector<std::pair<int, int>>& links,
                        double padding) {
    std::vector<int> parent(bodies.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Joining two bodies that already share a root writes the root onto itself, so repeated links
    // and cycles do no harm.
    for (const auto& [a, b] : links) parent[size_t(findClusterRoot(parent, a))] = findClusterRoot(parent, b);
    QList<int> roots;
    QHash<int, QRectF> boxes;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const int root = findClusterRoot(parent, int(i));
        const LayoutBody& body = bodies[i];
        const QRectF box(body.x - body.radius, body.y - body.radius, 2 * body.radius, 2 * body.radius);
        // The list keeps the order in which clusters first appear, which a QHash would not.
        if (!boxes.contains(root)) {
            roots.append(root);
            boxes.insert(root, box);
        } else {
            boxes[root] |= box;
        }
    }
    if (roots.size() < 2) return;
    double left = boxes.value(roots.first()).left();
    const double middle = boxes.value(roots.first()).center().y();
    QHash<int, QPointF> shift;
    for (int root : roots) {
        const QRectF box = boxes.value(root);
        // The first cluster gets a zero shift. If its box starts at -50 and is 100 wide, with
        // padding 40, the next must start at 90, so a box starting at 10 moves by 80. Vertical
        // centres are brought to that of the first.
        shift.insert(root, QPointF(left - box.left(), middle - box.center().y()));
        left += box.width() + padding;
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        const QPointF by = shift.value(findClusterRoot(parent, int(i)));
        bodies[i].x += by.x();
        bodies[i].y += by.y();
    }
}

}  // namespace

QHash<qint64, QPointF> layOutGraph(const LayoutRequest& request, const FruchtermanReingoldSettings& settings) {
    std::mt19937 random(request.seed);
    std::vector<LayoutBody> bodies;
    bodies.reserve(size_t(request.nodes.size()));
    QHash<qint64, int> at;
    for (qint64 key : request.nodes) {
        if (at.contains(key)) continue;
        at.insert(key, int(bodies.size()));
        const QSizeF size = request.sizes.value(key);
        bodies.push_back({key, 0, 0, 0, 0, std::max(size.width(), size.height()) / 2});
    }
    if (bodies.empty()) return {};

    std::vector<std::pair<int, int>> links;
    QList<QList<int>> neighbours(qsizetype(bodies.size()));
    for (const GraphEdge& edge : request.edges) {
        const auto source = at.constFind(edge.source);
        const auto destination = at.constFind(edge.destination);
        // Edges with an end outside the node list, and edges from a node to itself, exert no
        // force.
        if (source == at.cend() || destination == at.cend() || *source == *destination) continue;
        links.emplace_back(*source, *destination);
        neighbours[*source].append(*destination);
        neighbours[*destination].append(*source);
    }

    const double unit = std::max(1.0, double(request.unit));
    // The area grows with the node count, leaving about one unit square each: 16 nodes at unit 100
    // start within a square of side 400.
    const double side = unit * std::sqrt(double(bodies.size()));
    std::uniform_real_distribution<double> anywhere(-side / 2, side / 2);
    std::uniform_real_distribution<double> near(-unit / 2, unit / 2);
    std::vector<bool> placed(bodies.size(), false);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const auto start = request.start.constFind(bodies[i].key);
        if (start == request.start.cend()) continue;
        bodies[i].x = start->x();
        bodies[i].y = start->y();
        placed[i] = true;
    }
    // A new node starts beside a placed neighbour, so that it grows out of it.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (placed[i]) continue;
        const QList<int>& around = neighbours[qsizetype(i)];
        // Nodes placed earlier in this same loop count as anchors too, so a chain of new nodes can
        // grow link by link.
        const auto anchor =
            std::find_if(around.cbegin(), around.cend(), [&](int other) { return placed[size_t(other)]; });
        if (anchor != around.cend()) {
            bodies[i].x = bodies[size_t(*anchor)].x + near(random);
            bodies[i].y = bodies[size_t(*anchor)].y + near(random);
        } else {
            bodies[i].x = anywhere(random);
            bodies[i].y = anywhere(random);
        }
        placed[i] = true;
    }

    std::vector<int> order(bodies.size());
    std::iota(order.begin(), order.end(), 0);
    // Shuffling draws from the generator after the start positions, so switching it on does not
    // change where nodes begin.
    if (settings.shuffleNodes) std::shuffle(order.begin(), order.end(), random);

    // The forces balance where repulsionRate k^2 / d = attractionRate d^2 / k:
    // k is chosen so that an edge settles at about `unit`.
    const double balance = std::cbrt(settings.repulsionRate / std::max(settings.attractionRate, 1e-9));
    // With rates 8 and 1 the balance is 2 and k is half a unit, which puts the resting distance 2k
    // at one unit. The lower bounds prevent division by zero.
    const double k = unit / std::max(balance, 1e-9);
    const double repulsion = settings.repulsionRate * k * k;
    const double attraction = settings.attractionRate / k;
    const double epsilon = std::max(settings.epsilon, 1e-12);
    const int iterations = std::max(0, settings.iterations);

    for (int step = 0; step < iterations; ++step) {
        double minX = bodies[0].x, maxX = minX, minY = bodies[0].y, maxY = minY;
        for (LayoutBody& body : bodies) {
            body.dx = body.dy = 0;
            minX = std::min(minX, body.x);
            maxX = std::max(maxX, body.x);
            minY = std::min(minY, body.y);
            maxY = std::max(maxY, body.y);
        }
        // Never below the starting side, so the reach and the step limit don't collapse when all
        // bodies sit close together.
        const double extent = std::max({maxX - minX, maxY - minY, side});
        const double range = settings.repulsionPercentage * extent + 2 * unit;
        const double range2 = range * range;
        // The largest move allowed, falling linearly: at extent 1000 and 50 iterations it is 100
        // in the first step and 2 in the last.
        const double temperature = extent / 10 * (1.0 - double(step) / iterations);

        // Visits each pair once and applies equal and opposite pushes, so the cost grows with the
        // square of the node count.
        for (size_t a = 0; a < order.size(); ++a) {
            LayoutBody& one = bodies[size_t(order[a])];
            for (size_t b = a + 1; b < order.size(); ++b) {
                LayoutBody& other = bodies[size_t(order[b])];
                double x = one.x - other.x;
                double y = one.y - other.y;
                double d2 = x * x + y * y;
                if (d2 > range2) continue;
                if (d2 < epsilon * epsilon) {
                    // On top of each other: push apart along a fixed direction.
                    x = epsilon;
                    y = 0;
                    d2 = epsilon * epsilon;
                }
                const double d = std::sqrt(d2);
                // Measured between the circles' edges but at least a quarter of the centre
                // distance, so overlapping bodies still repel: centres 40 apart with radii of 30
                // give 10 instead of -20.
                const double gap = std::max(d - one.radius - other.radius, d * 0.25);
                const double push = repulsion / std::max(gap, epsilon) / d;
                one.dx += x * push;
                one.dy += y * push;
                other.dx -= x * push;
                other.dy -= y * push;
            }
        }
        for (const auto& [s, t] : links) {
            LayoutBody& one = bodies[size_t(s)];
            LayoutBody& other = bodies[size_t(t)];
            const double x = one.x - other.x;
            const double y = one.y - other.y;
            const double d = std::max(std::sqrt(x * x + y * y), epsilon);
            const double pull = attraction * d;  // attractionRate d^2 / k along the unit vector
            one.dx -= x * pull;
            one.dy -= y * pull;
            other.dx += x * pull;
            other.dy += y * pull;
        }
        for (LayoutBody& body : bodies) {
            const double length = std::sqrt(body.dx * body.dx + body.dy * body.dy);
            // Without a force there is no direction, and dividing by a zero length would spoil the
            // position.
            if (length < epsilon) continue;
            const double move = std::min(length, temperature);
            body.x += body.dx / length * move;
            body.y += body.dy / length * move;
        }
    }

    packLayoutClusters(bodies, links, settings.clusterPadding);
    QHash<qint64, QPointF> out;
    out.reserve(qsizetype(bodies.size()));
    for (const LayoutBody& body : bodies) out.insert(body.key, QPointF(body.x, body.y));
    return out;
}

}  // namespace networking
