// The task details with real clicks: pills and rows with and without a
// task-service record, the status sheet filling when the statuses arrive,
// a failed change told at the bottom, and the activity tab.
#include <gtest/gtest.h>
#include <QApplication>

#include <QLabel>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_list_controller.h"
#include "presentation/tasks/task_option_sheet.h"
#include "tasks_fixture.h"

// The private parts the page is made of.
#include "tasks/task_detail_parts.h"
#include "testing/key_walk.h"
#include "testing/layout_checks.h"

namespace tasks_test {
namespace {

using namespace presentation;
using tms_domain::TaskEntity;
using tms_domain::TmsUserEntity;

// Adds one fully filled task record and one way to open the details to the shared fixture. Tests
// change what the server answers, or pass a task without a record, and then compare the page with
// the values set here.
class DetailPageTest : public TasksTest {
protected:
    // Builds a new entity on each call, so a test can change its copy freely. The expected texts
    // in the tests are worked out from these values, so changing one here means changing the
    // assertions that read it.
    static TaskEntity record() {
        TaskEntity task;
        // The id becomes part of the address a change is sent to: the tests register and count
        // PATCH requests at taskPath(1).
        task.id = 1;
        task.key = QStringLiteral("SPR-7");
        task.title = QStringLiteral("Publish the launch post");
        task.description = QStringLiteral("Post it on the blog and the social channels.");
        // Id 2 ties the record to the second status in the server lists below, which is how the
        // sheet knows which row to select. The colour differs from what the state "started" alone
        // would give, so a test can tell which of the two was used.
        task.status = tms_domain::TaskStatusEntity{2,
                                                   QStringLiteral("In progress"),
                                                   QStringLiteral("started"),
                                                   QStringLiteral("started"),
                                                   QStringLiteral("#2563eb"),
                                                   2};
        task.priority = QStringLiteral("urgent");
        task.type = tms_domain::TaskTypeEntity{1, QStringLiteral("Task"), std::nullopt};
        task.project = tms_domain::TaskProjectEntity{3, QStringLiteral("SPR"), QStringLiteral("Spring launch")};
        task.author = TmsUserEntity{.id = 1, .fullName = QStringLiteral("Ana Petrescu")};
        task.createdAt = common::DateTime::local(2025, 3, 2, 9, 30);
        task.modifiedAt = common::DateTime::local(2025, 3, 11, 16, 5);
        // 125 minutes are 2 × 60 + 5, which the page shows as "2h 5m".
        task.trackedMinutes = 125;
        task.subtaskCount = 4;
        task.subtaskDoneCount = 1;
        task.commentCount = 3;
        task.isBlocked = true;
        task.webUrl = QStringLiteral("https://tasks.example/org/tasks/1/");
        // Falls on the day the fixture's clock is set to, later than its 10:00. No start date is
        // set, so the dates row reads "Start → 12 Mar, 14:30" with the bare word in its place.
        task.dueDate = common::DateTime::local(2025, 3, 12, 14, 30);
        // Seven people, with ids 10 to 16 that stay clear of the author's id 1. The assignees row
        // is expected to end in "+2", so five of them are accounted for before the rest is
        // shortened to a number.
        for (int i = 0; i < 7; ++i)
            task.assignees << TmsUserEntity{.id = 10 + i, .fullName = QStringLiteral("Person %1").arg(i)};
        return task;
    }
    // Goes through the router as the app does, rather than constructing the page. The window has
    // to come first, because openWindow() gives the router its navigator. The result is null when
    // no page became visible, so callers assert it before use. The page lives in the window: a
    // second call replaces the window and the earlier pointer must not be used again.
    TaskDetailPage* openPage(const TaskRow& row, int width) {
        openWindow(width);
        common::detach(MainAppRouter::openTaskDetailPage(row), QStringLiteral("test"));
        testing_support::settleAnimations();
        return shown<TaskDetailPage>();
    }
};

// In Romanian the longer field names ("Timp înregistrat") wrap inside their
// column instead of being cut.
TEST_F(DetailPageTest, FieldNamesFitInRomanian) {
    // The locale is global. The last line of the test sets English again, and SetUp() does so too,
    // so an ASSERT that leaves the test early does not carry Romanian into the next one.
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    TaskDetailPage* page = openPage(makeTaskRow(TaskListController::fromTms(record())), kPhoneWidth);
    ASSERT_NE(page, nullptr);
    testing_support::flushEvents();
    // Walks the keys the page itself reports, so a newly added row is checked without touching
    // this test. Each row is found by its object name, "taskField_" followed by the key.
    for (const QString& key : page->fieldKeys()) {
        auto* row = page->findChild<QWidget*>(QStringLiteral("taskField_") + key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        // Without this flag a row whose name label is missing, or holds another text, would pass
        // because no label was ever measured.
        bool named = false;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (label->text() == shared::tr(key)) {
                named = true;
                layout_checks::expectLabelFits(label);
            }
        EXPECT_TRUE(named) << key.toStdString();
        // A value drawn again for the language shows once.
        QWidget* value = row->findChild<QWidget*>(QStringLiteral("taskFieldValue"));
        ASSERT_NE(value, nullptr);
        int shown = 0;
        // Each visible part adds one. Only direct children count, since the widgets nested inside
        // a value would push the number past two.
        for (QWidget* part : value->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) shown += part->isVisible();
        EXPECT_LE(shown, 2) << key.toStdString();  // the value and its chevron
    }
    saveScreenshot(m_window.get(), QStringLiteral("tasks_detail_ro_phone"));
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// The service's own status and kind names read in the interface language, on
// the pills, the rows, the list's line and the status sheet; a team's own
// status keeps its name.
TEST_F(DetailPageTest, TheServicesStatusesAndKindsReadInTheInterfaceLanguage) {
    // The custom status stands before "Done" in the reply, but statusJson() uses the id as the
    // position. The reply therefore carries positions 1, 2, 7, 5, while the sheet is expected to
    // list them as 1, 2, 5, 7.
    server.on("GET", kStatuses,
              FakeReply::json(200, pageJson(Json::array({statusJson(1, "To do", "unstarted", false, "#64748b"),
                                                         statusJson(2, "In progress", "started", false, "#2563eb"),
                                                         statusJson(7, "Waiting on legal", "started", false, "#f59e0b"),
                                                         statusJson(5, "Done", "done", true, "#16a34a")}),
                                            false)));
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    // The conversion writes the subtitle into the item as finished text, so it has to run after
    // the locale is set.
    const TaskViewItem item = TaskListController::fromTms(record());
    EXPECT_EQ(item.subtitle, QStringLiteral("SPR-7 · În lucru"));
    // In both layouts: the page and its sheet pass the layout checks.
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        // Names the width in a failure message, as both passes run the same assertions. The next
        // openPage() replaces the window, which also removes the page and the sheet the phone pass
        // left open.
        SCOPED_TRACE(width);
        TaskDetailPage* page = openPage(makeTaskRow(item), width);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->statusPill()->text(), QStringLiteral("În lucru"));
        EXPECT_EQ(page->fieldText("task_status"), QStringLiteral("În lucru"));
        EXPECT_EQ(page->fieldText("task_type"), QStringLiteral("Sarcină"));
        // Lets pending layout work finish, so the checks measure final positions.
        testing_support::flushEvents();
        layout_checks::expectTidy(page);
        click(page->statusPill());
        testing_support::settleAnimations();
        auto* sheet = shown<TaskOptionSheetWidget>();
        ASSERT_NE(sheet, nullptr);
        // The rows depend on the server's reply, so the sheet can be open before it has any.
        ASSERT_TRUE(waitFor([&] { return sheet->optionRows().size() == 4; }));
        QStringList labels;
        for (QWidget* row : sheet->optionRows()) labels << row->accessibleName();
        EXPECT_EQ(labels, (QStringList{"De făcut", "În lucru", "Finalizat", "Waiting on legal"}));
        testing_support::flushEvents();
        layout_checks::expectTidy(sheet);
        // The 900 only has to lie between the two test widths, 420 and 1280, to choose the
        // picture's name.
        saveScreenshot(m_window.get(), width < 900 ? QStringLiteral("tasks_status_sheet_ro_phone")
                                                   : QStringLiteral("tasks_status_sheet_ro_desktop"));
    }
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

// Checks the full record on a phone: which buttons exist, the exact set and order of the rows, the
// text each value turns into, and which rows can be tapped. Then it moves on to the activity tab
// and its filter.
TEST_F(DetailPageTest, ATaskOfTheServiceShowsEveryRowAndEditablePills) {
    TaskDetailPage* page = openPage(makeTaskRow(TaskListController::fromTms(record())), kPhoneWidth);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->backButton(), nullptr);
    EXPECT_EQ(page->closeButton(), nullptr);
    EXPECT_NE(page->openWebButton(), nullptr);
    EXPECT_EQ(page->keyLabel()->text(), "SPR-7");
    EXPECT_EQ(page->creatorLabel()->text(), "Created by Ana Petrescu on 2 Mar, 09:30");
    EXPECT_EQ(page->statusPill()->text(), "In progress");
    // This is the record's own "#2563eb". The state "started" without a usable colour gives
    // 0xFF1677FF, as the styles test below shows.
    EXPECT_EQ(page->statusPill()->color(), QColor(0xFF2563EB));
    EXPECT_TRUE(page->statusPill()->tappable());
    EXPECT_EQ(page->priorityPill()->text(), "Urgent");
    EXPECT_EQ(page->priorityPill()->color(), QColor(0xFFF5222D));
    EXPECT_TRUE(page->blockedPill()->isVisible());
    // Compares the whole list, so a missing, extra or moved row fails.
    EXPECT_EQ(page->fieldKeys(),
              (QStringList{"task_assignees", "task_status", "task_priority", "task_type", "task_dates",
                           "task_tag_project", "task_time_tracked", "task_subtasks", "task_comments"}));
    EXPECT_TRUE(page->fieldText("task_assignees").endsWith("+2")) << page->fieldText("task_assignees").toStdString();
    EXPECT_EQ(page->fieldText("task_time_tracked"), "2h 5m");
    EXPECT_EQ(page->fieldText("task_subtasks"), "1 of 4 done");
    EXPECT_EQ(page->fieldText("task_tag_project"), "Spring launch · SPR");
    EXPECT_EQ(page->fieldText("task_dates"), "Start → 12 Mar, 14:30");
    // A null tap target is how the page marks a row that cannot be edited: assignees and priority
    // have one, the type has none.
    EXPECT_NE(page->fieldTapTarget("task_assignees"), nullptr);
    EXPECT_NE(page->fieldTapTarget("task_priority"), nullptr);
    EXPECT_EQ(page->fieldTapTarget("task_type"), nullptr);
    saveScreenshot(m_window.get(), QStringLiteral("tasks_detail_phone"));

    // Segments count from 0, so 1 is the second tab. The rectangle is in the tab bar's own
    // coordinates, which is what click() expects.
    click(page->tabBar(), page->tabBar()->segmentRect(1).center());
    ASSERT_TRUE(waitFor([&] { return page->activityList()->isVisible(); }));
    EXPECT_EQ(page->activityList()->findChildren<QWidget*>(QStringLiteral("taskActivity")).size(), 2);
    saveScreenshot(m_window.get(), QStringLiteral("tasks_detail_activity_phone"));
    click(page->filterBar(), page->filterBar()->segmentRect(1).center());
    testing_support::flushEvents();
    EXPECT_EQ(page->activityEmptyText()->text(), "No comments yet");
    EXPECT_TRUE(page->activityEmptyText()->isVisible());
}

// The item is filled by hand instead of through fromTms(), so it carries no task-service record.
// The page then has to draw everything from the item's few fields and offer no way to change them.
TEST_F(DetailPageTest, ACreatedTaskShowsTheSameScreenReadOnly) {
    TaskViewItem item;
    item.key = QStringLiteral("T-4810");
    item.title = QStringLiteral("Water the plants");
    item.status = TaskStatus::inReview;
    item.priority = TaskPriority::low;
    // The day before the fixture's clock, which makes it 11 March 2025. hasDueTime is not set
    // here, and the expected text shows the date without a time.
    item.dueDate = QDateTime(today().addDays(-1), QTime(0, 0));
    TaskDetailPage* page = openPage(makeTaskRow(item), kPhoneWidth);
    ASSERT_NE(page, nullptr);
    // Only the rows the item can fill remain, and the priority row has lost its tap target.
    EXPECT_EQ(page->fieldKeys(), (QStringList{"task_priority", "task_dates"}));
    EXPECT_EQ(page->fieldTapTarget("task_priority"), nullptr);
    EXPECT_EQ(page->statusPill()->text(), "In review");
    EXPECT_EQ(page->statusPill()->color(), QColor(0xFFF97316));
    EXPECT_FALSE(page->statusPill()->tappable());
    EXPECT_FALSE(page->priorityPill()->tappable());
    EXPECT_EQ(page->priorityPill()->text(), "Low");
    EXPECT_EQ(page->openWebButton(), nullptr);
    EXPECT_FALSE(page->creatorLabel()->isVisible());
    EXPECT_EQ(page->fieldText("task_dates"), "Start → 11 Mar 2025");
    EXPECT_EQ(page->descriptionLabel()->text(), "No description");
    click(page->tabBar(), page->tabBar()->segmentRect(1).center());
    testing_support::flushEvents();
    EXPECT_EQ(page->activityEmptyText()->text(), "No activity yet");
    // The pill is really clicked, as tappable() returning false does not by itself prove that a
    // click does nothing.
    click(page->statusPill());
    testing_support::settleAnimations();
    EXPECT_EQ(shown<TaskOptionSheetWidget>(), nullptr) << "nothing opens";
    // Counts requests to every path, so neither opening the page, changing the tab nor clicking
    // the pill may reach the server.
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(DetailPageTest, TheStatusSheetFillsWhenTheStatusesArriveAndAFailedChangeIsTold) {
    // The delay keeps the reply back long enough to see the sheet open with its progress
    // indicator. An immediate reply could fill the rows before the checks for the loading state
    // run.
    server.on("GET", kStatuses,
              FakeReply::json(200, pageJson(Json::array({statusJson(1, "To do", "unstarted", false, "#64748b"),
                                                         statusJson(2, "In progress", "started", false, "#2563eb"),
                                                         statusJson(5, "Done", "done", true, "#16a34a")}),
                                            false))
                  .after(std::chrono::milliseconds(400)));
    // The change itself is refused, which drives the page through its way back to the old status.
    server.on("PATCH", taskPath(1), FakeReply::json(500, Json{{"detail", "Down"}}));
    TaskDetailPage* page = openPage(makeTaskRow(TaskListController::fromTms(record())), kDesktopWidth);
    ASSERT_NE(page, nullptr);
    click(page->statusPill());
    testing_support::settleAnimations();
    auto* sheet = shown<TaskOptionSheetWidget>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->progress()->isVisible());
    EXPECT_TRUE(sheet->optionRows().isEmpty());
    EXPECT_FALSE(sheet->dragHandle()->isVisible()) << "the desktop dialog has no handle";
    saveScreenshot(m_window.get(), QStringLiteral("tasks_status_sheet_loading_desktop"));
    ASSERT_TRUE(waitFor([&] { return sheet->optionRows().size() == 3; })) << "rows replace the indicator";
    EXPECT_FALSE(sheet->progress()->isVisible());
    // Row 1 is the status with id 2, the one the record has.
    EXPECT_EQ(sheet->selectedRow(), 1);
    // The keys start on the current status and move with the arrows, stopping at the ends.
    EXPECT_TRUE(sheet->optionRows().at(1)->hasFocus());
    // Each pair is a key and the row expected to have the focus afterwards. From row 1 the walk
    // goes 2, 2, 1, 0, 0: the repeated numbers are the presses at either end that must not wrap
    // around. If the focus leaves the rows, indexOf gives -1 and the step fails.
    testing_support::expectKeyWalk(
        {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}},
        [&] { return int(sheet->optionRows().indexOf(QApplication::focusWidget())); });
    saveScreenshot(m_window.get(), QStringLiteral("tasks_status_sheet_desktop"));

    // The third row is "Done", whose id is 5.
    click(sheet->optionRows().at(2));
    testing_support::settleAnimations();
    EXPECT_EQ(shown<TaskOptionSheetWidget>(), nullptr) << "the sheet closes first";
    // The message depends on the server's refusal, so it is waited for. Only after it is the pill
    // expected to show the old status.
    ASSERT_TRUE(waitFor([&] { return snackBarText() == "The task could not be updated"; }));
    EXPECT_EQ(page->statusPill()->text(), "In progress") << "the old status again";
    // Exactly one request, so a refused change is not sent again by then. The ASSERT also guards
    // first() below, which needs a list that is not empty.
    ASSERT_EQ(requestsTo(taskPath(1)), 1);
    // The body holds the status id 5, not the row number 2, and no other field.
    EXPECT_EQ(server.requestsTo(taskPath(1)).first().json(), (Json{{"status", 5}}));
}

// Opens the sheet from the row, chooses with the keyboard, and then opens it from the pill and
// closes it without a choice.
TEST_F(DetailPageTest, PriorityIsChosenInItsSheetAndStored) {
    // The reply repeats the priority it was sent, so the stored task agrees with what the user
    // chose.
    server.on("PATCH", taskPath(1), [](const testing_support::RecordedRequest& r) {
        return FakeReply::json(200, taskJson(1, "Publish the launch post", {{"priority", r.json()["priority"]}}));
    });
    TaskDetailPage* page = openPage(makeTaskRow(TaskListController::fromTms(record())), kPhoneWidth);
    ASSERT_NE(page, nullptr);
    click(page->fieldTapTarget("task_priority"));
    testing_support::settleAnimations();
    auto* sheet = shown<TaskOptionSheetWidget>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->dragHandle()->isVisible()) << "a bottom sheet has its handle";
    ASSERT_EQ(sheet->optionRows().size(), 4);
    // The record is urgent and that option comes first. "Low" is last, which is why three presses
    // of Down lead from row 0 to row 3.
    EXPECT_EQ(sheet->selectedRow(), 0);
    saveScreenshot(m_window.get(), QStringLiteral("tasks_priority_sheet_phone"));
    // Down to the last option, then Enter chooses it.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(sheet->optionRows().at(3)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked before the request is waited for, as the pill must not depend on the server's
    // answer.
    EXPECT_EQ(page->priorityPill()->text(), "Low") << "shown at once";
    ASSERT_TRUE(waitFor([&] { return requestsTo(taskPath(1)) == 1; }));
    EXPECT_EQ(server.requestsTo(taskPath(1)).first().json(), (Json{{"priority", "low"}}));

    // The close button chooses nothing.
    click(page->priorityPill());
    testing_support::settleAnimations();
    // The first sheet has closed, so its pointer is replaced by the one now visible.
    sheet = shown<TaskOptionSheetWidget>();
    ASSERT_NE(sheet, nullptr);
    click(sheet->closeButton());
    testing_support::settleAnimations();
    EXPECT_EQ(shown<TaskOptionSheetWidget>(), nullptr);
    // Still the single request from the keyboard choice, so closing sent nothing.
    EXPECT_EQ(requestsTo(taskPath(1)), 1);
}

// Calls the page's static functions directly, so no window or server reply is involved.
TEST_F(DetailPageTest, TheStylesOfStatusesPrioritiesAndDurations) {
    using S = tms_domain::TaskStatusEntity;
    // A colour of six hexadecimal digits is used with or without the "#". With anything else the
    // state decides: "#12345" is one digit short and "#12345g" has a wrong letter, so both fall
    // back. A finished state is green while open and grey once closed, and an unknown state is
    // grey too.
    const struct {
        const char* name;
        S status;
        QRgb color;
    } statuses[] = {
        {"hash and six digits", S{1, "", "done", {}, QStringLiteral("#16A34A")}, 0xFF16A34A},
        {"six digits alone", S{1, "", "done", {}, QStringLiteral("abcdef")}, 0xFFABCDEF},
        {"five digits: the state's", S{1, "", "started", {}, QStringLiteral("#12345")}, 0xFF1677FF},
        {"not hexadecimal", S{1, "", "to_do", {}, QStringLiteral("#12345g")}, 0xFF64748B},
        {"done, closed", S{1, "", "completed", {}, {}, 0, true}, 0xFF8C8C8C},
        {"done, open", S{1, "", "done", {}, {}, 0, false}, 0xFF52C41A},
        {"other", S{.id = 1, .state = QStringLiteral("waiting")}, 0xFF8C8C8C},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskDetailPage::statusColor(c.status), QColor::fromRgba(c.color));
    }
    // A task without a priority gets the label and colour of a normal one.
    const struct {
        std::optional<QString> text;
        const char* key;
        QRgb color;
    } priorities[] = {{"urgent", "task_priority_urgent", 0xFFF5222D},
                      {"high", "task_priority_high", 0xFFFA8C16},
                      {"low", "task_priority_low", 0xFF8C8C8C},
                      {"normal", "task_priority_normal", 0xFF1677FF},
                      {std::nullopt, "task_priority_normal", 0xFF1677FF}};
    for (const auto& p : priorities) {
        EXPECT_EQ(TaskDetailPage::priorityStyle(p.text).labelKey, p.key);
        EXPECT_EQ(TaskDetailPage::priorityStyle(p.text).color, QColor::fromRgba(p.color));
    }
    // Whole hours drop the minutes and less than an hour drops the hours: 90 is 1 × 60 + 30, so
    // "1h 30m", while 60 is just "1h". Zero shows a dash instead of "0m".
    const std::pair<qint64, const char*> durations[] = {
        {0, "-"}, {45, "45m"}, {60, "1h"}, {90, "1h 30m"}, {125, "2h 5m"}};
    for (const auto& [minutes, text] : durations) EXPECT_EQ(TaskDetailPage::durationText(minutes), text);
}

}  // namespace
}  // namespace tasks_test
