/*
 * Draws a graph of nodes joined by edges and lets the user pan, tap, long-press and walk it with
 * the keyboard. A change to the graph queues a layout, a worker thread computes it from a copied
 * request, and the result comes back to the GUI thread, where an animation moves nodes and view
 * from their old places to the new. Places are in map coordinates, and adding the shared offset
 * gives widget coordinates for painting and hit tests alike. The node builder decides which keys
 * are drawn; a key for which it returns nothing stays in the graph but out of sight.
 */
#include "networking/view/map/connection_map_view.h"

#include <cmath>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QtConcurrent>

#include "networking/view/map/node_item_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace units = shared::units;

namespace {

constexpr int kMoveMs = 400;
const QColor kFocusRing = QColor(0xFD, 0x8C, 0x22);

}  // namespace

ConnectionMapView::ConnectionMapView(NodeBuilder builder, FruchtermanReingoldSettings settings, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)), m_settings(settings) {
    setObjectName(QStringLiteral("connectionMapView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_dragging || !m_pressedNode) return;
        // Set before the callbacks so that the release which follows is not taken for a tap as
        // well.
        m_longPressed = true;
        const qint64 key = *m_pressedNode;
        if (m_onLongPress) m_onLongPress(key);
        emit nodeLongPressed(key);
    });
    connect(&m_watcher, &QFutureWatcher<QHash<qint64, QPointF>>::finished, this, &ConnectionMapView::onLayoutDone);
    m_move.setStartValue(0.0);
    m_move.setEndValue(1.0);
    m_move.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { step(value.toReal()); });
    connect(&m_move, &QVariantAnimation::finished, this, [this] {
        // Lands exactly on the target. A new layout may have been queued during the move; then the
        // signal waits for that one.
        step(1.0);
        if (!isLayingOut()) emit layoutSettled();
    });
}

ConnectionMapView::~ConnectionMapView() {
    // The worker's answer has nowhere to go: wait for it rather than let it
    // finish into a deleted watcher.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void ConnectionMapView::addNodes(const QList<qint64>& keys) {
    if (m_graph.addNodes(keys)) refreshNodes();
}

void ConnectionMapView::addEdge(qint64 source, qint64 destination) {
    // Has to be read before addEdge, which may itself bring the end nodes into the graph.
    const bool newNodes = !m_graph.contains(source) || !m_graph.contains(destination);
    if (!m_graph.addEdge(source, destination) && !newNodes) return;
    m_drawn.clear();  // the edges changed: lay out again even when the nodes did not
    refreshNodes();
}

// Asks the builder again which nodes are drawn and lays out only when that list differs or was
// emptied by addEdge; otherwise a repaint is enough. Until its first layout is done a new node has
// no place, and painting skips it.
void ConnectionMapView::refreshNodes() {
    QList<qint64> drawn;
    for (qint64 key : m_graph.nodes())
        if (m_builder && m_builder(key)) drawn.append(key);
    if (drawn != m_drawn || m_drawn.isEmpty()) {
        m_drawn = std::move(drawn);
        if (!m_drawn.isEmpty()) scheduleLayout();
    }
    update();
}

// Takes effect once, when the next layout completes; after that jumpToNode is the way to centre a
// node.
void ConnectionMapView::setInitialNode(qint64 key) { m_initial = key; }

void ConnectionMapView::jumpToNode(qint64 key, bool animated) {
    m_centredNode = key;
    // The node's final place is not known yet, so the wish is kept for onLayoutDone.
    if (m_computing || m_layoutQueued) {
        m_centreAfterLayout = key;
        m_animateCentre = animated;
        return;
    }
    // A point's place on screen is its map place plus the offset. In a 400 by 300 widget, a node
    // at (50, -20) needs the offset (150, 170). m_to is preferred to m_place because the node may
    // still be moving.
    const QPointF target = QRectF(rect()).center() - m_to.value(key, placeOf(key));
    if (!animated || shared::motion::animationsDisabled()) {
        // All three are set because step works out m_offset from the other two; with m_offset
        // alone, a running move would overwrite it at its next tick.
        m_offset = m_offsetFrom = m_offsetTo = target;
        update();
        return;
    }
    // Nodes caught in the middle of a move go on from where they are now.
    m_from = m_place;
    m_offsetFrom = m_offset;
    m_offsetTo = target;
    // start() does nothing on a running animation, so it is stopped first.
    m_move.stop();
    m_move.setDuration(shared::motion::duration(kMoveMs));
    m_move.start();
}

// The node's square in widget coordinates at this moment, also during a move. Empty for a key that
// is not drawn, has no place yet or is refused by the builder.
std::optional<QRectF> ConnectionMapView::nodeRect(qint64 key) const {
    if (!m_drawn.contains(key) || !m_place.contains(key) || !m_builder) return std::nullopt;
    const std::optional<PaintedNode> node = m_builder(key);
    if (!node) return std::nullopt;
    const qreal side = sideOf(*node);
    const QPointF centre = m_place.value(key) + m_offset;
    return QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
}

// True from the first queued change until the nodes stand still, and also while an animated jump
// is under way.
bool ConnectionMapView::isLayingOut() const {
    return m_layoutQueued || m_computing || m_move.state() == QAbstractAnimation::Running;
}

void ConnectionMapView::scheduleLayout() {
    if (m_computing) {
        // One worker at a time: changes made while it runs are only noted, and onLayoutDone starts
        // over with them.
        m_layoutDirty = true;
        return;
    }
    if (m_layoutQueued) return;
    // Changes of one event (a tap adds several edges) make one layout.
    m_layoutQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutQueued = false;
        startLayout();
    });
}

void ConnectionMapView::startLayout() {
    if (m_drawn.isEmpty()) return;
    // The worker gets copies of everything it needs. The builder is called here, on the GUI
    // thread, and not from the worker.
    LayoutRequest request;
    request.nodes = m_drawn;
    request.edges = m_graph.edges();
    // The present places are the starting point, so a small change to the graph need not throw the
    // map about.
    request.start = m_place;
    request.unit = units::w(110);
    request.seed = m_seed++;
    for (qint64 key : m_drawn)
        if (const std::optional<PaintedNode> node = m_builder(key))
            request.sizes.insert(key, QSizeF(sideOf(*node), sideOf(*node)));
    m_computing = true;
    FruchtermanReingoldSettings settings = m_settings;
    // Only the first layout shuffles; later ones start from where the nodes are.
    settings.shuffleNodes = m_settings.shuffleNodes && m_layoutsDone == 0;
    m_watcher.setFuture(
        QtConcurrent::run([request = std::move(request), settings] { return layOutGraph(request, settings); }));
}

void ConnectionMapView::onLayoutDone() {
    m_computing = false;
    // The answer belongs to a graph that has changed since, so it is dropped. It does not count in
    // m_layoutsDone either, so the next run may still shuffle if none was accepted before.
    if (m_layoutDirty) {
        m_layoutDirty = false;
        startLayout();
        return;
    }
    QHash<qint64, QPointF> result = m_watcher.result();
    ++m_layoutsDone;
    // A node seen for the first time starts where it is laid out.
    for (auto it = result.cbegin(); it != result.cend(); ++it)
        if (!m_place.contains(it.key())) m_place.insert(it.key(), it.value());
    m_from = m_place;
    m_to = std::move(result);
    // With both ends equal the view stays still while the nodes move, unless one of the cases
    // below sets a new target.
    m_offsetFrom = m_offset;
    m_offsetTo = m_offset;
    bool animated = true;
    if (!m_centred && m_initial) {
        m_centred = true;
        m_centredNode = m_initial;
        m_offset = m_offsetFrom = m_offsetTo = QRectF(rect()).center() - m_to.value(*m_initial);
        animated = false;
    } else if (m_centreAfterLayout) {
        m_offsetTo = QRectF(rect()).center() - m_to.value(*m_centreAfterLayout);
        animated = m_animateCentre;
    }
    m_centreAfterLayout.reset();
    m_move.stop();
    // Without animation no finished signal comes, so the last step and layoutSettled are made
    // here. The first layout is one of these cases, as there is no earlier picture to move from.
    if (!animated || shared::motion::animationsDisabled() || m_layoutsDone == 1) {
        step(1.0);
        emit layoutSettled();
        return;
    }
    m_move.setDuration(shared::motion::duration(kMoveMs));
    m_move.start();
}

// Moves nodes and view by the same fraction: from (0, 0) to (100, 0), a progress of 0.25 gives
// (25, 0). A node missing from m_from takes its target as start and so does not move.
void ConnectionMapView::step(qreal progress) {
    for (auto it = m_to.cbegin(); it != m_to.cend(); ++it) {
        const QPointF from = m_from.value(it.key(), it.value());
        m_place.insert(it.key(), from + (it.value() - from) * progress);
    }
    m_offset = m_offsetFrom + (m_offsetTo - m_offsetFrom) * progress;
    update();
}

QPointF ConnectionMapView::placeOf(qint64 key) const { return m_place.value(key); }

// Layout, hit test and painting take the size from here, so what is drawn is what can be hit.
qreal ConnectionMapView::sideOf(const PaintedNode& node) const {
    return units::w(NodeItemWidget::nodeSize(node.hidden, node.item.isRoot));
}

std::optional<qint64> ConnectionMapView::nodeAt(const QPointF& point) const {
    // Searches backwards, since later nodes are painted over earlier ones and the topmost should
    // win.
    for (auto it = m_drawn.crbegin(); it != m_drawn.crend(); ++it) {
        const std::optional<QRectF> box = nodeRect(*it);
        if (!box) continue;
        const QPointF d = point - box->center();
        // Tests against the circle, not its square, and spares the root: with a side of 60 the
        // limit is 900, so a point 25 and 20 away, at 1025, misses.
        if (d.x() * d.x() + d.y() * d.y() <= box->width() * box->width() / 4) return *it;
    }
    return std::nullopt;
}

void ConnectionMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor edge = kEdgeColor;
    edge.setAlphaF(kEdgeOpacity);
    painter.setPen(QPen(edge, kEdgeWidth));
    // A set, because the lookup is made twice for every edge.
    const QSet<qint64> drawn(m_drawn.cbegin(), m_drawn.cend());
    const QRectF visible = QRectF(rect());
    // One path for every edge in sight, stroked once.
    QPainterPath lines;
    int inSight = 0;
    for (const GraphEdge& e : m_graph.edges()) {
        if (!drawn.contains(e.source) || !drawn.contains(e.destination)) continue;
        const auto source = m_place.constFind(e.source);
        const auto destination = m_place.constFind(e.destination);
        if (source == m_place.cend() || destination == m_place.cend()) continue;
        const QPointF from = *source + m_offset;
        const QPointF to = *destination + m_offset;
        // The extra pixel gives a level or upright edge some area; QRectF::intersects returns
        // false for a rectangle without width or height.
        if (!visible.intersects(QRectF(from, to).normalized().adjusted(-1, -1, 1, 1))) continue;
        lines.moveTo(from);
        lines.lineTo(to);
        ++inSight;
    }
    painter.setBrush(Qt::NoBrush);
    // Many edges in sight: a hairline with the same ink (opacity times
    // width), which the painter strokes several times faster than a wider
    // antialiased pen, so that a dense map still draws within a frame.
    if (inSight > kWideEdgesUpTo) {
        QColor thin = kEdgeColor;
        thin.setAlphaF(kEdgeOpacity * kEdgeWidth);
        QPen pen(thin, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
    }
    painter.drawPath(lines);
    const qreal dpr = devicePixelRatioF();
    const qreal margin = NodeItemWidget::spriteMargin();
    for (qint64 key : m_drawn) {
        const auto place = m_place.constFind(key);
        if (place == m_place.cend()) continue;
        const std::optional<PaintedNode> node = m_builder(key);
        if (!node) continue;
        const qreal side = sideOf(*node);
        const QRectF box(*place + m_offset - QPointF(side / 2, side / 2), QSizeF(side, side));
        // The sprite reaches past the node's box by the margin, so a node just outside the view
        // can still show its rim.
        if (!visible.intersects(box.adjusted(-margin, -margin, margin, margin))) continue;
        // On whole device pixels: a sprite copied as it is, never resampled.
        const QPointF corner = box.topLeft() - QPointF(margin, margin);
        // With a ratio of 2, a corner at 10.3 is 20.6 device pixels, rounds to 21 and is drawn at
        // 10.5.
        painter.drawPixmap(QPointF(std::round(corner.x() * dpr) / dpr, std::round(corner.y() * dpr) / dpr),
                           NodeItemWidget::sprite(node->item, node->hidden, side, dpr));
        if (hasFocus() && m_focused == key) {
            painter.setPen(QPen(kFocusRing, 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(-4, -4, 4, 4));
        }
    }
}

void ConnectionMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The press stores the point and the offset that a drag is measured from, along with the node
    // that the long press and the release compare with.
    m_pressAt = event->position().toPoint();
    m_pressOffset = m_offset;
    m_pressedNode = nodeAt(event->position());
    m_dragging = false;
    m_longPressed = false;
    if (m_pressedNode) {
        m_focused = m_pressedNode;
        m_longPress.start();
    }
}

void ConnectionMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint by = event->position().toPoint() - m_pressAt;
    // Small jitters under the platform's drag distance still count as a tap. Once the drag has
    // begun the distance no longer matters, so moving back to the start does not end it.
    if (!m_dragging && by.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return;
    m_dragging = true;
    // From now on a resize must not pull the map back to a centred node.
    m_centredNode.reset();
    m_longPress.stop();
    m_move.stop();
    // Measured from the press, not from the last event, so no error adds up: an offset of (10, 0)
    // and a drag by (30, -10) give (40, -10).
    m_offset = m_offsetFrom = m_offsetTo = m_pressOffset + QPointF(by);
    update();
}

void ConnectionMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_longPress.stop();
    // Cleared on every path before the tap callback runs. A tap needs the release over the same
    // node as the press, with no drag and no long press in between.
    const std::optional<qint64> pressed = std::exchange(m_pressedNode, std::nullopt);
    if (m_dragging || m_longPressed || !pressed) return;
    if (nodeAt(event->position()) == pressed && m_onTap) m_onTap(*pressed);
}

void ConnectionMapView::moveFocus(int by) {
    if (m_drawn.isEmpty()) return;
    qsizetype at = m_focused ? m_drawn.indexOf(*m_focused) : -1;
    // Steps through m_drawn and wraps round: with five nodes, one back from 0 is (0 - 1 + 5) % 5 =
    // 4. With nothing focused, or a focused node no longer drawn, it enters at the first or last
    // node depending on direction.
    at = at < 0 ? (by > 0 ? 0 : m_drawn.size() - 1) : (at + by + m_drawn.size()) % m_drawn.size();
    m_focused = m_drawn.at(at);
    update();
}

bool ConnectionMapView::focusNextPrevChild(bool next) {
    // Tab moves among the nodes; leaving the map is Escape's or the sheet's.
    if (m_drawn.isEmpty()) return QWidget::focusNextPrevChild(next);
    moveFocus(next ? 1 : -1);
    return true;
}

void ConnectionMapView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down: moveFocus(1); return;
        case Qt::Key_Left:
        case Qt::Key_Up: moveFocus(-1); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // m_focused may name a node that has since dropped out of m_drawn, so that is checked
            // before acting on it.
            if (m_focused && m_drawn.contains(*m_focused) && m_onTap) m_onTap(*m_focused);
            return;
        case Qt::Key_Menu:
            if (!m_focused || !m_drawn.contains(*m_focused)) return;
            if (m_onLongPress) m_onLongPress(*m_focused);
            emit nodeLongPressed(*m_focused);
            return;
        // The base class ignores keys it has no use for, which passes them on to the parent;
        // Escape travels that way.
        default: QWidget::keyPressEvent(event);
    }
}

void ConnectionMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keep the centred node in the middle until the person moves the map.
    if (m_centredNode && m_to.contains(*m_centredNode) && !isLayingOut()) {
        m_offset = m_offsetFrom = m_offsetTo = QRectF(rect()).center() - m_to.value(*m_centredNode);
        update();
    }
}

}  // namespace networking
