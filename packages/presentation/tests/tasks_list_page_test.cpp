// The phone page of one project list and the painted task rows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_list_page.h"
#include "presentation/tasks/task_list_view.h"
#include "presentation/tasks/task_row_delegate.h"
#include "shared/screens/loading_indicator_widget.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;

using ListPageTest = TasksTest;

// Follows the phone path from a project's list to one of its tasks: busy while loading, two rows
// once loaded, then a click on a row.
TEST_F(ListPageTest, AProjectListsPageShowsItsOpenTasksAndOpensOne) {
    // Taken from the fixture's clock, so the first task is due at "2025-03-12T14:30:00", which is
    // today for the page.
    const std::string day = today().toString(Qt::ISODate).toStdString();
    // Three tasks are sent but the second is completed, so two rows are expected. The delay leaves
    // time to see the busy indicator before they arrive.
    server.on(
        "GET", kTasks,
        FakeReply::json(200, pageJson(Json::array({taskJson(1, "Publish the launch post",
                                                            {{"due_date", day + "T14:30:00"}, {"priority", "urgent"}}),
                                                   taskJson(2, "Done already", {{"has_completed", true}}),
                                                   taskJson(3, "Pick the playlist", {{"priority", "low"}})}),
                                      false))
            .after(std::chrono::milliseconds(200)));
    auto* shared = shared::Controllers::put(std::make_unique<TaskController>());
    // Must be in place before the page opens: the list is opened for project 3, and the busy
    // indicator takes its colour from that project's "green".
    shared->projects.assignAll({tms_domain::ProjectEntity{.id = 3, .color = QStringLiteral("green")}});
    openWindow(kPhoneWidth);
    common::detach(MainAppRouter::openTaskListPage(3), QStringLiteral("test"));
    testing_support::settleAnimations();
    auto* page = shown<TaskListPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->listView()->busy()->isVisible()) << "busy while the first load runs";
    EXPECT_EQ(page->listView()->busy()->color(), QColor(0xFF52C41A));
    ASSERT_TRUE(waitFor([&] { return page->listView()->rows()->rowsModel()->rowCount() == 2; }));
    EXPECT_FALSE(page->listView()->emptyText()->isVisible());
    testing_support::flushEvents();
    // An empty rectangle would mean that the row is in the model but has no place in the view yet,
    // hence the flush before it.
    EXPECT_FALSE(page->listView()->rows()->rectOfKey("T-3").isEmpty()) << "both rows laid out";
    EXPECT_TRUE(page->listView()->rows()->isVisible());
    EXPECT_EQ(page->listView()->rows()->width(), kPhoneWidth);
    saveScreenshot(m_window.get(), QStringLiteral("tasks_list_page_phone"));

    // Row rectangles are in the viewport's coordinates and the viewport receives the mouse events,
    // so the click goes there and not to the view.
    click(page->listView()->rows()->viewport(), page->listView()->rows()->rectOfKey("T-1").center());
    testing_support::settleAnimations();
    auto* detail = shown<TaskDetailPage>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->keyLabel()->text(), "T-1");
    // On a phone the details open as a page of their own, not as a part inside another one.
    EXPECT_FALSE(detail->embedded());
}

TEST_F(ListPageTest, AListWhoseTasksAreAllDoneSaysItIsEmpty) {
    // The reply is not empty: it holds one completed task. The page has to judge by what is left
    // to show, not by what was received.
    server.on("GET", kTasks,
              FakeReply::json(200, pageJson(Json::array({taskJson(1, "Done", {{"has_completed", true}})}), false)));
    openWindow(kPhoneWidth);
    common::detach(MainAppRouter::openTaskListPage(8), QStringLiteral("test"));
    testing_support::settleAnimations();
    auto* page = shown<TaskListPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([&] { return page->listView()->emptyText()->isVisible(); }));
    EXPECT_EQ(page->listView()->emptyText()->text(), "No tasks here");
    EXPECT_FALSE(page->listView()->busy()->isVisible());
}

TEST_F(ListPageTest, AListWhoseTasksFailToLoadSaysSoAndTriesAgain) {
    server.on("GET", kTasks, FakeReply::json(500, Json{{"detail", "down"}}));
    openWindow(kPhoneWidth);
    common::detach(MainAppRouter::openTaskListPage(8), QStringLiteral("test"));
    testing_support::settleAnimations();
    auto* page = shown<TaskListPage>();
    ASSERT_NE(page, nullptr);
    // The failure has its own view. The checks after it make sure that the empty text and the busy
    // indicator do not show along with it.
    ASSERT_TRUE(waitFor([&] { return page->listView()->failure()->isVisible(); }));
    EXPECT_FALSE(page->listView()->emptyText()->isVisible()) << "a failure is not an empty list";
    EXPECT_FALSE(page->listView()->busy()->isVisible());
    saveScreenshot(m_window.get(), QStringLiteral("tasks_list_page_failed_phone"));
    // Takes the place of the failing reply. It has to be registered before the click, which sends
    // the request again.
    server.on("GET", kTasks, FakeReply::json(200, pageJson(Json::array({taskJson(1, "Pick the playlist")}), false)));
    click(page->listView()->failure()->findChild<QWidget*>("tasksTryAgain"));
    ASSERT_TRUE(waitFor([&] { return page->listView()->rows()->rowsModel()->rowCount() == 1; }));
    EXPECT_FALSE(page->listView()->failure()->isVisible());
}

// The title serves as the key, so rows in one view need different titles for rectOfKey() to tell
// them apart. Whether the due date has a time is passed separately, since a QDateTime at midnight
// looks the same either way.
TaskViewItem row(const QString& title, std::optional<QDateTime> due, bool hasTime, bool urgent,
                 TaskPriority priority = TaskPriority::normal) {
    TaskViewItem item;
    item.key = title;
    item.title = title;
    item.dueDate = due;
    item.hasDueTime = hasTime;
    item.isUrgent = urgent;
    item.priority = priority;
    return item;
}

// Checks the text, colour and icon of the due line without painting. The dates are counted from
// the fixture's day, 12 March 2025.
TEST_F(ListPageTest, TheDueLineOfARow) {
    const QDate d = today();
    // A date without a time is overdue only from the next day on: today at midnight stays plain
    // although the clock says 10:00. When a task is both overdue and urgent, the overdue colour
    // wins and the urgent icon stays. An overdue date shows neither weekday nor time, so yesterday
    // at 9:00 is just "11 Mar".
    const struct {
        const char* name;
        TaskViewItem item;
        const char* label;
        QRgb color;
        bool urgentIcon;
    } cases[] = {
        {"no date", row("a", std::nullopt, false, false), "No due date", 0xFF0B1420, false},
        {"today at midnight", row("b", QDateTime(d, QTime(0, 0)), false, false), "Today", 0xFF0B1420, false},
        {"today at 14:30", row("c", QDateTime(d, QTime(14, 30)), true, false), "Today 14:30", 0xFF0B1420, false},
        {"overdue, not urgent", row("d", QDateTime(d.addDays(-2), QTime(0, 0)), false, false), "10 Mar", 0xFFB91C1C,
         false},
        {"urgent, not overdue", row("e", QDateTime(d.addDays(2), QTime(0, 0)), false, true), "Fri 14 Mar", 0xFFB54708,
         true},
        {"overdue and urgent", row("f", QDateTime(d.addDays(-1), QTime(9, 0)), true, true), "11 Mar", 0xFFB91C1C, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskDueLook look = taskDueLook(c.item);
        EXPECT_EQ(look.label, c.label);
        EXPECT_EQ(look.color, QColor::fromRgba(c.color));
        EXPECT_EQ(look.urgentIcon, c.urgentIcon);
        // Bold follows the urgent flag alone, so the table needs no column for it.
        EXPECT_EQ(look.bold, c.item.isUrgent);
    }
}

TEST_F(ListPageTest, RowsArePaintedOnePerTaskWithTheirHeightsKept) {
    openWindow(kPhoneWidth);
    // Lives on the stack although it has a parent. That works because it is destroyed at the end
    // of the test body, where it removes itself from the navigator before TearDown() deletes the
    // window.
    TaskRowsView view(m_navigator);
    view.setGeometry(0, 0, kPhoneWidth, 600);
    view.show();
    const QDate d = today();
    QList<TaskRow> rows;
    rows << makeTaskRow(row("Publish the launch post", QDateTime(d, QTime(14, 30)), true, true, TaskPriority::high));
    rows << makeTaskRow(row("A title long enough to wrap onto a second line in the narrow phone layout of the list",
                            QDateTime(d.addDays(-3), QTime(0, 0)), false, false, TaskPriority::low));
    TaskViewItem local = row("Water the plants", QDateTime(d.addDays(1), QTime(0, 0)), false, false);
    local.subtitle = QStringLiteral("My tasks");
    local.status = TaskStatus::inProgress;
    rows << makeTaskRow(local);
    TaskViewItem review = row("Check the stage plan", std::nullopt, false, false);
    review.source = TaskSource::project;
    review.status = TaskStatus::inReview;
    review.subtitle = QStringLiteral("SPR-5 · In review with a subtitle far too long to fit beside its tag");
    rows << makeTaskRow(review);
    view.setRows(rows);
    testing_support::flushEvents();
    const QRect first = view.rectOfKey(rows[0]->key);
    const QRect second = view.rectOfKey(rows[1]->key);
    EXPECT_GT(second.height(), first.height()) << "a wrapped title makes a taller row";
    // The height in the view must equal what the delegate computes for the viewport's width. A
    // different width could wrap the title differently and give another height.
    EXPECT_EQ(first.height(), TaskRowDelegate::rowHeight(*rows[0], view.viewport()->width()));
    // The view's own parts, such as its viewport and scroll bars, are widgets as well, so the
    // limit is a small number and not zero.
    EXPECT_TRUE(view.findChildren<QWidget*>().size() < 10) << "no widget per row";
    saveScreenshot(&view, QStringLiteral("tasks_rows_phone"));

    // A tinted open row paints in the open colour.
    view.rowsModel()->setOpenTask(rows[2]);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels. The white ground gives the check below something known to
    // differ from.
    image.fill(Qt::white);
    view.viewport()->render(&image);
    const QRect third = view.rectOfKey(rows[2]->key);
    // Taken 4 pixels inside the top right corner of the open row. The test asks only that
    // something was painted over the white there, not for an exact tint.
    const QColor tint = image.pixelColor(third.right() - 4, third.top() + 4);
    EXPECT_NE(tint, QColor(Qt::white));
}

}  // namespace
}  // namespace tasks_test
