// The stand-in's HR service answers the program's own HR data layer, signed in
// as the sample user, over 127.0.0.1.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "hrm_data/di/hrm_data_module.h"
#include "hrm_domain/usecases/advance_application_use_case.h"
#include "hrm_domain/usecases/create_task_use_case.h"
#include "hrm_domain/usecases/get_candidate_use_case.h"
#include "hrm_domain/usecases/get_task_filter_options_use_case.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"
#include "hrm_domain/usecases/refuse_application_use_case.h"
#include "standin_fixture.h"

using namespace hrm_domain;

namespace {

// gtest builds a new fixture object for each test, so desktop and its session start afresh and
// every test here signs in for itself before it reads HR data.
class HrmStandinTest : public StandinTest {
protected:
    // The base SetUp runs first. initHrmDi then fills desktop's locator, and both run and the
    // direct lookup under kHrmDio in the last test depend on that.
    void SetUp() override {
        StandinTest::SetUp();
        hrm_data::initHrmDi(desktop.locator);
    }
    // U is named by the caller and P is deduced from the argument. A bare braced list cannot be
    // deduced, so the calls spell out their parameter type, as in GetTasksUseCaseParams{}. The
    // parameters come by value so they can be moved on.
    template <class U, class P>
    auto run(P params) {
        return desktop.run<U>(std::move(params));
    }
    // Every page of the tasks that match, following "next" to the last page.
    QList<TaskEntity> allPages(const HrmTasksFilter& filter, int* pages = nullptr) {
        QList<TaskEntity> tasks;
        // Empty on the first round, which asks for no page by number. Later rounds carry the
        // number the last answer gave as next.
        std::optional<qint64> page;
        int count = 0;
        while (true) {
            const auto answer = run<GetTasksUseCase>(GetTasksUseCaseParams{page, filter});
            // An ASSERT macro needs a function returning void, so a failed page is recorded here
            // and the loop is left by hand. The caller then gets the tasks gathered so far, and
            // right() is not read on a failure.
            EXPECT_TRUE(answer.isRight());
            if (answer.isLeft()) break;
            ++count;
            // The first answer must name no previous page. After following next to page 2, the
            // answer must name page 1.
            EXPECT_EQ(answer.right().previous, page ? std::optional<qint64>(*page - 1) : std::nullopt);
            tasks += answer.right().tasks;
            if (!answer.right().next) break;
            page = answer.right().next;
        }
        // Counts the pages that were answered, not the requests made. With 58 tasks in tens that
        // is five full pages and one of eight, so 6.
        if (pages) *pages = count;
        return tasks;
    }

    Device desktop;
};

TEST_F(HrmStandinTest, TheSampleUserWorksTasksAndCandidates) {
    // Signed in, but before the session has the "hrm" application: refused.
    ASSERT_TRUE(run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    // Must run before the sync below: the 403 is only seen while the session lacks the
    // application, and the same use case is expected to succeed afterwards.
    const auto refused = run<GetTasksUseCase>(GetTasksUseCaseParams{});
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);
    ASSERT_TRUE(run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());
    desktop.takeApplications();

    // 58 tasks in pages of 10, to the last page, none twice.
    int pages = 0;
    const QList<TaskEntity> all = allPages({}, &pages);
    EXPECT_EQ(pages, 6);
    ASSERT_EQ(all.size(), 58);
    // A set drops repeats, so 58 ids from 58 tasks show that no task came back on two pages.
    QSet<qint64> ids;
    QSet<QString> statuses;
    int overdue = 0;
    int overdueSinceLastWeek = 0;
    int withoutCandidate = 0;
    for (const TaskEntity& t : all) {
        ids.insert(t.id);
        statuses.insert(t.status);
        // Compares with the present moment, so an unfinished task that was due earlier today
        // already counts.
        if (!t.completedAt && t.deadline && t.deadline->isBefore(common::DateTime::now())) ++overdue;
        // Compares whole days and takes deadlines at least seven days back. If today is the 20th,
        // addDays(-6) gives the 14th, and the 13th is the latest date that counts.
        if (!t.completedAt && t.deadline && t.deadline->date() < QDate::currentDate().addDays(-6))
            ++overdueSinceLastWeek;
        if (!t.candidate) ++withoutCandidate;
        // Fatal on purpose: the next line and the owner check in the cases below dereference
        // owner.
        ASSERT_TRUE(t.owner);
        EXPECT_TRUE(t.owner->id == "sso-demo-1" || t.owner->id == "sso-demo-2") << t.owner->id.toStdString();
    }
    EXPECT_EQ(ids.size(), 58);
    for (const char* status : {"open", "todo", "to_do", "in_progress", "overdue", "done", "completed", "closed", ""})
        EXPECT_TRUE(statuses.contains(QString::fromLatin1(status))) << status;
    EXPECT_GT(overdue, 0);
    EXPECT_GE(overdueSinceLastWeek, 3);
    EXPECT_GT(withoutCandidate, 0);

    // The filters, each against what the whole list says.
    HrmTasksFilter done;
    done.completed = true;
    HrmTasksFilter leesOverdue;
    leesOverdue.completed = false;
    leesOverdue.ownerKey = "sso-demo-2";
    // The upper bound is inclusive. Yesterday as deadlineTo therefore selects the same tasks as
    // the check "date before today" in the case below.
    leesOverdue.deadlineTo = QDate::currentDate().addDays(-1);
    HrmTasksFilter aboutMara;
    aboutMara.candidateId = 17;
    // The blanks and the small letters are part of the test. The matching check looks for "screen"
    // in any case, so the filter must ignore the outer blanks and the case too.
    aboutMara.search = "  screen ";
    HrmTasksFilter victorsNextWeek;
    victorsNextWeek.candidateId = 20;
    // Both ends are inclusive: days 7 to 13 from today make a window of seven days.
    victorsNextWeek.deadlineFrom = QDate::currentDate().addDays(7);
    victorsNextWeek.deadlineTo = QDate::currentDate().addDays(13);
    // Each case pairs a filter the service applies with a check run here over the full list, so
    // the expected counts follow from the data and need no fixed numbers.
    const struct {
        const char* name;
        HrmTasksFilter filter;
        std::function<bool(const TaskEntity&)> matches;
    } cases[] = {
        {"done", done, [](const TaskEntity& t) { return t.completedAt.has_value(); }},
        {"Lee's open tasks due before today", leesOverdue,
         [](const TaskEntity& t) {
             return !t.completedAt && t.owner->id == "sso-demo-2" && t.deadline &&
                    t.deadline->date() < QDate::currentDate();
         }},
        {"Mara's phone screens", aboutMara,
         [](const TaskEntity& t) {
             return t.candidate && t.candidate->id == 17 && t.title.contains("screen", Qt::CaseInsensitive);
         }},
        {"Victor's tasks due next week", victorsNextWeek,
         [](const TaskEntity& t) {
             const QDate today = QDate::currentDate();
             // Uses the local day of the deadline because QDate::currentDate is a local day as
             // well. Otherwise a deadline near midnight could land on the wrong side of a bound.
             return t.candidate && t.candidate->id == 20 && t.deadline &&
                    t.deadline->toQDateTime().toLocalTime().date() >= today.addDays(7) &&
                    t.deadline->toQDateTime().toLocalTime().date() <= today.addDays(13);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TaskEntity> found = allPages(c.filter);
        int expected = 0;
        // The bool adds 0 or 1, which makes expected the number of tasks that satisfy the check.
        for (const TaskEntity& t : all) expected += c.matches(t);
        // Without this, a filter that matches nothing in the sample data would pass with zero
        // against zero.
        EXPECT_GT(expected, 0);
        // The size catches tasks the filter lost, and the loop after it catches tasks it should
        // have left out.
        EXPECT_EQ(found.size(), expected);
        for (const TaskEntity& t : found) EXPECT_TRUE(c.matches(t)) << t.toString().toStdString();
    }

    // The option lists.
    const auto people = run<GetTaskFilterOptionsUseCase>(HrmOptionKind::users);
    ASSERT_TRUE(people.isRight());
    EXPECT_EQ(people.right().first(), (HrmOptionEntity{"sso-demo-1", "Ana Petrescu"}));
    const auto types = run<GetTaskFilterOptionsUseCase>(HrmOptionKind::taskTypes);
    const auto priorities = run<GetTaskFilterOptionsUseCase>(HrmOptionKind::priorities);
    const auto reasons = run<GetTaskFilterOptionsUseCase>(HrmOptionKind::refusalReasons);
    ASSERT_TRUE(types.isRight() && priorities.isRight() && reasons.isRight());
    // These two lists must hold something because their first entries are used further down, for
    // the new task's type and for the refusal reason.
    ASSERT_FALSE(types.right().isEmpty());
    ASSERT_FALSE(reasons.right().isEmpty());

    // Mara moves on from the phone screen to the interview.
    const auto mara = run<GetCandidateUseCase>(17);
    ASSERT_TRUE(mara.isRight());
    EXPECT_EQ(mara.right().fullName, "Mara Ionescu");
    ASSERT_TRUE(mara.right().application);
    ASSERT_EQ(mara.right().application->nextStage()->name, "Interview");
    // Her documents: a signed address, a file address and one without any.
    ASSERT_EQ(mara.right().documents.size(), 3);
    // The order of the documents matters. Index 0 is the signed one, and the second test forges
    // the address at that same index.
    EXPECT_TRUE(mara.right().documents[0].url->contains("signature="));
    EXPECT_FALSE(mara.right().documents[1].url->contains("signature="));
    EXPECT_FALSE(mara.right().documents[2].url);
    // Victor's tasks fill more than a page: the first ten, of 25.
    HrmTasksFilter victorsTasks;
    victorsTasks.candidateId = 20;
    const auto victorsFirst = run<GetTasksUseCase>(GetTasksUseCaseParams{std::nullopt, victorsTasks});
    ASSERT_TRUE(victorsFirst.isRight());
    // count is the total over all pages, while tasks holds just the page that was asked for.
    EXPECT_EQ(victorsFirst.right().count, 25);
    EXPECT_EQ(victorsFirst.right().tasks.size(), 10);
    ASSERT_TRUE(run<AdvanceApplicationUseCase>(mara.right().application->id).isRight());
    // mara is a copy from before the move and does not change with it, so the candidate is read
    // again to see the new stage.
    const auto advanced = run<GetCandidateUseCase>(17);
    ASSERT_TRUE(advanced.isRight());
    EXPECT_EQ(advanced.right().application->currentStageId, 203);
    EXPECT_EQ(advanced.right().application->nextStage()->name, "Offer");

    // Radu is refused, with a reason and a comment; refused once only.
    const auto radu = run<GetCandidateUseCase>(18);
    ASSERT_TRUE(radu.isRight() && radu.right().application);
    // Kept because the second refusal has to name the same application as the first.
    const qint64 applicationId = radu.right().application->id;
    ASSERT_TRUE(run<RefuseApplicationUseCase>(RefuseApplicationUseCaseParams{
                                                  applicationId, reasons.right().first().intId(), " Joined elsewhere "})
                    .isRight());
    EXPECT_EQ(run<GetCandidateUseCase>(18).right().application->status, "refused");
    const auto again = run<RefuseApplicationUseCase>(RefuseApplicationUseCaseParams{applicationId, {}, ""});
    ASSERT_TRUE(again.isLeft());
    EXPECT_EQ(again.left()->as<common::ServerFailure>()->statusCode(), 400);
    // The candidate at the last stage cannot move on.
    const auto victor = run<GetCandidateUseCase>(20);
    ASSERT_TRUE(victor.isRight() && victor.right().application);
    // The entity offers no next stage, and the next line checks that the service turns the move
    // down by itself as well.
    EXPECT_FALSE(victor.right().application->nextStage());
    EXPECT_TRUE(run<AdvanceApplicationUseCase>(victor.right().application->id).isLeft());
    EXPECT_FALSE(run<GetCandidateUseCase>(21).right().application);

    // A task for Mara, assigned to Lee, comes first in her list.
    const auto created = run<CreateTaskUseCase>(
        HrmNewTask{"Book the design interview", *types.right().first().intId(), 17, "  Two hours with the team ",
                   "sso-demo-2", priorities.right().last().intId(), common::DateTime::now().addSeconds(86400)});
    ASSERT_TRUE(created.isRight());
    // The result carries an optional, so success and the presence of a task are two separate
    // checks. The lines below dereference the task.
    ASSERT_TRUE(created.right());
    // The description was sent with blanks at both ends and must come back without them.
    EXPECT_EQ(created.right()->description, "Two hours with the team");
    // The owner is the person the task was assigned to, while createdBy is the signed-in user who
    // made it.
    EXPECT_EQ(created.right()->owner->id, "sso-demo-2");
    EXPECT_EQ(created.right()->createdBy->id, "sso-demo-1");
    HrmTasksFilter marasTasks;
    marasTasks.candidateId = 17;
    const auto first = run<GetTasksUseCase>(GetTasksUseCaseParams{std::nullopt, marasTasks});
    ASSERT_TRUE(first.isRight());
    EXPECT_EQ(first.right().tasks.first().id, created.right()->id);
    // The 58 tasks from the start plus the new one. Moving Mara on and refusing Radu must not have
    // added or removed any.
    EXPECT_EQ(allPages({}).size(), 59);
}

TEST_F(HrmStandinTest, TheCandidatesDocumentsAreServedAndTheSignedOneOnlyWithItsSignature) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    const auto mara = run<GetCandidateUseCase>(17);
    ASSERT_TRUE(mara.isRight());
    // Takes the HTTP client that the HR layer registered under its own name, so the files are
    // fetched the same way as the HR data.
    const auto client = desktop.locator.get<common::HttpClient>(hrm_data::kHrmDio);
    for (const auto& document : mara.right().documents) {
        SCOPED_TRACE(document.name.toStdString());
        if (!document.url) continue;  // the one the service keeps no address of
        common::HttpRequest request;
        request.path = *document.url;
        // Asks for raw bytes, so that rawBody can be checked for the opening of a PDF file.
        request.responseType = common::ResponseType::Bytes;
        const auto response = await(client->fetch(request));
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_TRUE(response.rawBody.startsWith("%PDF-1.4"));
    }
    QString forged = *mara.right().documents[0].url;
    // The pattern stops at the next "&", so any other query parameter keeps its value. The
    // untouched address was answered with 200 in the loop above, which leaves the signature as the
    // sole difference.
    forged.replace(QRegularExpression("signature=[^&]*"), "signature=forged");
    common::HttpRequest request;
    request.path = forged;
    // The client reports a refused request by throwing, unlike the use cases, which return a left
    // value.
    EXPECT_THROW(await(client->fetch(request)), common::HttpException);
}

}  // namespace
