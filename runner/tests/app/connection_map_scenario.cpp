/*
 * Drives the running app from the contacts tree to a contact's connections map and back, using
 * simulated clicks and keys. It is one coroutine in which a step acts, then awaits a condition
 * through steps.until and goes on with the widget that the condition found. If a wait that later
 * steps depend on runs out, the coroutine ends early, mostly after printing a line that tells
 * where it stopped. Pages, popups and the tree are held in QPointer because they can be destroyed
 * while the coroutine is suspended.
 */
#include "connection_map_scenario.h"

#include <QApplication>
#include <QTest>

#include "contacts_tree_steps.h"
#include "networking/controllers/map_connections_controller.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/map/map_connections_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/view/map/connection_details_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "relationship_page_scenario.h"

namespace runner_scenarios {

namespace {

// Centre of the node's box in the view's coordinates, ready to pass to QTest. A key without a box
// gives a null QPoint, which QTest takes as the middle of the widget.
QPoint nodeCentre(networking::ConnectionMapView* view, qint64 key) {
    const std::optional<QRectF> box = view->nodeRect(key);
    return box ? box->center().toPoint() : QPoint();
}

}  // namespace

QCoro::Task<> openTheConnectionsMap(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    if (!page) co_return;
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    const QString mine = networking::GroupParentViewItem::kMyNetworking;
    const QString studio = QStringLiteral("Studio Nord");
    if (!co_await steps.until([&] { return tree && sectionHeader(tree, mine).isValid() && tree->isVisible(); }, 10000))
        co_return;
    // The tap is skipped for a section that is already open, so the scenario can start with the
    // tree in either state.
    if (!tree->isExpanded(sectionHeader(tree, mine))) tapRow(tree, sectionHeader(tree, mine));
    if (!co_await steps.until(
            [&] {
                // Headers are looked up again on each use instead of being kept, because a
                // QModelIndex is good only until the model changes, and opening a section can
                // bring in rows. The outer section must also be at rest, or the group's header
                // could still move between the check and the tap.
                return tree && sectionHeader(tree, studio).isValid() && isOpenAtRest(tree, sectionHeader(tree, mine));
            },
            5000)) {
        steps.say(QStringLiteral("scenario: networking map no group ") + studio);
        co_return;
    }
    if (!tree->isExpanded(sectionHeader(tree, studio))) tapRow(tree, sectionHeader(tree, studio));
    QModelIndex row;
    if (!co_await steps.until(
            [&] {
                // The condition fills row as it tests it, so the index used below comes from the
                // last check, made when the group was open and its rows had settled.
                row = tree ? contactRow(tree, sectionHeader(tree, studio), QStringLiteral("Mara")) : QModelIndex();
                return row.isValid() && isOpenAtRest(tree, sectionHeader(tree, studio));
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking map no contact row"));
        co_return;
    }
    // Read while the row is still at hand; the name is needed only later, in the line that reports
    // the map.
    const QString name = networking::SectionTreeModel::nodeOf(row)->contact().firstName;
    // The row opens the contact's relationship page; its menu has the map.
    QPointer<networking::RelationshipPage> relationship = co_await changeARelationship(steps, [tree, row] {
        // The tap is handed over as a callable for changeARelationship to run. It captures the
        // tree and the row by value, and tests the tree again because the view may be gone by
        // then.
        if (tree) tapRow(tree, row);
    });
    if (!relationship) co_return;
    QWidget* more = nullptr;
    // The menu button belongs to the sheet around the page, not to the page itself, so the loop
    // climbs the parents to a widget named "bottomSheet" and searches down from there. Without a
    // button no click is sent, and the wait for the menu below runs out and reports it.
    for (QWidget* up = relationship; up && !more; up = up->parentWidget())
        if (up->objectName() == QLatin1String("bottomSheet"))
            more = up->findChild<QWidget*>(QStringLiteral("toolbarMore"));
    if (more) QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    QPointer<networking::MenuPopupWidget> menu;
    if (!co_await steps.until([&] { return (menu = shownWidget<networking::MenuPopupWidget>()) && windowsAtRest(); },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking relationship menu did not open"));
        co_return;
    }
    QWidget* mapRow = menu->rowOf(networking::MenuItemType::internalRelationships);
    if (!mapRow) {
        steps.say(QStringLiteral("scenario: networking relationship menu has no map"));
        co_return;
    }
    QTest::mouseClick(mapRow, Qt::LeftButton, {}, mapRow->rect().center());

    QPointer<networking::MapConnectionsPage> map;
    if (!co_await steps.until(
            [&] {
                map = shownWidget<networking::MapConnectionsPage>();
                // A positive layoutsDone rules out a view that has not finished a first layout,
                // and isLayingOut rules out one that is working on another. Both matter because
                // the clicks below are aimed at node positions, which a running layout would move.
                return map && map->shownState() == 2 && map->mapView()->layoutsDone() > 0 &&
                       !map->mapView()->isLayingOut() && windowsAtRest();
            },
            15000)) {
        steps.say(QStringLiteral("scenario: networking map did not open"));
        co_return;
    }
    steps.say(
        QStringLiteral("scenario: networking map %1: %2 nodes").arg(name).arg(map->mapView()->drawnNodes().size()));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("map"));

    // The lead is the second root: tapping it shows everything it links to.
    const qint64 lead = map->mapView()->drawnNodes().value(1);
    // Taken before the click so that growth can be measured. With 2 nodes drawn, the wait below
    // needs at least 3 and a finished layout.
    const auto before = map->mapView()->drawnNodes().size();
    QTest::mouseClick(map->mapView(), Qt::LeftButton, {}, nodeCentre(map->mapView(), lead));
    if (!co_await steps.until(
            [&] { return map && map->mapView()->drawnNodes().size() > before && !map->mapView()->isLayingOut(); },
            10000)) {
        steps.say(QStringLiteral("scenario: networking map did not unfold"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking map unfolded %1 nodes").arg(map->mapView()->drawnNodes().size()));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("map_unfolded"));

    // A revealed node whose links are all shown opens its card on a long press.
    qint64 shown = 0;
    // Takes the first drawn node that is neither the lead nor a root and for which getEdges gives
    // 0. A node with links left to show would not serve here, since the long press is meant to
    // open a card.
    for (qint64 key : map->mapView()->drawnNodes())
        if (key != lead && map->controller()->getEdges(key) == 0 && !map->controller()->itemOf(key)->isRoot) {
            shown = key;
            break;
        }
    const QPoint at = nodeCentre(map->mapView(), shown);
    // Only the press is sent here. The button stays down during the wait that follows, and that is
    // what makes it a long press.
    QTest::mousePress(map->mapView(), Qt::LeftButton, {}, at);
    QPointer<networking::ConnectionDetailsWidget> card;
    const bool opened = co_await steps.until(
        [&] { return (card = shownWidget<networking::ConnectionDetailsWidget>()) != nullptr && windowsAtRest(); },
        5000);
    // Released before the result is looked at, so the early return below does not leave the button
    // pressed on the map.
    if (map) QTest::mouseRelease(map->mapView(), Qt::LeftButton, {}, at);
    if (!opened) {
        steps.say(QStringLiteral("scenario: networking map no details"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking map details ") + card->item().name);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("map_details"));
    QTest::keyClick(card, Qt::Key_Escape);
    // The card has to be gone before the second Escape, which is meant for the map underneath it.
    co_await steps.until([&] { return !shownWidget<networking::ConnectionDetailsWidget>() && windowsAtRest(); }, 5000);
    if (map) QTest::keyClick(map->mapView(), Qt::Key_Escape);
    if (!co_await steps.until([&] { return !shownWidget<networking::MapConnectionsPage>() && windowsAtRest(); },
                              5000)) {
        steps.say(QStringLiteral("scenario: networking map stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking map closed"));
    // Back from the relationship page to the contacts tab.
    for (QWidget* up = relationship; up; up = up->parentWidget())
        if (up->objectName() == QLatin1String("bottomSheet")) {
            if (QWidget* back = up->findChild<QWidget*>(QStringLiteral("toolbarBack")))
                QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
            break;
        }
    // The QPointer turns null when the page is destroyed, so this waits for the page's real end
    // and not just for it to be hidden.
    co_await steps.until([&] { return !relationship && windowsAtRest(); }, 10000);
}

}  // namespace runner_scenarios
