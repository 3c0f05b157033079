#include <gtest/gtest.h>

#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include "common/detach.h"
#include "frame_fixture.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/util/enums_icons.h"
#include "networking/view/section_header_widget.h"
#include "sample_user.h"
#include "shared/framework/snack_bar.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// The contacts tab on a window of its own, filled from the stand-in.
struct ContactsTab {
    explicit ContactsTab(int width = 420, int height = 820) {
        networking_tests::startForTheSampleUser();
        shared::ThinScrollBarStyle::install();
        // Nothing of an earlier page's loads is still on its way.
        EXPECT_TRUE(processEventsUntil([] { return !contactsController().containPendingKey("getContacts"); }));
        auto refreshes = std::make_shared<int>(0);
        auto counting =
            contactsController().groupSections.listen([refreshes](const QList<SectionPtr>&) { ++*refreshes; });
        window.resize(width, height);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, relationship_colors::page);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        page = new ContactsPage([this] { ++resets; }, &window);
        page->resize(window.size());
        window.show();
        // The page's own first load has come back.
        EXPECT_TRUE(
            processEventsUntil([&] { return *refreshes > 0 && page->listRegion()->currentWidget() == tree(); }));
    }
    SectionTreeView* tree() const { return page->sectionsView(); }
    QModelIndex headerOf(const QString& key) const {
        for (const QModelIndex& index : tree()->sectionModel()->sectionIndexes())
            if (SectionTreeModel::nodeOf(index)->section->groupTitle == key) return index;
        return {};
    }
    // Scrolls the header into view and taps it with the mouse.
    void tap(const QModelIndex& index) const {
        tree()->scrollTo(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(index).center());
    }
    // Makes the header current and presses `key`.
    void press(const QModelIndex& index, Qt::Key key) const {
        tree()->setFocus();
        tree()->setCurrentIndex(index);
        QTest::keyClick(tree(), key);
    }
    QWidget window;
    ContactsPage* page = nullptr;
    int resets = 0;
};

bool snackSays(const char* text) {
    const shared::TopSnackBar* bar = shared::TopSnackBar::current();
    return bar && bar->card()->message() == QLatin1String(text);
}

QWidget* shownGroupMenu() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("groupMenu") && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

// Headers answer Enter, Space and taps: "All" and "CRM_CONTACTS" say their
// picker is not here and stay closed, "MY_NETWORKING " and the groups open
// and close; the tab below and from 900 wide with the groups open.
TEST(RelationshipContactsPage, HeadersAnswerKeysAndTapsAndTheGroupsOpen) {
    ContactsTab tab;
    const QModelIndex all = tab.headerOf(GroupParentViewItem::kAll);
    const QModelIndex crm = tab.headerOf(GroupParentViewItem::kCrm);
    const QModelIndex mine = tab.headerOf(GroupParentViewItem::kMyNetworking);
    ASSERT_TRUE(all.isValid() && crm.isValid() && mine.isValid());
    tab.press(all, Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([] { return snackSays("Coming soon"); }));
    EXPECT_FALSE(tab.tree()->isExpanded(all));
    tab.press(crm, Qt::Key_Space);
    EXPECT_FALSE(tab.tree()->isExpanded(crm));

    const SectionPtr networking = SectionTreeModel::nodeOf(mine)->section;
    tab.press(mine, Qt::Key_Return);
    EXPECT_TRUE(networking->isOpen());
    EXPECT_TRUE(networking->isExpanded);
    EXPECT_TRUE(tab.tree()->isExpanded(tab.headerOf(GroupParentViewItem::kMyNetworking)));
    tab.press(tab.headerOf(GroupParentViewItem::kMyNetworking), Qt::Key_Space);
    EXPECT_FALSE(networking->isOpen());
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
    EXPECT_TRUE(networking->isOpen());
    tab.tap(tab.headerOf(QStringLiteral("Close friends")));
    const QModelIndex friends = tab.headerOf(QStringLiteral("Close friends"));
    EXPECT_TRUE(tab.tree()->isExpanded(friends));
    // Its first five contacts, the load-more row and the sub-group.
    EXPECT_EQ(tab.tree()->model()->rowCount(friends), 7);

    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        tab.window.resize(layout.second, 820);
        tab.page->resize(tab.window.size());
        testing_support::flushEvents();
        layout_checks::expectTidy(tab.page);
        saveScreenshot(&tab.window, QStringLiteral("networking_contacts_groups_%1").arg(layout.first));
    }
    tab.tap(tab.headerOf(QStringLiteral("Close friends")));
    EXPECT_FALSE(tab.tree()->isExpanded(tab.headerOf(QStringLiteral("Close friends"))));
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
}

// The load-more row under a group's first five contacts loads the next page into it.
TEST(RelationshipContactsPage, TheLoadMoreRowLoadsTheNextPage) {
    ContactsTab tab;
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
    tab.tap(tab.headerOf(QStringLiteral("Conference 2024")));
    const QModelIndex conference = tab.headerOf(QStringLiteral("Conference 2024"));
    ASSERT_EQ(tab.tree()->model()->rowCount(conference), 6);
    const QModelIndex more = tab.tree()->model()->index(5, 0, conference);
    ASSERT_EQ(SectionTreeModel::nodeOf(more)->kind, SectionNode::Kind::loadMore);
    tab.tree()->scrollTo(more);
    QTest::mouseClick(tab.tree()->viewport(), Qt::LeftButton, {}, tab.tree()->visualRect(more).center());
    const auto lastKind = [&] {
        const QModelIndex group = tab.headerOf(QStringLiteral("Conference 2024"));
        return SectionTreeModel::nodeOf(tab.tree()->model()->index(5, 0, group))->kind;
    };
    const bool loaded = processEventsUntil([&] { return lastKind() == SectionNode::Kind::contact; });
    const SectionPtr section = SectionTreeModel::nodeOf(tab.headerOf(QStringLiteral("Conference 2024")))->section;
    ASSERT_TRUE(loaded) << section->children.size() << " " << int(lastKind());
    EXPECT_EQ(tab.tree()->model()->rowCount(tab.headerOf(QStringLiteral("Conference 2024"))), 6);
    tab.tap(tab.headerOf(QStringLiteral("Conference 2024")));
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
}

// Found contacts replace the sections and hide the support row; the header's
// reset clears them, brings the sections back and tells the page's owner.
TEST(RelationshipContactsPage, SearchResultsReplaceTheSectionsAndResetRestoresThem) {
    ContactsTab tab;
    await(searchContactsController().searchContacts(QStringLiteral("Jonas")));
    EXPECT_EQ(tab.page->listRegion()->currentWidget(), tab.page->filteredView());
    EXPECT_FALSE(tab.page->supportRow()->isVisible());
    EXPECT_EQ(tab.page->filteredView()->model()->rowCount(), 1);
    ASSERT_TRUE(tab.page->header()->action()->isVisible());
    EXPECT_EQ(tab.page->header()->action()->shownText(), "Reset");
    testing_support::flushEvents();
    layout_checks::expectTidy(tab.page);
    saveScreenshot(&tab.window, QStringLiteral("networking_contacts_filtered"));

    QTest::mouseClick(tab.page->header()->action()->bouncing(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return tab.resets == 1; }));
    EXPECT_TRUE(searchContactsController().searchResults.isEmpty());
    EXPECT_EQ(tab.page->listRegion()->currentWidget(), tab.tree());
    EXPECT_TRUE(tab.page->supportRow()->isVisible());
    EXPECT_FALSE(tab.page->header()->action()->isVisible());
}

// Coming back to the tab reloads the groups once; the first showing does not.
TEST(RelationshipContactsPage, ReturningToTheTabReloadsOnce) {
    ContactsTab tab;
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    const auto groupLoads = [&] { return server.requestsTo(QStringLiteral("/relationship/groups/")).size(); };
    const qsizetype before = groupLoads();
    tab.page->onVisibilityGained();
    testing_support::flushEvents();
    EXPECT_EQ(groupLoads(), before);
    tab.page->onVisibilityGained();
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() == before + 1; }));
    testing_support::flushEvents();
    EXPECT_EQ(groupLoads(), before + 1);
    server.setRecording(false);
}

// A long press on a sub-group three levels down opens the group menu; its
// "remove" deletes the group and scrolls the sections to the top. (Last: it
// changes the stand-in's groups.)
TEST(RelationshipContactsPage, ALongPressThreeLevelsDownOpensTheGroupMenuAndRemovingScrollsUp) {
    shared::motion::setAnimationsDisabled(true);
    ContactsTab tab(420, 560);
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
    tab.tap(tab.headerOf(QStringLiteral("Close friends")));
    const QModelIndex school = tab.headerOf(QStringLiteral("School friends"));
    ASSERT_TRUE(school.isValid());
    tab.tree()->scrollTo(school, QAbstractItemView::PositionAtCenter);
    ASSERT_GT(tab.tree()->verticalScrollBar()->value(), 0);
    const QPoint at = tab.tree()->visualRect(school).center();
    QTest::mousePress(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(processEventsUntil([] { return shownGroupMenu() != nullptr; }));
    QTest::mouseRelease(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(tab.tree()->isExpanded(tab.headerOf(QStringLiteral("School friends"))));  // no tap after the press

    auto* remove = shownGroupMenu()->findChild<shared::ButtonWidget*>(QStringLiteral("groupMenu_remove"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove->bouncing(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return tab.tree()->verticalScrollBar()->value() == 0; }));
    ASSERT_TRUE(processEventsUntil([&] { return !tab.headerOf(QStringLiteral("School friends")).isValid(); }));
    EXPECT_TRUE(tab.headerOf(QStringLiteral("Close friends")).isValid());
    shared::motion::setAnimationsDisabled(std::nullopt);
}
