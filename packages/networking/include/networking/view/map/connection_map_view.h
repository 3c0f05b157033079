#pragma once

#include <functional>
#include <optional>

#include <QFutureWatcher>
#include <QHash>
#include <QPointF>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "networking/view/map/force_directed_layout.h"
#include "networking/view_items/section_items.h"

namespace networking {

// What the view draws for one node: its item and its count of hidden links.
struct PaintedNode {
    NodeViewItem item;
    int hidden = 0;
};

// The connections map's graph view: one painted widget over a graph that
// only grows. The nodes the builder draws are laid out by a force-directed
// layout on a worker thread; a finished layout moves them, animated, to
// their new places. A tap on a node reports it, as does a long press; a drag
// pans the map. By keyboard, Tab and the arrows move between the nodes,
// Enter or Space taps the focused one and the menu key long-presses it.
class ConnectionMapView : public QWidget {
    Q_OBJECT
public:
    // None: the node is not drawn (it takes no place in the layout either).
    using NodeBuilder = std::function<std::optional<PaintedNode>(qint64 key)>;

    explicit ConnectionMapView(NodeBuilder builder, FruchtermanReingoldSettings settings, QWidget* parent = nullptr);
    ~ConnectionMapView() override;

    static inline const QColor kEdgeColor = QColor(0x4F, 0x4D, 0x7B);
    static constexpr qreal kEdgeOpacity = 0.3;
    static constexpr qreal kEdgeWidth = 1.5;
    static constexpr int kWideEdgesUpTo = 64;  // edges in sight drawn with the wide pen

    // The graph; the view lays out again after each change made through it.
    const ConnectionGraph& graph() const { return m_graph; }
    void addNodes(const QList<qint64>& keys);
    void addEdge(qint64 source, qint64 destination);
    // The builder's answers may have changed: draw again, and lay out again
    // when the set of drawn nodes did.
    void refreshNodes();

    // The node the view centres, without animation, once it is first laid out.
    void setInitialNode(qint64 key);
    // Centres the node, animated unless animations are off; a layout under
    // way centres it where that layout puts it.
    void jumpToNode(qint64 key, bool animated = true);

    void setOnTap(std::function<void(qint64 key)> onTap) { m_onTap = std::move(onTap); }
    void setOnLongPress(std::function<void(qint64 key)> onLongPress) { m_onLongPress = std::move(onLongPress); }

    // Where a drawn node is on the widget, none when it is not drawn or not
    // placed yet.
    std::optional<QRectF> nodeRect(qint64 key) const;
    QList<qint64> drawnNodes() const { return m_drawn; }
    // True while a layout is computed or the nodes move to its places.
    bool isLayingOut() const;
    int layoutsDone() const { return m_layoutsDone; }
    std::optional<qint64> focusedNode() const { return m_focused; }

signals:
    void layoutSettled();
    // A press held on a node, whatever the long-press action makes of it.
    void nodeLongPressed(qint64 key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleLayout();
    void startLayout();
    void onLayoutDone();
    void step(qreal progress);
    QPointF placeOf(qint64 key) const;
    qreal sideOf(const PaintedNode& node) const;
    std::optional<qint64> nodeAt(const QPointF& point) const;
    void moveFocus(int by);

    NodeBuilder m_builder;
    FruchtermanReingoldSettings m_settings;
    ConnectionGraph m_graph;
    QList<qint64> m_drawn;           // the nodes the builder draws, in graph order
    QHash<qint64, QPointF> m_from;   // where a node was when the running move started
    QHash<qint64, QPointF> m_to;     // where the last layout put it
    QHash<qint64, QPointF> m_place;  // where it is drawn now, in layout coordinates
    QPointF m_offset;                // layout coordinates to the widget's
    QPointF m_offsetFrom;
    QPointF m_offsetTo;
    bool m_centred = false;
    std::optional<qint64> m_initial;
    std::optional<qint64> m_centredNode;  // kept in the middle on a resize until the map is dragged
    std::optional<qint64> m_centreAfterLayout;
    bool m_animateCentre = true;
    std::optional<qint64> m_focused;

    QFutureWatcher<QHash<qint64, QPointF>> m_watcher;
    bool m_layoutQueued = false;
    bool m_computing = false;  // from a layout's start until its answer is taken in
    bool m_layoutDirty = false;
    quint32 m_seed = 1;
    int m_layoutsDone = 0;
    QVariantAnimation m_move;

    QPoint m_pressAt;
    QPointF m_pressOffset;
    std::optional<qint64> m_pressedNode;
    bool m_dragging = false;
    bool m_longPressed = false;
    QTimer m_longPress;
    std::function<void(qint64)> m_onTap;
    std::function<void(qint64)> m_onLongPress;
};

}  // namespace networking
