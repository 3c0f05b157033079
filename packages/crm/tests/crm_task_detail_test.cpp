/*
 * Drives the task detail, its comment composer and its menus with simulated mouse and keyboard
 * input, and checks both the widgets and the tasks controller behind them. The fixture scripts
 * HTTP replies, signs in, opens a window, waits for the board and then builds the detail over task
 * 11. Changes show before the server answers, so tests look at the widgets first and then wait for
 * the request or the snack bar. Replies must be scripted before the action that asks for them. The
 * plain tests at the top need no window and check label, description and history texts.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "crm/pages/tasks/task_detail/crm_task_detail.h"
#include "crm/pages/tasks/task_detail/crm_task_feed.h"
#include "crm/widgets/crm_responsible_sheet.h"
#include "crm_screen_fixture.h"
#include "crm_tasks_server.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using namespace crm_screens;
using namespace std::chrono_literals;
using common::DateTime;
using common::Json;
using crm_domain::TaskEntity;
using testing_support::FakeReply;

// The fixture's starting time. It lies after the deadline in fullTask (4 March, 14:15), so that
// open task counts as overdue.
const DateTime kNow = DateTime::local(2026, 3, 5, 10, 0);

// The record as the single-task endpoint sends it, with awkward values on purpose: uneven spaces
// in the opportunity's name, a contact with two empty names and a description escaped twice.
Json fullTask() {
    Json t = CrmTasksServer::task(11, "Call Radu about the renewal", 1);
    t["deadline"] = "2026-03-04T14:15:00";
    t["owner"] = {{"id", "42"}, {"name", "Ana Pop"}};
    t["priority"] = {{"id", 2}, {"name", "Normal"}, {"color", "#2563EB"}};
    t["type"] = {{"id", 1}, {"name", "Call"}, {"icon", {{"name", "phone"}, {"color", "#16A34A"}}}};
    // The inner text is decoded twice: "&amp;lt;soon&amp;gt;" becomes "&lt;soon&gt;" and then
    // "<soon>", which must survive as text and not be dropped as a tag.
    t["description"] = "<p>Ask about <b>the terms</b></p><p>&amp;lt;soon&amp;gt;</p>";
    t["opportunity"] = {{"id", 101}, {"name", "  Northwind   renewal "}};
    // With both names empty there is nothing to show, so the detail is expected to make no chip
    // for this contact.
    t["contact"] = {{"id", 501}, {"first_name", ""}, {"last_name", ""}};
    t["company"] = {{"id", 601}, {"name", "Northwind Traders"}};
    t["checklist_items"] = Json::array({{{"id", 1}, {"name", "Find the contract"}, {"is_completed", true}},
                                        {{"id", 2}, {"name", "Call"}, {"is_completed", false}}});
    t["checklist_progress"] = {{"completed", 1}, {"total", 2}};
    t["comments_count"] = 1;
    t["created_at"] = "2026-03-01T09:00:00";
    t["modified_at"] = "2026-03-02T09:00:00";
    t["created_by"] = {{"id", "7"}, {"name", "Lee Moran"}};
    return t;
}

// The board of the detail: "To do" with task 11 (a summary: 1 of 2 subtasks) and 12, "Done" coded "done".
Json detailBoard() {
    Json summary = fullTask();
    // Only the items go; checklist_progress stays, and that is what lets the detail say "1 of 2
    // subtasks done" before the full record arrives.
    summary.erase("checklist_items");
    Json other = CrmTasksServer::task(12, "Plan", 1);
    // A second priority on the board gives the priority menu something to switch to.
    other["priority"] = {{"id", 3}, {"name", "High"}, {"color", "#DC2626"}};
    return {{"columns", Json::array({CrmTasksServer::column("1", "To do", Json::array({summary, other})),
                                     CrmTasksServer::column("3", "Done", Json::array(), "done")})}};
}

class CrmTaskDetailTest : public CrmScreenTest {
protected:
    // The fake API has to be in the locator before the domain layer is configured on top of it,
    // and the base fixture has to be set up before both.
    void SetUp() override {
        CrmScreenTest::SetUp();
        api.registerIn(common::ServiceLocator::instance());
        crm_domain::configureCrmDomainDependencies(common::ServiceLocator::instance());
    }
    // Returns once the board has loaded, but the full record of task 11 may still be on its way.
    // Tests that need the full record wait until 11 leaves loadingTaskIds; taskDelay stretches the
    // time in between.
    CrmTaskDetail* open(Layout layout = kNarrow, std::chrono::milliseconds taskDelay = 0ms) {
        api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, detailBoard()));
        api.server.on("GET", "/crm/tasks/11", FakeReply::json(200, fullTask()).after(taskDelay));
        signIn();
        openWindow(layout);
        // Controllers takes ownership and the fixture keeps a plain pointer. The lambda reads the
        // clock member at each call, so a test can move time after the controller exists.
        controller = shared::Controllers::put(std::make_unique<CrmTasksController>([this] { return clock; }),
                                              QStringLiteral("crm_tasks_detail"));
        // The detail is built for a task id, so the board holding task 11 has to be there first.
        waitUntil([&] { return !controller->loading.value(); });
        detail = new CrmTaskDetail(
            controller, 11, [this] { ++closes; }, m_navigator);
        detail->setGeometry(m_navigator->rect());
        detail->show();
        return detail;
    }
    // Returns a copy taken at the time of the call, so call it again after each change. The result
    // of find is used unchecked: task 11 must be on the board.
    TaskEntity task() const { return controller->find(11)->task; }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Null while no popup is open, and also when the active popup is not a QMenu, so tests can
    // poll it until the menu appears.
    QMenu* menu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    CrmTasksServer api;
    CrmTasksController* controller = nullptr;
    CrmTaskDetail* detail = nullptr;
    DateTime clock = kNow;
    // Counts calls of the close callback given to the detail, which shows whether closing was
    // asked for exactly once.
    int closes = 0;
};

// Both 23:59 and 00:00 stand for a whole day, so no time is shown for them. The year appears only
// when it differs from the year of now: 2027 is written out, 2026 is not.
TEST(CrmTaskDetailTexts, DeadlinesReadAsAllDayOrWithTheirTime) {
    // Month names come from the default locale, which is shared by the whole process. It is set
    // here and put back at the end so that later tests don't inherit it.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    const DateTime now = DateTime::local(2026, 6, 1, 9, 0);
    EXPECT_EQ(CrmTaskDetail::deadlineLabel(DateTime::local(2026, 3, 12, 23, 59), now), "12 Mar, all day");
    EXPECT_EQ(CrmTaskDetail::deadlineLabel(DateTime::local(2026, 3, 12, 0, 0), now), "12 Mar, all day");
    EXPECT_EQ(CrmTaskDetail::deadlineLabel(DateTime::local(2027, 3, 12, 9, 30), now), "12 Mar 2027, 09:30");
    EXPECT_EQ(CrmTaskDetail::deadlineLabel(DateTime::local(2026, 3, 12, 14, 15), now), "12 Mar, 14:15");
    QLocale::setDefault(QLocale::c());
}

TEST(CrmTaskDetailTexts, DescriptionsBecomePlainText) {
    // Tags have to go before entities are decoded, or the "<b>" of the second case would be
    // removed as a tag. Breaks and closing blocks become newlines, a run of empty paragraphs
    // leaves one blank line, the ends are trimmed, and an entity the converter doesn't know stays
    // as written.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, QString()},
        {QStringLiteral("&amp;lt;b&amp;gt;"), QStringLiteral("<b>")},  // "&amp;" first, so the entity text ends as "<"
        {QStringLiteral("one<BR>two<br/>three<br />four"), QStringLiteral("one\ntwo\nthree\nfour")},
        {QStringLiteral("<p>a</p><p></p><p></p><p>b</p>"), QStringLiteral("a\n\nb")},
        {QStringLiteral("  <div> x&nbsp;&quot;y&quot; </div>  "), QStringLiteral("x \"y\"")},
        {QStringLiteral("<ul><li>1</li><li>2</li></ul>"), QStringLiteral("1\n2")},
        {QStringLiteral("<b></b><i></i>"), QString()},
        {QStringLiteral("&copy; stays"), QStringLiteral("&copy; stays")},
    };
    // The source text is printed on a mismatch, with "none" for the missing description, so that
    // the failing row can be told apart.
    for (const auto& [html, text] : cases)
        EXPECT_EQ(CrmTaskDetail::plainText(html), text) << html.value_or("none").toStdString();
}

TEST(CrmTaskFeed, TheHistoryKeepsItsOrderAndTimesReadShort) {
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    TaskEntity t;
    t.createdAt = DateTime::local(2026, 3, 1, 9, 0);
    // Equal times mean the task was never changed after its creation, so no "Updated" row is
    // expected yet.
    t.modifiedAt = t.createdAt;
    t.createdBy =
        crm_domain::TaskPersonEntity{QStringLiteral("7"), QStringLiteral("Lee Moran"), std::nullopt, std::nullopt};
    // Marks items without a time, so that the comparisons below also check which rows carry one.
    const auto texts = [](const QList<CrmTaskFeedItem>& items) {
        QStringList out;
        for (const auto& i : items) out << i.text + (i.at ? QString() : QStringLiteral(" (no time)"));
        return out;
    };
    EXPECT_EQ(texts(crmTaskActivity(t, {})), QStringList{"Created by Lee Moran"});
    t.createdBy.reset();
    EXPECT_EQ(texts(crmTaskActivity(t, {})), QStringList{"Created"});
    t.completedAt = DateTime::local(2026, 3, 4, 9, 0);
    t.modifiedAt = DateTime::local(2026, 3, 4, 10, 0);
    t.modifiedBy =
        crm_domain::TaskPersonEntity{QStringLiteral("8"), QStringLiteral("Ana Pop"), std::nullopt, std::nullopt};
    t.completionResult = QStringLiteral("  Signed ");
    // The task's own comment field is not part of the history; no row below may show this text.
    t.comment = QStringLiteral("ignored");
    const QList<CrmTaskComment> comments{{QStringLiteral("second"), DateTime::local(2026, 3, 5, 9, 5)},
                                         {QStringLiteral("first"), DateTime::local(2026, 3, 5, 9, 0)}};
    // The order is fixed by kind, not sorted by time: "Completed" at 09:00 stands above "Updated"
    // at 10:00. The result is trimmed and has no time of its own, and "Created" names nobody
    // because the creator was reset above.
    EXPECT_EQ(texts(crmTaskActivity(t, comments)),
              (QStringList{"You commented", "You commented", "Completed", "Result: Signed (no time)",
                           "Updated by Ana Pop", "Created"}));
    t.completionResult = QStringLiteral("  ");  // blank, though present: no result row
    EXPECT_FALSE(texts(crmTaskActivity(t, {})).join(u'|').contains(QStringLiteral("Result")));

    // Three forms are checked against this moment: the same day reads "Today", another day of the
    // same year has no year, and 31 December 2025 gets one although it is only about two months
    // back.
    const DateTime now = DateTime::local(2026, 3, 5, 18, 0);
    EXPECT_EQ(CrmTaskActivityRow::when(DateTime::local(2026, 3, 5, 9, 5), now), "Today, 09:05");
    EXPECT_EQ(CrmTaskActivityRow::when(DateTime::local(2026, 1, 12, 9, 5), now), "12 Jan, 09:05");
    EXPECT_EQ(CrmTaskActivityRow::when(DateTime::local(2025, 12, 31, 23, 5), now), "31 Dec 2025, 23:05");
    QLocale::setDefault(QLocale::c());
}

TEST_F(CrmTaskDetailTest, ShowsTheTaskAndTakesTheFullRecordInPlace) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        // The delay holds the full record back long enough for the checks on the summary to run
        // first.
        open(layout, 150ms);
        // The board's summary first: the progress line, and the loading line while the record comes.
        EXPECT_TRUE(detail->loadingLine()->isVisibleTo(detail));
        EXPECT_TRUE(detail->progressLine()->isVisibleTo(detail));
        EXPECT_EQ(detail->progressLine()->text(), "1 of 2 subtasks done");
        waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
        EXPECT_FALSE(detail->loadingLine()->isVisibleTo(detail));
        // Once the items themselves are listed, the line that only counted them is no longer
        // needed.
        EXPECT_FALSE(detail->progressLine()->isVisibleTo(detail));
        EXPECT_EQ(detail->subtaskRows().size(), 2);
        EXPECT_EQ(detail->responsibleName()->text(), "Ana Pop");
        EXPECT_EQ(detail->deadlineText()->text(), "4 Mar, 14:15");
        EXPECT_TRUE(detail->deadlineText()->styleSheet().contains(QStringLiteral("#c9372c")));  // passed, open
        EXPECT_EQ(detail->statusText()->text(), "To do");
        EXPECT_EQ(detail->priorityText()->text(), "Normal");
        // Runs of spaces are collapsed and trimmed, and the nameless contact is left out, so three
        // links give two chips.
        EXPECT_EQ(detail->linkedChips(), (QStringList{"Northwind renewal", "Northwind Traders"}));
        EXPECT_EQ(detail->description()->text(), "Ask about the terms\n<soon>");
        EXPECT_EQ(detail->commentsTitle()->text(), "1 comment on the web");
        EXPECT_FALSE(detail->showsDoneFooter());
        look(QStringLiteral("task_detail_") + QString::fromUtf8(layout.name));
        // The fixture is torn down and set up by hand so that the next layout starts with a new
        // server, window and controller. The set-up after the last round is matched by the
        // framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(CrmTaskDetailTest, TheFooterCompletesPostponesAndReopens) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    // An empty 204 brings no task back, so what the checks see afterwards is the state the
    // controller set itself.
    api.server.on("PATCH", "/crm/tasks/11", FakeReply::empty(204));
    // A reason of blanks counts as none, and the field is cleared all the same.
    QTest::keyClicks(detail->reasonField(), QStringLiteral("   "));
    // The first chip adds one day and keeps the time of day: 4 March 14:15 becomes 5 March 14:15.
    click(detail->postponeChips()[0]);
    EXPECT_TRUE(detail->reasonField()->text().isEmpty());
    EXPECT_EQ(task().deadline->toLocal().toQDateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 15)));
    EXPECT_FALSE(task().comment);
    // The second chip adds three days to the current deadline, not to today, so two presses go
    // from 5 to 8 and then to 11 March.
    click(detail->postponeChips()[1]);
    click(detail->postponeChips()[1]);
    EXPECT_EQ(task().deadline->toLocal().toQDateTime(), QDateTime(QDate(2026, 3, 11), QTime(14, 15)));
    // Completed with a result: the done footer with the time, the task in "Done", saved as its status.
    clock = DateTime::local(2026, 3, 5, 11, 30);
    // The same field serves both actions: its text is a comment when postponing and the completion
    // result when completing.
    QTest::keyClicks(detail->reasonField(), QStringLiteral("Renewed for a year"));
    click(detail->completeButton());
    EXPECT_TRUE(detail->showsDoneFooter());
    EXPECT_EQ(detail->doneText()->text(), "Completed 5 Mar, 11:30");
    EXPECT_EQ(controller->find(11)->column.key, "3");
    // Three postponements came before this, yet completing makes the first request: a new deadline
    // is not sent to the server.
    waitUntil([&] { return api.patches(11).size() == 1; });
    // The raw body shows that only the status travels; the typed result is kept in the controller.
    EXPECT_EQ(api.patches(11)[0].body, R"({"status":3})");
    EXPECT_EQ(task().completionResult, "Renewed for a year");
    look(QStringLiteral("task_detail_done"));
    // Reopened: the open footer, the first column.
    click(detail->reopenChip());
    EXPECT_FALSE(detail->showsDoneFooter());
    EXPECT_EQ(controller->find(11)->column.key, "1");
    // The reopening request has to be out before the reply is replaced below, or it could receive
    // the refusal meant for the next completion.
    waitUntil([&] { return api.patches(11).size() == 2; });

    // A refused completion says so and puts the task back.
    api.server.on("PATCH", "/crm/tasks/11", FakeReply::json(400, Json{{"detail", "Locked."}}));
    click(detail->completeButton());
    // The snack bar appears only after the refusal has been handled, so waiting for it also means
    // the rollback can be checked.
    waitUntil([&] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Couldn't move \u201CCall Radu about the renewal\u201D");
    EXPECT_FALSE(detail->showsDoneFooter());
    EXPECT_EQ(controller->find(11)->column.key, "1");
}

TEST_F(CrmTaskDetailTest, SubtasksAreTickedAndAddedWithEnterKeepingTheFocus) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    // The second item is the open one, so ticking it takes the count from 1 to 2.
    click(detail->subtaskRows()[1]);
    EXPECT_EQ(task().checklistDone, 2);
    click(detail->addSubtaskRow());
    // The checks below type into this field, so the test stops here if the row did not open.
    ASSERT_TRUE(detail->subtaskField()->isVisible());
    EXPECT_TRUE(detail->subtaskField()->hasFocus());
    // One acceptance and then one refusal. The blank entry between them must send nothing, or it
    // would use up the refusal.
    api.server.onSequence("POST", "/crm/tasks/11/checklist-items",
                          {FakeReply::json(201, Json{{"id", 90}, {"name", "Send terms"}, {"is_completed", false}}),
                           FakeReply::json(400, Json{{"detail", "No."}})});
    QTest::keyClicks(detail->subtaskField(), QStringLiteral("Send terms"));
    QTest::keyClick(detail->subtaskField(), Qt::Key_Return);
    EXPECT_TRUE(detail->subtaskField()->text().isEmpty());
    EXPECT_TRUE(detail->subtaskField()->hasFocus());
    EXPECT_EQ(detail->subtaskRows().size(), 3);  // at once
    // The new row first stands under an id the controller chose; 90 shows that the server's answer
    // has replaced it.
    waitUntil([&] { return task().checklist.last().id == 90; });
    // Blank: nothing added, nothing said.
    QTest::keyClicks(detail->subtaskField(), QStringLiteral("  "));
    QTest::keyClick(detail->subtaskField(), Qt::Key_Return);
    EXPECT_EQ(detail->subtaskRows().size(), 3);
    // Refused: the row goes and the snack bar names it.
    QTest::keyClicks(detail->subtaskField(), QStringLiteral(" Book a room "));
    QTest::keyClick(detail->subtaskField(), Qt::Key_Return);
    waitUntil([&] { return !snackText().isEmpty(); });
    // The name is trimmed before it is used, so the message has no spaces inside its quotation
    // marks.
    EXPECT_EQ(snackText(), "Couldn't add the subtask \u201CBook a room\u201D");
    EXPECT_EQ(detail->subtaskRows().size(), 3);
    // A press elsewhere closes the row; typed text stays for next time.
    QTest::keyClicks(detail->subtaskField(), QStringLiteral("draft"));
    // The description serves as a neutral place to press, outside the row being edited.
    click(detail->description());
    EXPECT_FALSE(detail->subtaskField()->isVisible());
    click(detail->addSubtaskRow());
    EXPECT_EQ(detail->subtaskField()->text(), "draft");
}

TEST_F(CrmTaskDetailTest, StatusAndPriorityMenusSaveAndSayWhenRefused) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    // The replies are used in order: the first answers the status change, the second refuses the
    // priority. Another PATCH in between would shift them.
    api.server.onSequence(
        "PATCH", "/crm/tasks/11",
        {FakeReply::json(200, Json{{"detail", "ok"}}), FakeReply::json(400, Json{{"detail", "No."}})});
    click(detail->statusValue());
    waitUntil([&] { return menu() != nullptr; });
    ASSERT_EQ(menu()->actions().size(), 2);
    EXPECT_TRUE(menu()->actions()[0]->font().bold());  // the current one
    // A freshly opened menu has no active entry: the first Down goes to "To do" and the second to
    // "Done".
    QTest::keyClick(menu(), Qt::Key_Down);
    QTest::keyClick(menu(), Qt::Key_Down);
    QTest::keyClick(menu(), Qt::Key_Return);
    EXPECT_EQ(controller->find(11)->column.key, "3");
    EXPECT_EQ(detail->statusText()->text(), "Done");
    // Waits until the status request has gone out, so that the refusal is left for the priority.
    waitUntil([&] { return api.patches(11).size() == 1; });

    // The priorities met on the board; the refused one comes back and is named.
    click(detail->priorityValue());
    waitUntil([&] { return menu() != nullptr; });
    QStringList names;
    // Entries come from the priorities of the tasks on the board. Task 11 has moved to "Done", so
    // task 12 with "High" is met first and "Normal" follows.
    for (QAction* a : menu()->actions()) names << a->text();
    EXPECT_EQ(names, (QStringList{"High", "Normal"}));  // in the board's order: "Plan" is first now
    EXPECT_TRUE(menu()->actions()[1]->font().bold());
    QTest::keyClick(menu(), Qt::Key_Down);
    QTest::keyClick(menu(), Qt::Key_Return);
    // The new value shows before the server has answered; the old one returns below once the
    // refusal is in.
    EXPECT_EQ(detail->priorityText()->text(), "High");
    waitUntil([&] { return !snackText().isEmpty(); });
    EXPECT_EQ(snackText(), "Couldn't change the priority");
    EXPECT_EQ(detail->priorityText()->text(), "Normal");
}

TEST_F(CrmTaskDetailTest, TheResponsibleComesFromTheSheet) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    api.server.on("PATCH", "/crm/tasks/11", FakeReply::json(400, Json{{"detail", "No."}}));
    click(detail->responsibleValue());
    CrmResponsibleSheet* sheet = nullptr;
    // The condition also stores the sheet it finds. It waits for the options request as well,
    // because that request is answered by hand on the next line.
    waitUntil([&] { return (sheet = findShown<CrmResponsibleSheet>()) != nullptr && !options->calls.isEmpty(); });
    options->calls[0]->succeed({{7, QStringLiteral("Lee Moran")}, {42, QStringLiteral("Ana Pop")}});
    // Two people are answered but three rows are expected, since the sheet has a row of its own
    // besides them.
    waitUntil([&] { return sheet->list()->count() == 3; });
    EXPECT_EQ(sheet->marked(), "Ana Pop");
    settle();
    const int row = sheet->rowOf(QStringLiteral("Lee Moran"));
    ASSERT_GE(row, 0);
    // A list widget takes mouse presses on its viewport, and visualItemRect is given in viewport
    // coordinates, so the two belong together.
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(row)).center());
    options->calls.clear();
    waitUntil([&] { return !snackText().isEmpty(); });
    // The owner's id goes out as a string, "7", although the option holds it as a number.
    EXPECT_EQ(api.patches(11)[0].json(), (Json{{"owner", "7"}}));
    EXPECT_EQ(snackText(), "Couldn't change the responsible");
    EXPECT_EQ(detail->responsibleName()->text(), "Ana Pop");
}

TEST_F(CrmTaskDetailTest, CommentsAreWrittenHereAndHeadTheCards) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    // The composer: Send stays off for blanks, then heads the card and the feed.
    auto* composer = new CrmTaskCommentComposerPage(
        controller, 11, [] {}, m_navigator);
    composer->setGeometry(m_navigator->rect());
    composer->show();
    EXPECT_EQ(composer->onLine()->text(), "On \u201CCall Radu about the renewal\u201D");
    EXPECT_TRUE(composer->editor()->hasFocus());
    // Two spaces, a line break and another space: text that is not empty but still blank must
    // leave Send off.
    QTest::keyClicks(composer->editor(), QStringLiteral("  "));
    QTest::keyClick(composer->editor(), Qt::Key_Return);
    QTest::keyClicks(composer->editor(), QStringLiteral(" "));
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    composer->editor()->clear();
    QTest::keyClicks(composer->editor(), QStringLiteral("Called, waiting for terms"));
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    click(composer->sendButton());
    delete composer;
    // With the comment sent above, the task now has five.
    for (int i = 2; i <= 5; ++i) controller->addComment(11, QStringLiteral("note %1").arg(i));
    // The card shows at most three of the five. findChildren would also count replaced rows that
    // are still children of the card, so a refresh must not leave old ones behind.
    EXPECT_EQ(detail->commentsCard()->findChildren<CrmTaskCommentRow*>().size(), 3);
    const auto feed = detail->activityCard()->findChildren<CrmTaskActivityRow*>();
    // The history has seven entries, five comments plus updated and created, and the card shows
    // the first four.
    ASSERT_EQ(feed.size(), 4);
    // All five on the comments page, newest first.
    CrmTaskCommentsPage page(controller, 11, [] {});
    EXPECT_EQ(page.rowCount(), 5);
    CrmTaskActivityPage history(controller, 11, [] {});
    EXPECT_EQ(history.rowCount(), 7);  // five comments, updated, created
    // Task 12 has no comments although 11 has five, so this also checks that comments are kept per
    // task.
    CrmTaskCommentsPage none(controller, 12, [] {});
    EXPECT_EQ(none.emptyState(), "No comments yet / Write the first comment: progress, blockers, what comes next.");
}

TEST_F(CrmTaskDetailTest, ATaskNoLongerOnTheBoardOffersToClose) {
    open();
    waitUntil([&] { return !controller->loadingTaskIds.value().contains(11); });
    api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, Json{{"columns", Json::array()}}));
    // The new board has no columns, so task 11 disappears while its detail is still open.
    testing_support::await(controller->load());
    EXPECT_TRUE(detail->isGone());
    QPushButton* close = nullptr;
    // Found by its text among the visible buttons, since a hidden button with the same text would
    // not react to a click.
    for (QPushButton* b : detail->findChildren<QPushButton*>())
        if (b->text() == "Close" && b->isVisible()) close = b;
    ASSERT_NE(close, nullptr);
    click(close);
    EXPECT_EQ(closes, 1);
}

// Does not use open(), because that would script a successful answer for the task and replace the
// failure needed here.
TEST_F(CrmTaskDetailTest, AFailedReloadShowsTheBannerAndTryAgain) {
    // The first request for the task fails and the second, made by the retry, brings the full
    // record.
    api.server.onSequence("GET", "/crm/tasks/11", {FakeReply::empty(500), FakeReply::json(200, fullTask())});
    api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, detailBoard()));
    signIn();
    openWindow(kNarrow);
    controller = shared::Controllers::put(std::make_unique<CrmTasksController>(), QStringLiteral("crm_tasks_detail"));
    waitUntil([&] { return !controller->loading.value(); });
    detail = new CrmTaskDetail(
        controller, 11, [] {}, m_navigator);
    detail->setGeometry(m_navigator->rect());
    detail->show();
    waitUntil([&] { return controller->failedTaskIds.value().contains(11); });
    EXPECT_TRUE(detail->failureBanner()->isVisibleTo(detail));
    look(QStringLiteral("task_detail_failed"));
    // The retry control is looked up by its object name, so renaming it in the detail breaks this
    // line.
    click(detail->failureBanner()->findChild<QWidget*>(QStringLiteral("crmTaskRetry")));
    waitUntil([&] { return !controller->failedTaskIds.value().contains(11); });
    EXPECT_FALSE(detail->failureBanner()->isVisibleTo(detail));
    // The board's summary has no items, so two rows can only come from the record fetched by the
    // retry.
    EXPECT_EQ(detail->subtaskRows().size(), 2);
}

}  // namespace
}  // namespace crm
