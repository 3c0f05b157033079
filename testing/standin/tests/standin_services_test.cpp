// The stand-in services answer the program's own data layer: every call here
// goes through the registered use cases and HTTP clients, over 127.0.0.1.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "auth_data/api/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/login_use_case.h"
#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/application_type.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_domain/usecases/agent_use_cases.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"
#include "squad_domain/usecases/open_voice_session_use_case.h"
#include "squad_domain/usecases/provider_use_cases.h"
#include "standin/agent_service.h"
#include "standin/call_service.h"
#include "standin/chat_service.h"
#include "standin/standin_services.h"
#include "standin_fixture.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/await.h"
#include "tms_data/di/tms_data_module.h"
#include "tms_domain/usecases/create_project_use_case.h"
#include "tms_domain/usecases/get_my_tasks_summary_use_case.h"
#include "tms_domain/usecases/get_projects_use_case.h"
#include "tms_domain/usecases/get_task_statuses_use_case.h"
#include "tms_domain/usecases/get_tasks_use_case.h"
#include "tms_domain/usecases/get_users_use_case.h"
#include "tms_domain/usecases/update_task_use_case.h"

using testing_support::await;

namespace {

TEST_F(StandinTest, OrganisationsOfAnAddressAndTheirSignInMethods) {
    Device desktop;
    const auto organizations =
        desktop.run<super_domain::GetOrganizationsUseCase>(super_domain::GetOrganizationsUseCaseParams{kDemo});
    ASSERT_TRUE(organizations.isRight());
    // Asserted and not just expected, because the lines after it index into the list.
    ASSERT_EQ(organizations.right().size(), 2);
    EXPECT_EQ(organizations.right()[0].domainName, QStringLiteral("northwind"));
    EXPECT_EQ(organizations.right()[1].domainName, QStringLiteral("harbor"));

    // A "+" address is an ordinary address.
    const auto plus = desktop.run<super_domain::GetOrganizationsUseCase>(
        super_domain::GetOrganizationsUseCaseParams{QStringLiteral("lee+ops@quorvel.test")});
    // An unescaped plus sign reads as a space in a form-encoded query. Finding exactly one
    // organisation shows that the address arrived as it was written.
    ASSERT_TRUE(plus.isRight());
    EXPECT_EQ(plus.right().size(), 1);

    // An address that belongs to no organisation is a successful answer with an empty list. The
    // sign-in methods of an unknown domain, at the end of this test, are a failure instead.
    const auto unknown = desktop.run<super_domain::GetOrganizationsUseCase>(
        super_domain::GetOrganizationsUseCaseParams{QStringLiteral("nobody@quorvel.test")});
    ASSERT_TRUE(unknown.isRight());
    EXPECT_TRUE(unknown.right().isEmpty());

    const auto methods =
        desktop.run<super_domain::GetAuthMethodsUseCase>(super_domain::GetAuthMethodsUseCaseParams{"harbor"});
    ASSERT_TRUE(methods.isRight());
    ASSERT_EQ(methods.right().size(), 1);
    // "harbor" offers the e-mail code and nothing else; the password test relies on this when it
    // expects a correct password to be refused there.
    EXPECT_EQ(methods.right()[0].authName, QStringLiteral("email_otp"));
    EXPECT_TRUE(desktop.run<super_domain::GetAuthMethodsUseCase>(super_domain::GetAuthMethodsUseCaseParams{"nowhere"})
                    .isLeft());
}

TEST_F(StandinTest, PasswordSignInThenProfileAndSignOut) {
    Device desktop;
    const auto wrong = desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, "nope", "northwind"});
    EXPECT_TRUE(wrong.isLeft());
    // The organisation that allows only the e-mail code refuses the password.
    EXPECT_TRUE(desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "harbor"}).isLeft());
    // Neither refusal may leave an access token in the device's store. Checked before the good
    // sign-in, so the token found afterwards can only come from that one.
    EXPECT_FALSE(desktop.access());

    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    EXPECT_TRUE(desktop.access());

    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());
    // The profile is read by a use case of its own after the sync has succeeded. The result can be
    // empty, so it is asserted before it is dereferenced.
    const auto user = await(desktop.locator.get<super_domain::GetCurrentUserUseCase>()->call());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, kDemo);
    EXPECT_EQ(user->firstName, QStringLiteral("Ana"));

    EXPECT_TRUE(await(desktop.locator.get<super_domain::LogoutCurrentUserUseCase>()->call()).isRight());
    // A successful sign-out must also clear the stored access token, not just answer well.
    EXPECT_FALSE(desktop.access());
}

TEST_F(StandinTest, EmailCodeIsPrintedAndSignsIn) {
    Device desktop;
    const auto request = desktop.run<auth_domain::RequestOtpCodeUseCase>(
        auth_domain::RequestOtpCodeParams{QStringLiteral("lee+ops@quorvel.test"), "northwind"});
    ASSERT_TRUE(request.isRight());
    // Only the first letter of the part before the @ stays readable: "lee+ops" becomes "l***", and
    // the domain is kept whole.
    EXPECT_EQ(request.right().maskedDestination, QStringLiteral("l***@quorvel.test"));
    // The code is taken from the services object, and the check of the last console line ties it
    // to what a person at the console would read.
    const auto code = services.lastOtpCode(QStringLiteral("lee+ops@quorvel.test"));
    ASSERT_TRUE(code);
    ASSERT_FALSE(console.isEmpty());
    EXPECT_TRUE(console.last().contains(*code));

    // The wrong code has to differ from the real one. Should the real code happen to be 000000,
    // 111111 is sent; in every other case 000000 is.
    EXPECT_TRUE(desktop
                    .run<auth_domain::VerifyOtpCodeUseCase>(auth_domain::VerifyOtpCodeParams{
                        QStringLiteral("000000") == *code ? "111111" : "000000", request.right().otpAccessToken})
                    .isLeft());
    // Uses the same otpAccessToken as the failed attempt, so this also shows that one wrong code
    // doesn't use up the request.
    ASSERT_TRUE(desktop
                    .run<auth_domain::VerifyOtpCodeUseCase>(
                        auth_domain::VerifyOtpCodeParams{*code, request.right().otpAccessToken})
                    .isRight());
    EXPECT_TRUE(desktop.access());
    // A code is good once.
    EXPECT_TRUE(desktop
                    .run<auth_domain::VerifyOtpCodeUseCase>(
                        auth_domain::VerifyOtpCodeParams{*code, request.right().otpAccessToken})
                    .isLeft());
}

TEST_F(StandinTest, QrSignInApprovedFromASignedInDevice) {
    // Each Device has its own credential store, so the phone's sign-in leaves the desktop without
    // a token. That makes the later check of desktop.access() meaningful.
    Device phone;
    ASSERT_TRUE(
        phone.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());

    Device desktop;
    const auto started =
        desktop.run<auth_domain::StartQrLoginUseCase>(auth_domain::StartQrLoginParams{QStringLiteral("harbor")});
    ASSERT_TRUE(started.isRight());
    const auto& session = started.right();
    // Each call sends a new request with the session's id and web token, so the status is what the
    // server holds at that moment. It reads session, a reference into started, which therefore has
    // to stay alive as long as poll is used.
    const auto poll = [&] {
        return desktop.run<auth_domain::WaitQrLoginUseCase>(
            auth_domain::QrLoginSessionParams{session.qrSessionId, session.qrWebToken});
    };
    ASSERT_TRUE(poll().isRight());
    EXPECT_EQ(poll().right().loginStatus, auth_domain::QrLoginStatus::pending);

    // The phone reads the session id and nonce from the code.
    const QUrl payload(session.qrCodeText);
    EXPECT_EQ(payload.scheme(), QStringLiteral("quorvel"));
    EXPECT_EQ(payload.host(), QStringLiteral("qr-login"));
    const QUrlQuery query(payload);
    // The id in the code must be the one the desktop polls with; otherwise the phone would act on
    // a session that nobody is waiting for.
    ASSERT_EQ(query.queryItemValue("sid"), session.qrSessionId);
    const auto scanned = phone.run<super_domain::ScanQrAuthUseCase>(
        super_domain::ScanQrAuthParams{query.queryItemValue("sid"), query.queryItemValue("n")});
    ASSERT_TRUE(scanned.isRight());
    EXPECT_EQ(scanned.right().organizationName, QStringLiteral("Harbor Labs"));
    // Scanning moves the status from pending to scanned and no further; approval is a separate
    // step on the phone.
    EXPECT_EQ(poll().right().loginStatus, auth_domain::QrLoginStatus::scanned);

    // The phone is signed in to "northwind" but approves for organisation 2. The next poll brings
    // that id back together with the domain "harbor", so the approval decides where the desktop
    // lands.
    ASSERT_TRUE(phone.run<super_domain::AcceptQrAuthUseCase>(super_domain::AcceptQrAuthParams{session.qrSessionId, 2})
                    .isRight());
    const auto approved = poll();
    ASSERT_TRUE(approved.isRight());
    EXPECT_EQ(approved.right().loginStatus, auth_domain::QrLoginStatus::approved);
    EXPECT_EQ(approved.right().approvedOrganizationId, 2);
    EXPECT_EQ(approved.right().approvedDomainName, QStringLiteral("harbor"));
    // The access token is there after the approved poll, with no further sign-in call by the
    // desktop.
    EXPECT_TRUE(desktop.access());

    // The phone signs every other device out; the desktop's next call is refused.
    EXPECT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"harbor"}).isRight());
    ASSERT_TRUE(await(phone.locator.get<super_domain::SyncAccountSessionsUseCase>()->call()).isRight());
    ASSERT_TRUE(await(phone.locator.get<super_domain::RevokeAllSessionsUseCase>()->call()).isRight());
    // The same call with the same parameters succeeded before the phone revoked the sessions, so
    // the failure comes from the revocation and not from the request.
    EXPECT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"harbor"}).isLeft());
    // The device that revokes the others keeps its own session.
    EXPECT_TRUE(
        phone.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());
}

// Takes three sessions to three different ends: denied on the server, cancelled by the desktop
// that started it, and run out of time. Each uses a session of its own, since an ended one can't
// be used for the next case.
TEST_F(StandinTest, QrSessionsCanBeDeniedCancelledAndExpire) {
    Device desktop;
    // The result is only expected here, not asserted: an ASSERT macro returns without a value,
    // which a lambda that returns the session doesn't allow.
    const auto start = [&] {
        const auto s = desktop.run<auth_domain::StartQrLoginUseCase>(auth_domain::StartQrLoginParams{});
        EXPECT_TRUE(s.isRight());
        return s.right();
    };
    const auto status = [&](const auth_domain::QrLoginSessionEntity& s) {
        return desktop
            .run<auth_domain::WaitQrLoginUseCase>(auth_domain::QrLoginSessionParams{s.qrSessionId, s.qrWebToken})
            .right()
            .loginStatus;
    };
    const auto denied = start();
    // Denied directly on the services object, so no second device is needed.
    ASSERT_TRUE(services.denyQr(denied.qrSessionId));
    EXPECT_EQ(status(denied), auth_domain::QrLoginStatus::denied);
    // A denial is final: approving the same session afterwards returns false.
    EXPECT_FALSE(services.approveQr(denied.qrSessionId, kDemo, std::nullopt));

    const auto cancelled = start();
    ASSERT_TRUE(desktop
                    .run<auth_domain::CancelQrLoginUseCase>(
                        auth_domain::QrLoginSessionParams{cancelled.qrSessionId, cancelled.qrWebToken})
                    .isRight());
    EXPECT_EQ(status(cancelled), auth_domain::QrLoginStatus::canceled);

    // Has to come before start(), because the session made next is the one that shows it: it
    // reports an expiresIn of 0 seconds and is expired at the first poll. The test therefore
    // doesn't have to wait for time to pass.
    services.setQrTimes(1, 0);
    const auto expired = start();
    EXPECT_EQ(expired.expiresIn, std::chrono::seconds(0));
    EXPECT_EQ(status(expired), auth_domain::QrLoginStatus::expired);
}

}  // namespace

// The task service end to end: signed in, the "tms" application's token taken
// from the organisation's applications as the program does, every use case
// through the registered "tms_dio" clients.
TEST_F(StandinTest, TheTaskServiceListsChangesAndSummarisesTheSampleTasks) {
    using namespace tms_domain;
    Device desktop;
    tms_data::initTmsDi(desktop.locator);
    // Signs in and syncs step by step, not through Device::signIn. That would also take the
    // applications, and the refusal without a token could no longer be seen.
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());

    // Without the application's token the service refuses.
    const auto refused = await(desktop.locator.get<GetProjectsUseCase>()->call({1}));
    ASSERT_TRUE(refused.isLeft());
    // The bearer is valid at this point, so the answer is 403 for the missing application token
    // and not 401.
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);

    // Waits until the stream of applications delivers a list that isn't empty, then hands it to
    // the session. The same projects call that was refused now succeeds.
    desktop.takeApplications();

    const auto projects = await(desktop.locator.get<GetProjectsUseCase>()->call({1}));
    ASSERT_TRUE(projects.isRight());
    ASSERT_EQ(projects.right().projects.size(), 3);
    EXPECT_FALSE(projects.right().hasMore);
    const ProjectEntity web = projects.right().projects.first();
    EXPECT_EQ(web.key, "WEB");
    EXPECT_EQ(web.owner->ssoId, "sso-demo-1");

    // Seven tasks on pages of five.
    const auto firstPage = await(desktop.locator.get<GetTasksUseCase>()->call({web.id, 1}));
    const auto secondPage = await(desktop.locator.get<GetTasksUseCase>()->call({web.id, 2}));
    ASSERT_TRUE(firstPage.isRight() && secondPage.isRight());
    // count is the total over all pages and not the size of this one. Page 1 holds five tasks and
    // page 2 the other two, and hasMore is true on the first only.
    EXPECT_EQ(firstPage.right().count, 7);
    EXPECT_TRUE(firstPage.right().hasMore);
    EXPECT_EQ(firstPage.right().tasks.size() + secondPage.right().tasks.size(), 7);
    EXPECT_FALSE(secondPage.right().hasMore);

    const auto statuses = await(desktop.locator.get<GetTaskStatusesUseCase>()->call());
    ASSERT_TRUE(statuses.isRight());
    QList<qint64> positions;
    for (const auto& s : statuses.right()) positions << s.position;
    EXPECT_EQ(positions, (QList<qint64>{1, 2, 3, 4, 5, 6}));
    // Index 4 is the status at position 5, since positions start at 1 and the list was just
    // checked to be in order. The isDone check stops a rearranged sample from closing the task
    // with the wrong status.
    const TaskStatusEntity doneStatus = statuses.right()[4];
    EXPECT_TRUE(doneStatus.isDone());

    // The spaces and the lower case are deliberate input: the search must still find exactly one
    // user, sso-demo-2.
    const auto lee = await(desktop.locator.get<GetUsersUseCase>()->call({1, "  moran "}));
    ASSERT_TRUE(lee.isRight());
    ASSERT_EQ(lee.right().users.size(), 1);
    EXPECT_EQ(lee.right().users.first().ssoId, "sso-demo-2");

    // The baseline has to be read before the update. It is compared with the later summary by
    // difference, so the test doesn't depend on how many tasks the sample gives the user.
    const auto before = await(desktop.locator.get<GetMyTasksSummaryUseCase>()->call());
    ASSERT_TRUE(before.isRight());
    EXPECT_GT(before.right().assigned, 0);
    EXPECT_GT(before.right().overdue, 0);

    // Closing one of the user's open tasks moves it from assigned to done.
    const TaskEntity open = firstPage.right().tasks.first();
    ASSERT_FALSE(open.isCompleted);
    // Status, priority and assignees change in one request. The list names two users, Lee's id and
    // 1, which is why two assignees are expected back.
    const auto updated = await(desktop.locator.get<UpdateTaskUseCase>()->call(
        {open.id, doneStatus.id, TaskPriorityLevel::low, QList<qint64>{lee.right().users.first().id, 1}}));
    ASSERT_TRUE(updated.isRight());
    ASSERT_TRUE(updated.right());
    EXPECT_TRUE(updated.right()->isCompleted);
    EXPECT_EQ(updated.right()->priority, "low");
    EXPECT_EQ(updated.right()->assignees.size(), 2);
    const auto after = await(desktop.locator.get<GetMyTasksSummaryUseCase>()->call());
    ASSERT_TRUE(after.isRight());
    // One task moves between the two counts: if 10 were assigned and 2 done before, it must be 9
    // and 3 now.
    EXPECT_EQ(after.right().assigned, before.right().assigned - 1);
    EXPECT_EQ(after.right().done, before.right().done + 1);

    // Name and key are given with spaces around them and the key in lower case. The created
    // project must come back as "Brand book" and "BB".
    const auto created = await(desktop.locator.get<CreateProjectUseCase>()->call(
        {" Brand book ", " bb ", "", QDate(2026, 1, 5), std::nullopt, 600, ProjectVisibility::private_}));
    ASSERT_TRUE(created.isRight());
    ASSERT_TRUE(created.right());
    EXPECT_EQ(created.right()->name, "Brand book");
    EXPECT_EQ(created.right()->key, "BB");
    // The start date returns as local midnight of the day that was sent, so no time zone shift may
    // move it to the day before or after.
    EXPECT_EQ(created.right()->startDate, common::DateTime::local(2026, 1, 5));
    // Three lists came with the sample and one was just created. Reading the list again shows that
    // the new one was kept and not just echoed.
    EXPECT_EQ(await(desktop.locator.get<GetProjectsUseCase>()->call({1})).right().count, 4);
}

// The task service's sample: three lists with their colours and icons, and
// about sixty tasks over every due period, priority and status.
TEST_F(StandinTest, TheTaskSampleCoversEveryPeriodAndRefusesADuplicateKey) {
    using namespace tms_domain;
    Device desktop;
    tms_data::initTmsDi(desktop.locator);
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());
    desktop.takeApplications();

    const auto lists = await(desktop.locator.get<GetProjectsUseCase>()->call({1}));
    ASSERT_TRUE(lists.isRight());
    ASSERT_EQ(lists.right().projects.size(), 3);
    for (const ProjectEntity& p : lists.right().projects) {
        SCOPED_TRACE(p.name.toStdString());
        EXPECT_TRUE(p.color.has_value());
        ASSERT_TRUE(p.icon.has_value());
        EXPECT_FALSE(p.icon->name.isEmpty());
    }
    // Besides the colour, this pins the order of the lists, because the third one is picked by its
    // index.
    EXPECT_EQ(lists.right().projects[2].icon->color, "#E5A100");

    QList<TaskEntity> all;
    for (const ProjectEntity& p : lists.right().projects) {
        // Pages are numbered from 1 and read until the service says that there are no more. A
        // failed page leaves the test through the ASSERT, so the loop can't go on without an
        // answer.
        for (qint64 page = 1;; ++page) {
            const auto tasks = await(desktop.locator.get<GetTasksUseCase>()->call({p.id, page}));
            ASSERT_TRUE(tasks.isRight());
            all += tasks.right().tasks;
            if (!tasks.right().hasMore) break;
        }
    }
    // A range, so that tasks can be added to or taken from the sample without touching this test
    // as long as the total stays within 55 to 65.
    EXPECT_GE(all.size(), 55);
    EXPECT_LE(all.size(), 65);
    const QDate today = QDate::currentDate();
    int overdue = 0, todayMidnight = 0, todayAtTime = 0, tomorrow = 0, later = 0, none = 0, done = 0, blocked = 0;
    QSet<QString> priorities;
    QSet<qint64> statuses;
    int assigned = 0;
    for (const TaskEntity& t : all) {
        if (t.isCompleted) ++done;
        if (t.isBlocked) ++blocked;
        if (!t.assignees.isEmpty()) ++assigned;
        if (t.priority) priorities << *t.priority;
        if (t.status) statuses << t.status->id;
        // Tasks without a due date are counted and skipped here, because the lines after this read
        // the date.
        if (!t.dueDate) {
            ++none;
            continue;
        }
        // Converted to local time before the day is taken, because today is a local date as well.
        // With a clock two hours ahead of UTC, 00:30 local is still 22:30 of the previous day in
        // UTC and would land in the wrong period.
        const QDateTime due = t.dueDate->toLocal().toQDateTime();
        // Negative for a day that has passed, 0 for today, 1 for tomorrow. A task due yesterday
        // gives -1 and counts as overdue; one due earlier today gives 0 and doesn't.
        const qint64 days = today.daysTo(due.date());
        if (days < 0) ++overdue;
        // Tasks due today are counted at two exact times, 00:00 and 14:30. One at another time of
        // today would fall into neither count.
        if (days == 0 && due.time() == QTime(0, 0)) ++todayMidnight;
        if (days == 0 && due.time() == QTime(14, 30)) ++todayAtTime;
        if (days == 1) ++tomorrow;
        if (days > 1) ++later;
    }
    for (int count : {overdue, todayMidnight, todayAtTime, tomorrow, later, none, done}) EXPECT_GT(count, 0);
    EXPECT_EQ(blocked, 1);
    // More than half of the tasks need an assignee. The division drops the remainder: of 61 tasks,
    // 61 / 2 is 30, so at least 31 must have one.
    EXPECT_GT(assigned, all.size() / 2);
    // Compared as whole sets, so a missing priority fails the test and so does a fifth, unexpected
    // one.
    EXPECT_EQ(priorities, (QSet<QString>{"urgent", "high", "normal", "low"}));
    EXPECT_GE(statuses.size(), 5);

    // A second list with a key the organisation has is refused.
    const auto duplicate = await(desktop.locator.get<CreateProjectUseCase>()->call(
        {QStringLiteral("Another launch"), QStringLiteral("spr"), QString(), std::nullopt, std::nullopt, std::nullopt,
         ProjectVisibility::public_}));
    ASSERT_TRUE(duplicate.isLeft());
    EXPECT_EQ(duplicate.left()->as<common::ServerFailure>()->statusCode(), 400);
}

// The call history end to end: signed in, the chat application's token in the
// session, every page read through the registered "callDio" client.
TEST_F(StandinTest, TheCallHistoryPagesTheSampleCallsAndFiltersTheMissedOnes) {
    using namespace call_domain;
    Device desktop;
    call_data::initCallDi(desktop.locator);
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());

    // Without the chat application's token the service refuses.
    const auto refused = desktop.run<GetCallsUseCase>(GetCallsUseCaseParams{});
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);

    // The token is put into the session by hand. takeApplications waits for the organisation's
    // applications, which come with the profile sync, and this test doesn't run one.
    desktop.locator.get<common::AuthSession>()->setApps(
        {{QStringLiteral("chat"), standin::StandinServices::appToken(QStringLiteral("chat"), 1)}});
    QList<CallEntity> all;
    std::optional<QString> cursor;
    int pages = 0;
    // The first round has no cursor and asks for the newest calls; each later round passes on the
    // cursor of the page before. With 25 calls and at most 20 on a page, two pages are the least
    // it can take. The limit ends the loop after ten pages even if the service kept handing out
    // cursors.
    do {
        const auto page = desktop.run<GetCallsUseCase>(GetCallsUseCaseParams{.cursor = cursor});
        ASSERT_TRUE(page.isRight());
        EXPECT_LE(page.right().calls.size(), 20);
        all += page.right().calls;
        cursor = page.right().nextCursor;
    } while (cursor && ++pages < 10);
    ASSERT_EQ(all.size(), 25);

    const CallEntity huddle = all.first();
    EXPECT_EQ(huddle.mode, CallMode::huddle);
    EXPECT_TRUE(huddle.isLive());
    ASSERT_EQ(huddle.participants.size(), 2);
    // The signed-in user has left the huddle and the other participant is still in it, which is
    // how it can be live without the user being part of it.
    for (const auto& p : huddle.participants)
        EXPECT_EQ(p.state, p.user.ssoId == "sso-demo-1" ? CallParticipantState::left : CallParticipantState::joined)
            << p.user.ssoId.toStdString();
    // The sample user is in no call when they sign in.
    EXPECT_EQ(huddle.myState, CallParticipantState::left);

    const auto count = [&](const std::function<bool(const CallEntity&)>& kind) {
        return std::count_if(all.begin(), all.end(), kind);
    };
    // A call may lack a starter, so that is checked before the id is read. Such a call counts as
    // not started by the user.
    const auto byMe = [](const CallEntity& c) { return c.startedBy && c.startedBy->ssoId == "sso-demo-1"; };
    // Time spent in the call separates one that was really held from one the user never took part
    // in, which also ends but leaves mySeconds at 0.
    EXPECT_GT(count([&](const CallEntity& c) { return byMe(c) && c.status == CallStatus::ended && c.mySeconds > 0; }),
              0)
        << "outgoing";
    EXPECT_GT(count([&](const CallEntity& c) { return !byMe(c) && c.status == CallStatus::ended && c.mySeconds > 0; }),
              0)
        << "incoming";
    EXPECT_GT(
        count([](const CallEntity& c) { return c.myState == CallParticipantState::missed && !c.startedWithVideo; }), 0)
        << "missed audio";
    EXPECT_GT(
        count([](const CallEntity& c) { return c.myState == CallParticipantState::missed && c.startedWithVideo; }), 0)
        << "missed video";
    EXPECT_GT(count([](const CallEntity& c) { return c.myState == CallParticipantState::declined; }), 0) << "declined";
    // Here the call as a whole has the status missed, because nobody took a call that the user
    // started. The missed calls counted above are told by the user's own state instead.
    EXPECT_GT(count([&](const CallEntity& c) { return byMe(c) && c.status == CallStatus::missed; }), 0) << "unanswered";
    // Newest first, with equal times allowed. Starting at 1 keeps the look back at i - 1 inside
    // the list.
    for (int i = 1; i < all.size(); ++i) EXPECT_FALSE(all[i].createdAt->isAfter(*all[i - 1].createdAt));
    // Every call belongs to a conversation of the chat service: the huddle to
    // the group, the others to the sample users' direct conversation.
    const auto conversations = services.chat().conversationIdsByTitle(1, "sso-demo-1", services.users());
    ASSERT_FALSE(conversations.value("Launch crew").isEmpty());
    ASSERT_FALSE(conversations.value("Lee Moran").isEmpty());
    EXPECT_EQ(huddle.conversationId, conversations.value("Launch crew"));
    // Starts at 1 to leave out the huddle, which belongs to the group.
    for (int i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].conversationId, conversations.value("Lee Moran"));

    const auto missed = desktop.run<GetCallsUseCase>(GetCallsUseCaseParams{.missed = true});
    ASSERT_TRUE(missed.isRight());
    // The filtered answer is compared with a count over the complete history read above, so both a
    // missed call left out and one too many would show. That holds because the filtered list has
    // no next cursor and is therefore complete.
    EXPECT_EQ(missed.right().calls.size(),
              count([](const CallEntity& c) { return c.myState == CallParticipantState::missed; }));
    EXPECT_FALSE(missed.right().nextCursor);
    for (const auto& c : missed.right().calls) EXPECT_EQ(c.myState, CallParticipantState::missed);
}

// Starting and joining: a room on the SFU stand-in with a token it accepts
// (HS256 over the header and claims with its secret) and the call's key; a
// conversation whose call runs is joined instead; a companion must be in the
// call; leaving ends a call that nobody is left in.
TEST_F(StandinTest, CallsStartAndJoinInRoomsOfTheSfuStandIn) {
    using namespace call_domain;
    Device desktop;
    call_data::initCallDi(desktop.locator);
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    desktop.locator.get<common::AuthSession>()->setApps(
        {{QStringLiteral("chat"), standin::StandinServices::appToken(QStringLiteral("chat"), 1)}});
    // The id is looked up on the server's side by the title the signed-in user sees. The assertion
    // after it keeps an unknown title from being sent on as an empty id.
    const QString direct = services.chat().conversationIdsByTitle(1, "sso-demo-1", services.users()).value("Lee Moran");
    ASSERT_FALSE(direct.isEmpty());

    const auto started = desktop.run<StartCallUseCase>(StartCallUseCaseParams{direct, true});
    ASSERT_TRUE(started.isRight());
    const CallSessionEntity session = started.right();
    // Gives the test the address, key and secret to check the session against, so none of them is
    // repeated here as a literal.
    const auto rooms = standin::CallService::Rooms::fromEnvironment();
    EXPECT_EQ(session.liveKit.url, rooms.url);
    EXPECT_GE(session.liveKit.e2eeKey.size(), 16);
    EXPECT_EQ(session.call.status, CallStatus::active);
    EXPECT_TRUE(session.call.startedWithVideo);
    // A JSON Web Token is three base64url parts joined by dots: header, claims and signature.
    const QStringList parts = session.liveKit.token.split(u'.');
    ASSERT_EQ(parts.size(), 3);
    // The signature covers the first two parts exactly as they were sent, including the dot, so
    // they are joined again and not re-encoded. Tokens use the URL alphabet without trailing "=",
    // and any other form would never equal the third part.
    const QByteArray signature = QMessageAuthenticationCode::hash((parts[0] + u'.' + parts[1]).toLatin1(),
                                                                  rooms.secret.toUtf8(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    EXPECT_EQ(parts[2].toLatin1(), signature);
    const auto claims =
        common::Json::parse(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding).toStdString());
    EXPECT_EQ(claims["sub"], "sso-demo-1");
    EXPECT_EQ(claims["iss"], rooms.key.toStdString());
    // The room is named after the call's id, so everyone who gets a token for this call ends up in
    // the same room.
    EXPECT_EQ(claims["video"]["room"], session.call.id.toStdString());
    EXPECT_TRUE(claims["video"]["roomJoin"].get<bool>());

    // The conversation's call runs: a second start is refused with that call.
    const auto again = desktop.run<StartCallUseCase>(StartCallUseCaseParams{direct, false});
    ASSERT_TRUE(again.isLeft());
    // Only this failure type carries the running call. The cast gives null for any other failure,
    // which is why the pointer is asserted before call() is used.
    const auto* active = dynamic_cast<const CallAlreadyActiveFailure*>(again.left().get());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->call().id, session.call.id);

    const auto companion =
        desktop.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = session.call.id, .companion = true});
    ASSERT_TRUE(companion.isRight());  // the caller is in the call
    // Both sessions must carry the same key, since media encrypted with one key can't be read with
    // another.
    EXPECT_EQ(companion.right().liveKit.e2eeKey, session.liveKit.e2eeKey);
    EXPECT_TRUE(desktop.run<InviteToCallUseCase>(InviteToCallUseCaseParams{session.call.id, {"sso-demo-2"}}).isRight());
    EXPECT_TRUE(
        desktop.run<SetCallTranscriptionUseCase>(SetCallTranscriptionUseCaseParams{session.call.id, true}).isRight());
    // sso-demo-2 was invited but never joined, so the caller is the last one in the call. Inviting
    // and transcribing come before this line because the call has ended after it.
    EXPECT_TRUE(desktop.run<LeaveCallUseCase>(session.call.id).isRight());
    const auto ended = desktop.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = session.call.id});
    ASSERT_TRUE(ended.isLeft());
    // A call that has ended is told apart by its code, which lets the program react differently
    // than to an ordinary failure.
    EXPECT_EQ(callFailureCode(ended.left()), QStringLiteral("call_not_live"));
    const auto unknown = desktop.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = QStringLiteral("no-such-call")});
    ASSERT_TRUE(unknown.isLeft());
}

TEST_F(StandinTest, TheAgentServiceServesAgentsProvidersVoiceSessionsAndCardPauses) {
    using namespace squad_domain;
    Device desktop;
    // Awaited, so that the feature's store is set up before any of its use cases is fetched. It
    // lies in the device's temporary folder, next to the store of the core data.
    await(squad_data::initSquadDi(desktop.locator, desktop.dir.filePath(QStringLiteral("obx-squad"))));
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"northwind"}).isRight());

    // Without the application's token the service refuses.
    const auto refused = await(desktop.locator.get<SyncAgentsUseCase>()->call({}));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);
    desktop.takeApplications();

    // Collects every list the stream delivers, not just the latest, so that the wait after the
    // sync can count deliveries. Declared before the subscription, it also outlives the callback
    // that writes to it.
    QList<QList<AgentEntity>> agentLists;
    auto agentsSubscription = desktop.locator.get<StreamAgentsUseCase>()->callStream().listen(
        [&](const QList<AgentEntity>& list) { agentLists << list; });
    ASSERT_TRUE(desktop.run<SyncAgentsUseCase>(SyncAgentsParams{}).isRight());
    // The sync reports success on its own; the lists arrive through the event loop. The test waits
    // for the second delivery and checks that one.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return agentLists.size() == 2; }));
    const QList<AgentEntity> agents = agentLists.last();
    ASSERT_EQ(agents.size(), 2);
    EXPECT_EQ(agents[0].agentId, standin::AgentService::kFirstAgentId);
    EXPECT_TRUE(agents[0].voiceEnabled);
    EXPECT_EQ(agents[0].kind, "voice");
    EXPECT_TRUE(agents[0].systemPrompt);
    EXPECT_FALSE(agents[1].voiceEnabled);

    const auto ledger = desktop.run<GetAgentUseCase>(GetAgentParams{standin::AgentService::kSecondAgentId});
    ASSERT_TRUE(ledger.isRight());
    // Compares the whole entity, so fetching a single agent has to give the same fields as the
    // list does.
    EXPECT_EQ(ledger.right(), agents[1]);
    EXPECT_TRUE(desktop.run<GetAgentUseCase>(GetAgentParams{QStringLiteral("agt-nobody")}).isLeft());
    const auto defaultAgent = await(desktop.locator.get<GetDefaultAgentUseCase>()->call());
    // Two separate conditions: the call succeeded, and there is a default agent at all. The second
    // is needed before the result is dereferenced.
    ASSERT_TRUE(defaultAgent.isRight() && defaultAgent.right());
    EXPECT_EQ(defaultAgent.right()->agent, agents[0]);

    QList<ProviderEntity> providers;
    auto providersSubscription = desktop.locator.get<StreamProvidersUseCase>()->callStream().listen(
        [&](const QList<ProviderEntity>& list) { providers = list; });
    ASSERT_TRUE(await(desktop.locator.get<SyncProvidersUseCase>()->call()).isRight());
    // Providers and their models don't have to arrive together, so the wait goes on until the
    // first has two models and the second one. The size is tested first, which keeps the indexes
    // inside the list while it is still short.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return providers.size() == 2 && providers[0].models.size() == 2 && providers[1].models.size() == 1; }));
    EXPECT_TRUE(providers[0].defaultValue);
    // The model syncs report back before the store can go with the device.
    await(desktop.locator.get<store::Store>(squad_data::kSquadStore)->read([](store::Transaction&) {}));

    const auto voice = desktop.run<OpenVoiceSessionUseCase>(
        OpenVoiceSessionParams{standin::AgentService::kFirstAgentId, "en", "Europe/Bucharest"});
    ASSERT_TRUE(voice.isRight());
    // Only the start is compared, because the port after it isn't fixed by this test.
    EXPECT_TRUE(voice.right().livekitUrl.startsWith("ws://127.0.0.1:"));
    EXPECT_FALSE(voice.right().token.isEmpty());
    // The second agent was listed above with voiceEnabled false. The same request that worked for
    // the first agent must therefore be refused.
    const auto noVoice = desktop.run<OpenVoiceSessionUseCase>(
        OpenVoiceSessionParams{standin::AgentService::kSecondAgentId, "en", "Europe/Bucharest"});
    ASSERT_TRUE(noVoice.isLeft());
    const auto* refusal = noVoice.left()->as<common::ServerFailure>();
    // The failure may be of another type or come without an error body. Both are ruled out before
    // the code is read from it.
    ASSERT_TRUE(refusal && refusal->errorObject());
    EXPECT_EQ((*refusal->errorObject())["code"], "voice_agent_required");

    // Three cards cover the three answers: 102 has an agent that is paused, 101 has one that is
    // answering, and 7 has none.
    const auto paused = desktop.run<GetCardPauseUseCase>(qint64(102));
    ASSERT_TRUE(paused.isRight());
    EXPECT_TRUE(paused.right().isPaused && paused.right().hasAgent);
    EXPECT_EQ(paused.right().pausedBySsoId, "sso-demo-1");
    EXPECT_TRUE(paused.right().pausedAt);
    const auto answering = desktop.run<GetCardPauseUseCase>(qint64(101));
    ASSERT_TRUE(answering.isRight());
    EXPECT_TRUE(answering.right().hasAgent && !answering.right().isPaused);
    const auto none = desktop.run<GetCardPauseUseCase>(qint64(7));
    // A card without an agent is still a successful answer. The caller learns it from hasAgent and
    // not from a failure.
    ASSERT_TRUE(none.isRight());
    EXPECT_FALSE(none.right().hasAgent);
}
