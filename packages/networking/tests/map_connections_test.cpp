#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include "domain/modules/contacts/entities/connection_entity.h"
#include "frame_fixture.h"
#include "networking/controllers/map_connections_controller.h"
#include "networking/controllers/related_contacts_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/section_tree_model.h"
#include "networking/pages/map/map_connections_page.h"
#include "networking/routing/app_popup.h"
#include "networking/view/map/connection_details_widget.h"
#include "networking/view/map/connection_map_view.h"
#include "networking/view/map/force_directed_layout.h"
#include "networking/view/map/node_item_widget.h"
#include "networking/view/popup/related_contacts_popup_widget.h"
#include "sample_user.h"
#include "shared/framework/snack_bar.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "sheet_helpers.h"
#include "standin/relationship_service.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using domain::ConnectionEntity;
using networking_tests::Frame;
using testing_support::processEventsUntil;

namespace {

// Builds an entity from the fields the load rules depend on. Both id and name may be missing, and
// a missing name is a different input from an empty one.
ConnectionEntity entry(std::optional<qint64> id, QList<qint64> links, std::optional<QString> name = std::nullopt,
                       domain::ConnectionType type = domain::ConnectionType::contact) {
    return {id, type, std::move(name), std::nullopt, std::move(links)};
}

QList<qint64> sorted(QSet<qint64> ids) {
    // A QSet has no fixed order, so the ids are sorted before they are compared with a written
    // list.
    QList<qint64> out(ids.cbegin(), ids.cend());
    std::sort(out.begin(), out.end());
    return out;
}

QStringList namesOf(const QList<NodeViewItem>& items) {
    QStringList out;
    for (const NodeViewItem& item : items) out << item.name;
    return out;
}

// Looks the contact id up by its CRM number, so the frame has to be started before the call.
qint64 maraId() { return Frame::get().services.relationship().contactIdOfCrm(7001); }

// The shown map sheet's page, with its layout come to rest.
MapConnectionsPage* shownMap() {
    MapConnectionsPage* page = nullptr;
    // Searches again on every pass, because the sheet appears only after events have run. A
    // finished layout is required as well as no running one, since isLayingOut is also false
    // before the first layout begins. Null means that no visible page turned up.
    processEventsUntil([&] {
        for (auto* candidate : Frame::get().nav->findChildren<MapConnectionsPage*>())
            if (candidate->isVisible()) page = candidate;
        return page && page->shownState() == 2 && page->mapView()->layoutsDone() > 0 && !page->mapView()->isLayingOut();
    });
    return page;
}

// True at once when no layout is running, even if one is still to come. After a tap, wait for the
// drawn nodes to change first and call this second.
bool settled(ConnectionMapView* view) {
    return processEventsUntil([view] { return !view->isLayingOut(); });
}

QPoint centreOf(ConnectionMapView* view, qint64 key) {
    // A node that is not drawn has no box. The failure is reported with its key and the point
    // falls back to 0,0; ASSERT cannot be used here, as it needs a function returning void.
    const std::optional<QRectF> box = view->nodeRect(key);
    EXPECT_TRUE(box) << key;
    return box ? box->center().toPoint() : QPoint();
}

// The place is read at the moment of the click, so the layout must be at rest or the node may have
// moved away.
void tap(ConnectionMapView* view, qint64 key) { QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(view, key)); }

// Holds the press until the view has reported the long press.
void longPress(ConnectionMapView* view, qint64 key) {
    // The spy is connected before the press so that the signal cannot be missed. Should it never
    // come, the release is still sent and the button does not stay down for later steps.
    QSignalSpy pressed(view, &ConnectionMapView::nodeLongPressed);
    const QPoint at = centreOf(view, key);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(processEventsUntil([&] { return pressed.count() > 0; }));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}

ConnectionDetailsWidget* shownDetails() {
    ConnectionDetailsWidget* found = nullptr;
    // Waits for a visible card, as a sheet opens through the event loop; null after the wait means
    // none came up.
    processEventsUntil([&] {
        for (auto* candidate : Frame::get().nav->findChildren<ConnectionDetailsWidget*>())
            if (candidate->isVisible()) found = candidate;
        return found != nullptr;
    });
    return found;
}

void closeSheets() {
    shared::Navigator* nav = Frame::get().nav;
    while (dynamic_cast<const shared::ModalRoute*>(nav->topRoute())) nav->pop();
    // Popping a route does not mean its page is gone yet. Waiting for the deletion keeps a later
    // shownMap from finding the old page.
    processEventsUntil([&] { return nav->findChildren<MapConnectionsPage*>().isEmpty(); });
}

}  // namespace

// The load's rules on lists made for them: the roots, the links map, the
// node items and the counts of hidden links.
TEST(ConnectionMap, TheLoadShowsTwoRootsAndNamesWhatItCannotFind) {
    // The expected result of one load: visible holds the ids shown at first, nodes the ids that
    // have an entry, hidden the count of links not shown for each id, and linkNames the names in
    // the links map.
    struct Case {
        const char* name;
        QList<ConnectionEntity> connections;
        QList<qint64> visible;
        QList<qint64> nodes;
        QStringList itemNames;  // of the node items, in order
        QList<qint64> itemIds;
        QList<bool> roots;
        QHash<qint64, int> hidden;  // getEdges of these nodes
        QHash<qint64, QStringList> linkNames;
    };
    // In the first case 1 and 2 are shown, so A hides only its link to 3 and getEdges(1) is 1; B
    // links only to the visible A and gives 0, as does the unknown 99. In the second, 77 has no
    // entry: it is missing from nodes but still counts as a hidden link of 10. A nameless entry
    // reads "AD" as a node and "marks" as a link.
    const Case cases[] = {
        {"A, B and C: A links B and C, B links A",
         {entry(1, {2, 3}, "A"), entry(2, {1}, "B"), entry(3, {}, "C")},
         {1, 2},
         {1, 2, 3},
         {"A", "B", "C"},
         {1, 2, 3},
         {true, false, false},
         {{1, 1}, {2, 0}, {3, 0}, {99, 0}},
         {{1, {"B", "C"}}, {2, {"A"}}, {3, {}}}},
        {"a link without entry and an entry without name",
         {entry(10, {11, 77}, "Root"), entry(11, {10, 12}), entry(12, {}, QString())},
         {10, 11},
         {10, 11, 12},
         {"Root", "AD", "AD"},
         {10, 11, 12},
         {true, false, false},
         {{10, 1}, {11, 1}},
         {{10, {"marks", "marks"}}, {11, {"Root", "marks"}}, {12, {}}}},
        {"the first entry without id",
         {entry(std::nullopt, {5}, "Nobody"), entry(5, {6}, "Five"), entry(6, {5}, "Six")},
         {1, 5},
         {5, 6},
         {"Nobody", "Five", "Six"},
         {0, 5, 6},
         {false, true, false},
         {{5, 1}, {6, 0}},
         {{5, {"Six"}}, {6, {"Five"}}}},
        {"one entry alone", {entry(8, {9}, "Eight")}, {8}, {8}, {"Eight"}, {8}, {true}, {{8, 1}}, {{8, {"marks"}}}},
        {"nothing", {}, {}, {}, {}, {}, {}, {}, {}},
    };
    // The case without a first id makes 1 visible in its place and gives that item id 0, while the
    // root mark goes to 5, the first id in nodes. The empty case still has to call back once and
    // end the loading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapConnectionsController controller;
        // A list of lists, so that the number of calls is checked along with the ids handed over.
        QList<QList<qint64>> handed;
        int loadingChanges = 0;
        auto counting = controller.loading.listen([&](const bool&) { ++loadingChanges; });
        controller.applyConnections(c.connections, [&](const QList<qint64>& nodes) { handed << nodes; });
        EXPECT_EQ(sorted(controller.visibleIds.value()), c.visible);
        EXPECT_EQ(controller.nodes.value(), c.nodes);
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed.first(), c.nodes);
        EXPECT_EQ(namesOf(controller.nodeItems.value()), c.itemNames);
        QList<qint64> ids;
        QList<bool> roots;
        for (const NodeViewItem& item : controller.nodeItems.value()) {
            ids << item.id;
            roots << item.isRoot;
        }
        EXPECT_EQ(ids, c.itemIds);
        EXPECT_EQ(roots, c.roots);
        for (auto it = c.hidden.cbegin(); it != c.hidden.cend(); ++it) {
            EXPECT_EQ(controller.getEdges(it.key()), it.value()) << it.key();
            // haveEdges is true when nothing is hidden, so it is the opposite of a count above 0
            // and also holds for the unknown 99.
            EXPECT_EQ(controller.haveEdges(it.key()), it.value() == 0) << it.key();
        }
        // The loop below visits only expected keys; the size check catches an extra one.
        EXPECT_EQ(controller.links.value().size(), c.linkNames.size());
        for (auto it = c.linkNames.cbegin(); it != c.linkNames.cend(); ++it)
            EXPECT_EQ(namesOf(controller.links.value().value(it.key())), it.value()) << it.key();
        EXPECT_FALSE(controller.loading.value());
        // applyConnections makes a single change, ending at false. initItems, in the next test,
        // makes two: true, then false.
        EXPECT_EQ(loadingChanges, 1);
    }

    // A node item's related list is its links hidden at load time.
    MapConnectionsController controller;
    // Shown at first are 1 and 2. Of A's links 2, 3 and 4 that leaves C and the entryless 4, named
    // "marks"; of B's links 1 and 3 it leaves C. The second argument is an empty callback, which
    // the load has to accept.
    controller.applyConnections({entry(1, {2, 3, 4}, "A"), entry(2, {1, 3}, "B"), entry(3, {}, "C")}, {});
    EXPECT_EQ(namesOf(controller.nodeItems.value()[0].contacts), (QStringList{"C", "marks"}));
    EXPECT_EQ(namesOf(controller.nodeItems.value()[1].contacts), (QStringList{"C"}));
    EXPECT_TRUE(controller.nodeItems.value()[2].contacts.isEmpty());
}

// Against the stand-in: the sample user's CRM-linked contact has a graph of
// twelve records of the three kinds; an unknown contact fails and shows
// nothing.
TEST(ConnectionMap, TheStandInsGraphLoadsAndAFailureEndsTheLoading) {
    networking_tests::startForTheSampleUser();
    const qint64 mara = maraId();
    ASSERT_GT(mara, 0);
    MapConnectionsController controller;
    QList<qint64> handed;
    QList<bool> loading;
    // Listening starts before the load, or the change to true would be missed and the wait for two
    // changes would not end.
    auto recording = controller.loading.listen([&](const bool& value) { loading << value; });
    controller.initItems(mara, [&](const QList<qint64>& nodes) { handed = nodes; });
    ASSERT_TRUE(processEventsUntil([&] { return loading.size() >= 2; }));
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    EXPECT_EQ(sorted(controller.visibleIds.value()), (QList<qint64>{mara, 501}));
    EXPECT_EQ(handed.size(), 11);
    EXPECT_EQ(handed.mid(0, 2), (QList<qint64>{mara, 501}));
    QSet<QString> kinds;
    for (const NodeViewItem& item : controller.nodeItems.value()) kinds.insert(item.connectionType);
    EXPECT_EQ(kinds, (QSet<QString>{"contact", "lead", "opportunity"}));
    // 605 has an entry without a name, so it is a node of its own and takes the substitute name.
    EXPECT_EQ(controller.itemOf(605)->name, "AD");
    EXPECT_EQ(namesOf(controller.links.value().value(503)).mid(1, 3), (QStringList{"Harbor pilot", "marks", "marks"}));
    EXPECT_TRUE(controller.itemOf(mara)->isRoot);
    EXPECT_EQ(controller.getEdges(mara), 1);  // lead 503
    EXPECT_EQ(controller.getEdges(501), 5);   // 601, 602, 607 and two more contacts
    // The key is released when the request ends, after a failure as well as after a success.
    EXPECT_FALSE(controller.containPendingKey("getConnections"));

    MapConnectionsController failing;
    // Both listeners write to this list, but the first controller has finished its load and adds
    // nothing more, so the two entries awaited come from the failing one.
    loading.clear();
    auto failingLoads = failing.loading.listen([&](const bool& value) { loading << value; });
    bool called = false;
    failing.initItems(987654, [&](const QList<qint64>&) { called = true; });
    ASSERT_TRUE(processEventsUntil([&] { return loading.size() >= 2; }));
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    // The callback belongs to a successful load only; a failure is seen just through loading going
    // back to false.
    EXPECT_FALSE(called);
    EXPECT_TRUE(failing.visibleIds.value().isEmpty());
    EXPECT_FALSE(failing.containPendingKey("getConnections"));
}

// A node's size, colour and text by its count of hidden links.
TEST(ConnectionMap, NodesTakeSizeAndColourFromTheirHiddenLinks) {
    struct Case {
        int hidden;
        bool root;
        qreal size;
        QRgb color;
        int alpha;
        const char* label;
    };
    // The steps are 0 to 1, 2 to 3, 4 to 6, and 7 or more. The size grows 60, 64, 68 and falls
    // back to 60 in the last step, where the colour is half transparent. A root with 5 hidden
    // links keeps size 60 and its initials, but takes the colour of its count.
    const Case cases[] = {
        {0, false, 60, 0x4F4D7B, 255, "MI"}, {1, false, 60, 0x4F4D7B, 255, "+1"}, {2, false, 64, 0x23205A, 255, "+2"},
        {3, false, 64, 0x23205A, 255, "+3"}, {4, false, 68, 0xB4B1DE, 255, "+4"}, {5, false, 68, 0xB4B1DE, 255, "+5"},
        {6, false, 68, 0xB4B1DE, 255, "+6"}, {7, false, 60, 0x0F766E, 128, "+7"}, {12, false, 60, 0x0F766E, 128, "+12"},
        {5, true, 60, 0xB4B1DE, 255, "MI"},
    };
    NodeViewItem item;
    item.name = QStringLiteral("Mara Ionescu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        item.isRoot = c.root;
        EXPECT_EQ(NodeItemWidget::nodeSize(c.hidden, c.root), c.size);
        const QColor color = NodeItemWidget::nodeColor(c.hidden);
        // rgb() reports full alpha whatever the colour's own is, so those bits are masked off and
        // alpha is checked by itself.
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.color);
        EXPECT_NEAR(color.alpha(), c.alpha, 1);
        EXPECT_EQ(NodeItemWidget::label(item, c.hidden), c.label);
    }
    // The last case left the item marked as root; it is reset so that the empty name is tested on
    // an ordinary node.
    item.isRoot = false;
    item.name.clear();
    EXPECT_EQ(NodeItemWidget::label(item, 0), "- -");
}

// The layout: the same request gives the same places, linked nodes end up
// nearer each other than the rest, no two nodes overlap, and separate
// clusters stand apart.
TEST(ConnectionMap, TheLayoutPullsLinkedNodesTogetherAndKeepsClustersApart) {
    LayoutRequest request;
    for (qint64 key = 1; key <= 12; ++key) {
        request.nodes << key;
        request.sizes.insert(key, QSizeF(60, 60));
    }
    // A ring of eight, and a separate chain of four.
    for (qint64 key = 1; key <= 8; ++key) request.edges << GraphEdge{key, key % 8 + 1};
    request.edges << GraphEdge{9, 10} << GraphEdge{10, 11} << GraphEdge{11, 12};
    request.edges << GraphEdge{1, 99};  // a node outside the request is left out
    // Takes the page's own settings, so the checks hold for the layout the map really uses.
    const FruchtermanReingoldSettings settings = MapConnectionsPage::layoutSettings();
    const QHash<qint64, QPointF> places = layOutGraph(request, settings);
    ASSERT_EQ(places.size(), 12);
    // Exact equality, with no tolerance: nothing random may differ between two runs on the same
    // request.
    EXPECT_EQ(places, layOutGraph(request, settings));

    const auto distance = [&](qint64 a, qint64 b) { return QLineF(places.value(a), places.value(b)).length(); };
    double linked = 0;
    // key % 8 + 1 is the next node round the ring: 3 gives 4, and 8 gives 1 and closes it.
    for (qint64 key = 1; key <= 8; ++key) linked += distance(key, key % 8 + 1);
    linked /= 8;
    double opposite = 0;
    // Pairs half a ring apart: 1 and 5, 2 and 6, 3 and 7, 4 and 8. Averages are compared because a
    // single edge may come out longer than the others.
    for (qint64 key = 1; key <= 4; ++key) opposite += distance(key, key + 4);
    opposite /= 4;
    EXPECT_LT(linked, opposite);
    for (qint64 a = 1; a <= 12; ++a)
        for (qint64 b = a + 1; b <= 12; ++b) EXPECT_GT(distance(a, b), 30) << a << " " << b;

    // Both start as null rectangles, and uniting a null QRectF with a box gives just that box, so
    // the origin does not slip into the bounds.
    QRectF ring, chain;
    for (qint64 key = 1; key <= 12; ++key) {
        // A place is the centre of its node, so half of the 60 by 60 size is taken off to get the
        // corner.
        const QRectF box(places.value(key) - QPointF(30, 30), QSizeF(60, 60));
        (key <= 8 ? ring : chain) |= box;
    }
    EXPECT_FALSE(ring.intersects(chain));
    // Clusters stand side by side, the ring on the left, with exactly the configured padding
    // between their boxes apart from rounding.
    EXPECT_NEAR(chain.left() - ring.right(), settings.clusterPadding, 0.01);

    // The graph keeps one edge for a source and destination and adds what an edge needs.
    ConnectionGraph graph;
    // The results say whether anything was new. Edges have a direction, so 1 to 2 and 2 to 1 are
    // both kept, and the edge to 3 brings node 3 with it.
    EXPECT_TRUE(graph.addNodes({1, 2}));
    EXPECT_FALSE(graph.addNodes({2}));
    EXPECT_TRUE(graph.addEdge(1, 2));
    EXPECT_FALSE(graph.addEdge(1, 2));
    EXPECT_TRUE(graph.addEdge(2, 1));
    EXPECT_TRUE(graph.addEdge(2, 3));
    EXPECT_EQ(graph.nodes(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(graph.edges().size(), 3);
}

// The map of the stand-in's contact, by mouse: the two roots joined; a long
// press on a node with hidden links does nothing; a tap unfolds it once; a
// long press on a node without hidden links opens its card; Escape closes it.
TEST(ConnectionMap, TapsUnfoldNodesAndALongPressOnlyOpensTheCardOfAFullyShownNode) {
    networking_tests::startForTheSampleUser();
    // A switch for the whole process, turned back at the end of the test.
    shared::motion::setAnimationsDisabled(true);
    shared::Navigator* nav = Frame::get().nav;
    nav->resize(420, 820);
    const qint64 mara = maraId();
    AppPopup::openMapConnectionsPagePopUp(mara);
    MapConnectionsPage* page = shownMap();
    ASSERT_TRUE(page);
    ConnectionMapView* view = page->mapView();
    EXPECT_EQ(view->drawnNodes(), (QList<qint64>{mara, 501}));
    EXPECT_EQ(view->graph().edges(), (QList<GraphEdge>{{mara, 501}}));
    // The lead's five hidden links make it the widest and palest node.
    EXPECT_NEAR(view->nodeRect(501)->width(), shared::units::w(68), 0.01);
    // The root has a hidden link as well, yet keeps the root's size. Widths go through units::w
    // because the view scales the design sizes to the screen.
    EXPECT_NEAR(view->nodeRect(mara)->width(), shared::units::w(60), 0.01);
    // The root starts in the middle of the map.
    EXPECT_LT(QLineF(view->nodeRect(mara)->center(), QRectF(view->rect()).center()).length(), 1.0);
    const QImage before = view->grab().toImage();
    // A point inside the disc but 11 scaled units left of its centre. The grabbed image is in
    // device pixels, so the position is multiplied by the pixel ratio before the colour is read.
    const QPointF disc = view->nodeRect(501)->center() - QPointF(shared::units::w(11), 0);
    const QColor shown = before.pixelColor((disc * before.devicePixelRatio()).toPoint());
    EXPECT_NEAR(shown.red(), 0xB4, 3);
    EXPECT_NEAR(shown.green(), 0xB1, 3);
    EXPECT_NEAR(shown.blue(), 0xDE, 3);

    const int depth = nav->depth();
    // The helper returns after the view has reported the long press, so an unchanged depth shows
    // that the press was noticed and deliberately opened nothing.
    longPress(view, 501);
    testing_support::flushEvents();
    EXPECT_EQ(nav->depth(), depth);

    tap(view, 501);
    // The two nodes already drawn plus the five hidden links of 501.
    ASSERT_TRUE(processEventsUntil([&] { return view->drawnNodes().size() == 7; }));
    ASSERT_TRUE(settled(view));
    const qint64 tom = Frame::get().services.relationship().contactIdOfCrm(7002);
    QSet<qint64> drawn(view->drawnNodes().cbegin(), view->drawnNodes().cend());
    EXPECT_TRUE(drawn.contains(QSet<qint64>{mara, 501, 601, 602, 607, tom}));
    // The root's edge, and one from the lead to each of its six links.
    EXPECT_EQ(view->graph().edges().size(), 7);
    // With nothing left hidden the node counts as 0 and shrinks from 68 to 60.
    EXPECT_EQ(page->controller()->getEdges(501), 0);
    EXPECT_EQ(view->nodeRect(501)->width(), shared::units::w(60));
    // The tapped node is centred.
    EXPECT_LT(QLineF(view->nodeRect(501)->center(), QRectF(view->rect()).center()).length(), 1.0);
    // A second tap has nothing to unfold, so it may neither add edges nor start another layout,
    // which would move the nodes for no gain.
    const int layouts = view->layoutsDone();
    tap(view, 501);
    testing_support::flushEvents();
    EXPECT_EQ(view->graph().edges().size(), 7);
    EXPECT_EQ(view->layoutsDone(), layouts);

    longPress(view, 601);
    ConnectionDetailsWidget* card = shownDetails();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->item().name, "Brand refresh");
    EXPECT_EQ(card->rowLabels(), (QStringList{"type_key", "connections"}));
    layout_checks::expectTidy(card);
    saveScreenshot(nav, QStringLiteral("networking_connection_details_narrow"));
    QTest::keyClick(card, Qt::Key_Escape);
    // Waits for the card to be deleted, not just closed, so that a later search cannot pick it up.
    ASSERT_TRUE(processEventsUntil([&] { return nav->findChildren<ConnectionDetailsWidget*>().isEmpty(); }));

    // The root unfolds its second lead; the lead's removed opportunity gets
    // its edge and stays undrawn, its nameless one shows.
    tap(view, mara);
    ASSERT_TRUE(processEventsUntil([&] { return view->drawnNodes().contains(503); }));
    // The next tap needs the place of 503, which is final only when this layout has ended.
    ASSERT_TRUE(settled(view));
    tap(view, 503);
    ASSERT_TRUE(processEventsUntil([&] { return view->drawnNodes().contains(605); }));
    ASSERT_TRUE(settled(view));
    // 606 is a link without an entry of its own: unfolding makes it visible and gives it an edge,
    // but with no node item there is nothing to draw.
    EXPECT_FALSE(view->drawnNodes().contains(606));
    EXPECT_TRUE(view->graph().hasEdge(503, 606));
    EXPECT_TRUE(page->controller()->visibleIds.value().contains(606));
    closeSheets();
    shared::motion::setAnimationsDisabled(false);
}

// By keyboard: Tab moves among the nodes, Enter unfolds the focused one,
// the menu key opens the card of a fully shown one.
TEST(ConnectionMap, TheKeyboardReachesEveryNode) {
    networking_tests::startForTheSampleUser();
    shared::motion::setAnimationsDisabled(true);
    const qint64 mara = maraId();
    AppPopup::openMapConnectionsPagePopUp(mara);
    MapConnectionsPage* page = shownMap();
    ASSERT_TRUE(page);
    ConnectionMapView* view = page->mapView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    // Two nodes are drawn at first, and the second Tab lands on the second of them, 501.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->focusedNode(), 501);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return view->drawnNodes().size() == 7; }));
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(view->focusedNode());
    // Which neighbour lies to the right depends on the layout, so only the move away from 501 is
    // checked.
    EXPECT_NE(*view->focusedNode(), 501);
    // Opens a card only because the newly focused node hides no links; on 501 before unfolding it
    // would be like a long press that does nothing.
    QTest::keyClick(view, Qt::Key_Menu);
    ASSERT_TRUE(shownDetails());
    QTest::keyClick(shownDetails(), Qt::Key_Escape);
    ASSERT_TRUE(
        processEventsUntil([] { return Frame::get().nav->findChildren<ConnectionDetailsWidget*>().isEmpty(); }));
    closeSheets();
    shared::motion::setAnimationsDisabled(false);
}

// The card's rows follow what the node has.
TEST(ConnectionMap, TheCardShowsOnlyTheRowsTheNodeHas) {
    // The type row and the badge depend on the kind alone and the phone row on the number alone,
    // while the connections row is there in every case.
    struct Case {
        const char* name;
        QString type;
        QString phone;
        QStringList rows;
        bool badge;
    };
    const Case cases[] = {
        {"a lead with phone", "lead", "+40722333444", {"type_key", "phone_key", "connections"}, true},
        {"an opportunity", "opportunity", "", {"type_key", "connections"}, true},
        {"no kind, a phone", "", "+40 1", {"phone_key", "connections"}, false},
        {"no kind, no phone", "", "", {"connections"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeViewItem item;
        item.name = QStringLiteral("Harbor Labs workshop");
        item.connectionType = c.type;
        item.phone = c.phone;
        NodeViewItem linked;
        linked.name = QStringLiteral("Tom Becker");
        // The same person twice: the row counts entries, not different people, so it must show 2.
        item.contacts = {linked, linked};
        ConnectionDetailsWidget card(item);
        card.resize(420, 520);
        card.show();
        testing_support::flushEvents();
        EXPECT_EQ(card.rowLabels(), c.rows);
        // The badge is looked up by object name, and a null result means that it was not made at
        // all, rather than hidden.
        EXPECT_EQ(card.findChild<QWidget*>("connectionDetailsTypeBadge") != nullptr, c.badge);
        const auto* count = card.findChild<QLabel*>("detailValue_connections");
        ASSERT_TRUE(count);
        EXPECT_TRUE(count->text().contains('2')) << count->text().toStdString();
        layout_checks::expectTidy(&card);
    }
}

// The map and its card below and from 900 wide, for a person to look at.
TEST(ConnectionMap, TheMapAndItsCardAreTidyInBothLayouts) {
    networking_tests::startForTheSampleUser();
    shared::motion::setAnimationsDisabled(true);
    shared::Navigator* nav = Frame::get().nav;
    // One width on each side of 900, so both layouts are built.
    for (const auto& [name, width] : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        SCOPED_TRACE(name);
        nav->resize(width, 820);
        testing_support::flushEvents();
        AppPopup::openMapConnectionsPagePopUp(maraId());
        MapConnectionsPage* page = shownMap();
        ASSERT_TRUE(page);
        tap(page->mapView(), 501);
        ASSERT_TRUE(processEventsUntil([&] { return page->mapView()->drawnNodes().size() == 7; }));
        ASSERT_TRUE(settled(page->mapView()));
        // The sheet has come up and an earlier test's error has gone.
        ASSERT_TRUE(testing_support::settleAnimations());
        // A snack bar may lie over the sheet and spoil the picture, and it goes by its own timer,
        // hence the longer limit of six seconds.
        ASSERT_TRUE(processEventsUntil(
            [&] {
                for (auto* snack : nav->findChildren<shared::TopSnackBar*>())
                    if (snack->isVisible()) return false;
                for (auto* snack : nav->findChildren<shared::CustomSnackBar*>())
                    if (snack->isVisible()) return false;
                return true;
            },
            std::chrono::seconds(6)));
        layout_checks::expectTidy(page);
        // Centring on the tapped node moves the others with it; each must still be at least partly
        // inside the view.
        for (qint64 key : page->mapView()->drawnNodes())
            EXPECT_TRUE(QRectF(page->mapView()->rect()).intersects(*page->mapView()->nodeRect(key))) << key;
        saveScreenshot(nav, QStringLiteral("networking_connection_map_%1").arg(name));
        longPress(page->mapView(), 602);
        ConnectionDetailsWidget* card = shownDetails();
        ASSERT_TRUE(card);
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(card);
        saveScreenshot(nav, QStringLiteral("networking_connection_details_%1").arg(name));
        QTest::keyClick(card, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return nav->findChildren<ConnectionDetailsWidget*>().isEmpty(); }));
        // Closed within the loop so that the next width builds a new page rather than reusing this
        // one.
        closeSheets();
    }
    // Puts the shared navigator back to the narrow size used by the other map test that sets one.
    nav->resize(420, 820);
    shared::motion::setAnimationsDisabled(false);
}

// The contacts of a lead or an opportunity from the stand-in, each through
// its own route; none shows the empty state.
TEST(ConnectionMap, RelatedContactsListTheRecordsPeopleOrSayThereAreNone) {
    networking_tests::startForTheSampleUser();
    struct Case {
        const char* name;
        qint64 id;
        CrmOptionType kind;
        const char* path;
        int rows;
    };
    const Case cases[] = {
        {"a lead of three", 501, CrmOptionType::lead, "/relationship/leads/501/contacts/", 3},
        {"an opportunity through its lead", 603, CrmOptionType::opportunity,
         "/relationship/opportunities/603/contacts/", 1},
        {"an unknown lead", 4444, CrmOptionType::lead, "/relationship/leads/4444/contacts/", 0},
    };
    auto& server = Frame::get().services.server();
    // Recording has to be on before the first request, as the checks below count recorded requests
    // by path.
    server.setRecording(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up in the record, so the count before the popup is kept and exactly one
        // more is expected.
        const qsizetype asked = server.requestsTo(QString::fromLatin1(c.path)).size();
        QWidget window;
        window.resize(420, 800);
        // Owned by the window, which deletes it at the end of each pass.
        auto* popup = new RelatedContactsPopUpWidget(c.id, c.kind, &window);
        window.show();
        // Must be read before any event is processed; the answer could otherwise already have
        // replaced the busy state.
        EXPECT_EQ(popup->shownState(), 0);  // busy while it loads
        ASSERT_TRUE(processEventsUntil([&] { return !popup->controller()->loadingState(); }));
        testing_support::flushEvents();
        EXPECT_EQ(server.requestsTo(QString::fromLatin1(c.path)).size(), asked + 1);
        EXPECT_EQ(popup->list()->model()->rowCount(), c.rows);
        // State 2 is the list and 1 the empty state. The height stays 200 for three rows and for
        // none, so the popup does not follow its content.
        EXPECT_EQ(popup->shownState(), c.rows ? 2 : 1);
        EXPECT_EQ(popup->height(), 200);
    }
}

// A tap on a lead's related contact opens the contact form filled with that person.
TEST(ConnectionMap, ARelatedContactOpensTheContactFormFilledWithIt) {
    networking_tests::startForTheSampleUser();
    // Clears what earlier tests left open, so that the popup and form found below are the ones
    // opened here.
    networking_tests::popAll();
    AppPopup::openRelatedContactsPopupWidget(501, CrmOptionType::lead);
    auto* popup = networking_tests::shown<RelatedContactsPopUpWidget>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(processEventsUntil([&] { return popup->list()->model()->rowCount() == 3; }));
    testing_support::flushEvents();
    QListView* rows = popup->list();
    // The second row rather than the first, so a form that simply took the first contact would
    // fail.
    const QModelIndex second = rows->model()->index(1, 0);
    const ContactViewItem& picked = SectionTreeModel::nodeOf(second)->contact();
    // The names are copied out because picked refers into the list's model, which may be gone once
    // the click has opened the form.
    const QString first = picked.firstName;
    const QString last = picked.lastName;
    // With both names empty, a form that was never filled would match as well.
    ASSERT_FALSE(first.isEmpty() && last.isEmpty());
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(second).center());
    AddContactPage* wizard = networking_tests::shown<AddContactPage>();
    ASSERT_TRUE(wizard);
    AddEditContactController& form = wizard->contactForm()->controller();
    // The form may be filled after it is shown, so the test waits for it; a field with no text yet
    // counts as empty.
    EXPECT_TRUE(processEventsUntil([&] {
        return form.firstName.text.value_or(QString()) == first && form.lastName.text.value_or(QString()) == last;
    }));
    // The contact only supplies starting values: the form creates a new one and does not edit an
    // existing one.
    EXPECT_FALSE(form.editMode);
    EXPECT_NE(networking_tests::snackBarText(), shared::tr("coming_soon"));
    networking_tests::popAll();
}
