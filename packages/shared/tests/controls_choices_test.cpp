// Check-box groups, switches and option lists, and chip lists, driven by real
// mouse and key events.
#include <QLabel>
#include <QTest>

#include "controls_fixture.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/icons/app_icons.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"
#include "shared/widgets/controls/chips/chip_list_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/controls/toggles/option_list_widget.h"
#include "shared/widgets/controls/toggles/option_toggle_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

using namespace shared;

namespace {

// Adds nothing to ControlsTest except a suite name of its own. The tests hand a widget the address
// of a plain record, act on the widget with input events, then read the outcome from that same
// record (isChecked, switchValue, isSelected) as well as from the callbacks, so a record has to
// stay in place while its widget uses it.
class ChoicesTest : public ControlsTest {};

// The index counts the %{...%} parts of a text from 0, not its words or plain parts. The rectangle
// is in the label's own coordinates with fractional sizes, so the point is rounded and has to be
// clicked on the label, not on the row around it.
QPoint centreOfMarkedPart(CustomRichTextWidget* label, int index) {
    return label->markedPartRect(index).center().toPoint();
}

}  // namespace

// ---- check boxes

TEST_F(ChoicesTest, CheckBoxesTickOnTheirOwnAndReportInOrder) {
    auto& list = record<CheckBoxListViewItem>();
    list.items = {{.title = QStringLiteral("First"), .isRound = true},
                  {.title = QStringLiteral("Second"), .isRound = true}};
    // Both callbacks write into one list, so the order between them is tested too: for each tick
    // the item's own report comes first, then the general one. A bool passed to arg() prints as 1
    // or 0, hence "changed 1".
    QStringList events;
    auto* group =
        add(new CheckBoxWidget(&list, {.onChanged = [&](bool v) { events << QStringLiteral("changed %1").arg(v); },
                                       .onItemChanged = [&](CheckBoxViewItem& item) { events << item.title; },
                                       .withPadding = false}));
    QTest::mouseClick(group->rows().at(0), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(group->rows().at(1), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(list.items[0].isChecked);
    EXPECT_TRUE(list.items[1].isChecked) << "ticking one never unticks another";
    EXPECT_EQ(events, (QStringList{"First", "changed 1", "Second", "changed 1"}));
    // QRect::bottom() is top + height - 1, so the + 1 is needed to get the first free pixel: a row
    // with top 0 and height 40 has bottom 39, and the next row must start at 40.
    EXPECT_EQ(group->rows().at(0)->geometry().bottom() + 1, group->rows().at(1)->geometry().top())
        << "without padding the rows touch";

    // Both rows are ticked by the mouse at this point, so each key has to untick: Space the first
    // row, Return the second. The Tab in between proves that focus moves from row to row in list
    // order.
    group->rows().at(0)->setFocus();
    QTest::keyClick(group->rows().at(0), Qt::Key_Space);
    EXPECT_FALSE(list.items[0].isChecked);
    QTest::keyClick(group->rows().at(0), Qt::Key_Tab);
    EXPECT_TRUE(group->rows().at(1)->hasFocus());
    QTest::keyClick(group->rows().at(1), Qt::Key_Return);
    EXPECT_FALSE(list.items[1].isChecked);
}

// The owner's changes show on the same rows, which keep the focus and the Tab
// order; only a new number of options makes the rows again.
TEST_F(ChoicesTest, ARefreshChangesTheRowsInPlaceUntilTheirNumberChanges) {
    auto& list = record<CheckBoxListViewItem>();
    list.items = {{.title = QStringLiteral("First")}, {.title = QStringLiteral("Second")}};
    auto* group = add(new CheckBoxWidget(&list, {.onChanged = [](bool) {}}));
    // Keeps the row pointers from before any refresh. Comparing them later tells rows that were
    // updated from rows that were made anew; once the number of options has changed they serve for
    // comparison alone and must not be dereferenced.
    const QList<QWidget*> rows = group->rows();
    rows.at(1)->setFocus();
    // A label stores its title as separate parts, plain and marked, so they are joined again
    // before the comparison.
    const auto textOf = [](QWidget* row) {
        QString text;
        for (const auto& part : row->findChild<CustomRichTextWidget*>()->parts()) text += part.text;
        return text;
    };
    // Renders the mark into an image, so the test sees what is painted and not just what the flag
    // says.
    const auto markOf = [](QWidget* row) { return row->findChild<VectorIconWidget*>()->grab().toImage(); };
    // Has to be taken before the record changes, as the picture to compare the ticked mark with.
    const QImage unticked = markOf(rows.at(0));

    // Writes straight into the record and then calls refresh(), which brings the new title and
    // tick to the existing rows. The number of options is still two, so the same row widgets must
    // remain and the second one keeps its focus.
    list.items[0].title = QStringLiteral("Renamed");
    list.items[0].isChecked = true;
    group->refresh();
    EXPECT_EQ(group->rows(), rows);
    EXPECT_EQ(textOf(rows.at(0)), QStringLiteral("Renamed"));
    EXPECT_NE(markOf(rows.at(0)), unticked) << "the tick shows";
    EXPECT_TRUE(rows.at(1)->hasFocus());

    // Going from two options to three forces new rows. The widget that had the focus is replaced,
    // so the focus has to be carried over by position: index 1 before, index 1 after.
    list.items.append({.title = QStringLiteral("Third")});
    group->refresh();
    testing_support::flushEvents();  // the new rows show
    // Stops the test here on a wrong count, because at(2) below would be out of range.
    ASSERT_EQ(group->rows().size(), 3);
    EXPECT_FALSE(group->rows().contains(rows.at(0)));
    EXPECT_TRUE(group->rows().at(1)->hasFocus()) << "the focus stays on the second option";
    EXPECT_EQ(textOf(group->rows().at(2)), QStringLiteral("Third"));
}

TEST_F(ChoicesTest, MarkedPartsAreLinksThatDoNotToggle) {
    auto& list = record<CheckBoxListViewItem>();
    // The first title holds two marked parts, "cookies" with index 0 and "privacy policy" with
    // index 1; the second title holds none, for the contrast between a link tap and a tap on plain
    // text.
    list.items = {{.title = QStringLiteral("I accept the %{cookies%} and the %{privacy policy%}")},
                  {.title = QStringLiteral("Plain label")}};
    QList<int> links;
    // Builds a group without onLinkTap for a title that has marked parts and deletes it at once.
    // The record outlives that group and is used again by the next one, which does have the
    // callback.
    auto* group = add(new CheckBoxWidget(&list, {.onChanged = [](bool) {}, .withPadding = true}));
    delete group;
    group = add(new CheckBoxWidget(
        &list, {.onChanged = [](bool) {}, .withPadding = true, .onLinkTap = [&](int i) { links << i; }}));
    auto* label = group->rows().at(0)->findChild<CustomRichTextWidget*>();
    // Clicks are sent to the label because the link positions are measured there. A link tap
    // reports its index and must stop at that, leaving the row around it unticked.
    QTest::mouseClick(label, Qt::LeftButton, {}, centreOfMarkedPart(label, 0));
    QTest::mouseClick(label, Qt::LeftButton, {}, centreOfMarkedPart(label, 1));
    EXPECT_EQ(links, (QList<int>{0, 1}));
    EXPECT_FALSE(list.items[0].isChecked);

    auto* plain = group->rows().at(1)->findChild<CustomRichTextWidget*>();
    // Three pixels in at half height lands at the start of the label's text. The click goes to the
    // label again, so this shows that the label lets a tap outside a link through to its row.
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(3, plain->height() / 2));
    EXPECT_TRUE(list.items[1].isChecked) << "a tap on plain label text toggles the row";
    EXPECT_EQ(links.size(), 2);
}

TEST_F(ChoicesTest, CheckMarksFollowTheFlags) {
    // Builds an item from the flags and reduces the chosen icon to its file path, which is enough
    // to tell the icons apart. Without the last argument the item has no icon of its own.
    const auto mark = [](bool round, bool checked, bool expanded, std::optional<VectorIcon> custom = std::nullopt) {
        return CheckBoxWidget::markFor({.title = {},
                                        .isChecked = checked,
                                        .isRound = round,
                                        .expandedMark = expanded,
                                        .checkedIcon = custom})
            .relativePath();
    };
    // The last three flags matter in combination. expandedMark is set in the first four cases but
    // changes the icon just in the fourth, a ticked square; a round box and an empty square ignore
    // it. An icon given by the item replaces the standard ticked square.
    EXPECT_EQ(mark(true, false, true), AppIcons::circleUnchecked({}).relativePath());
    EXPECT_EQ(mark(true, true, true), AppIcons::circleChecked({}).relativePath());
    EXPECT_EQ(mark(false, false, true), AppIcons::squareUncheckedIcon({}).relativePath());
    EXPECT_EQ(mark(false, true, true), AppIcons::expandedCheckmark({}).relativePath());
    EXPECT_EQ(mark(false, true, false), AppIcons::squareCheckedIcon({}).relativePath());
    EXPECT_EQ(mark(false, true, false, AppIcons::squareBrandCheckedIcon({})),
              AppIcons::squareBrandCheckedIcon({}).relativePath());

    // A group without options is valid and must ask for no height, so it leaves no gap in a
    // layout.
    auto& empty = record<CheckBoxListViewItem>();
    auto* group = add(new CheckBoxWidget(&empty, {.onChanged = [](bool) {}}));
    EXPECT_EQ(group->sizeHint().height(), 0);
}

// ---- switches, rows and toggles

TEST_F(ChoicesTest, SwitcherFlipsOnTapAndFollowsItsValue) {
    QList<bool> changes;
    auto* switcher = add(new SwitcherWidget(false, [&](bool v) { changes << v; }));
    QTest::mouseClick(switcher->switchControl(), Qt::LeftButton);
    EXPECT_TRUE(switcher->value());
    // The focus is given to the outer widget while the key goes to the inner control. The value is
    // true after the click, so Space turns it back to false, which gives the reports true, then
    // false.
    switcher->setFocus();
    QTest::keyClick(switcher->switchControl(), Qt::Key_Space);
    EXPECT_EQ(changes, (QList<bool>{true, false}));
    // The value is false here, so this is a real change and the knob has to travel. The slide
    // takes time, so events are run until the knob reaches its end position 1.0; if it does not,
    // the position it got to is printed.
    switcher->setValue(true);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return switcher->switchControl()->knobPosition() == 1.0; }))
        << switcher->switchControl()->knobPosition();
    EXPECT_EQ(changes.size(), 2) << "a value set from outside is no flip";
}

TEST_F(ChoicesTest, RowEndsAndOptionListTaps) {
    auto& list = record<OptionListViewItem>();
    list.title = QStringLiteral("account_settings");
    // The four rows differ in what stands at their end: nothing given, a trailing text, a trailing
    // text together with a switch value, and a kind without an icon. A switchValue of false is
    // enough to give a row its switch; the value being set is what counts, not its being true.
    // Only the first row has an id.
    list.items = {{.id = 42, .title = QStringLiteral("Welcome"), .type = SettingType::templates},
                  {.title = QStringLiteral("Language"),
                   .trailingText = QStringLiteral("English"),
                   .type = SettingType::changeLanguage},
                  {.title = QStringLiteral("Dark mode"),
                   .trailingText = QStringLiteral("ignored"),
                   .type = SettingType::darkMode,
                   .switchValue = false},
                  {.title = QStringLiteral("Plain"), .type = SettingType::none}};
    QList<int> taps;
    auto* options = add(new OptionsListWidget(&list, [&](int v) { taps << v; }));
    const auto rows = options->rows();
    // The rows are indexed up to 3 below, so a wrong count has to end the test here. The check on
    // the switcher further down does the same for a pointer that is used later.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_NE(rows[0]->findChild<QWidget*>(QStringLiteral("rowArrow")), nullptr);
    EXPECT_NE(rows[1]->findChild<QWidget*>(QStringLiteral("rowTrailing")), nullptr);
    EXPECT_EQ(rows[2]->findChild<QWidget*>(QStringLiteral("rowTrailing")), nullptr) << "the switch wins";
    ASSERT_NE(rows[2]->switcher(), nullptr);
    EXPECT_EQ(rows[3]->findChild<QWidget*>(QStringLiteral("rowIcon")), nullptr)
        << "a kind without an icon starts with the gap";

    // A tap reports the row's id if it has one and otherwise its position: the first row gives 42,
    // the last one, without an id, gives its index 3.
    QTest::mouseClick(rows[0]->bouncing(), Qt::LeftButton);
    QTest::mouseClick(rows[3]->bouncing(), Qt::LeftButton);
    EXPECT_EQ(taps, (QList<int>{42, 3}));

    // Clicking the switch turns the stored value from false to true.
    QTest::mouseClick(rows[2]->switcher()->switchControl(), Qt::LeftButton);
    EXPECT_EQ(list.items[2].switchValue, true) << "the switch writes back into its row";
    EXPECT_EQ(taps.size(), 2) << "and does not tap the row";

    // A title alone does not make a card: without items the widget shows its empty placeholder
    // instead.
    auto& empty = record<OptionListViewItem>();
    empty.title = QStringLiteral("app_settings");
    auto* none = add(new OptionsListWidget(&empty, [](int) {}));
    EXPECT_NE(none->findChild<QWidget*>(QStringLiteral("optionsEmpty")), nullptr);
    EXPECT_EQ(none->findChild<QWidget*>(QStringLiteral("optionsCard")), nullptr);
}

TEST_F(ChoicesTest, PermissionTogglesShowTheRealAnswerAndOthersFlip) {
    // The first argument is the value and the second says whether the toggle is enabled, so the
    // first two start off and can be tapped, while the last starts on and is locked. The items are
    // shared between test and widget, which lets the test change a value from outside later on.
    auto notifications = std::make_shared<FilterToggleViewItem>(false, true, SectionFilterType::notifications);
    auto biometric = std::make_shared<FilterToggleViewItem>(false, true, SectionFilterType::biometricLogin);
    auto jwt = std::make_shared<FilterToggleViewItem>(true, false, SectionFilterType::jwtLogin);
    QStringList calls;
    // Plays the part of the system's answer. The callback captures it by reference, so changing it
    // between two taps changes the next answer.
    bool granted = false;
    auto* list = add(new ListTogglesWidget(ListTogglesViewItem{{notifications, biometric, jwt}},
                                           [&](bool value, FilterToggleViewItem& item) {
                                               // The report is written before the answer is stored.
                                               // A notifications tap passes the value as it stands,
                                               // 0, and leaves it to this callback to set the
                                               // outcome; a biometric tap passes the value already
                                               // flipped, 1.
                                               calls << QStringLiteral("%1 %2").arg(toString(item.type)).arg(value);
                                               // the system's answer to the permission request
                                               if (&item == notifications.get()) item.value.set(granted);
                                           }));
    const auto waitFor = [](const std::function<bool()>& done) { return testing_support::processEventsUntil(done); };
    const auto rows = list->rows();
    EXPECT_TRUE(waitFor([&] { return rows[2]->shownValue(); })) << "an item that is on slides on after the first frame";

    QTest::mouseClick(rows[0]->switchTap(), Qt::LeftButton);  // refused by the system
    // The call may arrive after the click has returned, so events are run until it does. The flush
    // that follows gives a wrong switch position the chance to show before it is checked.
    ASSERT_TRUE(waitFor([&] { return calls.size() == 1; }));
    testing_support::flushEvents();
    EXPECT_FALSE(rows[0]->shownValue()) << "the switch shows the answer, not on";
    granted = true;
    // A tap made while the burst of the last one still runs is held back, as the double tap
    // further down shows. Without this wait the second request would be lost and the switch would
    // stay off.
    ASSERT_TRUE(waitFor([&] { return !rows[0]->switchTap()->inBurst(); }));
    QTest::mouseClick(rows[0]->switchTap(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return rows[0]->shownValue(); }));

    // Two clicks with no pause count as one. With the two notifications calls before them that
    // makes three calls; if both clicks got through, there would be a fourth and the value would
    // be back at false.
    QTest::mouseClick(rows[1]->switchTap(), Qt::LeftButton);
    QTest::mouseClick(rows[1]->switchTap(), Qt::LeftButton);  // same burst: held back
    ASSERT_TRUE(waitFor([&] { return calls.size() == 3; }));
    testing_support::flushEvents();
    EXPECT_TRUE(biometric->value());
    EXPECT_TRUE(rows[1]->shownValue());

    biometric->value.set(false);  // changed elsewhere: the switch follows
    EXPECT_TRUE(waitFor([&] { return !rows[1]->shownValue(); }));

    QTest::mouseClick(rows[2]->switchTap(), Qt::LeftButton);
    testing_support::flushEvents();
    EXPECT_TRUE(jwt->value()) << "a disabled toggle refuses";
    // Compared after the tap on the disabled toggle, so it also proves that this tap made no call.
    // It has to come before the key press below, which adds another one.
    EXPECT_EQ(calls, (QStringList{"SectionFilterType.notifications 0", "SectionFilterType.notifications 0",
                                  "SectionFilterType.biometricLogin 1"}));

    // The value was set to false from outside, so Space has to turn it on. The wait is needed here
    // as well, since the earlier clicks on this switch may still have their burst running.
    rows[1]->switchTap()->setFocus();
    ASSERT_TRUE(waitFor([&] { return !rows[1]->switchTap()->inBurst(); }));
    QTest::keyClick(rows[1]->switchTap(), Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return biometric->value(); })) << "Space toggles the focused switch";
}

TEST_F(ChoicesTest, TappingADisabledRowSaysWhy) {
    // The message bar is reached through the navigator registered with AppRouter, so one is set up
    // for this test and made as large as the window.
    auto* navigator = new Navigator(m_window.get());
    AppRouter::setNavigator(navigator);
    auto jwt = std::make_shared<FilterToggleViewItem>(true, false, SectionFilterType::jwtLogin);
    auto* row = add(new OptionToggleWidget(jwt, [](bool, FilterToggleViewItem&) {}));
    navigator->setGeometry(m_window->rect());
    // The tap lands on the title, not on the switch, to show that the rest of a disabled row
    // answers as well.
    auto* title = row->findChild<QLabel*>(QStringLiteral("toggleTitle"));
    QTest::mouseClick(title, Qt::LeftButton);
    // Ends the test if no bar came up, because the next lines use the pointer.
    ASSERT_NE(TopSnackBar::current(), nullptr);
    EXPECT_EQ(TopSnackBar::current()->card()->message(), shared::tr("error_filter_crm"));
    EXPECT_EQ(TopSnackBar::current()->card()->background(), AppColors::red.s1);
    // Both the current bar and the navigator are held statically and would carry over into later
    // tests. The bar is taken away at once and the registration cleared before the test ends.
    TopSnackBar::current()->removeNow();
    AppRouter::setNavigator(nullptr);
}

// ---- chips

TEST_F(ChoicesTest, SelectionModeSelectsOneChipAndClearsTheError) {
    auto& list = record<ChipListViewItem>();
    // The second and fourth chips share the id 2 on purpose: a tap must select the chip that was
    // hit, by its place, and not whatever carries the same id. The first chip starts selected, so
    // the tap also has something to unselect.
    list.chips = {ChipViewItem(QStringLiteral("Call"), 1, true), ChipViewItem(QStringLiteral("Meeting"), 2),
                  ChipViewItem(QStringLiteral("E-mail"), 3), ChipViewItem(QStringLiteral("Meeting again"), 2)};
    list.errorMessageKey = QStringLiteral("Pick one");
    QStringList changed;
    auto* chips = add(new ChipListWidget(
        &list,
        {.onChanged = [&](ChipViewItem& chip) { changed << chip.title; }, .onAdd = [] {}, .showSelectMark = true}));
    ASSERT_NE(chips->errorLine(), nullptr);
    // chipWidgets() is asked again before each step instead of keeping a pointer, because a
    // selection rebuilds the chips and replaces the widgets.
    QTest::mouseClick(chips->chipWidgets().at(1), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(list.chips[0].isSelected);
    EXPECT_TRUE(list.chips[1].isSelected);
    EXPECT_FALSE(list.chips[3].isSelected) << "a chip of the same id keeps its state";
    EXPECT_FALSE(list.errorMessageKey.has_value());
    EXPECT_EQ(chips->errorLine(), nullptr);
    // A second tap on the selected chip leaves it selected but is still reported, so "Meeting"
    // appears twice.
    QTest::mouseClick(chips->chipWidgets().at(1), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(list.chips[1].isSelected) << "a tap never unselects";
    EXPECT_EQ(changed, (QStringList{"Meeting", "Meeting"}));
    // Compares addresses: the result points at the chip inside the record, not at a copy.
    EXPECT_EQ(list.selectedChip(), &list.chips[1]);

    chips->chipWidgets().at(2)->setFocus();
    QTest::keyClick(chips->chipWidgets().at(2), Qt::Key_Return);
    EXPECT_TRUE(list.chips[2].isSelected) << "Enter selects the focused chip";
    EXPECT_TRUE(chips->chipWidgets().at(2)->hasFocus()) << "the focus stays on the chip after the rebuild";
}

// With onChipTap set, a tap is handed to the caller and nothing else happens: the old selection
// stays, onChanged is silent and the error remains. The tapped chip has position 2 and id 3, so
// the expected 2 can't be an id reported by mistake.
TEST_F(ChoicesTest, ChipTapCallbackOnlyReportsThePosition) {
    auto& list = record<ChipListViewItem>();
    list.chips = {ChipViewItem(QStringLiteral("a"), 1, true), ChipViewItem(QStringLiteral("b"), 2),
                  ChipViewItem(QStringLiteral("c"), 3)};
    list.errorMessageKey = QStringLiteral("Error");
    QList<int> positions;
    bool changed = false;
    auto* chips = add(new ChipListWidget(&list, {.onChipTap = [&](int i) { positions << i; },
                                                 .onChanged = [&](ChipViewItem&) { changed = true; },
                                                 .onAdd = [] {}}));
    QTest::mouseClick(chips->chipWidgets().at(2), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(positions, QList<int>{2});
    EXPECT_FALSE(changed);
    EXPECT_TRUE(list.chips[0].isSelected);
    EXPECT_NE(chips->errorLine(), nullptr);
}

TEST_F(ChoicesTest, AddMoreShowsThreeBadgeChipsThenACountOrTheAddButton) {
    // One row of the table: how many chips the record has, how many are drawn, and which button
    // follows them. At most three are drawn. Below three the add button follows, at exactly three
    // there is none, and above that a count of the rest: 5 chips give 3 shown and "+2".
    struct Case {
        int chips;
        int shown;
        QString button;  // object name, or empty for none
        QString text;
    };
    const Case cases[] = {
        {0, 0, "chipAddButton", "Add tags"},
        {2, 2, "chipAddButton", "Add tags"},
        {3, 3, "", ""},
        {5, 3, "chipCountButton", "+2"},
    };
    for (const Case& c : cases) {
        auto& list = record<ChipListViewItem>();
        for (int i = 0; i < c.chips; ++i) list.chips.append(ChipViewItem(QStringLiteral("tag %1").arg(i), i));
        int adds = 0;
        // In add-more mode a tap on a chip must go to onAdd and not select, so onChanged fails the
        // test if it is ever called. showSelectMark is switched on to prove that addMore overrules
        // it.
        auto* chips = add(new ChipListWidget(&list, {.onChanged = [](ChipViewItem&) { FAIL(); },
                                                     .onAdd = [&] { ++adds; },
                                                     .addMore = true,
                                                     .showSelectMark = true,
                                                     .addText = QStringLiteral("Add tags")}));
        EXPECT_EQ(chips->chipWidgets().size(), c.shown) << c.chips;
        for (ChipWidget* chip : chips->chipWidgets()) {
            EXPECT_FALSE(chip->showsSelectMark()) << "add-more chips show the badge";
        }
        if (c.button.isEmpty()) {
            EXPECT_EQ(chips->moreButton(), nullptr) << c.chips;
        } else {
            ASSERT_NE(chips->moreButton(), nullptr) << c.chips;
            EXPECT_EQ(chips->moreButton()->objectName(), c.button);
            EXPECT_EQ(chips->moreButton()->shownText(), c.text);
            QTest::mouseClick(chips->moreButton()->bouncing(), Qt::LeftButton);
        }
        if (c.shown > 0) QTest::mouseClick(chips->chipWidgets().at(0), Qt::LeftButton, {}, QPoint(6, 6));
        // One call is due for the button, if there is one, and one for the first chip, if any is
        // shown. That gives 1 for no chips, 2 for two chips, 1 for three chips, which have no
        // button, and 2 for five.
        EXPECT_EQ(adds, int(!c.button.isEmpty()) + int(c.shown > 0)) << c.chips;
        for (const ChipViewItem& chip : list.chips) EXPECT_FALSE(chip.isSelected);
        // Removes this case's widget before the next is added, so the cases don't pile up in the
        // window.
        delete chips;
    }

    // Without an addText the button falls back to a translated default.
    auto& plain = record<ChipListViewItem>();
    auto* defaultText =
        add(new ChipListWidget(&plain, {.onChanged = [](ChipViewItem&) {}, .onAdd = [] {}, .addMore = true}));
    EXPECT_EQ(defaultText->moreButton()->shownText(), shared::tr("set_custom_date"));
}

TEST_F(ChoicesTest, HeadingErrorAndChipLooks) {
    auto& list = record<ChipListViewItem>();
    list.title = QStringLiteral("How did you %{meet%}?");
    list.errorMessageKey = QStringLiteral("Required");
    // The error key stays set beside this flag, so the missing error line below is due to the flag
    // and not to a missing message.
    list.hideError = true;
    list.chips = {ChipViewItem(QStringLiteral("a"), 1)};
    auto* chips = add(new ChipListWidget(&list, {.onChanged = [](ChipViewItem&) {}, .onAdd = [] {}}));
    EXPECT_NE(chips->findChild<QWidget*>(QStringLiteral("chipHeading")), nullptr);
    EXPECT_EQ(chips->errorLine(), nullptr) << "hideError wins";

    // The opposite case: a record with neither title nor error must produce neither part.
    auto& bare = record<ChipListViewItem>();
    auto* noHeading = add(new ChipListWidget(&bare, {.onChanged = [](ChipViewItem&) {}, .onAdd = [] {}}));
    EXPECT_EQ(noHeading->findChild<QWidget*>(QStringLiteral("chipHeading")), nullptr);
    EXPECT_EQ(noHeading->errorLine(), nullptr);

    ChipViewItem item(QStringLiteral("x"), 1);
    // Built directly, without a list around it and with no action. Such a chip uses the default
    // radius, stays out of the Tab order and must leave its item unselected when clicked.
    auto* chip = add(new ChipWidget(&item, nullptr, std::nullopt, false, true));
    EXPECT_DOUBLE_EQ(chip->radius(), ChipWidget::kDefaultRadius);
    EXPECT_EQ(chip->focusPolicy(), Qt::NoFocus) << "a chip without an action takes no focus";
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(item.isSelected);
}

TEST_F(ChoicesTest, GalleryIsTidyAndShowsFocus) {
    Gallery gallery(QStringLiteral("Check boxes, switches, option lists, chips"));
    // Covers the looks side by side: a custom tick beside a text with links, an empty square, a
    // round tick and the expanded mark. The second row is the one focused later, as the caption
    // says.
    CheckBoxListViewItem boxes;
    boxes.items = {{.title = QStringLiteral("I accept the %{cookies%} and the %{privacy policy%}"),
                    .isChecked = true,
                    .checkedIcon = AppIcons::squareBrandCheckedIcon({})},
                   {.title = QStringLiteral("Square, not ticked")},
                   {.title = QStringLiteral("Round, ticked"), .isChecked = true, .isRound = true},
                   {.title = QStringLiteral("Expanded mark"), .isChecked = true, .expandedMark = true}};
    auto* checkGroup = gallery.add("check boxes (2nd focused)",
                                   new CheckBoxWidget(&boxes, {.onChanged = [](bool) {}, .withPadding = true}));

    OptionListViewItem options;
    options.title = QStringLiteral("Account settings");
    options.items = {{.title = QStringLiteral("Language"),
                      .trailingText = QStringLiteral("English"),
                      .type = SettingType::changeLanguage},
                     {.title = QStringLiteral("Dark mode"), .type = SettingType::darkMode, .switchValue = true},
                     {.title = QStringLiteral("Devices"), .type = SettingType::devices}};
    gallery.add("option list", new OptionsListWidget(&options, [](int) {}));

    ListTogglesViewItem toggles{{std::make_shared<FilterToggleViewItem>(true, false, SectionFilterType::jwtLogin),
                                 std::make_shared<FilterToggleViewItem>(false, true, SectionFilterType::biometricLogin),
                                 std::make_shared<FilterToggleViewItem>(true, true, SectionFilterType::notifications)}};
    auto* toggleList =
        gallery.add("toggles: disabled on, off (focused), on", new ListTogglesWidget(toggles, [](bool, auto&) {}));
    OptionListViewItem empty;
    gallery.add("option list, empty", new OptionsListWidget(&empty, [](int) {}));

    ChipListViewItem selection;
    selection.title = QStringLiteral("How were you in %{touch%}?");
    selection.chips = {ChipViewItem(QStringLiteral("Call"), 1, true), ChipViewItem(QStringLiteral("Meeting"), 2),
                       ChipViewItem(QStringLiteral("E-mail"), 3)};
    auto* selectionChips = gallery.add(
        "chips, selection (3rd focused)",
        new ChipListWidget(&selection, {.onChanged = [](ChipViewItem&) {}, .onAdd = [] {}, .showSelectMark = true}));
    // Five tags give three chips and a "+2" count, so the addText set here does not appear on the
    // button. The record with a single tag further down is the one that shows the add button with
    // its text.
    ChipListViewItem tags;
    tags.chips = {ChipViewItem(QStringLiteral("family"), 1), ChipViewItem(QStringLiteral("work"), 2),
                  ChipViewItem(QStringLiteral("golf"), 3), ChipViewItem(QStringLiteral("school"), 4),
                  ChipViewItem(QStringLiteral("travel"), 5)};
    gallery.add("chips, add-more", new ChipListWidget(&tags, {.onChanged = [](ChipViewItem&) {},
                                                              .onAdd = [] {},
                                                              .addMore = true,
                                                              .addText = QStringLiteral("add_tags")}));
    ChipListViewItem errored;
    errored.title = QStringLiteral("Remind me");
    errored.errorMessageKey = QStringLiteral("field_required");
    errored.chips = {ChipViewItem(QStringLiteral("In a week"), 1), ChipViewItem(QStringLiteral("In a month"), 2)};
    gallery.add(
        "chips, error",
        new ChipListWidget(&errored, {.onChanged = [](ChipViewItem&) {}, .onAdd = [] {}, .showSelectMark = true}));
    ChipListViewItem few;
    few.chips = {ChipViewItem(QStringLiteral("family"), 1)};
    gallery.add("chips, add-more with add button", new ChipListWidget(&few, {.onChanged = [](ChipViewItem&) {},
                                                                             .onAdd = [] {},
                                                                             .addMore = true,
                                                                             .addText = QStringLiteral("Add tags")}));
    gallery.show(820);
    // The order matters: first let background work in the thread pool finish, then run the events
    // it may have posted. The other way round, a result could arrive after a picture has been
    // saved.
    QThreadPool::globalInstance()->waitForDone();
    testing_support::flushEvents();
    // Each focus check comes directly before a save, so that the picture shows the ring on the
    // control its caption names: the second check box, then the middle toggle, then the third
    // chip. Moving a save or a check would break that match.
    layout_checks::expectFocusRingShows(checkGroup->rows().at(1), checkGroup);
    gallery.save(QStringLiteral("controls_choices"));
    layout_checks::expectFocusRingShows(toggleList->rows().at(1)->switchTap(), toggleList);
    gallery.save(QStringLiteral("controls_choices_toggle_focused"));
    layout_checks::expectFocusRingShows(selectionChips->chipWidgets().at(2), selectionChips);
    gallery.save(QStringLiteral("controls_choices_chip_focused"));
}
