/*
 * Drives the new-task sheet through its widgets and reads the JSON that the tasks repository posts
 * to a local server. openSheet() shows the sheet from a detached coroutine and returns once it is
 * on screen; m_answer stays empty until show() returns. The helpers for due date and owner open
 * further sheets over it and are finished when the navigator's depth is back at 1, with only the
 * task sheet left. A test that opens the sheet in a loop has to reset m_answer and close the
 * window after each round.
 */
#include <ctime>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/detach.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm_data/modules/tasks/tasks_repository_impl.h"
#include "crm_screen_fixture.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "testing/gestures.h"

namespace crm {
namespace {

using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmNewTask;
using testing_support::FakeReply;
using namespace crm_screens;

// The tests look only at whether the create succeeded, so no expectation rests on these values.
const Json kCreated = {{"id", 77}, {"title", "Call back"}, {"status", {{"id", 1}, {"name", "Open"}}}};

// The machine's time zone for one test: a zone that is not UTC, so that a
// deadline sent without its conversion shows.
class LocalZone {
public:
    // Both members are read before the variable is overwritten. qgetenv() gives an empty array for
    // an unset variable as well as for an empty one, so m_had is needed to tell the two apart when
    // restoring.
    explicit LocalZone(const char* zone) : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, so it has to be told to read TZ again, here
        // and after restoring it.
        tzset();
    }
    // Restoring in the destructor also covers a test that an ASSERT leaves early, so the zone does
    // not reach the tests after it.
    ~LocalZone() {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_had;
};

class CrmNewTaskSheetTest : public CrmScreenTest {
protected:
    void SetUp() override {
        CrmScreenTest::SetUp();
        common::ServiceLocator::instance().registerSingleton<crm_domain::TasksRepository>(
            std::make_shared<crm_data::TasksRepositoryImpl>(
                std::make_shared<crm_data::TasksApiService>(crm_data::CrmDataModule::getCrmDio(pipelines.parts))));
        pipelines.server.on("POST", QStringLiteral("/crm/tasks"), FakeReply::json(201, kCreated));
    }
    QList<testing_support::RecordedRequest> posted() const {
        return pipelines.server.requestsTo(QStringLiteral("/crm/tasks"));
    }

    void openSheet(CrmNewTask task) {
        // The answer is taken by reference, which holds because m_answer belongs to the fixture
        // and outlives this call. The task and the loader are taken by value and live in the
        // coroutine's frame while the sheet is open.
        common::detach(
            [](std::optional<bool>& answer, CrmNewTask task,
               CrmNewTaskSheet::LoadUsers users) -> QCoro::Task<> {
                answer = co_await CrmNewTaskSheet::show(std::move(task), std::move(users));
            }(m_answer, std::move(task),
                                                 [this]() -> QCoro::Task<QList<CrmFilterOptionEntity>> {
                                                     ++m_userLoads;
                                                     // co_return would move the member out
                                                     const QList<CrmFilterOptionEntity> users = m_users;
                                                     co_return users;
                                                 }),
            QStringLiteral("the new-task sheet"));
        waitUntil([&] { return (m_sheet = findShown<CrmNewTaskSheet>()) != nullptr; });
        settle();
    }
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Picks `day` at `hour`:`minute` through the date and time sheets.
    void pickDue(const QDate& day, int hour, int minute) {
        click(m_sheet->dueRow());
        shared::DateSheet* dates = nullptr;
        waitUntil([&] { return (dates = findShown<shared::DateSheet>()) != nullptr; });
        settle();
        // Moves a month at a time towards the wanted one. The limit of 24 steps makes a sheet that
        // does not move fail further on instead of looping for ever.
        for (int step = 0; step < 24 && dates->shownMonth() != QDate(day.year(), day.month(), 1); ++step)
            click(day < dates->shownMonth() ? dates->previousButton() : dates->nextButton());
        click(dates->grid(), dates->dayRect(day).center());
        shared::TimeSheet* times = nullptr;
        waitUntil([&] { return (times = findShown<shared::TimeSheet>()) != nullptr; });
        closed();
        turnTo(times, hour, minute);
        click(times->doneButton());
        waitUntil([&] { return m_navigator->depth() == 1; });
        closed();
    }
    // Turns the wheels with the arrow keys.
    void turnTo(shared::TimeSheet* times, int hour, int minute) {
        // The minute wheel is counted in steps of five, so 35 is index 7. A minute of 7 would end
        // at index 1, which is 09:05 for nine o'clock, and the check at the end would fail.
        for (auto [wheel, target, current] : {std::tuple{times->hourWheel(), hour, times->hour()},
                                              std::tuple{times->minuteWheel(), minute / 5, times->minuteIndex()}}) {
            wheel->setFocus();
            // The counter only numbers the key presses; each press is expected to move the wheel
            // by one.
            for (int i = current; i != target; i += target > current ? 1 : -1)
                QTest::keyClick(wheel, target > current ? Qt::Key_Down : Qt::Key_Up);
            settle();
        }
        ASSERT_EQ(times->chosenTime(), QTime(hour, minute));
    }
    void pickOwner(const QString& label) {
        click(m_sheet->ownerRow());
        CrmMultiSelectSheet* options = nullptr;
        waitUntil([&] { return (options = findShown<CrmMultiSelectSheet>()) != nullptr; });
        settle();
        QListWidget* list = options->list();
        const int row = options->rowOf(label);
        ASSERT_GE(row, 0);
        click(list->viewport(), list->visualItemRect(list->item(row)).center());
        // A task has one owner, so the pick itself closes the list and there is no Done button to
        // press.
        waitUntil([&] { return m_navigator->depth() == 1; });
        closed();
    }
    // Lets a closed sheet finish leaving: its exit ends and it is deleted.
    static void closed() {
        settle();
        // Qt holds back deferred deletions while events are processed by hand from within a test,
        // so they are sent explicitly. Otherwise the closed sheet would still exist when the next
        // one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QDate nextFirstOfMarch() {
        const QDate today = QDate::currentDate();
        // From April on this is next year's first of March, otherwise this year's, so at most
        // eleven months ahead and within the limit in pickDue(). The first of March comes before
        // European summer time begins, which keeps the offset in Bucharest at two hours.
        return QDate(today.month() > 3 ? today.year() + 1 : today.year(), 3, 1);
    }

    QList<CrmFilterOptionEntity> m_users{{7, QStringLiteral("Radu Marin")}, {9, QStringLiteral("Lee Moran")}};
    int m_userLoads = 0;
    // Has three states: empty while the sheet has not answered, true for a created task, false for
    // none.
    std::optional<bool> m_answer;
    CrmNewTaskSheet* m_sheet = nullptr;
};

TEST_F(CrmNewTaskSheetTest, TheTaskGoesOutWithItsDeadlineInUtcAndItsLinkAndOwner) {
    const LocalZone zone("Europe/Bucharest");  // UTC+2 in March
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        // The log is emptied for each layout, because the check below expects exactly one POST.
        pipelines.server.clearRequests();
        openWindow(layout);
        // The sheet starts empty, whatever the caller filled in besides the link.
        openSheet(CrmNewTask{.title = "ignored", .description = "ignored", .opportunity = 42});
        EXPECT_TRUE(m_sheet->titleField()->text().isEmpty());
        EXPECT_EQ(m_sheet->dueRow()->value(), "");
        EXPECT_EQ(m_sheet->ownerRow()->value(), "");
        EXPECT_TRUE(m_sheet->titleField()->hasFocus());
        look(QStringLiteral("new_task_") + QString::fromUtf8(layout.name));

        // Typed without setting the focus, since the title field already has it. The spaces around
        // the text must not reach the server.
        QTest::keyClicks(m_sheet->titleField(), QStringLiteral("  Call back  "));
        type(m_sheet->descriptionField(), QStringLiteral("  Bring the offer "));
        const QDate march = nextFirstOfMarch();
        pickDue(march, 9, 0);
        EXPECT_EQ(m_sheet->dueRow()->value(),
                  march.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" · 09:00"));
        pickOwner(QStringLiteral("Lee Moran"));
        EXPECT_EQ(m_sheet->ownerRow()->value(), "Lee Moran");
        look(QStringLiteral("new_task_filled_") + QString::fromUtf8(layout.name));

        click(m_sheet->createButton());
        waitUntil([&] { return m_answer.has_value(); });
        EXPECT_TRUE(*m_answer);
        ASSERT_EQ(posted().size(), 1);
        const Json body = posted()[0].json();
        EXPECT_EQ(body["title"], "Call back");
        EXPECT_EQ(body["description"], "Bring the offer");
        // 09:00 in Bucharest at UTC+2 is 07:00 in UTC. Without the conversion the body would say
        // 09:00.
        EXPECT_EQ(body["deadline"], std::to_string(march.year()) + "-03-01T07:00:00.000Z");
        // The owner goes out as text, "9", whereas the linked opportunity is the number 42.
        EXPECT_EQ(body["owner"], "9");
        EXPECT_EQ(body["opportunity"], 42);
        for (const char* key : {"lead", "contact", "company"}) EXPECT_FALSE(body.contains(key)) << key;
        // An answer left from the first layout would end the second round's wait before anything
        // had been created.
        m_answer.reset();
        m_shown.close();
    }
}

TEST_F(CrmNewTaskSheetTest, ABlankTitleSendsNothingAndARefusalKeepsTheFormFilled) {
    openWindow(kNarrow);
    openSheet(CrmNewTask{.contact = 5});
    type(m_sheet->titleField(), QStringLiteral("   "));
    type(m_sheet->descriptionField(), QStringLiteral("   "));
    click(m_sheet->createButton());
    EXPECT_EQ(m_sheet->errorLabel()->text(), "Give it a title");
    EXPECT_TRUE(m_sheet->errorLabel()->isVisible());
    look(QStringLiteral("new_task_no_title"));
    // One typed letter takes the error away. The field now holds three spaces and a "c", which the
    // refusals below find unchanged while the body carries just "c".
    QTest::keyClick(m_sheet->titleField(), Qt::Key_C);
    EXPECT_FALSE(m_sheet->errorLabel()->isVisible());
    EXPECT_TRUE(posted().isEmpty());

    // Refused with a readable message, then failing without one; the form stays as typed.
    const struct {
        FakeReply reply;
        const char* shown;
    } refusals[] = {
        {FakeReply::json(400, Json{{"title", Json::array({"Ensure this field has no more than 5 characters."})}})
             .after(std::chrono::milliseconds(400)),
         "title: Ensure this field has no more than 5 characters."},
        {FakeReply::json(502, Json::object()).after(std::chrono::milliseconds(300)), "Couldn't create it"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.shown);
        pipelines.server.on("POST", QStringLiteral("/crm/tasks"), refusal.reply);
        // Requests from the earlier round stay in the log, so the check compares with the count
        // before the click.
        const qsizetype before = posted().size();
        click(m_sheet->createButton());
        // While it runs nothing can change and Create cannot be pressed twice.
        EXPECT_TRUE(m_sheet->isSaving());
        EXPECT_TRUE(m_sheet->createSpinner()->isVisible());
        EXPECT_FALSE(m_sheet->createButton()->isEnabled());
        EXPECT_FALSE(m_sheet->titleField()->isEnabled());
        EXPECT_FALSE(m_sheet->descriptionField()->isEnabled());
        // Presses Create again and tries to open the due date while saving. Neither may have an
        // effect: there is no date sheet, and later the count has grown by only one.
        click(m_sheet->createButton());
        click(m_sheet->dueRow());
        testing_support::flushEvents();
        EXPECT_EQ(findShown<shared::DateSheet>(), nullptr);
        waitUntil([&] { return !m_sheet->isSaving(); });
        EXPECT_EQ(posted().size(), before + 1);
        EXPECT_EQ(m_sheet->errorLabel()->text(), QString::fromUtf8(refusal.shown));
        EXPECT_TRUE(m_sheet->createButton()->isEnabled());
        EXPECT_EQ(m_sheet->titleField()->text(), "   c");
        const Json body = posted().last().json();
        EXPECT_EQ(body["title"], "c");
        // A description of nothing but spaces is left out of the body and not sent as empty text.
        EXPECT_FALSE(body.contains("description"));
        EXPECT_EQ(body["contact"], 5);
    }
    look(QStringLiteral("new_task_refused"));
    // A refusal does not close the sheet, so the caller has had no answer yet after both of them.
    EXPECT_FALSE(m_answer.has_value());
}

// In a window too low for it, the sheet's fields scroll under its heading.
TEST_F(CrmNewTaskSheetTest, InALowWindowTheFieldsScroll) {
    openWindow(Layout{"low", 420, 380});
    openSheet(CrmNewTask{.opportunity = 1});
    auto* scroll = m_sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    look(QStringLiteral("new_task_low"));
    scroll->widget()->setFocus();
    // A negative turn scrolls down, so the bar has to leave 0.
    testing_support::turnWheel(scroll->viewport(), -360);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    // Create still has to work with the fields scrolled; the message about the title proves that
    // the click arrived.
    click(m_sheet->createButton());
    EXPECT_EQ(m_sheet->errorLabel()->text(), "Give it a title");
}

// Dismissed while its create runs, the sheet still answers what the create
// came to once it ends, so that the page that opened it can reload its tasks.
TEST_F(CrmNewTaskSheetTest, DismissedWhileTheCreateRunsItAnswersTheCreatesOutcome) {
    const struct {
        FakeReply reply;
        bool created;
    } cases[] = {{FakeReply::json(201, kCreated).after(std::chrono::milliseconds(400)), true},
                 {FakeReply::json(500, Json::object()).after(std::chrono::milliseconds(400)), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        openWindow(kNarrow);
        pipelines.server.on("POST", QStringLiteral("/crm/tasks"), c.reply);
        openSheet(CrmNewTask{.company = 3});
        type(m_sheet->titleField(), QStringLiteral("Send the contract"));
        click(m_sheet->createButton());
        ASSERT_TRUE(m_sheet->isSaving());
        // Takes the sheet off the navigator while its request is running. m_sheet is not touched
        // after this.
        m_navigator->pop();
        testing_support::flushEvents();
        // The dismissal alone gives no answer. Answering false here would keep the caller from
        // reloading although the task may yet be created.
        EXPECT_FALSE(m_answer.has_value());
        waitUntil([&] { return m_answer.has_value(); });
        EXPECT_EQ(*m_answer, c.created);
        m_answer.reset();
        m_shown.close();
    }
    // One POST for each of the two rounds, so dismissing the sheet does not send the request
    // again.
    EXPECT_EQ(posted().size(), 2);
}

TEST_F(CrmNewTaskSheetTest, TheDueAndResponsibleRowsKeepClearAndRefuseAsTheyShould) {
    openWindow(kNarrow);
    openSheet(CrmNewTask{.lead = 8});
    // A day for a sheet without a due date proposes 12:00.
    click(m_sheet->dueRow());
    shared::DateSheet* dates = nullptr;
    waitUntil([&] { return (dates = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    // Read from the sheet before the click, so that the expectation uses the same day as the sheet
    // does and not a second look at the clock.
    const QDate today = dates->today();
    click(dates->todayButton());
    shared::TimeSheet* times = nullptr;
    waitUntil([&] { return (times = findShown<shared::TimeSheet>()) != nullptr; });
    settle();
    EXPECT_EQ(times->chosenTime(), QTime(12, 0));
    click(times->doneButton());
    waitUntil([&] { return m_sheet->deadline().has_value(); });
    closed();
    EXPECT_EQ(m_sheet->dueRow()->value(), today.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" · 12:00"));

    // Another day whose time sheet is dismissed leaves the due date as it was.
    click(m_sheet->dueRow());
    waitUntil([&] { return (dates = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    click(dates->nextButton());
    // The first of the shown month plus nine days is the 10th, which exists in each month. As it
    // lies in the month after today's, it cannot be today by chance.
    click(dates->grid(), dates->dayRect(dates->shownMonth().addDays(9)).center());
    waitUntil([&] { return (times = findShown<shared::TimeSheet>()) != nullptr; });
    settle();
    click(times->cancelButton());
    waitUntil([&] { return m_navigator->depth() == 1; });
    closed();
    // The new day is held back until a time is confirmed, so cancelling the time sheet drops the
    // day as well.
    EXPECT_EQ(m_sheet->deadline()->toLocal().date(), today);

    // Clearing the day in the date sheet removes the due date; so does the row's cross.
    click(m_sheet->dueRow());
    waitUntil([&] { return (dates = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    // Clearing goes straight back to the task sheet without asking for a time.
    click(dates->clearButton());
    waitUntil([&] { return !m_sheet->deadline().has_value(); });
    closed();
    EXPECT_EQ(m_sheet->dueRow()->value(), "");
    pickOwner(QStringLiteral("Radu Marin"));
    ASSERT_TRUE(m_sheet->ownerRow()->clearButton()->isVisible());
    click(m_sheet->ownerRow()->clearButton());
    EXPECT_FALSE(m_sheet->owner().has_value());
    // The cross shows only while there is an owner to remove.
    EXPECT_FALSE(m_sheet->ownerRow()->clearButton()->isVisible());

    // With no users to offer the picker says so and keeps the row as it was.
    m_users.clear();
    click(m_sheet->ownerRow());
    waitUntil([&] { return snackText() == QLatin1String("Couldn't load the users"); });
    EXPECT_EQ(m_navigator->depth(), 1);
    // The users are loaded on each opening of the picker and not kept: once for "Radu Marin" and
    // once for the empty list.
    EXPECT_EQ(m_userLoads, 2);
    EXPECT_FALSE(m_sheet->owner().has_value());
}

}  // namespace
}  // namespace crm
