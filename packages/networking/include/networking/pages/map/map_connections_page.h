#pragma once

#include <QList>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

#include "networking/controllers/map_connections_controller.h"
#include "networking/view/map/connection_map_view.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_state.h"

namespace networking {

// The connections map of one contact: a loading indicator while its
// connections load, "no_connections_found" when there are none, else the
// graph starting with its two roots. Tapping a node that still has hidden
// links draws its edges and shows the nodes it links to; a long press on a
// node without hidden links opens its details card.
class MapConnectionsPage : public QWidget, public shared::BaseState<MapConnectionsController> {
    Q_OBJECT
public:
    explicit MapConnectionsPage(qint64 contactId, QWidget* parent = nullptr);
    ~MapConnectionsPage() override;

    // The layout's settings.
    static FruchtermanReingoldSettings layoutSettings();

    qint64 contactId() const { return m_contactId; }
    ConnectionMapView* mapView() const { return m_view; }
    // 0: loading, 1: empty, 2: the map.
    int shownState() const;

    void _onTapNode(const QList<qint64>& linked, qint64 tapped);
    void _addNode(const QList<qint64>& linked, qint64 tapped);

private:
    std::optional<PaintedNode> buildNode(qint64 key) const;
    void onTap(qint64 key);
    void onLongPress(qint64 key);
    void showState();
    QWidget* _emptyWidget();

    qint64 m_contactId;
    QStackedLayout* m_stack = nullptr;
    ConnectionMapView* m_view = nullptr;
};

}  // namespace networking
