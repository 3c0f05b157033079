#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "domain/modules/groups/usecases/group_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/group_controller.h"
#include "networking/controllers/select_groups_controller.h"
#include "networking/controllers/tags_controller.h"
#include "networking/pages/groups/add_group_popup_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "networking/view_items/group_selection.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

GroupChipViewItem chip(qint64 id, const QString& title, QList<std::pair<qint64, QString>> subs = {}) {
    GroupChipViewItem c;
    c.id = id;
    c.title = title;
    for (const auto& [subId, subTitle] : subs) {
        SubGroupViewItem s;
        s.id = subId;
        s.title = subTitle;
        c.subgroups.append(s);
    }
    return c;
}

GroupViewItem group(qint64 id, const QString& title, QList<std::pair<qint64, QString>> subs = {},
                    std::optional<bool> isPublic = true) {
    GroupViewItem g;
    g.id = id;
    g.title = title;
    g.isPublic = isPublic;
    for (const auto& [subId, subTitle] : subs) {
        GroupViewItem s;
        s.id = subId;
        s.title = subTitle;
        s.parent = id;
        s.isPublic = true;
        g.subgroups.append(s);
    }
    return g;
}

QList<qint64> idsOf(const QList<GroupChipViewItem>& chips) {
    QList<qint64> ids;
    for (const auto& c : chips) ids << c.id;
    return ids;
}

ChipViewItem tagChip(qint64 id, const QString& title, bool selected = false) {
    ChipViewItem c;
    c.id = id;
    c.title = title;
    c.isSelected = selected;
    return c;
}

}  // namespace

TEST(GroupChoice, SubGroupsStandForTheirGroupInTheIdsSent) {
    EXPECT_EQ(groupIdsOf({chip(10, "Studio", {{11, "Design"}, {12, "Clients"}}), chip(20, "Family")}),
              (QList<qint64>{11, 12, 20}));
    EXPECT_TRUE(groupIdsOf({}).isEmpty());
}

TEST(GroupChoice, TicksOfGroupsAndSubGroups) {
    GroupViewItem studio = group(10, "Studio", {{11, "Design"}, {12, "Clients"}});
    // Ticking a sub-group of an unchosen group chooses the group too.
    tickSubgroup(studio, 11, true);
    EXPECT_TRUE(studio.isSelected);
    EXPECT_TRUE(studio.subgroups[0].isSelected);
    EXPECT_FALSE(studio.subgroups[1].isSelected);
    // Unticking the last sub-group leaves the group chosen.
    tickSubgroup(studio, 11, false);
    EXPECT_TRUE(studio.isSelected);
    EXPECT_FALSE(studio.subgroups[0].isSelected);
    // Unticking the group unticks every sub-group.
    tickSubgroup(studio, 11, true);
    tickSubgroup(studio, 12, true);
    tickGroup(studio, false);
    EXPECT_FALSE(studio.isSelected);
    EXPECT_FALSE(studio.subgroups[0].isSelected || studio.subgroups[1].isSelected);
}

// The selection works on copies: the caller's chips and the groups it was
// given stay as they were, whatever the user ticks; chips are matched by id.
TEST(GroupChoice, TheSelectionTicksCopiesAndMatchesChipsById) {
    const QList<GroupViewItem> groups{group(10, "Studio", {{11, "Design"}, {12, "Clients"}}), group(20, "Friends"),
                                      group(30, "Friends"), group(40, "Family", {}, false)};
    const QList<GroupChipViewItem> chosen{chip(10, "Studio", {{12, "Clients"}})};
    SelectGroupsController controller;
    int changes = 0;
    QObject::connect(&controller, &SelectGroupsController::changed, [&] { ++changes; });
    EXPECT_FALSE(controller.result().has_value());  // nothing to confirm before the groups came

    controller.initItems(groups, chosen);
    ASSERT_TRUE(controller.state());
    const auto& state = *controller.state();
    // A contact chip with sub-groups ticks the group and exactly those sub-groups.
    EXPECT_TRUE(state.groups[0].isSelected);
    EXPECT_FALSE(state.groups[0].subgroups[0].isSelected);
    EXPECT_TRUE(state.groups[0].subgroups[1].isSelected);
    EXPECT_FALSE(state.groups[1].isSelected || state.groups[2].isSelected || state.groups[3].isSelected);

    // Ticking a group appends its chip; two groups of one title keep a chip each.
    GroupViewItem* friends = controller.groupAt(1);
    tickGroup(*friends, true);
    controller.updateSelectedGroups(*friends);
    GroupViewItem* otherFriends = controller.groupAt(2);
    tickGroup(*otherFriends, true);
    controller.updateSelectedGroups(*otherFriends);
    EXPECT_EQ(idsOf(controller.state()->selectedChips), (QList<qint64>{10, 20, 30}));

    // Ticking a sub-group replaces its group's chip in place.
    GroupViewItem* studio = controller.groupAt(0);
    tickSubgroup(*studio, 11, true);
    controller.updateSelectedGroups(*studio);
    const auto& chips = controller.state()->selectedChips;
    EXPECT_EQ(idsOf(chips), (QList<qint64>{10, 20, 30}));
    EXPECT_EQ(groupIdsOf(chips), (QList<qint64>{11, 12, 20, 30}));

    // Unticking a group removes its chip.
    tickGroup(*friends, false);
    controller.updateSelectedGroups(*friends);
    EXPECT_EQ(idsOf(controller.state()->selectedChips), (QList<qint64>{10, 30}));

    // Dropping a chip unticks its group with its sub-groups.
    controller.removeGroup(controller.state()->selectedChips[0]);
    EXPECT_EQ(idsOf(controller.state()->selectedChips), (QList<qint64>{30}));
    EXPECT_FALSE(controller.state()->groups[0].isSelected);
    EXPECT_FALSE(controller.state()->groups[0].subgroups[0].isSelected);
    EXPECT_FALSE(controller.state()->groups[0].subgroups[1].isSelected);
    EXPECT_GE(changes, 6);

    // Nothing reached the caller's lists.
    EXPECT_EQ(idsOf(chosen), (QList<qint64>{10}));
    EXPECT_EQ(chosen[0].subgroups.size(), 1);
    EXPECT_FALSE(groups[1].isSelected);
    EXPECT_EQ(idsOf(*controller.result()), (QList<qint64>{30}));
}

// The row shows every chip up to two places, else two chips and "+N".
TEST(GroupChoice, TheGroupRowCutsAfterTwoPlaces) {
    struct Case {
        QList<GroupChipViewItem> chips;
        qsizetype length;
        int shown;
        QString more;  // empty: no button
    };
    const QList<Case> cases{
        {{chip(1, "A", {{2, "x"}, {3, "y"}, {4, "z"}})}, 4, 1, {}},
        {{chip(1, "A"), chip(2, "B")}, 2, 2, {}},
        {{chip(1, "A"), chip(2, "B"), chip(3, "C")}, 3, 2, "+1"},
        {{chip(1, "A"), chip(2, "B"), chip(3, "C"), chip(4, "D"), chip(5, "E")}, 5, 2, "+3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupChipsTotalLength(c.chips), c.length);
        int taps = 0;
        HorizontalGroupListWidget row(c.chips, [&] { ++taps; });
        row.resize(400, 45);
        row.show();
        EXPECT_EQ(row.chipWidgets().size(), c.shown);
        EXPECT_EQ(row.moreButton() != nullptr, !c.more.isEmpty());
        if (row.moreButton()) {
            EXPECT_EQ(static_cast<shared::ButtonWidget*>(row.moreButton())->shownText(), c.more);
            click(row.moreButton());
            EXPECT_TRUE(processEventsUntil([&] { return taps == 1; }));
        }
    }
    // A chip with an empty sub-group list is a plain pill, even with a parent.
    GroupChipViewItem plain = chip(7, "Gym");
    plain.parent = 3;
    EXPECT_FALSE(GroupChipWidget(plain).isCapsule());
    GroupChipWidget capsule(chip(1, "Studio", {{2, "Design"}, {3, "Clients"}}));
    EXPECT_TRUE(capsule.isCapsule());
    EXPECT_EQ(capsule.subgroupText(), "Design, Clients");
}

class GroupSelection : public SheetTest {};

// The pop-up opened from a groups field: the contact's sub-group ticked, a
// tick by mouse changes the strip, closing without confirming leaves the
// field as it was, confirming hands the choice over 250 ms later.
TEST_F(GroupSelection, TicksByMouseReachTheFieldOnlyOnConfirm) {
    GroupController& groups = groupController();
    await(groups.initItem(true));
    ASSERT_TRUE(processEventsUntil([&] { return !groups.items.isEmpty(); }));
    const qint64 studio = Frame::get().services.relationship().groupId(1, "Studio Nord");
    const qint64 design = Frame::get().services.relationship().groupId(1, "Design team");
    ASSERT_NE(studio, 0);
    GroupSelectViewItem item;
    item.errorKey = QStringLiteral("field_required");
    GroupSelectWidget field(&item);
    field.resize(380, 120);
    field.show();
    EXPECT_TRUE(field.findChild<QLabel*>(QStringLiteral("groupSelectHint")));

    // Confirming an empty choice keeps the error.
    click(field.box());
    auto* popup = shown<SelectGroupPopUpWidget>();
    ASSERT_TRUE(popup);
    ASSERT_FALSE(popup->dropdowns().isEmpty());
    EXPECT_TRUE(popup->stripChips().isEmpty());
    QPointer<SelectGroupPopUpWidget> closing = popup;
    popup->onSave();
    ASSERT_TRUE(processEventsUntil([&] { return nav()->depth() == 0 && !closing; }));
    EXPECT_TRUE(item.errorKey.has_value());

    item.chips = {chip(studio, "Studio Nord", {{design, "Design team"}})};
    field.refresh();
    wait(450);  // past the box's burst of taps
    click(field.box());
    popup = shown<SelectGroupPopUpWidget>();
    ASSERT_TRUE(popup);
    // Every change lays the list out again: the row is looked up each time.
    const auto studioRow = [&popup]() -> GroupDropdownWidget* {
        for (GroupDropdownWidget* d : popup->dropdowns())
            if (d->chevron() && d->chevron()->accessibleName() == "Studio Nord") return d;
        return nullptr;
    };
    ASSERT_TRUE(studioRow());
    ASSERT_EQ(popup->stripChips().size(), 1);
    EXPECT_EQ(popup->stripChips()[0]->subgroupText(), "Design team");

    // A person ticks "Family", opens Studio Nord and ticks its "Clients".
    click(popup->dropdowns().first()->groupRow());
    ASSERT_TRUE(processEventsUntil([&] { return popup->stripChips().size() == 2; }));
    click(studioRow()->chevron());
    ASSERT_TRUE(processEventsUntil([&] { return studioRow()->subgroupRows().size() == 2; }));
    click(studioRow()->subgroupRows()[1]);
    ASSERT_TRUE(processEventsUntil(
        [&] { return popup->stripChips().size() == 2 && popup->stripChips()[0]->chip().subgroups.size() == 2; }));
    EXPECT_EQ(popup->stripChips()[1]->chip().title, "Family");
    wait(400);  // the sheet at rest
    saveScreenshot(popup->window(), QStringLiteral("relationship_group_selection"));
    layout_checks::expectTidy(popup);

    // Closed without confirming: the field keeps its one chip.
    closing = popup;
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([&] { return nav()->depth() == 0 && !closing; }));
    ASSERT_EQ(item.chips.size(), 1);
    EXPECT_EQ(item.chips[0].subgroups.size(), 1);
    // Nor did the shared groups keep the ticks.
    for (const GroupViewItem& g : groups.items.value()) EXPECT_FALSE(g.isSelected);

    // Confirmed: the new choice, 250 ms later, clears the error.
    wait(450);
    click(field.box());
    popup = shown<SelectGroupPopUpWidget>();
    ASSERT_TRUE(popup);
    click(popup->dropdowns().first()->groupRow());
    ASSERT_TRUE(processEventsUntil([&] { return popup->stripChips().size() == 2; }));
    popup->onSave();
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(item.chips.size(), 1);  // not yet
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 0; }));
    EXPECT_EQ(item.chips.size(), 2);
    EXPECT_FALSE(item.errorKey.has_value());
    EXPECT_EQ(field.chipWidgets().size(), 2);
    // Its caption names the choice of an untitled field.
    bool caption = false;
    for (QLabel* l : field.findChildren<QLabel*>()) caption |= l->text() == shared::tr("selected_groups");
    EXPECT_TRUE(caption);
}

// "add_group" opens the editor for a new group; the group it creates joins
// the pop-up's list once, with its sub-group, and the groups load again.
TEST_F(GroupSelection, AddingAGroupFromThePopUpPutsItInTheList) {
    GroupController& groups = groupController();
    await(groups.initItem(true));
    ASSERT_TRUE(processEventsUntil([&] { return !groups.items.isEmpty(); }));
    const auto removeMade = qScopeGuard([] {
        auto remove = Frame::get().locator.get<domain::RemoveGroupUseCase>();
        await(groupController().initItem(true));
        for (const GroupViewItem& g : groupController().items.value())
            if (g.title == "Climbing wall") await(remove->call(g.id));
        await(groupController().initItem(true));
    });
    AppPopup::openGroupPopupWidget({}, [](const std::optional<QList<GroupChipViewItem>>&, QWidget*) {});
    auto* popup = shown<SelectGroupPopUpWidget>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->addGroupButton());
    const qsizetype before = popup->dropdowns().size();
    auto& server = Frame::get().services.server();
    server.clearRequests();
    server.setRecording(true);
    const auto stopRecording = qScopeGuard([&server] { server.setRecording(false); });
    const auto groupLoads = [&server] {
        qsizetype loads = 0;
        for (const auto& r : server.requests())
            loads += r.method == "GET" && r.path.startsWith("/relationship/groups/");
        return loads;
    };

    click(popup->addGroupButton());
    auto* editor = shown<AddGroupPopUpWidget>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->editMode());
    EXPECT_EQ(nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last()->text(), shared::tr("add_group"));
    EXPECT_TRUE(editor->nameWidget()->lineEdit()->text().isEmpty());
    QTest::keyClicks(editor->nameWidget()->lineEdit(), "Climbing wall");
    click(editor->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return editor->rowWidgets().size() == 1; }));
    QTest::keyClicks(editor->rowWidgets()[0]->lineEdit(), "Bouldering");
    // The editor's own sheet's button, over the pop-up's.
    ASSERT_TRUE(sheetButtonOf(editor));
    click(sheetButtonOf(editor));
    ASSERT_TRUE(processEventsUntil([] { return !nav()->findChild<AddGroupPopUpWidget*>(); }));

    const auto made = [&popup] {
        QList<GroupDropdownWidget*> found;
        for (GroupDropdownWidget* d : popup->dropdowns())
            if (d->title() == "Climbing wall") found << d;
        return found;
    };
    ASSERT_TRUE(processEventsUntil([&] { return made().size() == 1 && made()[0]->chevron(); }));
    EXPECT_EQ(popup->dropdowns().size(), before + 1);
    // Once the reloaded list has come too, the group is still there once.
    ASSERT_TRUE(processEventsUntil([&] { return groupLoads() > 0; }));
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_EQ(made().size(), 1);
    click(made()[0]->chevron());
    ASSERT_TRUE(processEventsUntil([&] { return made().size() == 1 && made()[0]->subgroupRows().size() == 1; }));
}

TEST(TagChoice, ChipsShowLongestTitleFirstAndTheAddButtonLast) {
    EXPECT_EQ(chipsByTitleLength({tagChip(1, "a"), tagChip(2, "abc"), tagChip(3, "ab")})[0].id, 2);
    ChipListViewItem list;
    list.chips = {tagChip(1, "a"), tagChip(2, "abc"), tagChip(3, "ab")};
    QList<qint64> changed;
    int added = 0;
    SquareChipListWidget chips(
        &list, [&](const ChipViewItem& c) { changed << c.id; }, [&] { ++added; });
    chips.resize(360, chips.heightForWidth(360));
    chips.show();
    QList<qint64> order;
    for (const auto& c : chips.shownChips()) order << c.id;
    EXPECT_EQ(order, (QList<qint64>{2, 3, 1}));
    EXPECT_EQ(list.chips[0].id, 1);  // the item keeps its order
    const QRectF add = chips.addButtonRect();
    for (int i = 0; i < 3; ++i) {
        const QRectF c = chips.chipRect(i);
        EXPECT_TRUE(c.top() < add.top() || (c.top() == add.top() && c.right() <= add.left()));
    }
    // A click toggles the chip under it; the add button asks for a new tag.
    QTest::mouseClick(chips.viewport(), Qt::LeftButton, {}, chips.chipRect(1).center().toPoint());
    EXPECT_EQ(changed, (QList<qint64>{3}));
    EXPECT_TRUE(list.chips[2].isSelected);
    QTest::mouseClick(chips.viewport(), Qt::LeftButton, {}, add.center().toPoint());
    EXPECT_EQ(added, 1);

    // The picker's choice: a ticked chip is appended, an unticked one goes with its id.
    QList<ChipViewItem> selection{tagChip(9, "gone", true), tagChip(3, "ab", true)};
    toggleTagSelection(selection, tagChip(2, "abc", true));
    toggleTagSelection(selection, tagChip(3, "ab", false));
    QList<qint64> kept;
    for (const auto& c : selection) kept << c.id;
    EXPECT_EQ(kept, (QList<qint64>{9, 2}));
}

// Turns the wheel down over the list, as a person does, until the chip is
// wholly in view; false when it never comes.
bool wheelToChip(SquareChipListWidget& chips, qsizetype index) {
    QWidget* view = chips.viewport();
    const auto inView = [&] { return view->rect().contains(chips.chipRect(index).toAlignedRect()); };
    for (int notch = 0; notch < 400 && !inView(); ++notch) {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    return inView();
}

// 300 tags in a list shorter than they are: it scrolls, a frame paints only
// the chips in view, and the last chip is reached by the wheel and ticked by
// a click where it is drawn.
TEST(TagChoice, ManyTagsScrollAndAFramePaintsOnlyTheChipsInView) {
    ChipListViewItem list;
    for (int i = 0; i < 300; ++i) list.chips << tagChip(i + 1, QStringLiteral("Tag %1").arg(i) + QString(i % 7, u'x'));
    QList<qint64> changed;
    SquareChipListWidget chips(&list, [&](const ChipViewItem& c) { changed << c.id; }, {});
    chips.resize(360, 320);
    chips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
    EXPECT_GT(chips.heightForWidth(360), 4 * chips.height());
    ASSERT_GT(chips.verticalScrollBar()->maximum(), 0);
    chips.viewport()->repaint();
    EXPECT_GT(chips.paintedChips(), 0);
    EXPECT_LT(chips.paintedChips(), 300 / 4);

    const qsizetype last = chips.shownChips().size() - 1;
    ASSERT_TRUE(wheelToChip(chips, last));
    EXPECT_EQ(chips.verticalScrollBar()->value(), chips.verticalScrollBar()->maximum());
    QTest::mouseClick(chips.viewport(), Qt::LeftButton, {}, chips.chipRect(last).center().toPoint());
    EXPECT_EQ(changed, (QList<qint64>{chips.shownChips()[last].id}));
    EXPECT_TRUE(chips.shownChips()[last].isSelected);
    saveScreenshot(&chips, QStringLiteral("relationship_tag_picker_300_end"));
}

class TagPicker : public SheetTest {};

// The picker asks the service for the tags, ticks the chosen ones, and
// hands back its own choice: a chosen tag the service no longer has stays.
TEST_F(TagPicker, TheChoiceIncludesChosenTagsThatAreGone) {
    QList<ChipViewItem> returned;
    bool saved = false;
    AppPopup::tagsPopUpWidget(
        [&](const QList<ChipViewItem>& chips) {
            returned = chips;
            saved = true;
        },
        {tagChip(999, "Old tag", true)});
    auto* picker = shown<TagsPopUpWidget>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(
        processEventsUntil([&] { return picker->chipList() && picker->chipList()->shownChips().size() >= 12; }));
    SquareChipListWidget* list = picker->chipList();
    qsizetype family = -1;
    for (qsizetype i = 0; i < list->shownChips().size(); ++i)
        if (list->shownChips()[i].title == "Family") family = i;
    ASSERT_GE(family, 0);
    EXPECT_FALSE(list->shownChips()[family].isSelected);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->chipRect(family).center().toPoint());
    wait(400);
    saveScreenshot(picker->window(), QStringLiteral("relationship_tag_picker"));
    layout_checks::expectTidy(picker);
    picker->returnTags();
    ASSERT_TRUE(saved);
    ASSERT_EQ(returned.size(), 2);
    EXPECT_EQ(returned[0].id, 999);
    EXPECT_EQ(returned[1].title, "Family");
}

// 300 tags in the picker's sheet: the sheet stays inside the window and the
// list scrolls in it; the wheel brings the last tag into view, a click ticks
// it and the choice hands it back.
TEST_F(TagPicker, ManyTagsScrollInsideTheSheet) {
    QList<ChipViewItem> returned;
    AppPopup::tagsPopUpWidget([&](const QList<ChipViewItem>& chips) { returned = chips; }, {});
    auto* picker = shown<TagsPopUpWidget>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(processEventsUntil([&] {
        return picker->controller().loaded.value() && picker->chipList() &&
               picker->chipList()->shownChips().size() >= 12;
    }));
    wait(400);  // the service's tags stored and followed
    QList<TagViewItem> many;
    for (int i = 0; i < 300; ++i) {
        TagViewItem tag;
        tag.id = 50000 + i;
        tag.title = QStringLiteral("Tag %1").arg(i) + QString(i % 7, u'x');
        many << tag;
    }
    picker->controller().tags.assignAll(many);
    SquareChipListWidget* list = picker->chipList();
    ASSERT_TRUE(processEventsUntil([&] { return list->shownChips().size() == 300; }));
    wait(400);  // the sheet at rest
    ASSERT_EQ(list->shownChips().size(), 300);
    QWidget* window = picker->window();
    EXPECT_TRUE(window->rect().contains(QRect(picker->mapTo(window, QPoint()), picker->size())));
    EXPECT_LT(list->height(), list->heightForWidth(list->width()));
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    layout_checks::expectTidy(picker);

    const qsizetype last = list->shownChips().size() - 1;
    ASSERT_TRUE(wheelToChip(*list, last));
    const qint64 id = list->shownChips()[last].id;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->chipRect(last).center().toPoint());
    saveScreenshot(window, QStringLiteral("relationship_tag_picker_300"));
    picker->returnTags();
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned[0].id, id);
}

// Untouched fields send nothing; in edit mode only the first field counts;
// of several names the pop-up closes only once all were created, else it
// keeps the names that failed.
TEST_F(TagPicker, AddingTagsClosesOnlyWhenEveryNameWasCreated) {
    auto& server = Frame::get().services.server();
    server.setRecording(true);
    const auto stopRecording = qScopeGuard([&server] { server.setRecording(false); });
    const auto posts = [&server] {
        int n = 0;
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.path.endsWith("/tags/")) ++n;
        return n;
    };
    int done = 0;
    AppPopup::openAddTagPopUp([&] { ++done; });
    auto* popup = shown<AddTagPopupWidget>();
    ASSERT_TRUE(popup);
    const int before = posts();
    click(popup->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return popup->fieldWidgets().size() == 2; }));
    popup->onSaveItems();
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(posts(), before);
    EXPECT_EQ(nav()->depth(), 1);

    // "Alumni" is created; the blank second name is refused by the service.
    QTest::keyClicks(popup->fieldWidgets()[0]->lineEdit(), QStringLiteral("Alumni"));
    QTest::keyClicks(popup->fieldWidgets()[1]->lineEdit(), QStringLiteral(" "));
    popup->onSaveItems();
    ASSERT_TRUE(processEventsUntil([&] { return posts() == before + 2 && popup->fieldWidgets().size() == 1; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(popup->controller().fields[0]->text.value_or("-"), " ");

    // The failed name, corrected, goes through and the pop-up closes.
    popup->fieldWidgets()[0]->lineEdit()->clear();
    QTest::keyClicks(popup->fieldWidgets()[0]->lineEdit(), QStringLiteral("Volunteers"));
    popup->onSaveItems();
    ASSERT_TRUE(processEventsUntil([&] { return done == 1 && nav()->depth() == 0; }));
    EXPECT_EQ(posts(), before + 3);

    // The tags page lists them; a rename takes only the first field.
    AppPopup::openTagsPage();
    auto* page = shown<TagsPage>();
    ASSERT_TRUE(page);
    // New tags reach the store with the next fetch from the service.
    page->controller().initTags(true);
    ASSERT_TRUE(processEventsUntil([&] { return page->rowTitles().contains("Volunteers"); }));
    wait(400);
    saveScreenshot(page->window(), QStringLiteral("relationship_tags_page"));
    layout_checks::expectTidy(page);
    std::optional<TagViewItem> volunteers;
    for (const TagViewItem& t : page->controller().tags.value())
        if (t.title == "Volunteers") volunteers = t;
    ASSERT_TRUE(volunteers);
    AppPopup::openAddTagPopUp([] {}, true, volunteers);
    auto* edit = shown<AddTagPopupWidget>();
    ASSERT_TRUE(edit && edit != popup);
    EXPECT_EQ(edit->fieldWidgets()[0]->lineEdit()->text(), "Volunteers");
    click(edit->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return edit->fieldWidgets().size() == 2; }));
    edit->fieldWidgets()[0]->lineEdit()->clear();
    QTest::keyClicks(edit->fieldWidgets()[0]->lineEdit(), QStringLiteral("Helpers"));
    QTest::keyClicks(edit->fieldWidgets()[1]->lineEdit(), QStringLiteral("Ignored"));
    edit->onSaveItems();
    ASSERT_TRUE(processEventsUntil([&] {
        for (const TagViewItem& t : page->controller().tags.value())
            if (t.id == volunteers->id) return t.title == "Helpers";
        return false;
    }));
    for (const TagViewItem& t : page->controller().tags.value()) EXPECT_NE(t.title, "Ignored");
}
