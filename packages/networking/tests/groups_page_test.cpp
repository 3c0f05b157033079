#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include "common/detach.h"
#include "data/modules/groups/api/group_api_service.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "networking/controllers/add_group_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/pages/groups/add_group_popup_widget.h"
#include "networking/pages/groups/group_page.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "settings_gallery.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/screens/pending_ids_container_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::Frame;
using networking_tests::frameOf;
using networking_tests::nav;
using networking_tests::shown;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// What the editor sent to the relationship service: creations and changes of groups.
struct Sent {
    QByteArray method;
    QString path;
    common::Json body;
};

QList<Sent> groupChanges() {
    QList<Sent> sent;
    for (const auto& r : Frame::get().services.server().requests())
        if (r.path.startsWith("/relationship/groups/") && (r.method == "POST" || r.method == "PATCH"))
            sent.append({r.method, r.path, r.json()});
    return sent;
}

qint64 idOf(const Sent& s) { return s.path.section(u'/', 3, 3).toLongLong(); }

class GroupsTest : public networking_tests::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        await(groupController().initItem(true));
        processEventsUntil([] { return groupController().loaded.value() && !groupController().items.isEmpty(); });
        Frame::get().services.server().clearRequests();
        Frame::get().services.server().setRecording(true);
    }
    // The groups a test made go again: the other tests see the sample user's groups only.
    void TearDown() override {
        Frame::get().services.server().setRecording(false);
        SheetTest::TearDown();
        auto remove = Frame::get().locator.get<domain::RemoveGroupUseCase>();
        await(groupController().initItem(true));
        processEventsUntil([] { return groupController().loaded.value(); });
        networking_tests::wait(200);
        for (const GroupViewItem& g : groupController().items.value())
            if (kMade.contains(g.title)) await(remove->call(g.id));
        await(groupController().initItem(true));
    }
    inline static const QStringList kMade{"Climbing", "Running", "Chess", "Board games"};
    static std::optional<GroupViewItem> stored(const QString& title) {
        for (const GroupViewItem& g : groupController().items.value())
            if (g.title == title) return g;
        return std::nullopt;
    }
    // Waits until the store holds the group `title` with `subgroups` sub-groups,
    // then until the lists of the syncs still under way have come: each brings
    // new items, all closed, so a card opened before the last one would close.
    static std::optional<GroupViewItem> waitForStored(const QString& title, qsizetype subgroups) {
        QElapsedTimer quiet;
        quiet.start();
        const common::Subscription watch =
            groupController().items.listen([&](const QList<GroupViewItem>&) { quiet.restart(); });
        std::optional<GroupViewItem> found;
        processEventsUntil([&] {
            found = stored(title);
            if (found && found->subgroups.size() == subgroups) return true;
            common::detach(groupController().initItem(true), {});
            networking_tests::wait(100);
            return false;
        });
        processEventsUntil([&] { return quiet.elapsed() > 1000 * testing_support::kWaitScale; });
        found = stored(title);
        return found && found->subgroups.size() == subgroups ? found : std::nullopt;
    }
    // A group of the test's own, with sub-groups, created through the editor.
    GroupViewItem makeGroup(const QString& title, const QStringList& subgroups) {
        AddGroupController editor;
        editor.initItem(std::nullopt, true);
        editor.nameField->text = title;
        for (const QString& s : subgroups) editor.addSubgroup(s);
        std::optional<domain::GroupEntity> created;
        EXPECT_TRUE(editor.submit(true, [&](const domain::GroupEntity& g) { created = g; }, {}));
        EXPECT_TRUE(processEventsUntil([&] { return created.has_value(); }));
        const auto group = waitForStored(title, subgroups.size());
        EXPECT_TRUE(group) << title.toStdString();
        Frame::get().services.server().clearRequests();
        return group.value_or(GroupViewItem{});
    }
};

}  // namespace

// The groups controller starts before the relationship service's user is
// known: the user's stored groups come once the user does, with nothing else
// asking for them.
TEST_F(GroupsTest, TheStoredGroupsComeOnceTheUserIsKnown) {
    const auto user = appUserController().user.value();
    ASSERT_TRUE(user && user->coreUser);
    const qsizetype count = groupController().items.value().size();
    ASSERT_GT(count, 0);
    groupController().reset();
    appUserController().user.set(std::nullopt);
    await(groupController().initItem());
    networking_tests::wait(100);
    EXPECT_TRUE(groupController().items.value().isEmpty()) << "no user, no groups";
    appUserController().user.set(user);
    EXPECT_TRUE(processEventsUntil([&] { return groupController().items.value().size() == count; }));
}

// The contacts page follows its shown group on a subscription of its own:
// after it started following one, a group stored later still reaches the
// groups controller's items, with nothing reloading them.
TEST_F(GroupsTest, FollowingTheShownGroupLeavesTheItemsFollowingTheStore) {
    ASSERT_FALSE(groupController().items.isEmpty());
    const GroupViewItem shownGroup = groupController().items.value().first();
    bool loaded = false;
    contactsController().getGroupContacts(shownGroup, [&] { loaded = true; });
    ASSERT_TRUE(processEventsUntil([&] { return loaded; }));
    const auto made = await(Frame::get().locator.get<domain::AddGroupUseCase>()->call(
        {.parent = 0, .title = QStringLiteral("Chess"), .isPublic = true}));
    ASSERT_TRUE(made.isRight());
    EXPECT_TRUE(processEventsUntil([] { return stored(QStringLiteral("Chess")).has_value(); }));
}

TEST_F(GroupsTest, EmptyNamesAreRefusedAndNothingIsSent) {
    AddGroupController editor;
    editor.initItem(std::nullopt, true);
    editor.addSubgroup(QStringLiteral("Filled"));
    editor.addSubgroup();
    bool done = false;
    EXPECT_FALSE(editor.submit(true, {}, [&](const QString&, const QStringList&) { done = true; }));
    EXPECT_EQ(editor.nameField->errorMessageKey, shared::tr("error_insert_group"));
    EXPECT_FALSE(editor.subgroups[0]->errorMessageKey);
    EXPECT_EQ(editor.subgroups[1]->errorMessageKey, shared::tr("error_insert_subgroup"));
    networking_tests::wait(100);
    EXPECT_FALSE(done);
    EXPECT_TRUE(groupChanges().isEmpty());
}

// The group first; its two sub-groups only once it exists, both at once, with
// its id; then the list holds the group with both.
TEST_F(GroupsTest, ANewGroupIsCreatedBeforeItsSubgroupsWhichGetItsId) {
    AddGroupController editor;
    editor.initItem(std::nullopt, true);
    editor.nameField->text = QStringLiteral("Climbing");
    editor.addSubgroup(QStringLiteral("Bouldering"));
    editor.addSubgroup(QStringLiteral("Alpine"));
    editor.selectVisibility(QStringLiteral("private"));
    std::optional<domain::GroupEntity> created;
    QStringList handed;
    ASSERT_TRUE(editor.submit(
        true, [&](const domain::GroupEntity& g) { created = g; },
        [&](const QString& name, const QStringList& names) { handed = QStringList{name} + names; }));
    EXPECT_EQ(handed, (QStringList{"Climbing", "Bouldering", "Alpine"}));
    ASSERT_TRUE(processEventsUntil([&] { return created.has_value(); }));
    const QList<Sent> sent = groupChanges();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].body.value("title", ""), "Climbing");
    EXPECT_FALSE(sent[0].body.value("parent", common::Json()).is_number_integer());
    EXPECT_EQ(sent[0].body.value("is_public", true), false);
    ASSERT_TRUE(created->id);
    QStringList children;
    for (int i : {1, 2}) {
        EXPECT_EQ(sent[i].method, "POST");
        EXPECT_EQ(sent[i].body.value("parent", common::Json()), *created->id);
        children << QString::fromStdString(sent[i].body.value("title", ""));
    }
    EXPECT_EQ(children, (QStringList{"Bouldering", "Alpine"}));
    QStringList returned;
    for (const auto& sub : created->subgroups) returned << sub.title;
    EXPECT_EQ(returned.size(), 2);
    EXPECT_TRUE(returned.contains("Bouldering") && returned.contains("Alpine"));
    // The service stores sub-groups apart from their group: once they are
    // made the groups are read again, and the list shows the group with them
    // without anyone asking.
    EXPECT_TRUE(processEventsUntil([] {
        const auto g = stored(QStringLiteral("Climbing"));
        return g && g->subgroups.size() == 2;
    }));
}

// Editing one sub-group renames that one alone, keeping its own visibility;
// the parent and its other sub-groups are left as they are.
TEST_F(GroupsTest, EditingASubgroupSendsOnlyThatSubgroupWithItsOwnVisibility) {
    const GroupViewItem group = makeGroup(QStringLiteral("Running"), {"Trail", "Track"});
    const GroupViewItem track = group.subgroups.value(1);
    ASSERT_EQ(track.title, "Track");
    AddGroupController editor;
    editor.initItem(track, true);
    ASSERT_TRUE(processEventsUntil([&] { return editor.subgroups.size() == 2; }));
    EXPECT_FALSE(editor.nameField->enabled);
    EXPECT_EQ(editor.nameField->text, "Running");
    EXPECT_FALSE(editor.visibilityEnabled());
    EXPECT_FALSE(editor.subgroups[0]->enabled);
    EXPECT_TRUE(editor.subgroups[1]->enabled);
    // Existing sub-groups are never dropped from here: no remove icon.
    EXPECT_FALSE(editor.subgroups[0]->rightIcon || editor.subgroups[1]->rightIcon);
    editor.subgroups[1]->text = QStringLiteral("Track 400");
    ASSERT_TRUE(editor.submit(true, {}, {}));
    ASSERT_TRUE(processEventsUntil([] { return !groupChanges().isEmpty(); }));
    networking_tests::wait(200);
    const QList<Sent> sent = groupChanges();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "PATCH");
    EXPECT_EQ(idOf(sent[0]), track.id);
    EXPECT_EQ(sent[0].body.value("title", ""), "Track 400");
    EXPECT_EQ(sent[0].body.value("is_public", false), track.isPublic.value_or(false));
}

// The parent of the edited sub-group cannot be read: nothing is sent, the
// editor stays open.
TEST_F(GroupsTest, WithoutItsParentASubgroupEditorSendsNothing) {
    GroupViewItem orphan;
    orphan.id = 987650;
    orphan.parent = 987651;
    orphan.title = QStringLiteral("Lost");
    AddGroupController editor;
    editor.initItem(orphan, true);
    networking_tests::wait(300);
    networking_tests::dropSnackBar();
    editor.nameField->text = QStringLiteral("Typed anyway");
    bool done = false;
    EXPECT_FALSE(editor.submit(true, {}, [&](const QString&, const QStringList&) { done = true; }));
    networking_tests::wait(100);
    EXPECT_FALSE(done);
    EXPECT_TRUE(groupChanges().isEmpty());
}

// A top-level group: only its visibility changed, and it is sent; adding
// sub-groups starts from the stored visibility.
TEST_F(GroupsTest, VisibilityChangesAreSentAndAddingSubgroupsKeepsTheStoredVisibility) {
    const GroupViewItem group = makeGroup(QStringLiteral("Chess"), {"Blitz"});
    ASSERT_TRUE(group.isPublic.value_or(false));
    {
        AddGroupController editor;
        editor.initItem(group, true);
        EXPECT_EQ(editor.visibilityKey(), "public");
        editor.selectVisibility(QStringLiteral("private"));
        ASSERT_TRUE(editor.submit(true, {}, {}));
        ASSERT_TRUE(processEventsUntil([] { return groupChanges().size() == 2; }));
        const QList<Sent> sent = groupChanges();
        EXPECT_EQ(idOf(sent[0]), group.id);
        EXPECT_EQ(sent[0].body.value("title", ""), "Chess");
        EXPECT_EQ(sent[0].body.value("is_public", true), false);
        EXPECT_EQ(idOf(sent[1]), group.subgroups.value(0).id);
        EXPECT_EQ(sent[1].body.value("is_public", true), false);
    }
    const auto privateGroup = waitForStored(QStringLiteral("Chess"), 1);
    ASSERT_TRUE(privateGroup);
    processEventsUntil([&] {
        const auto g = stored(QStringLiteral("Chess"));
        if (g && g->isPublic == false) return true;
        common::detach(groupController().initItem(true), {});
        networking_tests::wait(100);
        return false;
    });
    const auto stillPrivate = stored(QStringLiteral("Chess"));
    ASSERT_TRUE(stillPrivate);
    ASSERT_EQ(stillPrivate->isPublic, false);
    Frame::get().services.server().clearRequests();
    AddGroupController adding;
    adding.initItem(*stillPrivate, false);
    EXPECT_EQ(adding.visibilityKey(), "private");
    // A new row can go again before saving and is then not created.
    adding.addSubgroup(QStringLiteral("Dropped"));
    ASSERT_TRUE(adding.subgroups.last()->rightIcon);
    adding.subgroups.last()->onRightIconTap();
    adding.addSubgroup(QStringLiteral("Rapid"));
    ASSERT_TRUE(adding.submit(false, {}, {}));
    ASSERT_TRUE(processEventsUntil([] { return groupChanges().size() == 3; }));
    networking_tests::wait(200);
    const QList<Sent> sent = groupChanges();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(idOf(sent[0]), stillPrivate->id);
    EXPECT_EQ(sent[0].body.value("is_public", true), false);
    int creations = 0;
    for (const Sent& s : sent) {
        EXPECT_NE(s.body.value("title", ""), "Dropped");
        if (s.method == "POST") {
            ++creations;
            EXPECT_EQ(s.body.value("title", ""), "Rapid");
            EXPECT_EQ(s.body.value("parent", common::Json()), stillPrivate->id);
            EXPECT_EQ(s.body.value("is_public", true), false);
        }
    }
    EXPECT_EQ(creations, 1);
}

// Through the page, as a person does it: a new group with two sub-groups,
// then one of them renamed.
TEST_F(GroupsTest, ThePageCreatesAGroupWithTwoSubgroupsAndRenamesOne) {
    AppPopup::openGroupPage();
    GroupPage* page = shown<GroupPage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->content()->currentWidget() == page->refresher(); }));
    networking_tests::expectTidyInBothLayouts(page, QStringLiteral("networking_groups"));

    click(page->toolbar()->findChild<QWidget*>(QStringLiteral("groupsAdd")));
    AddGroupPopUpWidget* editor = shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->nameWidget()->lineEdit(), "Board games");
    for (int rows = 1; rows <= 2; ++rows) {
        click(editor->addButton());
        ASSERT_TRUE(processEventsUntil([&] { return editor->rowWidgets().size() == rows; }));
        networking_tests::waitPastBursts(editor->addButton());  // a second press within the burst is the same
    }
    QTest::keyClicks(editor->rowWidgets()[0]->lineEdit(), "Catan");
    QTest::keyClicks(editor->rowWidgets()[1]->lineEdit(), "Go");
    testing_support::flushEvents();
    layout_checks::expectTidy(editor);
    testing_support::settleAnimations();
    testing_support::flushEvents();
    saveScreenshot(nav(), QStringLiteral("networking_group_editor_narrow"));
    click(nav()->findChild<QWidget*>(QStringLiteral("rightButton")));
    ASSERT_TRUE(processEventsUntil([] { return !nav()->findChild<AddGroupPopUpWidget*>(); }));
    const auto created = waitForStored(QStringLiteral("Board games"), 2);
    ASSERT_TRUE(created);

    // The new card, opened by a click on its header.
    GroupRowsModel* rows = page->list()->rows();
    int header = -1;
    ASSERT_TRUE(processEventsUntil([&] {
        for (int g = 0; g < rows->groups().size(); ++g)
            if (rows->groups()[g].title == "Board games" && rows->groups()[g].subgroups.size() == 2)
                header = rows->headerRow(g);
        return header >= 0;
    }));
    page->list()->scrollTo(rows->index(header));
    // The card may still be growing in or changing: it is clicked at rest.
    testing_support::settleAnimations();
    testing_support::flushEvents();
    QRect box = page->list()->visualRect(rows->index(header));
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_LT(header + 3, rows->rowCount()) << "the card opened";
    ASSERT_EQ(rows->rowAt(header + 1).kind, GroupRowsModel::Kind::addSubgroup);
    const int go = header + 3;
    ASSERT_EQ(rows->data(rows->index(go), Qt::DisplayRole).toString(), "Go");
    page->list()->scrollTo(rows->index(go));
    testing_support::flushEvents();
    testing_support::settleAnimations();
    testing_support::flushEvents();
    saveScreenshot(nav(), QStringLiteral("networking_groups_open_narrow"));
    Frame::get().services.server().clearRequests();
    box = page->list()->visualRect(rows->index(go));
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      GroupRowDelegate::editOf(GroupRowDelegate::cardOf(box, rows->rowAt(go).lastOfCard)).center());
    editor = shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last()->text(), shared::tr("edit_subgroup"));
    ASSERT_TRUE(processEventsUntil([&] { return editor->rowWidgets().size() == 2; }));
    QLineEdit* field = editor->rowWidgets()[1]->lineEdit();
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(editor->rowWidgets()[0]->lineEdit()->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, "Go club");
    click(nav()->findChild<QWidget*>(QStringLiteral("rightButton")));
    ASSERT_TRUE(processEventsUntil([] { return groupChanges().size() == 1; }));
    EXPECT_EQ(groupChanges()[0].body.value("title", ""), "Go club");
    EXPECT_TRUE(processEventsUntil([&] {
        const auto g = stored(QStringLiteral("Board games"));
        return g && g->subgroups.size() == 2 && g->subgroups[1].title == "Go club";
    }));
}

TEST_F(GroupsTest, ThePageShowsLoadingAndEmptyStatesAndTranslatesKeyTitles) {
    AppPopup::openGroupPage();
    GroupPage* page = shown<GroupPage>();
    ASSERT_TRUE(page);
    GroupController& groups = groupController();
    groups.loaded.set(false);
    EXPECT_EQ(page->content()->currentWidget(), page->loading());
    groups.loaded.set(true);
    EXPECT_EQ(page->content()->currentWidget(), page->refresher());

    GroupRowsModel model;
    GroupViewItem keyed;
    keyed.id = 1;
    keyed.title = QStringLiteral("tags");
    keyed.isPublic = false;
    keyed.subgroups = {GroupViewItem{}};
    keyed.subgroups[0].title = QStringLiteral("tags");
    keyed.expandableController = std::make_shared<shared::Rx<bool>>(false);
    model.setGroups({keyed});
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), shared::tr("tags"));
    model.setExpanded(0, true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), "tags");  // a sub-group's title as it is
    model.setExpanded(0, false);
    EXPECT_EQ(model.rowCount(), 1);
}

namespace {

GroupViewItem cardOf(qint64 id, const QString& title) {
    GroupViewItem g;
    g.id = id;
    g.title = title;
    g.isPublic = true;
    g.countSubgroups = 3;
    g.expandableController = std::make_shared<shared::Rx<bool>>(false);
    return g;
}

// How much of the cards' grey the list shows at `point`: 0 the background
// alone, 1 the card fully drawn.
double tintAt(QWidget* host, const QPoint& point, QColor background) {
    const QColor seen = host->grab().toImage().pixelColor(point);
    const QColor card = relationship_colors::groupBox;
    const auto channel = [&](int (QColor::*of)() const) {
        const int span = (card.*of)() - (background.*of)();
        return span == 0 ? -1.0 : double((seen.*of)() - (background.*of)()) / span;
    };
    double tint = -1;
    for (auto of : {&QColor::red, &QColor::green, &QColor::blue}) tint = std::max(tint, channel(of));
    return tint;
}

// One group card list as the page has it, on a white sheet.
struct CardList {
    CardList() {
        host.resize(400, 500);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Qt::white);
        host.setPalette(palette);
        list->setGeometry(host.rect());
        host.show();
        testing_support::flushEvents();
    }
    GroupRowsModel* rows() const { return list->rows(); }
    int heightOf(int row) const { return list->visualRect(rows()->index(row)).height(); }
    // A point on the card of `row`, clear of its icons and texts.
    QPoint plainSpot(int row) const {
        const QRect box = list->visualRect(rows()->index(row));
        return list->mapTo(&host, QPoint(box.left() + 6, box.center().y()));
    }
    QWidget host;
    GroupListView* list = new GroupListView(&host);
};

}  // namespace

// A card that a new list brings first grows to its height, unseen, then fades
// in; one that a list drops first fades out at its height, then shrinks and
// only then leaves the rows, taking no clicks on its way. Without animations
// both happen at once.
TEST(GroupCards, ComeInGrowingThenFadingAndGoFadingThenShrinking) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "animations disabled" : "animations enabled");
        shared::motion::setAnimationsDisabled(disabled);
        const auto back = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
        CardList view;
        const GroupViewItem a = cardOf(1, "Family"), b = cardOf(2, "Studio"), c = cardOf(3, "Hiking");
        const int ms = disabled ? 0 : shared::motion::duration(GroupRowsModel::kEnterLeaveMs);
        view.rows()->setGroups({a, b}, ms);  // the first list shows as it is
        ASSERT_EQ(view.rows()->rowCount(), 2);
        EXPECT_EQ(view.rows()->presence(0), 1);
        const int full = GroupRowDelegate::heightOf(GroupRowsModel::Kind::group, true);
        EXPECT_EQ(view.heightOf(1), full);
        const QColor white(Qt::white);
        EXPECT_GT(tintAt(&view.host, view.plainSpot(1), white), 0.95);

        view.rows()->setGroups({a, c, b}, ms);
        ASSERT_EQ(view.rows()->rowCount(), 3);
        EXPECT_EQ(view.rows()->data(view.rows()->index(1), Qt::DisplayRole).toString(), "Hiking");
        int grown = 0, faded = 0, last = -1;
        ASSERT_TRUE(processEventsUntil([&] {
            testing_support::flushEvents();
            const int height = view.heightOf(1);
            EXPECT_GE(height, last) << "it only grows";
            last = height;
            const double tint = height > 0 ? tintAt(&view.host, view.plainSpot(1), white) : 0;
            if (height > 0 && height < full) {
                ++grown;
                EXPECT_LT(tint, 0.05) << "unseen while it grows, at " << height;
            }
            if (height == full && tint > 0.05 && tint < 0.95) ++faded;
            return view.rows()->presence(1) == 1 && height == full;
        }));
        EXPECT_GT(tintAt(&view.host, view.plainSpot(1), white), 0.95);
        EXPECT_EQ(view.heightOf(2), full) << "the card after it moved down";
        if (disabled) {
            EXPECT_EQ(grown + faded, 0);
        } else {
            EXPECT_GE(grown, 2) << "it grows in steps";
            EXPECT_GE(faded, 1) << "then fades in";
        }

        // "Studio" goes: it fades, shrinks and leaves; a click on it does nothing meanwhile.
        int toggled = 0;
        view.list->onToggle = [&](int) { ++toggled; };
        view.rows()->setGroups({a, c}, ms);
        if (!disabled) {
            ASSERT_EQ(view.rows()->rowCount(), 3);
            EXPECT_TRUE(view.rows()->isLeaving(2));
            QTest::mouseClick(view.list->viewport(), Qt::LeftButton, {},
                              view.list->visualRect(view.rows()->index(2)).center());
            EXPECT_EQ(toggled, 0);
        }
        int shrunk = 0, fading = 0;
        last = full;
        ASSERT_TRUE(processEventsUntil([&] {
            testing_support::flushEvents();
            if (view.rows()->rowCount() == 2) return true;
            const int height = view.heightOf(2);
            EXPECT_LE(height, last) << "it only shrinks";
            last = height;
            const double tint = height > 0 ? tintAt(&view.host, view.plainSpot(2), white) : 0;
            if (height == full && tint > 0.05 && tint < 0.95) ++fading;
            if (height > 0 && height < full) {
                ++shrunk;
                EXPECT_LT(tint, 0.05) << "faded out before it shrinks, at " << height;
            }
            return false;
        }));
        EXPECT_EQ(view.rows()->data(view.rows()->index(0), Qt::DisplayRole).toString(), "Family");
        EXPECT_EQ(view.rows()->data(view.rows()->index(1), Qt::DisplayRole).toString(), "Hiking");
        if (!disabled) {
            EXPECT_GE(fading, 1);
            EXPECT_GE(shrunk, 2);
        }
    }
}

// A card on its way out that a new list holds again comes back from where it
// was, and stays.
TEST(GroupCards, ACardThatComesBackWhileGoingStays) {
    shared::motion::setAnimationsDisabled(false);
    const auto back = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    CardList view;
    const GroupViewItem a = cardOf(1, "Family"), b = cardOf(2, "Studio");
    const int ms = shared::motion::duration(GroupRowsModel::kEnterLeaveMs);
    view.rows()->setGroups({a, b}, ms);
    view.rows()->setGroups({a}, ms);
    ASSERT_TRUE(processEventsUntil([&] { return view.rows()->presence(1) < 0.8; }));
    view.rows()->setGroups({a, b}, ms);
    EXPECT_FALSE(view.rows()->isLeaving(1));
    ASSERT_TRUE(processEventsUntil([&] { return view.rows()->presence(1) == 1; }));
    testing_support::settleAnimations();
    ASSERT_EQ(view.rows()->rowCount(), 2);
    EXPECT_EQ(view.rows()->data(view.rows()->index(1), Qt::DisplayRole).toString(), "Studio");
}

// A card that stays but looks other than before takes half a second, not
// the second of coming and going: an open card that a new list brings
// closed and renamed shrinks from its open height to a header's, in steps,
// while its old rows fade out; a card that did not change stays as it is.
// Without animations the change is there at once.
TEST(GroupCards, ACardThatChangesShrinksAndFadesIntoItsNewLookInHalfASecond) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "animations disabled" : "animations enabled");
        shared::motion::setAnimationsDisabled(disabled);
        const auto back = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
        CardList view;
        GroupViewItem a = cardOf(1, "Family");
        a.subgroups = {cardOf(11, "Cousins"), cardOf(12, "Aunts")};
        const GroupViewItem b = cardOf(2, "Studio");
        const int ms = disabled ? 0 : shared::motion::duration(GroupRowsModel::kEnterLeaveMs);
        const int changeMs = disabled ? 0 : shared::motion::duration(GroupRowsModel::kChangeMs);
        view.rows()->setGroups({a, b}, ms, changeMs);
        view.rows()->setExpanded(0, true);
        testing_support::flushEvents();
        ASSERT_EQ(view.rows()->rowCount(), 5);
        const int open = GroupRowDelegate::cardHeight(view.rows()->groups().at(0));
        const int closed = GroupRowDelegate::heightOf(GroupRowsModel::Kind::group, true);
        ASSERT_GT(open, closed);
        // Where the open card's "add_subgroup" row lies: the old look's grey only.
        const QPoint oldRowSpot = view.plainSpot(1);
        const QColor white(Qt::white);
        ASSERT_GT(tintAt(&view.host, oldRowSpot, white), 0.95);

        GroupViewItem renamed = cardOf(1, "Family and friends");  // closed, as every new list comes
        renamed.subgroups = a.subgroups;
        const GroupViewItem sameB = cardOf(2, "Studio");
        QElapsedTimer clock;
        clock.start();
        view.rows()->setGroups({renamed, sameB}, ms, changeMs);
        ASSERT_EQ(view.rows()->rowCount(), 2) << "the new list's rows at once: the card is closed";
        EXPECT_EQ(view.rows()->data(view.rows()->index(0), Qt::DisplayRole).toString(), "Family and friends");
        int steps = 0, fading = 0, last = open + 1;
        ASSERT_TRUE(processEventsUntil([&] {
            testing_support::flushEvents();
            EXPECT_EQ(view.rows()->change(1), 1) << "the unchanged card does not change";
            const int height = view.heightOf(0);
            EXPECT_LE(height, last) << "it only shrinks";
            last = height;
            if (height > closed && height < open) ++steps;
            if (height > oldRowSpot.y() + 4) {
                const double tint = tintAt(&view.host, oldRowSpot, white);
                if (tint > 0.05 && tint < 0.95) ++fading;
            }
            return view.rows()->change(0) == 1 && height == closed;
        }));
        EXPECT_EQ(view.heightOf(1), closed);
        EXPECT_EQ(view.list->visualRect(view.rows()->index(1)).top(), closed) << "the card after it moved up";
        if (disabled) {
            EXPECT_EQ(steps + fading, 0);
        } else {
            EXPECT_GE(steps, 2) << "it shrinks in steps";
            EXPECT_GE(fading, 1) << "its old rows fade";
            EXPECT_GE(clock.elapsed(), GroupRowsModel::kChangeMs * 9 / 10);
        }

        // The same look again changes nothing.
        GroupViewItem again = renamed;
        again.expandableController = std::make_shared<shared::Rx<bool>>(false);
        view.rows()->setGroups({again, cardOf(2, "Studio")}, ms, changeMs);
        EXPECT_EQ(view.rows()->change(0), 1);
        EXPECT_EQ(view.rows()->before(0), nullptr);
    }
}

// On the page: a group made elsewhere grows into the open list; removed from
// its menu, the sheet is busy until the service has it, and its card goes.
TEST_F(GroupsTest, TheCardsOfTheStoreComeAndGoWhileTheSheetIsBusy) {
    shared::motion::setAnimationsDisabled(false);
    AppPopup::openGroupPage();
    GroupPage* page = shown<GroupPage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return page->content()->currentWidget() == page->refresher(); }));
    shared::BaseView* frame = frameOf(page);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->busyOverlay()->isVisible());
    GroupRowsModel* rows = page->list()->rows();
    const auto headerOf = [rows](const QString& title) {
        for (int g = 0; g < rows->groups().size(); ++g)
            if (rows->groups()[g].title == title) return g;
        return -1;
    };

    AddGroupController editor;
    editor.initItem(std::nullopt, true);
    editor.nameField->text = QStringLiteral("Climbing");
    ASSERT_TRUE(editor.submit(true, {}, {}));
    qreal first = -1;
    ASSERT_TRUE(processEventsUntil([&] {
        const int g = headerOf(QStringLiteral("Climbing"));
        if (g >= 0 && first < 0) first = rows->presence(g);
        return g >= 0 && rows->presence(g) == 1;
    }));
    EXPECT_LT(first, 1) << "the new card grows in";

    const int g = headerOf(QStringLiteral("Climbing"));
    page->list()->scrollTo(rows->index(rows->headerRow(g)));
    testing_support::flushEvents();
    const QRect box = page->list()->visualRect(rows->index(rows->headerRow(g)));
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      GroupRowDelegate::menuOf(GroupRowDelegate::cardOf(box, true)).center());
    auto* menu = shown<SimpleMenuPopupWidget>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->rows().size(), 2);
    // The removal may be over within a few turns of the event loop: the
    // overlay is looked at whenever the pending ids change.
    bool covered = false;
    const common::Subscription watch = shared::rootPersistentController().pendingIds.listen(
        [&](const QList<QString>& ids) {
            if (ids.contains(QStringLiteral("removeGroup")) && frame->busyOverlay()->isVisible() &&
                frame->busyOverlay()->geometry() == frame->rect())
                covered = true;
        },
        page);
    click(menu->rows()[1]);  // "remove", without asking
    ASSERT_TRUE(processEventsUntil([&] {
        const int at = headerOf(QStringLiteral("Climbing"));
        return at >= 0 && rows->isLeaving(at);
    }));
    ASSERT_TRUE(processEventsUntil([&] { return headerOf(QStringLiteral("Climbing")) < 0; }));
    EXPECT_TRUE(covered) << "the sheet was busy over all of it while the group went";
    EXPECT_TRUE(processEventsUntil([&] { return !frame->busyOverlay()->isVisible(); }));
}

namespace {

// The title of the card of `id` in the rows, empty while it has none.
QString cardTitle(const GroupRowsModel* rows, qint64 id) {
    for (const GroupViewItem& g : rows->groups())
        if (g.id == id) return g.title;
    return {};
}

// Renames a group on the service alone, past the store: the store keeps the
// old title until the groups are fetched again.
void renameOnTheService(qint64 id, const QString& title) {
    common::Json body = common::Json::object();
    body["title"] = title;
    body["is_public"] = true;
    const data::GroupApiDto renamed =
        await(Frame::get().locator.get<data::GroupApiService>()->updateGroup(id, std::move(body)));
    ASSERT_EQ(renamed.title, title);
}

}  // namespace

// Pulling the cards down with the mouse, turning the wheel at their top, and
// F5 each fetch the groups from the service again: a group renamed there
// shows its new title in the same list, and the pull closes once the groups
// are in.
TEST_F(GroupsTest, PullingTheCardsDownTheWheelOrF5FetchTheGroupsAgain) {
    shared::motion::setAnimationsDisabled(false);
    const auto back = qScopeGuard([] { shared::motion::setAnimationsDisabled(std::nullopt); });
    const GroupViewItem made = makeGroup(QStringLiteral("Chess"), {});
    ASSERT_NE(made.id, 0);
    AppPopup::openGroupPage();
    GroupPage* page = shown<GroupPage>();
    ASSERT_TRUE(page);
    testing_support::settleAnimations();
    ASSERT_TRUE(processEventsUntil([&] { return page->content()->currentWidget() == page->refresher(); }));
    GroupListView* list = page->list();
    GroupRowsModel* rows = list->rows();
    ASSERT_EQ(cardTitle(rows, made.id), "Chess");
    shared::SmartRefresher* refresher = page->refresher();
    QWidget* viewport = list->viewport();
    const auto idle = [&] { return refresher->headerStatus() == shared::RefreshStatus::idle; };

    renameOnTheService(made.id, QStringLiteral("Board games"));
    networking_tests::wait(100);
    ASSERT_EQ(cardTitle(rows, made.id), "Chess") << "the store still holds the old title";
    int toggled = 0;
    list->onToggle = [&](int) { ++toggled; };
    const QPoint top(viewport->width() / 2, 20);
    QTest::mousePress(viewport, Qt::LeftButton, {}, top);
    for (int dy = 10; dy <= 200; dy += 15) QTest::mouseMove(viewport, top + QPoint(0, dy));
    EXPECT_EQ(refresher->headerStatus(), shared::RefreshStatus::armed);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, top + QPoint(0, 200));
    EXPECT_EQ(toggled, 0) << "letting go of a pull opens no card";
    EXPECT_TRUE(processEventsUntil([&] { return cardTitle(rows, made.id) == "Board games"; }));
    int card = 0;
    while (card < rows->groups().size() && rows->groups().at(card).id != made.id) ++card;
    EXPECT_LT(rows->change(card), 1) << "the renamed card changes in sight";
    list->scrollTo(rows->index(rows->headerRow(card)));
    if (processEventsUntil([&] { return rows->change(card) >= 0.4; }))
        saveScreenshot(nav(), QStringLiteral("networking_groups_card_changing"));
    list->scrollToTop();
    EXPECT_TRUE(processEventsUntil(idle));
    EXPECT_EQ(page->list(), list);
    EXPECT_TRUE(processEventsUntil([&] { return rows->change(card) == 1; }));

    renameOnTheService(made.id, QStringLiteral("Climbing"));
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(top), viewport->mapToGlobal(QPointF(top)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_EQ(refresher->headerStatus(), shared::RefreshStatus::armed);
    EXPECT_TRUE(processEventsUntil([&] { return cardTitle(rows, made.id) == "Climbing"; }));
    EXPECT_TRUE(processEventsUntil(idle));

    renameOnTheService(made.id, QStringLiteral("Running"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_TRUE(processEventsUntil([&] { return cardTitle(rows, made.id) == "Running"; }));
    EXPECT_EQ(page->list(), list);
}

// The editor's sheet is busy while a group is being made: a press lands on
// its overlay, not on the fields.
TEST_F(GroupsTest, TheEditorIsCoveredWhileAGroupIsBeingMade) {
    AppPopup::openAddGroupWidgetPopUp(std::nullopt, {}, QStringLiteral("add_group"), {.editMode = true});
    AddGroupPopUpWidget* editor = shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    testing_support::settleAnimations();
    shared::BaseView* frame = frameOf(editor);
    ASSERT_TRUE(frame);
    QWidget* field = editor->nameWidget()->lineEdit();
    const QPoint middle = field->mapTo(frame, field->rect().center());
    EXPECT_FALSE(frame->busyOverlay()->isVisible());
    EXPECT_EQ(frame->childAt(middle), field);
    shared::rootPersistentController().addPendingIds({QStringLiteral("addGroup")});
    const auto done =
        qScopeGuard([] { shared::rootPersistentController().removePendingIds({QStringLiteral("addGroup")}); });
    ASSERT_TRUE(processEventsUntil([&] { return frame->busyOverlay()->isVisible(); }));
    QWidget* hit = frame->childAt(middle);
    EXPECT_TRUE(hit == frame->busyOverlay() || frame->busyOverlay()->isAncestorOf(hit));
    saveScreenshot(nav(), QStringLiteral("networking_group_editor_busy"));
    shared::rootPersistentController().removePendingIds({QStringLiteral("addGroup")});
    EXPECT_TRUE(processEventsUntil([&] { return !frame->busyOverlay()->isVisible(); }));
    EXPECT_EQ(frame->childAt(middle), field);
}
