// The new-task, new-list and assignee sheets in both layouts, used with real
// keys and clicks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/assignee_sheet.h"
#include "presentation/tasks/create_list_sheet.h"
#include "presentation/tasks/task_create_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;
using tms_domain::TmsUserEntity;

// Opens the new-task, new-list and assignee sheets in a window and works them as a user would,
// with the fake server answering behind them. Opening is detached and not awaited, because the
// test has to go on while the sheet is open; it lets the animations settle and then uses the
// sheet. What a sheet hands back arrives in a callback that appends to a list, so a missing or
// doubled call shows in the list's size. Tests that loop over the layouts repeat the same steps at
// phone and desktop width, and the drag handle shows only on the phone.
struct Layout {
    const char* name;
    int width;
    bool desktop;
};
// The phone has to come first: the new-list test queues a refusal as its first answer and expects
// it in the phone pass only.
const Layout kLayouts[] = {{"phone", kPhoneWidth, false}, {"desktop", kDesktopWidth, true}};

using SheetsTest = TasksTest;

TEST_F(SheetsTest, TheNewTaskSheetAddsALocalRowInBothLayouts) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width);
        // The callbacks hold this list by reference, so it must outlive both sheets opened in this
        // pass; each is closed before the pass ends.
        QList<TaskRow> added;
        common::detach(
            MainAppRouter::openCreateTaskSheet([&](const TaskRow& row) { added << row; }, QStringLiteral("T-4810")),
            QStringLiteral("test"));
        testing_support::settleAnimations();
        auto* sheet = shown<TaskCreateSheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->dragHandle()->isVisible(), !layout.desktop);
        EXPECT_TRUE(sheet->dueChip()->text().startsWith("Tomorrow"));
        EXPECT_TRUE(sheet->kindButton()->text().startsWith("Type"));
        EXPECT_EQ(sheet->statusChip()->text(), "To do");
        EXPECT_EQ(sheet->priorityChip()->text(), "Normal");
        // The name is the only thing missing here: the due day, status and priority start with
        // usable values.
        EXPECT_FALSE(sheet->addButton()->isEnabled());
        ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); })) << "the name takes the focus";
        QTest::keyClicks(sheet->nameField(), QStringLiteral("   "));
        EXPECT_FALSE(sheet->addButton()->isEnabled()) << "blanks only";
        // The field now holds blanks on both sides of the text, and the row's title below must
        // come without them.
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Water the plants  "));
        EXPECT_TRUE(sheet->addButton()->isEnabled());
        // Return in the name field must not add the task, although the button is already enabled.
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        EXPECT_TRUE(sheet->descriptionField()->hasFocus()) << "the action key moves on";
        QTest::keyClicks(sheet->descriptionField(), QStringLiteral("Twice a week"));
        EXPECT_EQ(sheet->initials(), "AP");
        saveScreenshot(m_window.get(), QStringLiteral("tasks_new_task_sheet_") + layout.name);

        click(sheet->addButton());
        testing_support::settleAnimations();
        // Exactly one: neither Return nor the click may have added a second row.
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.first()->title, "Water the plants");
        EXPECT_EQ(added.first()->description, "Twice a week");
        EXPECT_EQ(added.first()->key, "T-4810");
        EXPECT_EQ(added.first()->source, TaskSource::personal);
        EXPECT_EQ(shown<TaskCreateSheet>(), nullptr);

        // Cancel adds nothing.
        common::detach(
            MainAppRouter::openCreateTaskSheet([&](const TaskRow& row) { added << row; }, QStringLiteral("T-4811")),
            QStringLiteral("test"));
        testing_support::settleAnimations();
        sheet = shown<TaskCreateSheet>();
        ASSERT_NE(sheet, nullptr);
        // With a name typed the task could be added, so it is Cancel and not an empty form that
        // keeps the row out.
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Something"));
        click(sheet->cancelButton());
        testing_support::settleAnimations();
        // Still the one row of the first sheet.
        EXPECT_EQ(added.size(), 1);
        EXPECT_EQ(shown<TaskCreateSheet>(), nullptr);
    }
}

TEST_F(SheetsTest, TheAssigneeAndAssociateChipsAreNotReadyYet) {
    openWindow(kDesktopWidth);
    common::detach(MainAppRouter::openCreateTaskSheet([](const TaskRow&) {}, QStringLiteral("T-1")),
                   QStringLiteral("test"));
    testing_support::settleAnimations();
    auto* sheet = shown<TaskCreateSheet>();
    ASSERT_NE(sheet, nullptr);
    click(sheet->associateChip());
    // Waited for, so the message may also appear on a later turn of the event loop.
    ASSERT_TRUE(waitFor([&] { return snackBarText() == "Coming soon"; }));
}

TEST_F(SheetsTest, TheNewListSheetDerivesTheKeyCreatesAndTellsARefusal) {
    // Two answers for the phone pass, which presses Create twice; the desktop pass gets its own at
    // the end of the loop.
    server.onSequence("POST", kProjects,
                      {FakeReply::json(400, Json{{"key", {"A project with this key already exists."}}}),
                       FakeReply::json(201, projectJson(9, "Marketing plan", {{"key", "MKT"}}))});
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // The body checked below must come from this pass, not from the one before.
        server.clearRequests();
        openWindow(layout.width);
        QList<std::optional<tms_domain::ProjectEntity>> created;
        common::detach(MainAppRouter::openCreateListSheet([&](auto project) { created << project; }),
                       QStringLiteral("test"));
        testing_support::settleAnimations();
        auto* sheet = shown<CreateListSheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->dragHandle()->isVisible(), !layout.desktop);
        ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Marketing plan"));
        // The key is made of the initials of the two words while the user has not typed one.
        EXPECT_EQ(sheet->keyField()->text(), "MP");
        EXPECT_TRUE(sheet->createButton()->isEnabled());
        // The x is dropped as it is typed but the comma stays, and the 1,5 hours are sent as 90
        // minutes.
        QTest::keyClicks(sheet->hoursField(), QStringLiteral("1,5x"));
        EXPECT_EQ(sheet->hoursField()->text(), "1,5") << "only digits and points";
        click(sheet->privateButton());
        EXPECT_EQ(sheet->visibilityHint()->text(), "Only the people you add can see this list.");
        saveScreenshot(m_window.get(), QStringLiteral("tasks_new_list_sheet_") + layout.name);

        if (!layout.desktop) {
            // The first answer refuses the key: the sheet stays with its input.
            click(sheet->createButton());
            ASSERT_TRUE(waitFor([&] { return snackBarText() == "A project with this key already exists."; }));
            // The same sheet is still open, not a new one filled in again, so the user can correct
            // the key and retry.
            EXPECT_EQ(shown<CreateListSheet>(), sheet);
            EXPECT_EQ(sheet->nameField()->text(), "Marketing plan");
            // A key of the user's own stays while the name changes.
            sheet->keyField()->selectAll();
            // The hyphen and the exclamation mark are dropped, the letters keep the case they were
            // typed in.
            QTest::keyClicks(sheet->keyField(), QStringLiteral("mk-t!"));
            EXPECT_EQ(sheet->keyField()->text(), "mkt");
            // If the key still followed the name, "Marketing plan Q3" would turn it into MPQ.
            QTest::keyClicks(sheet->nameField(), QStringLiteral(" Q3"));
            EXPECT_EQ(sheet->keyField()->text(), "mkt");
        }
        click(sheet->createButton());
        // Both must happen: the callback is called and the sheet closes.
        ASSERT_TRUE(waitFor([&] { return !created.isEmpty() && !shown<CreateListSheet>(); }));
        // The callback gets an optional, so its value is checked before the id is read.
        ASSERT_TRUE(created.last());
        EXPECT_EQ(created.last()->id, 9);
        // The phone pass has posted twice, and the last body is that of the accepted try.
        const Json body = server.requestsTo(kProjects).last().json();
        EXPECT_EQ(body["hours_budget_minutes"], 90);
        EXPECT_EQ(body["visibility"], "private");
        // Replaces the used-up queue with a lasting answer, so the single press in the desktop
        // pass succeeds.
        server.on("POST", kProjects, FakeReply::json(201, projectJson(9, "Marketing plan", {{"key", "MKT"}})));
    }
}

TEST_F(SheetsTest, TheNewListDatesKeepTheStartBeforeTheDue) {
    openWindow(kDesktopWidth);
    common::detach(MainAppRouter::openCreateListSheet([](auto) {}), QStringLiteral("test"));
    testing_support::settleAnimations();
    auto* sheet = shown<CreateListSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->startButton()->text(), "Start");
    auto* controller = sheet->controller();
    // The dates are set on the controller, without opening a calendar; the sheet's texts and
    // bounds follow its values.
    controller->startDate.set(QDate(2025, 4, 10));
    controller->dueDate.set(QDate(2025, 5, 2));
    EXPECT_EQ(sheet->startButton()->text(), "10 Apr 2025");
    // The argument picks the date: false asks for the due day's bounds, true for the start's.
    const auto due = sheet->boundsFor(false);
    EXPECT_EQ(due.first, QDate(2025, 4, 10)) << "no due day before the start";
    // The calendar opens on the day already chosen.
    EXPECT_EQ(due.initial, QDate(2025, 5, 2));
    const auto start = sheet->boundsFor(true);
    EXPECT_EQ(start.last, QDate(2025, 5, 2)) << "no start after the due day";
    // A side that the other date does not limit falls back to a fixed end, 2020 at the start and
    // 2035 at the close.
    EXPECT_EQ(start.first, QDate(2020, 1, 1));
    // Without a due day the start is no longer held at 2 May 2025.
    controller->dueDate.set(std::nullopt);
    EXPECT_EQ(sheet->boundsFor(true).last, QDate(2035, 1, 1));
}

TEST_F(SheetsTest, TheAssigneeSheetTicksPeopleAndHandsThemBackOnDone) {
    // The delay keeps the first page away while the sheet opens, long enough to see the busy
    // indicator. The same answer serves both passes.
    server.on("GET", kUsers,
              FakeReply::json(200, pageJson(Json::array({userJson(10, "Ana Petrescu", "demo@quorvel.test"),
                                                         userJson(11, "Lee Moran"), userJson(12, "Ida Novak")}),
                                            false))
                  .after(std::chrono::milliseconds(150)));
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width);
        QList<QList<TmsUserEntity>> done;
        // User 10 comes in already ticked. The test hands the sheet over to be shown and does not
        // delete it.
        auto* sheet = new AssigneeSheet({TmsUserEntity{.id = 10, .fullName = QStringLiteral("Ana Petrescu")}},
                                        [&](QList<TmsUserEntity> users) { done << users; });
        common::detach(shared::AppRouter::showSheetAny(sheet), QStringLiteral("test"));
        testing_support::settleAnimations();
        EXPECT_EQ(sheet->dragHandle()->isVisible(), !layout.desktop);
        EXPECT_TRUE(sheet->busy()->isVisible()) << "a busy indicator until the first page";
        // Rows are looked up by user id, and the rectangle stays empty until that user's row is
        // there.
        ASSERT_TRUE(waitFor([&] { return !sheet->rowRect(11).isEmpty(); }));
        EXPECT_FALSE(sheet->busy()->isVisible());
        saveScreenshot(m_window.get(), QStringLiteral("tasks_assignee_sheet_") + layout.name);
        // The rows are not widgets of their own, so the clicks go to the list's viewport at the
        // rows' positions.
        click(sheet->list()->viewport(), sheet->rowRect(12).center());
        // This click unticks 10, which was ticked from the start, so only 12 is left to hand back.
        click(sheet->list()->viewport(), sheet->rowRect(10).center());
        click(sheet->doneButton());
        testing_support::settleAnimations();
        ASSERT_EQ(done.size(), 1);
        QList<qint64> ids;
        for (const auto& u : done.first()) ids << u.id;
        EXPECT_EQ(ids, QList<qint64>{12});
        EXPECT_EQ(shown<AssigneeSheet>(), nullptr);
    }
}

TEST_F(SheetsTest, TheAssigneeSearchWithoutAMatchSaysSo) {
    server.on("GET", kUsers, [](const testing_support::RecordedRequest& r) {
        // The first load must carry no search item at all: even an empty one would get the empty
        // page here.
        const bool search = r.query.hasQueryItem(QStringLiteral("search"));
        return FakeReply::json(200, pageJson(search ? Json::array() : Json::array({userJson(1, "Ana")}), false));
    });
    openWindow(kDesktopWidth);
    QList<QList<TmsUserEntity>> done;
    auto* sheet = new AssigneeSheet({}, [&](QList<TmsUserEntity> users) { done << users; });
    common::detach(shared::AppRouter::showSheetAny(sheet), QStringLiteral("test"));
    testing_support::settleAnimations();
    // With a row seen first, the empty text below can only come from the search.
    ASSERT_TRUE(waitFor([&] { return !sheet->rowRect(1).isEmpty(); }));
    QTest::keyClicks(sheet->searchField(), QStringLiteral("zz"));
    ASSERT_TRUE(waitFor([&] { return sheet->emptyText()->isVisible(); }));
    EXPECT_EQ(sheet->emptyText()->text(), "No people found");
    // Closing without Done hands nothing back.
    QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    shared::AppRouter::pop(sheet);
    testing_support::settleAnimations();
    // This counts calls, not people: a call with nobody ticked would still leave one entry.
    EXPECT_TRUE(done.isEmpty());
}

}  // namespace
}  // namespace tasks_test
