/*
 * Shows a contact's connections as a node map, swapping a three-page stack between a spinner, an
 * empty card and the map. The controller holds the ids, items and links; the page binds to them
 * and hands the view callbacks that look up nodes by id. The first node and its optional neighbour
 * come from initItems. After that a tap adds edges to the view and ids to visibleIds, and the
 * change of visibleIds makes the view ask buildNode again. Edges live in the view, visibility in
 * the controller, so both must be updated together.
 */
#include "networking/pages/map/map_connections_page.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/cards/section_card_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

// The frosted card behind the empty state: white, mostly see-through.
class FrostedCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor glass(Qt::white);
        glass.setAlphaF(0.72);
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
        painter.setBrush(glass);
        const qreal radius = units::r(30);
        // A 1-wide pen is centred on the outline, so the rectangle is pulled in by half a pixel to
        // keep the stroke inside the widget. At 100 by 50 the outline runs from 0.5 to 99.5 across
        // and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

}  // namespace

FruchtermanReingoldSettings MapConnectionsPage::layoutSettings() {
    return {.iterations = 500,
            .repulsionRate = 10,
            .repulsionPercentage = 0.4,
            .attractionRate = 0.2,
            .clusterPadding = 15,
            .epsilon = 0.0001,
            .shuffleNodes = true};
}

MapConnectionsPage::MapConnectionsPage(qint64 contactId, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<MapConnectionsController>(); }), m_contactId(contactId) {
    setObjectName(QStringLiteral("mapConnectionsPage"));
    initState();
    setMinimumHeight(int(units::h(420)));
    // The order of the addWidget calls below fixes the indexes that showState sets and shownState
    // reports: 0 loading, 1 empty, 2 map.
    m_stack = new QStackedLayout(this);

    auto* loadingPage = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    auto* spinner = new shared::LoadingIndicatorWidget(30, std::nullopt, loadingPage);
    spinner->setObjectName(QStringLiteral("mapConnectionsLoading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loadingPage);
    m_stack->addWidget(_emptyWidget());

    m_view = new ConnectionMapView([this](qint64 key) { return buildNode(key); }, layoutSettings(), this);
    m_view->setOnTap([this](qint64 key) { onTap(key); });
    m_view->setOnLongPress([this](qint64 key) { onLongPress(key); });
    m_stack->addWidget(m_view);

    // The bindings come after the stack and the view because their callbacks use both, and before
    // initItems so that changes it makes are heard.
    MapConnectionsController* c = controller();
    shared::bind<bool>(c->loading, this, [this](const bool&) { showState(); });
    shared::bind<QSet<qint64>>(c->visibleIds, this, [this](const QSet<qint64>&) {
        showState();
        m_view->refreshNodes();
    });
    shared::bind<QList<NodeViewItem>>(c->nodeItems, this,
                                      [this](const QList<NodeViewItem>&) { m_view->refreshNodes(); });
    // The node list may arrive after the page is gone, so the callback holds a QPointer, which
    // turns null on destruction, rather than a bare this.
    const QPointer<MapConnectionsPage> self(this);
    c->initItems(m_contactId, [self](const QList<qint64>& nodes) {
        if (!self || nodes.isEmpty()) return;
        ConnectionMapView* view = self->m_view;
        view->setInitialNode(nodes.first());
        view->addNodes(nodes);
        // A list with one record of an id has no second root: it stands alone.
        if (nodes.size() > 1) view->addEdge(nodes[0], nodes[1]);
    });
}

MapConnectionsPage::~MapConnectionsPage() { dispose(); }

int MapConnectionsPage::shownState() const { return m_stack->currentIndex(); }

// Loading wins over emptiness, so an id set that is still empty during the load does not flash the
// empty card.
void MapConnectionsPage::showState() {
    const MapConnectionsController* c = controller();
    if (!c) return;
    if (c->loading.value())
        m_stack->setCurrentIndex(0);
    else if (c->visibleIds.value().isEmpty())
        m_stack->setCurrentIndex(1);
    else
        m_stack->setCurrentIndex(2);
}

QWidget* MapConnectionsPage::_emptyWidget() {
    auto* holder = new QWidget(this);
    auto* centre = new QVBoxLayout(holder);
    auto* card = new FrostedCard(holder);
    card->setObjectName(QStringLiteral("mapConnectionsEmpty"));
    auto* inside = new QVBoxLayout(card);
    const int inset = int(units::w(24));
    inside->setContentsMargins(inset, inset, inset, inset);
    // Works on a copy, as fading the shared palette colour would change it for other users.
    QColor iconColor = relationship_colors::secondary;
    iconColor.setAlphaF(0.2);
    inside->addWidget(
        new shared::EmptyDataWidget({.text = QStringLiteral("no_connections_found"),
                                     .icon = shared::AppIcons::boxIcon({.color = iconColor, .width = units::w(64)})},
                                    card));
    centre->addStretch();
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch();
    return holder;
}

// Answers the view for one key. Nullopt means there is nothing to draw: the id is not visible yet,
// or the controller has no item for it.
std::optional<PaintedNode> MapConnectionsPage::buildNode(qint64 key) const {
    const MapConnectionsController* c = controller();
    if (!c || !c->visibleIds.value().contains(key)) return std::nullopt;
    const NodeViewItem* item = c->itemOf(key);
    if (!item) return std::nullopt;
    return PaintedNode{*item, c->getEdges(key)};
}

// Collects the ids linked to the tapped node. A key with no entry in links is ignored, and a node
// that already has edges is not expanded a second time.
void MapConnectionsPage::onTap(qint64 key) {
    const MapConnectionsController* c = controller();
    if (!c) return;
    const auto links = c->links.value().constFind(key);
    if (links == c->links.value().cend()) return;
    QList<qint64> linked;
    for (const NodeViewItem& item : *links) linked.append(item.node);
    _onTapNode(linked, key);
}

void MapConnectionsPage::_onTapNode(const QList<qint64>& linked, qint64 tapped) {
    const MapConnectionsController* c = controller();
    if (c && !c->haveEdges(tapped)) _addNode(linked, tapped);
}

void MapConnectionsPage::_addNode(const QList<qint64>& linked, qint64 tapped) {
    // After the current frame, as the tap's own repaint comes first.
    QTimer::singleShot(0, this, [this, linked, tapped] {
        // The timer is tied to this, so it is dropped if the page dies first; linked and tapped
        // are copies because the tap handler has returned by now.
        MapConnectionsController* c = controller();
        if (!c) return;
        for (qint64 node : linked) m_view->addEdge(tapped, node);
        // The edges are in the view before the ids become visible, so the refresh set off by this
        // update already finds them. The jump comes last, when the new nodes have been announced.
        c->visibleIds.update([&](QSet<qint64>& ids) {
            for (qint64 node : linked) ids.insert(node);
        });
        m_view->jumpToNode(tapped, true);
    });
}

void MapConnectionsPage::onLongPress(qint64 key) {
    const MapConnectionsController* c = controller();
    // Details open just for a node whose getEdges value is 0; a long press on any other node does
    // nothing.
    if (!c || c->getEdges(key) != 0) return;
    if (const NodeViewItem* item = c->itemOf(key)) AppPopup::openConnectionDetailsPopUp(*item);
}

}  // namespace networking
