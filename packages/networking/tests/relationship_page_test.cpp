#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "common/detach.h"
#include "frame_fixture.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_controller.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/pages/groups/add_group_popup_widget.h"
#include "networking/pages/groups/group_page.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/relationships/intent/set_intent_popup_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/util/enums_icons.h"
#include "networking/view/contacts/contact_action_widget_factory.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/row_presence.h"
#include "networking/view/section_header_widget.h"
#include "sample_user.h"
#include "shared/framework/snack_bar.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "shared/widgets/tour/coach_mark_overlay.h"
#include "shared/widgets/tour/target_content_widget.h"
#include "sheet_helpers.h"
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
        // The page's own first load has come back: the service's groups, not
        // only the stored ones that may come before them.
        EXPECT_TRUE(processEventsUntil([&] {
            return *refreshes > 0 && page->showsSections() && !contactsController().containPendingKey("getContacts");
        }));
        settle();
    }
    SectionTreeView* tree() const { return page->sectionsView(); }
    QModelIndex headerOf(const QString& key) const {
        for (const QModelIndex& index : tree()->sectionModel()->sectionIndexes())
            if (SectionTreeModel::nodeOf(index)->section->groupTitle == key) return index;
        return {};
    }
    // Scrolls the row into view and taps it with the mouse; then waits for
    // the rows that come or go with it, so that each row is where a person
    // sees it when the next one is found and tapped.
    void tap(const QModelIndex& index) const {
        tree()->scrollTo(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(index).center());
        settle();
    }
    // Makes the header current and presses `key`, then waits as tap does.
    void press(const QModelIndex& index, Qt::Key key) const {
        tree()->setFocus();
        tree()->setCurrentIndex(index);
        QTest::keyClick(tree(), key);
        settle();
    }
    void settle() const {
        EXPECT_TRUE(processEventsUntil([this] { return tree()->isResting(); })) << "rows that never come to rest";
    }
    // Ends the tour (the rows in their own colours) and closes every block,
    // then waits as tap does: where the tests of the blocks start.
    void closeTourAndBlocks() const;
    QWidget window;
    ContactsPage* page = nullptr;
    int resets = 0;
};

// Counts the requests for the groups from its making to its end.
struct RecordedGroupLoads {
    RecordedGroupLoads() { Frame::get().services.server().setRecording(true); }
    ~RecordedGroupLoads() { Frame::get().services.server().setRecording(false); }
    qsizetype operator()() const {
        return Frame::get().services.server().requestsTo(QStringLiteral("/relationship/groups/")).size();
    }
};

bool snackSays(const char* text) {
    const shared::TopSnackBar* bar = shared::TopSnackBar::current();
    return bar && bar->card()->message() == QLatin1String(text);
}

void closeEveryBlock(const QList<SectionPtr>& sections) {
    for (const SectionPtr& section : sections) {
        QList<SectionPtr> inner;
        for (const SectionChild& child : section->children)
            if (const auto* group = std::get_if<SectionPtr>(&child)) inner << *group;
        closeEveryBlock(inner);
        section->setOpen(false);
    }
}

void ContactsTab::closeTourAndBlocks() const {
    page->finishTutorial();
    EXPECT_TRUE(processEventsUntil([&] { return !page->tour() || !page->tour()->isVisible(); }));
    closeEveryBlock(contactsController().groupSections.value());
    settle();
}

// The group menu on show; with `known`, only one that is not among them
// (one that is leaving may linger a moment).
QWidget* shownGroupMenu(const QSet<QWidget*>& known = {}) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("groupMenu") && w->isVisible() && !known.contains(w)) return w;
    return nullptr;
}

QSet<QWidget*> groupMenus() {
    QSet<QWidget*> menus;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("groupMenu")) menus.insert(w);
    return menus;
}

}  // namespace

// Headers answer Enter, Space and taps: "All" and "CRM_CONTACTS" open their
// contact picker and stay closed, "MY_NETWORKING " and the groups open
// and close; the tab below and from 900 wide with the groups open.
TEST(RelationshipContactsPage, HeadersAnswerKeysAndTapsAndTheGroupsOpen) {
    ContactsTab tab;
    // Each header is looked up where it is used: a delivery of the sections
    // (a picker's search and its reset) makes the tree anew.
    const auto all = [&tab] { return tab.headerOf(GroupParentViewItem::kAll); };
    const auto crm = [&tab] { return tab.headerOf(GroupParentViewItem::kCrm); };
    const auto mine = [&tab] { return tab.headerOf(GroupParentViewItem::kMyNetworking); };
    ASSERT_TRUE(all().isValid() && crm().isValid() && mine().isValid());
    // The picker they open: of all contacts with the add button, of the CRM import without.
    const auto picker = [] {
        ContactsPopUpWidget* shown = nullptr;
        processEventsUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* candidate : top->findChildren<ContactsPopUpWidget*>())
                    if (candidate->isVisible()) shown = candidate;
            return shown != nullptr;
        });
        return shown;
    };
    tab.press(all(), Qt::Key_Return);
    ContactsPopUpWidget* allPicker = picker();
    ASSERT_TRUE(allPicker);
    EXPECT_TRUE(allPicker->search()->addButton());
    QPointer<ContactsPopUpWidget> first(allPicker);
    shared::AppRouter::pop(allPicker);
    ASSERT_TRUE(processEventsUntil([&] { return first.isNull(); }));
    EXPECT_FALSE(tab.tree()->isExpanded(all()));
    tab.press(crm(), Qt::Key_Space);
    ContactsPopUpWidget* crmPicker = picker();
    ASSERT_TRUE(crmPicker);
    EXPECT_FALSE(crmPicker->search()->addButton());
    QPointer<ContactsPopUpWidget> closing(crmPicker);
    shared::AppRouter::pop(crmPicker);
    EXPECT_FALSE(tab.tree()->isExpanded(crm()));
    // Gone, with the search reset it leaves behind, before the tab goes on.
    ASSERT_TRUE(processEventsUntil([&] { return closing.isNull(); }));
    testing_support::flushEvents();

    const SectionPtr networking = SectionTreeModel::nodeOf(mine())->section;
    tab.press(mine(), Qt::Key_Return);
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

// A block's rows come as it opens: they grow over the first 70 % of the way
// and fade in over the rest, eased in and out, laid out anew on every frame;
// closing, they go the same way back and the block closes once they have
// gone; the rows a page adds to an open block come the same way. With
// animations disabled the rows are there at once.
TEST(RelationshipContactsPage, ABlocksRowsGrowAndFadeInAsItOpensAndGoAsItCloses) {
    ContactsTab tab;
    tab.closeTourAndBlocks();  // the rows' own colours, not dimmed by a tour
    SectionTreeView* tree = tab.tree();
    const auto mine = [&tab] { return tab.headerOf(GroupParentViewItem::kMyNetworking); };
    const auto family = [&] { return tree->model()->index(0, 0, mine()); };
    const double scale = shared::motion::durationScale();
    const auto restore = qScopeGuard([scale] {
        shared::motion::setDurationScale(scale);
        shared::motion::setAnimationsDisabled(std::nullopt);
    });
    shared::motion::setDurationScale(8);  // two seconds a way: many frames to look at

    // The page's colour below the rows.
    const QPoint below(tree->viewport()->width() * 3 / 5, tree->viewport()->height() - 4);
    const auto pixelAt = [&](const QPoint& at) {
        return tab.window.grab(QRect(tree->viewport()->mapTo(&tab.window, at), QSize(1, 1))).toImage().pixel(0, 0);
    };
    const QRgb page = pixelAt(below);
    struct Sample {
        qreal presence;
        int height;
        QRgb pixel;
    };
    const auto follow = [&](std::function<QModelIndex()> row, QString shot = {}) {
        QList<Sample> samples;
        EXPECT_TRUE(processEventsUntil([&] {
            const QModelIndex at = row();
            if (!at.isValid()) return tree->isResting();
            const QRect rect = tree->visualRect(at);
            const QPoint inBox(rect.width() * 3 / 5, rect.center().y() + 4);  // the grey box, clear of its texts
            samples.append({tree->presenceOf(*SectionTreeModel::nodeOf(at)), rect.height(),
                            rect.height() > 12 ? pixelAt(inBox) : page});
            if (!shot.isEmpty() && samples.back().presence > 0.8) {  // one frame of the fade, to look at
                saveScreenshot(&tab.window, shot);
                shot.clear();
            }
            return tree->isResting();
        }));
        return samples;
    };
    const int full = SectionRowDelegate::heightOf(*SectionTreeModel::nodeOf(family()));

    // Pressed by hand: tap waits for the rest, and the way is what is watched here.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(mine()).center());
    EXPECT_TRUE(tree->isExpanded(mine()));
    EXPECT_FALSE(tree->isResting());
    const QList<Sample> opening = follow(family, QStringLiteral("networking_contacts_block_opening"));
    ASSERT_GE(opening.size(), 10);
    EXPECT_LT(opening.front().presence, 0.2);
    EXPECT_EQ(opening.back().presence, 1.0);
    EXPECT_EQ(opening.back().height, full);
    const QRgb rest = opening.back().pixel;
    ASSERT_NE(rest, page);
    int growing = 0;
    int fading = 0;
    for (qsizetype i = 0; i < opening.size(); ++i) {
        const Sample& s = opening[i];
        SCOPED_TRACE(QStringLiteral("presence %1 height %2").arg(s.presence).arg(s.height).toStdString());
        if (i > 0) EXPECT_GE(s.presence, opening[i - 1].presence);
        // The height is the eased part of the full one at every frame.
        EXPECT_NEAR(s.height, full * row_presence::sizeOf(s.presence), 1.0);
        if (s.presence > 0.1 && s.presence < 0.6) {
            ++growing;
            EXPECT_GT(s.height, 0);
            EXPECT_LT(s.height, full);
            if (s.height > 12) EXPECT_EQ(s.pixel, page);  // not yet faded in
        }
        if (s.presence > 0.75 && s.presence < 0.95 && s.pixel != page && s.pixel != rest) ++fading;
    }
    EXPECT_GE(growing, 3);
    EXPECT_GE(fading, 1);  // part way between the page and the box
    // Halfway along the growth the ease stands at half the height, slower at both ends.
    EXPECT_NEAR(row_presence::sizeOf(0.35), 0.5, 0.01);
    EXPECT_LT(row_presence::sizeOf(0.07), 0.05);
    EXPECT_GT(row_presence::sizeOf(0.63), 0.95);

    // Closing: the rows go back the same way, the block stays open until they have gone.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(mine()).center());
    EXPECT_TRUE(tree->isExpanded(mine()));
    const QList<Sample> closing = follow(family);
    ASSERT_GE(closing.size(), 10);
    EXPECT_GT(closing.front().presence, 0.8);
    for (qsizetype i = 1; i + 1 < closing.size(); ++i) {  // the last one is taken at rest
        EXPECT_LE(closing[i].presence, closing[i - 1].presence);
        EXPECT_NEAR(closing[i].height, full * row_presence::sizeOf(closing[i].presence), 1.0);
    }
    EXPECT_EQ(closing.back().height, 0);
    EXPECT_FALSE(tree->isExpanded(mine()));

    // A page's new rows come in the same way.
    shared::motion::setDurationScale(scale);
    tab.tap(mine());
    tab.tap(tab.headerOf(QStringLiteral("Conference 2024")));
    shared::motion::setDurationScale(8);
    const auto conference = [&] { return tab.headerOf(QStringLiteral("Conference 2024")); };
    const QModelIndex more = tree->model()->index(5, 0, conference());
    ASSERT_EQ(SectionTreeModel::nodeOf(more)->kind, SectionNode::Kind::loadMore);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(more).center());
    const auto sixth = [&] {
        const QModelIndex row = tree->model()->index(5, 0, conference());
        return SectionTreeModel::nodeOf(row)->kind == SectionNode::Kind::contact ? row : QModelIndex();
    };
    ASSERT_TRUE(processEventsUntil([&] { return sixth().isValid(); }));
    const QList<Sample> paged = follow(sixth);
    ASSERT_FALSE(paged.isEmpty());
    EXPECT_LT(paged.front().presence, 0.5);
    EXPECT_LT(paged.front().height, SectionRowDelegate::heightOf(*SectionTreeModel::nodeOf(sixth())));
    EXPECT_EQ(paged.back().height, SectionRowDelegate::heightOf(*SectionTreeModel::nodeOf(sixth())));
    tab.tap(conference());

    // Animations disabled: the rows stand at once, whatever the scale.
    shared::motion::setAnimationsDisabled(true);
    tab.tap(mine());
    ASSERT_FALSE(tree->isExpanded(mine()));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(mine()).center());
    EXPECT_TRUE(tree->isResting());
    EXPECT_TRUE(tree->isExpanded(mine()));
    EXPECT_EQ(tree->visualRect(family()).height(), full);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(mine()).center());
    EXPECT_TRUE(tree->isResting());
    EXPECT_FALSE(tree->isExpanded(mine()));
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

// A group's page goes into the group in place: after the contacts shown, in
// the service's order, with the load-more row last of the contacts (before
// the sub-group) until the group is complete. The tree is not made anew:
// the open sections stay open and the closed ones closed, the current row
// stays current (and the keys go on from it), and the scroll stays where it was.
TEST(RelationshipContactsPage, AGroupsPagesGoInPlaceAndTheTreeKeepsItsState) {
    shared::motion::setAnimationsDisabled(true);
    const auto restore = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    ContactsTab tab(420, 600);
    tab.closeTourAndBlocks();
    SectionTreeView* tree = tab.tree();
    QAbstractItemModel* model = tree->model();
    for (const QString& key : {GroupParentViewItem::kMyNetworking, QStringLiteral("Family"),
                               QStringLiteral("Close friends"), QStringLiteral("School friends")})
        tab.tap(tab.headerOf(key));
    const QPersistentModelIndex mine(tab.headerOf(GroupParentViewItem::kMyNetworking));
    const QPersistentModelIndex friends(tab.headerOf(QStringLiteral("Close friends")));
    const QPersistentModelIndex school(tab.headerOf(QStringLiteral("School friends")));
    const QPersistentModelIndex family(tab.headerOf(QStringLiteral("Family")));
    const QPersistentModelIndex conference(tab.headerOf(QStringLiteral("Conference 2024")));
    // The group's rows as a person reads them: 'c' contact, 'm' load-more, 's' sub-group.
    const auto shape = [&](const QModelIndex& parent) {
        QString out;
        for (int row = 0; row < model->rowCount(parent); ++row)
            switch (SectionTreeModel::nodeOf(model->index(row, 0, parent))->kind) {
                case SectionNode::Kind::contact: out += u'c'; break;
                case SectionNode::Kind::loadMore: out += u'm'; break;
                case SectionNode::Kind::section: out += u's'; break;
            }
        return out;
    };
    const auto ids = [&](const QModelIndex& parent) {
        QList<qint64> out;
        for (int row = 0; row < model->rowCount(parent); ++row)
            if (const SectionNode* node = SectionTreeModel::nodeOf(model->index(row, 0, parent));
                node->kind == SectionNode::Kind::contact)
                out << node->contact().id.value_or(0);
        return out;
    };
    ASSERT_EQ(shape(friends), "cccccms");
    const QList<qint64> shown = ids(friends);
    const QString schoolShape = shape(school);

    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // The group's load-more row at `moreRow` asked for its page by `ask`.
    const auto nextPage = [&](int moreRow, const std::function<void(const QModelIndex&)>& ask) {
        const QModelIndex more = model->index(moreRow, 0, friends);
        ASSERT_EQ(SectionTreeModel::nodeOf(more)->kind, SectionNode::Kind::loadMore);
        const CTAPtr row = SectionTreeModel::nodeOf(more)->loadMore;
        const int rows = model->rowCount(friends);
        ask(more);
        EXPECT_TRUE(row->isLoading);
        ASSERT_TRUE(processEventsUntil([&] { return model->rowCount(friends) > rows && !row->isLoading; }));
        testing_support::flushEvents();
    };

    // Scrolled to and clicked, as a person asks with the mouse: the rows in
    // view stay where they were, the page comes below them.
    int scrolled = 0;
    QModelIndex top;
    nextPage(5, [&](const QModelIndex& more) {
        tree->scrollTo(more, QAbstractItemView::PositionAtCenter);
        scrolled = tree->verticalScrollBar()->value();
        top = tree->indexAt(QPoint(10, 2));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(more).center());
    });
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(tree->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(tree->indexAt(QPoint(10, 2)), top);
    // The page above the load-more row, as a person scrolls down to it.
    tree->scrollTo(model->index(10, 0, friends));
    testing_support::flushEvents();
    saveScreenshot(&tab.window, QStringLiteral("networking_contacts_after_a_page"));
    EXPECT_EQ(shape(friends), "ccccccccccms");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toModelIndex(), QModelIndex(friends));
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 5);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 9);
    EXPECT_EQ(ids(friends).mid(0, 5), shown);
    // The clicked row stays current where it went, after the page: the keys go on from it.
    EXPECT_EQ(tree->currentIndex(), model->index(10, 0, friends));
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(tree->currentIndex(), model->index(9, 0, friends));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentIndex(), model->index(10, 0, friends));

    // The next one with the keyboard, from the row that is still current.
    nextPage(10, [&](const QModelIndex&) { QTest::keyClick(tree, Qt::Key_Return); });
    EXPECT_EQ(shape(friends), "ccccccccccccccs");  // complete: the row went
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 10);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 13);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 14);
    // Every contact of the group once, in the service's order, the first ones where they were.
    const QList<qint64> all = ids(friends);
    EXPECT_EQ(all.mid(0, 5), shown);
    EXPECT_EQ(QSet<qint64>(all.cbegin(), all.cend()).size(), 14);
    EXPECT_TRUE(std::is_sorted(all.cbegin(), all.cend()));
    EXPECT_EQ(shape(school), schoolShape);
    EXPECT_EQ(resets.count(), 0);
    // The row that went leaves the current row on the group's last contact, kept in view.
    EXPECT_EQ(tree->currentIndex().parent(), QModelIndex(friends));
    EXPECT_EQ(SectionTreeModel::nodeOf(tree->currentIndex())->kind, SectionNode::Kind::contact);
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));

    for (const QPersistentModelIndex& open : {mine, family, friends, school}) EXPECT_TRUE(tree->isExpanded(open));
    EXPECT_FALSE(tree->isExpanded(conference));
    // The group's last contacts and its sub-group after them.
    tree->scrollTo(school, QAbstractItemView::PositionAtCenter);
    testing_support::flushEvents();
    layout_checks::expectTidy(tab.page);
    saveScreenshot(&tab.window, QStringLiteral("networking_contacts_after_pages"));
    closeEveryBlock(contactsController().groupSections.value());
}

// Closing a group and following its stored record change the tree in
// place: the group's block closes with its rows kept, the header shows the
// record again, and the other blocks and the current row stay as they were.
TEST(RelationshipContactsPage, ClosingAGroupAndFollowingItsRecordChangeTheTreeInPlace) {
    shared::motion::setAnimationsDisabled(true);
    const auto restore = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    ContactsTab tab;
    tab.closeTourAndBlocks();
    SectionTreeView* tree = tab.tree();
    QAbstractItemModel* model = tree->model();
    for (const QString& key :
         {GroupParentViewItem::kMyNetworking, QStringLiteral("Family"), QStringLiteral("Close friends")})
        tab.tap(tab.headerOf(key));
    const QPersistentModelIndex family(tab.headerOf(QStringLiteral("Family")));
    const QPersistentModelIndex friends(tab.headerOf(QStringLiteral("Close friends")));
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    const int familyRows = model->rowCount(family);
    ASSERT_GT(familyRows, 0);
    tab.press(family, Qt::Key_Space);  // the header current, closed with the keyboard
    const QPersistentModelIndex current(tree->currentIndex());
    EXPECT_EQ(current, family);
    EXPECT_FALSE(tree->isExpanded(family));
    EXPECT_EQ(model->rowCount(family), familyRows);
    EXPECT_TRUE(tree->isExpanded(friends));

    const SectionPtr section = SectionTreeModel::nodeOf(friends)->section;
    ASSERT_TRUE(section->group);
    contactsController().findGroup(*section->group);
    const auto headerChanged = [&] {
        for (const QList<QVariant>& signal : changed)
            if (signal.at(0).toModelIndex() == QModelIndex(friends)) return true;
        return false;
    };
    ASSERT_TRUE(processEventsUntil(headerChanged));
    EXPECT_EQ(section->title, QStringLiteral("Close friends"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(tree->isExpanded(friends));
    EXPECT_FALSE(tree->isExpanded(family));
    EXPECT_EQ(tree->currentIndex(), QModelIndex(current));
    closeEveryBlock(contactsController().groupSections.value());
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
    EXPECT_TRUE(tab.page->showsSections());
    EXPECT_TRUE(tab.page->supportRow()->isVisible());
    EXPECT_FALSE(tab.page->header()->action()->isVisible());
}

// Coming back to the tab reloads the groups once; the first showing does not.
TEST(RelationshipContactsPage, ReturningToTheTabReloadsOnce) {
    ContactsTab tab;
    const RecordedGroupLoads groupLoads;
    const qsizetype before = groupLoads();
    tab.page->onVisibilityGained();
    testing_support::flushEvents();
    EXPECT_EQ(groupLoads(), before);
    tab.page->onVisibilityGained();
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() == before + 1; }));
    testing_support::flushEvents();
    EXPECT_EQ(groupLoads(), before + 1);
}

// Coming back to the main page on the contacts tab reloads it once, and
// leaving the main page ends a running tour.
TEST(RelationshipContactsPage, ComingBackToTheMainPageReloadsOnceAndLeavingItEndsTheTour) {
    shared::motion::setAnimationsDisabled(true);
    networking_tests::startForTheSampleUser();
    QWidget window;
    window.resize(420, 820);
    auto* main = new MainPage(&window);
    main->resize(window.size());
    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return main->contactsPage()->showsSections(); }));
    testing_support::flushEvents();  // the page's first frame has started its loads
    main->onSelectBottomItem(1);     // the first showing: nothing more
    ASSERT_TRUE(processEventsUntil([] { return !contactsController().containPendingKey("getContacts"); }));
    const RecordedGroupLoads groupLoads;
    const qsizetype before = groupLoads();
    main->onFocusLost();
    main->onFocusGained();
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() == before + 1; }));
    ASSERT_TRUE(processEventsUntil([] { return !contactsController().containPendingKey("getContacts"); }));
    EXPECT_EQ(groupLoads(), before + 1);

    QTest::mouseClick(main->contactsPage()->supportRow()->findChild<QWidget*>(QStringLiteral("supportRowPress")),
                      Qt::LeftButton);
    ASSERT_TRUE(main->contactsPage()->tour() && main->contactsPage()->tour()->isVisible());
    main->onFocusLost();
    EXPECT_FALSE(main->contactsPage()->tour()->isVisible());
    EXPECT_TRUE(main->contactsPage()->tourSteps().isEmpty());
    shared::motion::setAnimationsDisabled(std::nullopt);
}

// Pulling the sections down loads the groups again and ends the pull when they came.
TEST(RelationshipContactsPage, PullingTheSectionsDownReloadsThem) {
    ContactsTab tab;
    const RecordedGroupLoads groupLoads;
    const qsizetype before = groupLoads();
    QWidget* viewport = tab.tree()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 40));
    for (int y = 50; y <= 260; y += 15) QTest::mouseMove(viewport, QPoint(100, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 260));
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() == before + 1; }));
    ASSERT_TRUE(
        processEventsUntil([&] { return tab.page->refresher()->headerStatus() != shared::RefreshStatus::refreshing; }));
}

// The header's add button opens the groups; closing them loads the contacts' groups again.
TEST(RelationshipContactsPage, TheHeadersAddButtonOpensTheGroupsAndClosingThemReloads) {
    ContactsTab tab;
    networking_tests::popAll();
    ASSERT_TRUE(tab.page->header()->add()->isVisible());
    QTest::mouseClick(tab.page->header()->add()->bouncing(), Qt::LeftButton);
    GroupPage* groups = networking_tests::shown<GroupPage>();
    ASSERT_TRUE(groups);
    ASSERT_TRUE(processEventsUntil([&] { return groups->content()->currentWidget() == groups->refresher(); }));
    testing_support::flushEvents();
    const RecordedGroupLoads groupLoads;
    const qsizetype before = groupLoads();
    networking_tests::click(groups->toolbar()->findChild<QWidget*>(QStringLiteral("navBarBack")));
    ASSERT_TRUE(networking_tests::closed());
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() > before; }));
    EXPECT_NE(networking_tests::snackBarText(), shared::tr("coming_soon"));
}

// A found contact of the network opens its relationship page; a CRM person
// or one without an id opens the contact form pre-filled with them.
TEST(RelationshipContactsPage, AFoundContactOpensItsPageOrTheContactForm) {
    ContactsTab tab;
    networking_tests::popAll();
    const QList<ContactViewItem> mine = contactsController().myNetworkingContacts.value();
    ASSERT_FALSE(mine.isEmpty());
    ContactViewItem known = mine.first();
    ASSERT_TRUE(known.id.value_or(0) != 0);
    known.actionType = ContactActionType::details;
    ContactViewItem crm = known;
    crm.firstName = QStringLiteral("Lena");
    crm.lastName = QStringLiteral("Brandt");
    crm.actionType = ContactActionType::crm;
    ContactViewItem newcomer = crm;
    newcomer.firstName = QStringLiteral("Tomas");
    newcomer.actionType.reset();
    newcomer.id = 0;
    searchContactsController().searchResults.assignAll({known, crm, newcomer});
    ASSERT_EQ(tab.page->listRegion()->currentWidget(), tab.page->filteredView());
    QListView* found = tab.page->filteredView();
    const auto tapRow = [found](int row) {
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {},
                          found->visualRect(found->model()->index(row, 0)).center());
    };

    tapRow(0);
    RelationshipPage* page = networking_tests::shown<RelationshipPage>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(
        processEventsUntil([&] { return page->nameLabel() && page->nameLabel()->text().contains(known.firstName); }));
    networking_tests::popAll();

    const std::pair<int, const char*> forms[] = {{1, "Lena"}, {2, "Tomas"}};
    for (const auto& entry : forms) {
        const int row = entry.first;
        const QString first = QString::fromLatin1(entry.second);
        SCOPED_TRACE(entry.second);
        tapRow(row);
        AddContactPage* wizard = networking_tests::shown<AddContactPage>();
        ASSERT_TRUE(wizard);
        AddEditContactController& form = wizard->contactForm()->controller();
        EXPECT_TRUE(processEventsUntil([&] {
            return form.firstName.text.value_or(QString()) == first &&
                   form.lastName.text.value_or(QString()) == "Brandt";
        }));
        EXPECT_FALSE(form.editMode);
        networking_tests::popAll();
    }
    searchContactsController().resetFiler();
}

// A row ends in what its action type asks for: the tab's rows and found
// contacts with an id are details rows whose "more" mark opens the contact's
// menu; the "add_note" chip opens a new interaction with the contact (none
// for the id 0); CRM rows and rows without a type end in nothing, and a
// click at their end opens the row itself. Below and from 900 wide.
TEST(RelationshipContactsPage, ARowsTrailingElementFollowsItsActionType) {
    using Kind = ContactActionElement::Kind;
    struct Element {
        std::optional<ContactActionType> type;
        Kind kind;
        int inset;
    };
    const Element elements[] = {{ContactActionType::addContact, Kind::addNote, 16},
                                {ContactActionType::details, Kind::more, 0},
                                {ContactActionType::none, Kind::nothing, 0},
                                {ContactActionType::crm, Kind::nothing, 16},
                                {std::nullopt, Kind::nothing, 0}};
    for (const Element& e : elements) {
        const ContactActionElement element = ContactActionWidgetFactory::actionOnContact(e.type);
        EXPECT_EQ(element.kind(), e.kind);
        EXPECT_EQ(element.leadingInset(), e.inset);
        EXPECT_EQ(element.size().isEmpty(), e.kind == Kind::nothing);
    }

    ContactsTab tab;
    tab.page->finishTutorial();
    networking_tests::popAll();
    networking_tests::loadTheNetwork();
    const QList<ContactViewItem> mine = contactsController().myNetworkingContacts.value();
    ASSERT_FALSE(mine.isEmpty());
    ContactViewItem known = mine.first();
    ASSERT_NE(known.id.value_or(0), 0);
    known.contactId = QStringLiteral("u-1");
    known.reminderId = 9;
    known.reminderStatus = ReminderStatusType::active;
    known.actionType.reset();  // found with an id: a details row
    known.crmId.reset();       // a CRM id would put the badge at a plain row's end
    const auto like = [&known](const char* first, const char* full, ContactActionType type) {
        ContactViewItem c = known;
        c.firstName = QString::fromUtf8(first);
        c.contactFullName = QString::fromUtf8(full);
        c.actionType = type;
        return c;
    };
    const ContactViewItem note = like("Nora", "Nora Lind", ContactActionType::addContact);
    ContactViewItem stranger = like("Stefan", "Stefan Marin", ContactActionType::addContact);
    stranger.id = 0;
    const ContactViewItem crm = like("Lena", "Lena Brandt", ContactActionType::crm);
    const ContactViewItem plain = like("Paul", "Paul Weber", ContactActionType::none);
    searchContactsController().searchResults.assignAll({known, note, stranger, crm, plain});
    const auto resetSearch = qScopeGuard([] { searchContactsController().resetFiler(); });
    QListView* found = tab.page->filteredView();
    ASSERT_EQ(tab.page->listRegion()->currentWidget(), found);
    const auto nodeAt = [found](int row) { return SectionTreeModel::nodeOf(found->model()->index(row, 0)); };
    const auto rowRect = [found](int row) { return found->visualRect(found->model()->index(row, 0)); };
    const auto endOf = [&](int row) { return SectionRowDelegate::moreMarkOf(*nodeAt(row), rowRect(row)); };
    const Kind painted[] = {Kind::more, Kind::addNote, Kind::addNote, Kind::nothing, Kind::nothing};
    found->setCurrentIndex({});  // no focus ring over the rows' ends
    testing_support::flushEvents();
    const QImage picture = found->viewport()->grab().toImage();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(endOf(row).isEmpty(), painted[row] == Kind::nothing);
        // The last 14 of the row's box are drawn on only where an element is
        // (a CRM row's badge keeps 16 free after it).
        const QRect box = SectionRowDelegate::boxOf(*nodeAt(row), rowRect(row));
        const QRect tail(box.right() - 13, box.center().y() - 10, 14, 20);
        bool inked = false;
        for (int y = tail.top(); y <= tail.bottom() && !inked; ++y)
            for (int x = tail.left(); x <= tail.right() && !inked; ++x)
                inked = QColor(picture.pixel(x * picture.width() / found->viewport()->width(),
                                             y * picture.height() / found->viewport()->height())) !=
                        relationship_colors::white;
        EXPECT_EQ(inked, painted[row] != Kind::nothing);
    }
    EXPECT_GT(endOf(1).width(), endOf(0).width());  // the chip holds its text

    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        tab.window.resize(layout.second, 820);
        tab.page->resize(tab.window.size());
        testing_support::flushEvents();
        layout_checks::expectTidy(tab.page);
        saveScreenshot(&tab.window, QStringLiteral("networking_contact_row_ends_%1").arg(layout.first));
    }
    tab.window.resize(420, 820);
    tab.page->resize(tab.window.size());
    testing_support::flushEvents();

    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, endOf(0).center());
    auto* menu = networking_tests::shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items(), ContactActionWidgetFactory::detailsMenu(known));
    EXPECT_EQ(menu->items().last(), MenuItemType::dismiss);
    EXPECT_EQ(networking_tests::nav()->depth(), 1);
    networking_tests::popAll();
    // A double click opens it once, and the row's next click is the row's again.
    QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, endOf(0).center());
    ASSERT_TRUE(networking_tests::shown<MenuPopupWidget>());
    EXPECT_FALSE(
        processEventsUntil([] { return networking_tests::nav()->depth() > 1; }, std::chrono::milliseconds(300)));
    networking_tests::popAll();

    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, endOf(1).center());
    auto* intent = networking_tests::shown<SetIntentPopupPage>();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->intent().pageType, InteractionPageType::interaction);
    EXPECT_EQ(intent->intent().contactId, *known.id);
    networking_tests::popAll();

    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, endOf(2).center());
    EXPECT_FALSE(
        processEventsUntil([] { return networking_tests::nav()->depth() > 0; }, std::chrono::milliseconds(600)));

    // A CRM row's end is the row: the contact form, prefilled.
    const QRect crmRow = rowRect(3);
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, QPoint(crmRow.right() - 14, crmRow.center().y()));
    AddContactPage* wizard = networking_tests::shown<AddContactPage>();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(processEventsUntil(
        [&] { return wizard->contactForm()->controller().firstName.text.value_or(QString()) == crm.firstName; }));
    networking_tests::popAll();
    searchContactsController().resetFiler();
    ASSERT_TRUE(processEventsUntil([&] { return tab.page->showsSections(); }));

    // The tab's own rows: "more" on a group's contact opens its menu.
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
    tab.tap(tab.headerOf(QStringLiteral("Close friends")));
    const QModelIndex friends = tab.headerOf(QStringLiteral("Close friends"));
    QModelIndex contactRow;
    for (int row = 0; row < tab.tree()->model()->rowCount(friends) && !contactRow.isValid(); ++row) {
        const QModelIndex child = tab.tree()->model()->index(row, 0, friends);
        if (SectionTreeModel::nodeOf(child)->kind == SectionNode::Kind::contact) contactRow = child;
    }
    ASSERT_TRUE(contactRow.isValid());
    const SectionNode& node = *SectionTreeModel::nodeOf(contactRow);
    EXPECT_EQ(node.actionType, ContactActionType::details);
    tab.tree()->scrollTo(contactRow);
    QTest::mouseClick(tab.tree()->viewport(), Qt::LeftButton, {},
                      SectionRowDelegate::moreMarkOf(node, tab.tree()->visualRect(contactRow)).center());
    menu = networking_tests::shown<MenuPopupWidget>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items(), ContactActionWidgetFactory::detailsMenu(node.contact()));
    networking_tests::popAll();
    tab.tap(tab.headerOf(QStringLiteral("Close friends")));
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
}

// "edit_group" opens the group editor on the long-pressed group; its save
// loads the groups again with that group open, as its block was.
TEST(RelationshipContactsPage, EditingAGroupReloadsItOpenInsideItsOpenBlock) {
    shared::motion::setAnimationsDisabled(true);
    const auto animationsBack = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    ContactsTab tab(420, 560);
    networking_tests::popAll();
    tab.tap(tab.headerOf(GroupParentViewItem::kMyNetworking));
    const QModelIndex friends = tab.headerOf(QStringLiteral("Close friends"));
    ASSERT_TRUE(friends.isValid());
    EXPECT_FALSE(tab.tree()->isExpanded(friends));
    const SectionPtr before = SectionTreeModel::nodeOf(friends)->section;
    tab.tree()->scrollTo(friends);
    const QPoint at = tab.tree()->visualRect(friends).center();
    const QSet<QWidget*> lingering = groupMenus();
    QTest::mousePress(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(processEventsUntil([&] { return shownGroupMenu(lingering) != nullptr; }));
    QTest::mouseRelease(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    auto* edit = shownGroupMenu(lingering)->findChild<shared::ButtonWidget*>(QStringLiteral("groupMenu_edit_group"));
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit->bouncing(), Qt::LeftButton);

    AddGroupPopUpWidget* editor = networking_tests::shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->editMode());
    EXPECT_EQ(networking_tests::nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last()->text(),
              shared::tr("edit_group"));
    ASSERT_TRUE(processEventsUntil([&] { return editor->nameWidget()->lineEdit()->text() == "Close friends"; }));
    networking_tests::click(networking_tests::sheetButtonOf(editor));
    ASSERT_TRUE(networking_tests::closed());
    // The reload made the group's block anew, open.
    ASSERT_TRUE(processEventsUntil([&] {
        const QModelIndex again = tab.headerOf(QStringLiteral("Close friends"));
        return again.isValid() && SectionTreeModel::nodeOf(again)->section != before && tab.tree()->isExpanded(again);
    }));
    EXPECT_TRUE(SectionTreeModel::nodeOf(tab.headerOf(QStringLiteral("Close friends")))->section->isOpen());
    // Every block closed again, as the other cases expect them.
    closeEveryBlock(contactsController().groupParents.value());
    tab.settle();
    EXPECT_FALSE(tab.tree()->isExpanded(tab.headerOf(GroupParentViewItem::kMyNetworking)));
}

// With its block closed, the edited group comes back closed.
TEST(RelationshipContactsPage, EditingAGroupOfAClosedBlockReloadsItClosed) {
    shared::motion::setAnimationsDisabled(true);
    const auto animationsBack = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    ContactsTab tab;
    networking_tests::popAll();
    const SectionPtr mine = sectionByKey(contactsController().groupParents.value(), GroupParentViewItem::kMyNetworking);
    ASSERT_TRUE(mine);
    mine->setOpen(false);
    SectionPtr friends;
    for (const SectionChild& child : mine->children)
        if (const auto* group = std::get_if<SectionPtr>(&child); group && (*group)->groupTitle == "Book club")
            friends = *group;
    ASSERT_TRUE(friends && friends->group);
    const QSet<QWidget*> lingering = groupMenus();
    tab.page->selectAction(*friends->group, *mine);
    ASSERT_TRUE(processEventsUntil([&] { return shownGroupMenu(lingering) != nullptr; }));
    auto* edit = shownGroupMenu(lingering)->findChild<shared::ButtonWidget*>(QStringLiteral("groupMenu_edit_group"));
    ASSERT_TRUE(edit);
    networking_tests::click(edit);
    AddGroupPopUpWidget* editor = networking_tests::shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(processEventsUntil([] { return networking_tests::nav()->depth() == 1; }));
    ASSERT_TRUE(processEventsUntil([&] { return !editor->nameWidget()->lineEdit()->text().isEmpty(); }));
    networking_tests::click(networking_tests::sheetButtonOf(editor));
    ASSERT_TRUE(networking_tests::closed());
    SectionPtr again;
    ASSERT_TRUE(processEventsUntil([&] {
        again = findSectionOfGroup(contactsController().groupSections.value(), friends->group->id);
        return again && again != friends;
    }));
    EXPECT_FALSE(again->isOpen());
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
    const QSet<QWidget*> lingering = groupMenus();
    QTest::mousePress(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(processEventsUntil([&] { return shownGroupMenu(lingering) != nullptr; }));
    QTest::mouseRelease(tab.tree()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(tab.tree()->isExpanded(tab.headerOf(QStringLiteral("School friends"))));  // no tap after the press

    auto* remove = shownGroupMenu(lingering)->findChild<shared::ButtonWidget*>(QStringLiteral("groupMenu_remove"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove->bouncing(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return tab.tree()->verticalScrollBar()->value() == 0; }));
    ASSERT_TRUE(processEventsUntil([&] { return !tab.headerOf(QStringLiteral("School friends")).isValid(); }));
    EXPECT_TRUE(tab.headerOf(QStringLiteral("Close friends")).isValid());
    shared::motion::setAnimationsDisabled(std::nullopt);
}

namespace {

shared::CoachMarkOverlay* runningTour(ContactsTab& tab) {
    shared::CoachMarkOverlay* tour = tab.page->tour();
    return tour && tour->isVisible() ? tour : nullptr;
}

// Presses the current card's next (or done) button.
void pressNext(shared::CoachMarkOverlay* tour) {
    auto* card = qobject_cast<shared::TargetContentWidget*>(tour->card());
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->nextButton());
    QTest::mouseClick(card->nextButton(), Qt::LeftButton);
}

}  // namespace

// The support row starts the tour at its first step; with groups in my
// network it has four steps, each added as the one before is left; taps on
// the dimmed part move nothing; with animations off the overlay shows at
// once and nothing of the page loops; leaving ends it.
TEST(RelationshipContactsPage, TheSupportRowRunsTheTourOfFourStepsAndAnimationsOffShowItAtOnce) {
    shared::motion::setAnimationsDisabled(true);
    ContactsTab tab;
    QTest::mouseClick(tab.page->supportRow()->findChild<QWidget*>(QStringLiteral("supportRowPress")), Qt::LeftButton);
    shared::CoachMarkOverlay* tour = runningTour(tab);
    ASSERT_TRUE(tour);
    EXPECT_EQ(tour->graphicsEffect()->property("opacity").toReal(), 1.0);  // at once
    EXPECT_EQ(tour->current(), 0);
    EXPECT_EQ(tab.page->tourSteps().size(), 2);
    EXPECT_TRUE(tour->highlight().intersects(tab.tree()->geometry()));
    QTest::mouseClick(tour, Qt::LeftButton, {}, QPoint(5, tour->height() - 5));  // the dimmed part
    EXPECT_EQ(tour->current(), 0);
    pressNext(tour);
    EXPECT_EQ(tour->current(), 1);
    pressNext(tour);  // leaving the CRM step adds my network's
    EXPECT_EQ(tab.page->tourSteps().size(), 3);
    EXPECT_EQ(tour->current(), 2);
    EXPECT_FALSE(tab.page->supportRow()->isSweeping());  // nothing loops with animations off
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        tab.window.resize(layout.second, 820);
        tab.page->resize(tab.window.size());
        testing_support::flushEvents();
        EXPECT_TRUE(tour->highlight().intersects(tab.tree()->geometry()));
        layout_checks::expectTidy(tab.page);
        saveScreenshot(&tab.window, QStringLiteral("networking_contacts_tour_step3_%1").arg(layout.first));
    }
    tab.window.resize(420, 820);
    tab.page->resize(tab.window.size());
    pressNext(tour);  // my network has groups: the first group's step comes
    EXPECT_EQ(tab.page->tourSteps().size(), 4);
    EXPECT_EQ(tour->current(), 3);
    auto* card = qobject_cast<shared::TargetContentWidget*>(tour->card());
    ASSERT_TRUE(card && card->nextButton());
    EXPECT_EQ(card->nextButton()->objectName(), "targetContentDone");
    pressNext(tour);
    EXPECT_FALSE(runningTour(tab));
    EXPECT_TRUE(tab.page->tourSteps().isEmpty());

    // Without groups in my network, my network's step is the last, with its done mark.
    const SectionPtr mine = sectionByKey(contactsController().groupParents.value(), GroupParentViewItem::kMyNetworking);
    const QList<SectionChild> groups = mine->children;
    mine->children.clear();
    contactsController().groupSections.refresh();
    QTest::mouseClick(tab.page->supportRow()->findChild<QWidget*>(QStringLiteral("supportRowPress")), Qt::LeftButton);
    ASSERT_TRUE(runningTour(tab));
    pressNext(runningTour(tab));
    pressNext(runningTour(tab));
    EXPECT_EQ(tab.page->tourSteps().size(), 3);
    card = qobject_cast<shared::TargetContentWidget*>(runningTour(tab)->card());
    ASSERT_TRUE(card && card->nextButton());
    EXPECT_EQ(card->nextButton()->objectName(), "targetContentDone");
    pressNext(runningTour(tab));
    EXPECT_FALSE(runningTour(tab));
    mine->children = groups;
    contactsController().groupSections.refresh();

    // Again from the first step; leaving the main page ends it.
    QTest::mouseClick(tab.page->supportRow()->findChild<QWidget*>(QStringLiteral("supportRowPress")), Qt::LeftButton);
    ASSERT_TRUE(runningTour(tab));
    EXPECT_EQ(runningTour(tab)->current(), 0);
    tab.page->finishTutorial();
    EXPECT_FALSE(runningTour(tab));
    shared::motion::setAnimationsDisabled(std::nullopt);
}

// The card's buttons: done alone is a check mark, next with done is the
// arrow and calls both, next first; neither shows no button.
TEST(RelationshipContactsPage, ATourCardShowsTheButtonsItsStepPassed) {
    QStringList calls;
    shared::TargetContentWidget both({.title = QStringLiteral("skip"),
                                      .onNext = [&] { calls << "next"; },
                                      .onDone = [&] { calls << "done"; },
                                      .onPrevious = [&] { calls << "previous"; }});
    both.show();
    ASSERT_TRUE(both.nextButton() && both.previousButton());
    EXPECT_EQ(both.nextButton()->objectName(), "targetContentNext");
    QTest::mouseClick(both.nextButton(), Qt::LeftButton);
    QTest::mouseClick(both.previousButton(), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"next", "done", "previous"}));
    shared::TargetContentWidget done({.onDone = [] {}});
    ASSERT_TRUE(done.nextButton());
    EXPECT_EQ(done.nextButton()->objectName(), "targetContentDone");
    EXPECT_FALSE(done.previousButton());
    shared::TargetContentWidget neither({.description = QStringLiteral("skip"), .showRestartHint = true});
    EXPECT_FALSE(neither.nextButton());
    EXPECT_TRUE(neither.findChild<QLabel*>(QStringLiteral("targetContentHint")));
}
