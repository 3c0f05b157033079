/*
 * Drives the relationship manager with mouse and key events inside the running application and
 * reports what it saw as "scenario: networking ..." lines. Both entry points go through
 * openTheMainPage and openTheContactsTab; the first then walks the tabs, the pickers and the share
 * dialog, while the second measures how soon the service's groups follow the stored ones. The
 * steps are coroutines that suspend in steps.until, so a page, tree or sheet may be destroyed
 * during a wait. For this reason they are held in QPointer and tested again afterwards. A wait
 * that runs out mostly ends its step with a line of its own, while a sheet that stays open is
 * reported and the walk goes on.
 */
#include "networking_scenario.h"

#include "add_contact_scenario.h"
#include "connection_map_scenario.h"
#include "contacts_tree_steps.h"
#include "home_scenario.h"
#include "reminders_scenario.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/contacts/crm_contact_details_popup_widget.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "presentation/home/super_home_page.h"
#include "presentation/shell/desktop_shell.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"

namespace runner_scenarios {

namespace {

// Searches below every top-level window and takes hidden pages too, so a page covered by a second
// one still counts. The "%1 pushed" line relies on this to show whether two taps made one page or
// two.
QList<networking::MainPage*> mainPages() {
    QList<networking::MainPage*> pages;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* page : top->findChildren<networking::MainPage*>()) pages << page;
    return pages;
}

// Waits until `widget` stays where it is for 300 ms, as a person waits for a
// sliding page to come to rest.
QCoro::Task<bool> atRest(ScenarioSteps& steps, QPointer<QWidget> widget) {
    // The start value is a position the widget is not expected to have, so the first poll normally
    // records the real one and restarts the clock.
    QPoint at(-1, -1);
    QElapsedTimer resting;
    resting.start();
    // True needs both halves: the position held within the 10 seconds, and the widget still there.
    // A widget that is destroyed ends the wait early, but the last operand turns the result into
    // false.
    co_return co_await steps.until(
        [&] {
            if (!widget) return true;
            // The position is taken relative to the window, so a parent that slides counts as
            // movement, while dragging the whole window does not. For example, a page going from x
            // 400 to x 0 restarts the clock at each change, and rest is reported a little over 300
            // ms after it reaches 0.
            const QPoint now = widget->mapTo(widget->window(), QPoint());
            if (now != at) {
                at = now;
                resting.restart();
            }
            return resting.elapsed() > 300;
        },
        10000) &&
        widget;
}

// The one shown widget of type T in any window, or null.
template <class T>
T* shownWidget() {
    // Takes the first match and stops. The height test leaves out a widget that counts as visible
    // but is still collapsed to nothing, which a click could not hit.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible() && w->height() > 0) return w;
    return nullptr;
}

// The All header's contact picker: a typed name is found in its A-Z list.
QCoro::Task<> findInThePicker(ScenarioSteps& steps, QPointer<networking::SectionTreeView> tree) {
    tapRow(tree, sectionHeader(tree, networking::GroupParentViewItem::kAll));
    QPointer<networking::ContactsPopUpWidget> picker;
    // The assignment inside the predicate is intended: each poll looks the picker up afresh and
    // leaves it in the QPointer for the code below.
    if (!co_await steps.until([&] { return (picker = shownWidget<networking::ContactsPopUpWidget>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking picker did not open"));
        co_return;
    }
    // The sheet can be on screen before its contacts are. A picker that goes away also ends this
    // wait, which is why it is tested once more before use.
    co_await steps.until([&] { return !picker || picker->model()->rowCount() > 0; }, 10000);
    if (!picker) co_return;
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("picker"));
    QLineEdit* field = picker->search()->field();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("Jonas"));
    QString found;
    const bool shown = co_await steps.until(
        [&] {
            // Until the picker is in search mode its rows are the full list, where a Jonas would
            // be found without the search having done anything.
            if (!picker || !picker->isSearch()) return false;
            for (int row = 0; row < picker->model()->rowCount(); ++row)
                if (const auto* entry = picker->model()->entryAt(row);
                    entry && entry->contact.firstName == QLatin1String("Jonas"))
                    found = entry->contact.getFullName();
            return !found.isEmpty();
        },
        10000);
    // Finding nothing does not return here, because the picker has to be closed below in either
    // case before the caller goes on to the CRM header.
    steps.say(shown ? QStringLiteral("scenario: networking picker found ") + found
                    : QStringLiteral("scenario: networking picker found nothing"));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("picker_found"));
    // Escape in the search field closes the sheet, as the field leaves it to the window.
    if (picker) QTest::keyClick(picker->search()->field(), Qt::Key_Escape);
    if (!co_await steps.until([&] { return !shownWidget<networking::ContactsPopUpWidget>(); }, 5000))
        steps.say(QStringLiteral("scenario: networking picker stays open"));
}

// The CRM header's picker: a CRM person with leads opens their leads, which
// Escape closes, and Escape then closes the picker.
QCoro::Task<> crmLeadsInThePicker(ScenarioSteps& steps, QPointer<networking::SectionTreeView> tree) {
    tapRow(tree, sectionHeader(tree, networking::GroupParentViewItem::kCrm));
    QPointer<networking::ContactsPopUpWidget> picker;
    // -1 means no match yet, since row 0 is a valid answer.
    int row = -1;
    if (!co_await steps.until(
            [&] {
                // The picker is looked up at each poll, and the loop condition tests it, so a
                // sheet that is not there yet simply gives no rows. The scan does not stop at a
                // match: with fitting rows 2 and 5, row is 5.
                picker = shownWidget<networking::ContactsPopUpWidget>();
                for (int r = 0; picker && r < picker->model()->rowCount(); ++r)
                    if (const auto* entry = picker->model()->entryAt(r);
                        entry && !entry->contact.leadIds.isEmpty() && entry->contact.firstName == QLatin1String("Lena"))
                        row = r;
                return row >= 0;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking crm picker has no one with leads"));
        // The picker may be open and just lack the person looked for, so it is closed here too and
        // does not cover the page for the caller's next steps.
        if (picker) QTest::keyClick(picker->search()->field(), Qt::Key_Escape);
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // visualRect answers in the viewport's coordinates, so the click goes to the viewport and not
    // to the list around it.
    const QRect rect = picker->list()->visualRect(picker->model()->index(row, 0));
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
    QPointer<networking::CrmContactDetailsPopUpWidget> details;
    if (!co_await steps.until(
            [&] { return (details = shownWidget<networking::CrmContactDetailsPopUpWidget>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: networking crm leads did not open"));
        if (picker) QTest::keyClick(picker->search()->field(), Qt::Key_Escape);
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("crm_leads"));
    // The number is that of the cards the sheet shows, not of the leadIds by which the row was
    // chosen, so the line tells what was really displayed.
    steps.say(QStringLiteral("scenario: networking crm leads of %1: %2")
                  .arg(details->contact().getFullName())
                  .arg(details->options()->cards().size()));
    // The two sheets are closed from the top down: the leads get their Escape first, and the
    // picker gets its own once they are gone.
    QTest::keyClick(details.data(), Qt::Key_Escape);
    if (!co_await steps.until([] { return !shownWidget<networking::CrmContactDetailsPopUpWidget>(); }, 5000))
        steps.say(QStringLiteral("scenario: networking crm leads stay open"));
    // Escape in the search field closes the sheet, as the field leaves it to the window.
    if (picker) QTest::keyClick(picker->search()->field(), Qt::Key_Escape);
    if (!co_await steps.until([] { return !shownWidget<networking::ContactsPopUpWidget>(); }, 5000))
        steps.say(QStringLiteral("scenario: networking crm picker stays open"));
}

// A row's "more": its menu, "share", the QR dialog and "share_qr_code".
QCoro::Task<> shareFromARowsMenu(ScenarioSteps& steps, QPointer<networking::SectionTreeView> tree,
                                 const QString& group) {
    // Plain model indexes hold good only until the model changes, so header and row are both used
    // up before the first wait of this method.
    const QModelIndex header = sectionHeader(tree, group);
    QModelIndex row;
    // Stops at the first child that is a contact and passes over rows of other kinds, such as
    // load-more. With a load-more row at 0 and contacts from 1 on, row 1 is taken.
    for (int r = 0; r < tree->model()->rowCount(header) && !row.isValid(); ++r) {
        const QModelIndex child = tree->model()->index(r, 0, header);
        if (networking::SectionTreeModel::nodeOf(child)->kind == networking::SectionNode::Kind::contact) row = child;
    }
    if (!row.isValid()) {
        steps.say(QStringLiteral("scenario: networking share no contact row"));
        co_return;
    }
    // Copied now because the line that prints it comes several waits later, when the node may have
    // been rebuilt. A contact without an id is reported as 0.
    const qint64 id = networking::SectionTreeModel::nodeOf(row)->contact().id.value_or(0);
    // Scrolling comes first, since visualRect below depends on the scroll position and gives no
    // usable place for a row outside the view.
    tree->scrollTo(row);
    // The "more" mark is not a widget that could be clicked: the delegate works out its rectangle
    // from the node and the row's rectangle, and the click is sent to that spot in the viewport.
    const QRect more =
        networking::SectionRowDelegate::moreMarkOf(*networking::SectionTreeModel::nodeOf(row), tree->visualRect(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, more.center());
    QPointer<networking::MenuPopupWidget> menu;
    if (!co_await steps.until([&] { return (menu = shownWidget<networking::MenuPopupWidget>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: networking row menu did not open"));
        co_return;
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("row_menu"));
    clickMiddle(menu->rowOf(networking::MenuItemType::share));
    if (!co_await steps.until([] { return !shownWidget<networking::MenuPopupWidget>(); }, 3000))
        steps.say(QStringLiteral("scenario: networking row menu stays open"));
    QPointer<networking::ShareContactPopUpWidget> dialog;
    if (!co_await steps.until([&] { return (dialog = shownWidget<networking::ShareContactPopUpWidget>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking share dialog did not open"));
        co_return;
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("share_dialog"));
    // Emptied before the tap so that text found afterwards shows that sharing has copied
    // something. Otherwise an earlier copy would end the wait at once.
    QGuiApplication::clipboard()->clear();
    clickMiddle(dialog->findChild<QWidget*>(QStringLiteral("shareContact_share")));
    const bool copied = co_await steps.until([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 10000);
    steps.say(copied ? QStringLiteral("scenario: networking shared contact %1").arg(id)
                     : QStringLiteral("scenario: networking share copied nothing"));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("share_copied"));
    // The dialog may have gone during the wait for the clipboard, so it is tested before its close
    // button is looked up.
    if (dialog) clickMiddle(dialog->findChild<QWidget*>(QStringLiteral("shareContact_close")));
    if (!co_await steps.until([] { return !shownWidget<networking::ShareContactPopUpWidget>(); }, 5000))
        steps.say(QStringLiteral("scenario: networking share dialog stays open"));
}

// The tree shows my network's header with contacts counted in it.
bool showsMyNetwork(const QPointer<networking::SectionTreeView>& tree) {
    // Without a tree the index stays invalid, and the return below then stops at its first test,
    // before the node or the tree is touched.
    const QModelIndex header =
        tree ? sectionHeader(tree, networking::GroupParentViewItem::kMyNetworking) : QModelIndex();
    // A header alone is not enough: a section with a count of 0 is taken as not loaded yet, and
    // the callers keep waiting.
    return header.isValid() && networking::SectionTreeModel::nodeOf(header)->section->count > 0 && tree->isVisible();
}

// The contacts tab: the sample network's sections, a group opened to its
// last page, and a name searched from the bottom bar.
QCoro::Task<> browseTheContactsTab(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    const QString mine = networking::GroupParentViewItem::kMyNetworking;
    // The tab loads the groups twice as it opens (once with the device's
    // contacts synced, once more as it resets), and each load rebuilds the
    // sections closed: the group is opened once both have come.
    if (!co_await steps.until(
            [&] {
                // Both must hold in the same poll. Sections from the store can be on screen while
                // getContacts is still pending, and a group opened then would be closed again by
                // the rebuild.
                return showsMyNetwork(tree) &&
                       !networking::contactsController().pendingIds.contains(QStringLiteral("getContacts"));
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking contacts no sections"));
        co_return;
    }
    // Nodes are asked for from the header each time they are needed and not kept across a wait,
    // because a load replaces the sections they belong to.
    const auto* network = networking::SectionTreeModel::nodeOf(sectionHeader(tree, mine));
    steps.say(QStringLiteral("scenario: networking contacts %1 groups, %2 in my network")
                  .arg(network->section->children.size())
                  .arg(network->section->count));
    tapRow(tree, sectionHeader(tree, mine));
    const QString friends = QStringLiteral("Close friends");
    // The group's row lies inside my network's section, so that section must be open and still
    // before the row can be tapped.
    if (!co_await steps.until([&] { return isOpenAtRest(tree, sectionHeader(tree, mine)); }, 5000)) co_return;
    tapRow(tree, sectionHeader(tree, friends));
    // Every page of the group, one tap on its load-more row each.
    for (int page = 0; page < 5 && tree; ++page) {
        // Each round waits for the group to settle, since the rows a page adds move the load-more
        // row. A group with two more pages taps in rounds 0 and 1 and leaves in round 2, when no
        // such row is left. Five rounds are the limit.
        if (!co_await steps.until([&] { return isOpenAtRest(tree, sectionHeader(tree, friends)); }, 5000)) break;
        const QModelIndex more = loadMoreOf(tree, sectionHeader(tree, friends));
        if (!more.isValid()) break;
        const auto* row = networking::SectionTreeModel::nodeOf(more);
        // Taken out of the node before the tap, so that the wait below asks the item and not a row
        // that may be gone once the new page is in.
        const networking::CTAPtr item = row->loadMore;
        tapRow(tree, more);
        co_await steps.until([&] { return !item->isLoading; }, 10000);
    }
    co_await steps.until([&] { return !tree || tree->isResting(); }, 5000);  // the last page's rows have come
    if (!tree) co_return;
    const auto* group = networking::SectionTreeModel::nodeOf(sectionHeader(tree, friends));
    // The first number counts the contacts loaded into the group, the second is the group's own
    // total. They are equal when the last page was reached, so a smaller first number shows that
    // the loop above ended early.
    steps.say(QStringLiteral("scenario: networking group %1 %2 of %3")
                  .arg(friends)
                  .arg(group->section->contactCount())
                  .arg(group->section->count));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("contacts_groups"));
    co_await shareFromARowsMenu(steps, tree, friends);
    if (!tree) co_return;
    co_await findInThePicker(steps, tree);
    if (!tree) co_return;
    co_await crmLeadsInThePicker(steps, tree);
    if (!tree) co_return;

    shared::AppBottomNavWidget* bar = page->bottomNav();
    // The same button opens and closes the search, so it is pressed only when the bar is not
    // searching yet.
    if (!bar->searchMode()) QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    if (!co_await steps.until([&] { return bar->searchField() && bar->searchField()->isVisible(); }, 5000)) {
        steps.say(QStringLiteral("scenario: networking no search field"));
        co_return;
    }
    bar->searchField()->setFocus();
    QTest::keyClicks(bar->searchField(), QStringLiteral("Jonas"));
    QPointer<QListView> found = page->contactsPage()->filteredView();
    if (!co_await steps.until(
            [&] {
                // The region shows either the sections or the filtered list. Rows count as a
                // result only once the filtered list is the current widget, so the names are read
                // from what is on screen.
                return found && page->contactsPage()->listRegion()->currentWidget() == found &&
                       found->model()->rowCount() > 0;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking search found nothing"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking search found ") + found->model()->index(0, 0).data().toString());
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("contacts_filtered"));
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);  // the search closes: the sections come back
    co_await steps.until([&] { return page && !bar->searchMode(); }, 5000);
}

// Gives the tab's object name, not its label, so the printed line does not depend on the language.
// Without a current tab it is empty.
QString tabText(networking::MainPage* page) {
    QWidget* tab = page->tabView()->currentWidget();
    return tab ? tab->objectName() : QString();
}

// The rail's applications tile, then the relationship manager's card (tapped
// twice: a second tap while the mini-app opens is not a second page); the
// main page once it is at rest, null when something along the way failed.
QCoro::Task<QPointer<networking::MainPage>> openTheMainPage(ScenarioSteps& steps, bool snapshot) {
    const QPointer<presentation::DesktopShell> shell = co_await shellWithApplications(steps);
    if (!shell) {
        steps.say(QStringLiteral("scenario: networking no applications tile"));
        co_return QPointer<networking::MainPage>();
    }
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::apps), Qt::LeftButton);
    QPointer<QWidget> card;
    // Used twice, and each call renews card: the launcher may rebuild its cards while the section
    // changes, and the pointer from before that would then be null.
    const auto findCard = [&] { return (card = shownAppCard(QStringLiteral("Networking"))) != nullptr; };
    if (!co_await steps.until(findCard, 15000)) {
        steps.say(QStringLiteral("scenario: networking no launcher card"));
        co_return QPointer<networking::MainPage>();
    }
    co_await atRest(steps, card);
    // A click goes to the card's place at that moment, so both the card and the windows are given
    // time to stop moving first.
    co_await steps.until(windowsAtRest, 5000);  // the section's change ends
    if (!co_await steps.until(findCard, 5000)) {
        steps.say(QStringLiteral("scenario: networking no launcher card"));
        co_return QPointer<networking::MainPage>();
    }
    if (snapshot) saveScenarioShot(QStringLiteral("networking"), QStringLiteral("applications"));
    QTest::mouseClick(card, Qt::LeftButton);
    // The first tap may already have removed the card, hence the test. The second tap follows with
    // no wait between, so that it falls into the opening of the mini-app.
    if (card) QTest::mouseClick(card, Qt::LeftButton);
    QPointer<networking::MainPage> page;
    if (!co_await steps.until(
            [&] {
                const auto pages = mainPages();
                // Assigned at each poll, so page can be set and still hidden. The wait goes on
                // until it is visible.
                page = pages.isEmpty() ? nullptr : pages.first();
                return page && page->isVisible();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking opened no page"));
        co_return QPointer<networking::MainPage>();
    }
    // False covers two cases, a page that was destroyed and one that was still moving after 10
    // seconds. Both give the same line and a null page.
    if (!co_await atRest(steps, QPointer<QWidget>(page.data()))) {
        steps.say(QStringLiteral("scenario: networking page went by itself"));
        co_return QPointer<networking::MainPage>();
    }
    co_return page;
}

// The bottom bar's contacts tab, once its change has ended.
QCoro::Task<bool> openTheContactsTab(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    shared::AppBottomNavWidget* bar = page->bottomNav();
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs().value(1)), Qt::LeftButton);
    // The index changes before the animation is over, so a second wait follows for the bar to
    // finish. Tapping rows during the change would aim at moving targets.
    if (!co_await steps.until([&] { return page && page->tabView()->currentIndex() == 1; }, 5000)) {
        steps.say(QStringLiteral("scenario: networking contacts tab did not open"));
        co_return false;
    }
    // The order matters: page is tested first, because the bar belongs to it and must not be asked
    // once the page has gone.
    co_await steps.until([&] { return !page || !bar->isChangingTab(); }, 5000);
    // A page that went during the change gives false without a line of its own.
    co_return page != nullptr;
}

}  // namespace

// Follows one page from opening to closing. The steps share that page, so each leaves it usable
// for the next, and the walk ends quietly where the page is found gone.
QCoro::Task<> openNetworkingFromTheLauncher(ScenarioSteps steps) {
    QPointer<networking::MainPage> page = co_await openTheMainPage(steps, true);
    if (!page) co_return;
    const auto findCard = [] { return shownAppCard(QStringLiteral("Networking")) != nullptr; };
    // The predicate is never true, so this is a plain pause of 1.5 seconds during which the
    // application goes on handling events.
    co_await steps.until([] { return false; }, 1500);  // a late second page would have come by now
    // One page for the two taps prints "1 pushed"; a second page from the second tap would print
    // "2 pushed".
    steps.say(QStringLiteral("scenario: networking main page, %1 pushed").arg(mainPages().size()));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("main_home"));
    steps.say(QStringLiteral("scenario: networking tab 0 ") + tabText(page));
    co_await visitTheHomeTab(steps, page);
    if (!page) co_return;

    shared::AppBottomNavWidget* bar = page->bottomNav();
    if (!co_await openTheContactsTab(steps, page)) co_return;
    co_await browseTheContactsTab(steps, page);
    co_await openTheConnectionsMap(steps, page);
    co_await setAReminderAndMarkContacted(steps, page);
    if (!page) co_return;
    co_await addAContactWithAPhoto(steps, page);
    if (!page) co_return;
    // Home has to be the current tab before the search button is pressed. From the contacts tab
    // the wait for index 1 would succeed at once and prove nothing about the switch.
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs().value(0)), Qt::LeftButton);
    co_await steps.until([&] { return page && page->tabView()->currentIndex() == 0; }, 5000);
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    if (!co_await steps.until([&] { return page && page->tabView()->currentIndex() == 1; }, 5000)) {
        steps.say(QStringLiteral("scenario: networking search stayed on home"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking search opened the contacts tab"));

    QWidget* close = page->navBar()->findChild<QWidget*>(QStringLiteral("miniAppClose"));
    if (!close) {
        steps.say(QStringLiteral("scenario: networking page has no close button"));
        co_return;
    }
    QTest::mouseClick(close, Qt::LeftButton);
    // The QPointer becomes null when the page is destroyed, so a page that is merely hidden does
    // not count as closed. The launcher's card must be showing as well.
    if (!co_await steps.until([&] { return page == nullptr && findCard(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking page stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking closed, applications shown"));
}

// Passes false for the snapshot, so the launcher's picture from the other scenario is not taken
// again.
QCoro::Task<> reopenTheContactsTabFromTheStore(ScenarioSteps steps) {
    QPointer<networking::MainPage> page = co_await openTheMainPage(steps, false);
    if (!page || !co_await openTheContactsTab(steps, page)) co_return;
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    const QString mine = networking::GroupParentViewItem::kMyNetworking;
    // Unlike browseTheContactsTab, this does not wait for getContacts to finish: the sections are
    // wanted as early as they show, while the service may still be on its way.
    if (!co_await steps.until([&] { return showsMyNetwork(tree); }, 20000)) {
        steps.say(QStringLiteral("scenario: networking contacts again no sections"));
        co_return;
    }
    // Started once the sections are seen, so the time printed is the gap between them and the end
    // of the load, not the time since the tab was opened.
    QElapsedTimer shown;
    shown.start();
    const auto* network = networking::SectionTreeModel::nodeOf(sectionHeader(tree, mine));
    // Put into text before the wait, because the service's groups may rebuild the sections and
    // change both numbers.
    const QString groups = QStringLiteral("%1 groups, %2 in my network")
                               .arg(network->section->children.size())
                               .arg(network->section->count);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("contacts_from_the_store"));
    // The service's groups end the load: how long after the stored ones they came.
    co_await steps.until(
        [] { return !networking::contactsController().pendingIds.contains(QStringLiteral("getContacts")); }, 30000);
    // The line is printed even if the load has not ended within the 30 seconds; the time is then
    // about 30000 ms.
    steps.say(QStringLiteral("scenario: networking contacts again %1, the service %2 ms later")
                  .arg(groups)
                  .arg(shown.elapsed()));
}

}  // namespace runner_scenarios
