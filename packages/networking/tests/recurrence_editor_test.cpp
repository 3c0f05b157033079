#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/routing/app_popup.h"
#include "networking/util/method_utils.h"
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"
#include "networking/view/selectable_week_days_widget.h"
#include "sample_user.h"
#include "sheet_helpers.h"
#include "standin/relationship_service.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::Frame;
using networking_tests::nav;
using testing_support::processEventsUntil;

namespace {

const common::DateTime kSunday = common::DateTime::local(2026, 5, 10, 9, 30);  // a Sunday

QList<bool> selectedDays(const CustomReminderController& controller) {
    QList<bool> days;
    for (const WeekDayEntry& day : controller.weekDayItem.days) days << day.isSelected;
    return days;
}

RecurrenceViewItem recurrence(RecurrenceType type, qint64 interval, QList<QString> days, qint64 id = 0) {
    ReminderViewItem parent;
    parent.id = id;
    parent.dateStart = common::DateTime::local(2026, 5, 12, 10, 0);
    parent.repetitionFreq = type;
    parent.repetitionInterval = interval;
    parent.specificDays = std::move(days);
    return MethodUtils::initReminder(parent);
}

QList<common::Json> bodiesOf(const QString& path, const QByteArray& method, qsizetype from) {
    QList<common::Json> bodies;
    const auto requests = Frame::get().services.server().requestsTo(path);
    for (qsizetype i = from; i < requests.size(); ++i)
        if (requests[i].method == method) bodies << requests[i].json();
    return bodies;
}

}  // namespace

// How the editor opens: a new rule daily on every day from now; a weekly one
// without days on the week day of the opening (a Sunday: the seventh); a
// monthly or yearly one without days (a yearly one without interval); a
// daily one with days keeps them.
TEST(RecurrenceEditor, OpensFromTheRecurrenceItIsGiven) {
    networking_tests::startForTheSampleUser();
    const QList<bool> none(7, false);
    const QList<bool> all(7, true);
    const struct {
        const char* name;
        std::optional<RecurrenceViewItem> input;
        RecurrenceType frequency;
        std::optional<qint64> interval;
        QList<bool> days;
    } cases[] = {
        {"none", std::nullopt, RecurrenceType::day, 1, all},
        {"weekly without days",
         recurrence(RecurrenceType::week, 2, {}),
         RecurrenceType::week,
         2,
         {false, false, false, false, false, false, true}},
        {"monthly with days", recurrence(RecurrenceType::month, 3, {"MO", "FR"}), RecurrenceType::month, 3, none},
        {"yearly", recurrence(RecurrenceType::year, 1, {}), RecurrenceType::year, std::nullopt, none},
        {"daily with days",
         recurrence(RecurrenceType::day, 1, {"TU", "WE"}),
         RecurrenceType::day,
         1,
         {false, true, true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomReminderPopUpWidget editor(c.input, 5, {}, [] { return kSunday; });
        CustomReminderController& controller = *editor.controller();
        EXPECT_EQ(controller.chosenFrequency(), c.frequency);
        EXPECT_EQ(controller.interval.field.value, c.interval);
        EXPECT_EQ(selectedDays(controller), c.days);
        EXPECT_EQ(editor.dayPicker()->isVisibleTo(&editor), c.days.contains(true));
        EXPECT_EQ(editor.intervalField()->isVisibleTo(&editor), c.frequency != RecurrenceType::year);
        if (!c.input) EXPECT_EQ(controller.start(), kSunday);
    }
}

// Toggling the day buttons: every day off makes the rule monthly and hides
// the picker; all seven on makes it daily; some make it weekly.
TEST(RecurrenceEditor, TheToggledDaysChooseTheFrequency) {
    networking_tests::startForTheSampleUser();
    CustomReminderPopUpWidget editor(recurrence(RecurrenceType::week, 1, {"MO", "TH"}), 5, {}, [] { return kSunday; });
    editor.resize(400, 400);
    editor.show();
    testing_support::flushEvents();
    QTest::mouseClick(editor.dayButtons()[0], Qt::LeftButton);  // MO off: TH alone
    EXPECT_EQ(editor.controller()->chosenFrequency(), RecurrenceType::week);
    QTest::mouseClick(editor.dayButtons()[3], Qt::LeftButton);  // TH off: none
    EXPECT_EQ(editor.controller()->chosenFrequency(), RecurrenceType::month);
    EXPECT_FALSE(editor.dayPicker()->isVisible());

    CustomReminderPopUpWidget weekly(recurrence(RecurrenceType::week, 1, {"MO", "TU", "WE", "TH", "FR", "SA"}), 5, {},
                                     [] { return kSunday; });
    weekly.show();
    testing_support::flushEvents();
    QTest::mouseClick(weekly.dayButtons()[6], Qt::LeftButton);  // SU on: all seven
    EXPECT_EQ(weekly.controller()->chosenFrequency(), RecurrenceType::day);
    // Switching to weekly selects the opening's week day alone, a Sunday here.
    weekly.controller()->frequency.setData(RecurrenceType::week);
    weekly.controller()->onUpdateFreq();
    EXPECT_EQ(selectedDays(*weekly.controller()), (QList<bool>{false, false, false, false, false, false, true}));
}

// The week-day row on its own: each toggle, by mouse or by Space on the
// focused day, reports the selected keys in week order; unselecting every
// day reports an empty list. Its box is white and fully rounded.
TEST(RecurrenceEditor, TheWeekDayRowReportsTheSelectedKeysInOrder) {
    networking_tests::startForTheSampleUser();
    WeekDayViewItem item;
    item.days[4].isSelected = true;  // FR
    QList<QStringList> reported;
    SelectableWeekDaysWidget row(&item, [&](const QStringList& keys) { reported << keys; });
    row.resize(360, 48);
    row.show();
    testing_support::flushEvents();
    const QList<QAbstractButton*> days = row.dayButtons();
    ASSERT_EQ(days.size(), 7);
    EXPECT_TRUE(days[4]->isChecked());

    QTest::mouseClick(days[1], Qt::LeftButton);  // TU on
    days[6]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days[6], Qt::Key_Space);     // SU on, from the keyboard
    QTest::mouseClick(days[4], Qt::LeftButton);  // FR off
    QTest::mouseClick(days[1], Qt::LeftButton);  // TU off
    QTest::mouseClick(days[6], Qt::LeftButton);  // SU off: nothing left
    EXPECT_EQ(reported, (QList<QStringList>{{"TU", "FR"}, {"TU", "FR", "SU"}, {"TU", "SU"}, {"SU"}, {}}));
    for (const WeekDayEntry& day : item.days) EXPECT_FALSE(day.isSelected) << day.code.toStdString();

    // The flags changed elsewhere show after a refresh.
    item.days[0].isSelected = true;
    row.refresh();
    EXPECT_TRUE(days[0]->isChecked());
    const QImage picture = row.grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 1), QColor(Qt::white));
    EXPECT_NE(picture.pixelColor(0, 0), QColor(Qt::white));  // the rounded corner
}

// Validation: no start "select_date_error", no frequency and no interval
// "select_an_option"; a yearly rule needs no interval.
TEST(RecurrenceEditor, ValidationSetsTheKeysOfWhatIsMissing) {
    networking_tests::startForTheSampleUser();
    CustomReminderController controller([] { return kSunday; });
    controller.initData(std::nullopt);
    controller.startDateItem.selectItem.value.reset();
    controller.frequency.field.value.reset();
    controller.interval.field.value.reset();
    bool valid = false;
    controller.validateData([&](const RecurrenceViewItem&) { valid = true; });
    EXPECT_FALSE(valid);
    EXPECT_EQ(controller.startDateItem.selectItem.errorMessageKey, "select_date_error");
    EXPECT_EQ(controller.frequency.field.errorMessageKey, "select_an_option");
    EXPECT_EQ(controller.interval.field.errorMessageKey, "select_an_option");

    CustomReminderController yearly([] { return kSunday; });
    yearly.initData(recurrence(RecurrenceType::year, 1, {}));
    std::optional<RecurrenceViewItem> result;
    yearly.validateData([&](const RecurrenceViewItem& item) { result = item; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(yearly.interval.field.errorMessageKey);
}

// The start sent: a new rule whose start was chosen as 12 May 10:00 starts
// at 10:05; a new rule left alone five minutes after the editor opened; an
// edited rule left alone keeps its start.
TEST(RecurrenceEditor, FiveMinutesOnlyForANewRuleOrAStartChosenHere) {
    networking_tests::startForTheSampleUser();
    Frame::get().services.server().setRecording(true);
    const qint64 contact = Frame::get().services.relationship().contactIds(1).value(3);
    const QString list = QStringLiteral("/relationship/reminders/");
    const auto save = [&](CustomReminderController& controller, std::optional<qint64> id) {
        std::optional<ReminderViewModel> saved;
        controller.addReminder(
            contact, [&](const ReminderViewModel& model) { saved = model; }, id);
        EXPECT_TRUE(processEventsUntil([&] { return saved.has_value(); }));
        return saved;
    };
    // New, start chosen in the editor.
    qsizetype before = Frame::get().services.server().requestsTo(list).size();
    CustomReminderController chosen([] { return kSunday; });
    chosen.initData(std::nullopt);
    chosen.startDateItem.initData(common::DateTime::local(2026, 5, 12, 10, 0).toQDateTime());
    const auto first = save(chosen, std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dateStart.toLocal(), common::DateTime::local(2026, 5, 12, 10, 5));
    EXPECT_EQ(bodiesOf(list, "POST", before).size(), 1);
    // New, start untouched: five minutes after the opening.
    CustomReminderController untouched([] { return kSunday; });
    untouched.initData(std::nullopt);
    const auto second = save(untouched, std::nullopt);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->dateStart.toLocal(), kSunday.addSeconds(5 * 60));
    // Edited, start untouched: kept.
    RecurrenceViewItem existing = recurrence(RecurrenceType::week, 1, {"MO"}, *first->id);
    CustomReminderController edited([] { return kSunday; });
    edited.initData(existing);
    const auto third = save(edited, *first->id);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->dateStart.toLocal(), common::DateTime::local(2026, 5, 12, 10, 0));
    EXPECT_EQ(third->repetitionFreq, RecurrenceType::week);
    EXPECT_EQ(third->specificDays, QList<QString>{"MO"});
    for (const std::optional<ReminderViewModel>& made : {first, second}) {
        bool gone = false;
        remindersController().dismissReminder([&] { gone = true; }, *made->id);
        EXPECT_TRUE(processEventsUntil([&] { return gone; }));
    }
}

// The editor below and from 900 wide, for a person to look at.
TEST(RecurrenceEditor, TheEditorIsTidyInBothLayouts) {
    networking_tests::startForTheSampleUser();
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        nav()->resize(layout.second, 820);
        networking_tests::dropSnackBar();
        ASSERT_TRUE(testing_support::settleAnimations());
        AppPopup::openCustomReminderPopupWidget(5, recurrence(RecurrenceType::week, 2, {"MO", "TH"}), {});
        auto* editor = networking_tests::shown<CustomReminderPopUpWidget>();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(editor);
        saveScreenshot(nav(), QStringLiteral("networking_recurrence_editor_%1").arg(layout.first));
        networking_tests::popAll();
    }
    nav()->resize(420, 820);
}
