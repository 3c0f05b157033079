/*
 * Tests the tasks controller without any widgets, against a fake server whose replies, delays and
 * failures each test scripts. The controller begins loading the board as soon as it is created, so
 * replies are registered first and the tests wait until loading is false. Most actions change the
 * board at once and return a task that yields whether the server agreed, and a refusal undoes the
 * change unless a later one has replaced it. The board() helper writes the columns as one line of
 * text, so moves and order can be compared at a glance.
 */
#include <gtest/gtest.h>

#include "common/detach.h"
#include "crm/pages/tasks/crm_tasks_controller.h"
#include "crm_domain/di/crm_domain_module.h"
#include "crm_tasks_server.h"
#include "shared/framework/controller.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using namespace std::chrono_literals;
using common::DateTime;
using crm_domain::TaskEntity;
using crm_screens::CrmTasksServer;
using testing_support::await;
using testing_support::FakeReply;
using Json = common::Json;

// Noon on an ordinary day. Tests that depend on time change the fixture's clock member and leave
// this constant alone.
const DateTime kNow = DateTime::local(2026, 3, 5, 12, 0);

class CrmTasksControllerTest : public ::testing::Test {
protected:
    // The locator is shared by the whole process, so leftovers of earlier tests go first, then the
    // fake API is registered, and the domain layer is configured on top of it.
    void SetUp() override {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        api.registerIn(locator);
        crm_domain::configureCrmDomainDependencies(locator);
    }
    // The order matters: controllers go first, then pending events run while the services are
    // still registered, and only then is the locator emptied.
    void TearDown() override {
        shared::Controllers::reset();
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }
    // Answers every board request with the given JSON and returns after the first load. Extra
    // replies for other paths can be scripted afterwards, since only the board is asked for here.
    CrmTasksController* start(const Json& board = CrmTasksServer::board()) {
        api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, board));
        // The controller is owned by Controllers and stays valid until TearDown. Its clock reads
        // the fixture member at each call, so changing the member later takes effect.
        c = shared::Controllers::put(std::make_unique<CrmTasksController>([this] { return clock; }),
                                     QStringLiteral("crm_tasks_t"));
        until([&] { return !c->loading.value(); });
        return c;
    }
    // An ASSERT inside a helper leaves only the helper. After a timeout the failure is recorded,
    // but the calling test runs on.
    static void until(const std::function<bool()>& done) {
        ASSERT_TRUE(testing_support::processEventsUntil(done)) << "the awaited condition did not hold in time";
    }
    // "key: id id ...; key: ..." of the whole board.
    QString board() const {
        QStringList parts;
        for (const auto& column : c->columns.value()) {
            QStringList ids;
            for (const TaskEntity& t : column.tasks) ids << QString::number(t.id);
            parts << column.key + u':' + ids.join(u' ');
        }
        return parts.join(QStringLiteral("; "));
    }
    // A copy of the task as it is now; the id must be on the board because the result of find is
    // used unchecked.
    TaskEntity task(qint64 id) const { return c->find(id)->task; }

    CrmTasksServer api;
    CrmTasksController* c = nullptr;
    DateTime clock = kNow;
};

TEST_F(CrmTasksControllerTest, OnlyTheLatestLoadIsAppliedAndFailuresKeepWhatIsShown) {
    api.server.on("GET", "/crm/v2/tasks/board", FakeReply::empty(500));
    c = shared::Controllers::put(std::make_unique<CrmTasksController>(), QStringLiteral("crm_tasks_t"));
    until([&] { return !c->loading.value(); });
    EXPECT_TRUE(c->failed.value());  // nothing shown
    EXPECT_TRUE(c->columns.isEmpty());

    // An older, slower load answers after a newer one: it changes nothing, not even `loading`.
    Json older = CrmTasksServer::board();
    // The older board lacks column "2", so applying it by mistake would show as "1:11 12; 3:31".
    older["columns"].erase(1);
    api.server.onSequence("GET", "/crm/v2/tasks/board",
                          {FakeReply::json(200, older).after(400ms), FakeReply::json(200, CrmTasksServer::board())});
    // Both loads run at the same time: the first gets the reply held back for 400 ms, the second
    // the quick full board.
    common::detach(c->load(), QStringLiteral("first"));
    common::detach(c->load(), QStringLiteral("second"));
    // Loading ends with the newer answer although the older request is still out.
    until([&] { return !c->loading.value(); });
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(board(), "1:11 12; 2:21; 3:31");
    common::detach(c->load(), QStringLiteral("third"));  // the sequence repeats the full board
    EXPECT_TRUE(c->loading.value());
    // The condition is never true, so this simply runs events for 500 ms, long enough for the
    // reply delayed by 400 ms to arrive and be ignored.
    testing_support::processEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(board(), "1:11 12; 2:21; 3:31");
    EXPECT_FALSE(c->loading.value());

    // A failure with columns shown keeps them and does not say "failed".
    api.server.on("GET", "/crm/v2/tasks/board", FakeReply::empty(502));
    await(c->load());
    // The failed flag is only for a board with nothing to show; here the columns of the last good
    // load are still there.
    EXPECT_FALSE(c->failed.value());
    EXPECT_EQ(board(), "1:11 12; 2:21; 3:31");
    EXPECT_EQ(c->loadedCount(), 4);
}

TEST_F(CrmTasksControllerTest, PinnedTasksStayOnTheBoardOnce) {
    // The delay leaves time to pin tasks before the first board arrives.
    api.server.on("GET", "/crm/v2/tasks/board", FakeReply::json(200, CrmTasksServer::board()).after(200ms));
    c = shared::Controllers::put(std::make_unique<CrmTasksController>(), QStringLiteral("crm_tasks_t"));
    // Pinned before the board answers: a column of its own at once.
    TaskEntity away;
    away.id = 90;
    away.title = QStringLiteral("Away");
    // The status becomes the column: id 7 gives the key "7" and the name gives its label.
    away.status = crm_domain::TaskLabelEntity{7, QStringLiteral("Parked"), QStringLiteral("parked"), std::nullopt};
    c->pin(away);
    EXPECT_EQ(board(), "7:90");
    // A task without a status goes to the column with the key "unspecified" and an empty label.
    TaskEntity loose;
    loose.id = 91;
    c->pin(loose);
    // Only the id is set. The loaded board already has 21, so its place in column "2" counts and
    // the pinned one adds nothing.
    TaskEntity known;
    known.id = 21;
    c->pin(known);
    until([&] { return !c->loading.value(); });
    // The board lacks 90 and 91: appended under their status, 21 is not placed twice.
    EXPECT_EQ(board(), "1:11 12; 2:21; 3:31; 7:90; unspecified:91");
    EXPECT_EQ(c->columns.value()[3].label, "Parked");
    EXPECT_EQ(c->columns.value()[4].label, "");
    QStringList statuses;
    for (const auto& s : c->statuses()) statuses << s.key;
    // The column for tasks without a status is not a status one could choose, so it is missing
    // from this list.
    EXPECT_EQ(statuses, (QStringList{"1", "2", "3", "7"}));
    // A pinned task of a column the board has heads it.
    TaskEntity first;
    first.id = 95;
    first.status = crm_domain::TaskLabelEntity{2, QStringLiteral("Doing"), std::nullopt, std::nullopt};
    c->pin(first);
    EXPECT_EQ(board(), "1:11 12; 2:95 21; 3:31; 7:90; unspecified:91");
}

TEST_F(CrmTasksControllerTest, AStatusChangeMovesAtOnceAndARefusalPutsItOnTopOfItsColumn) {
    start();
    // The answer comes after 100 ms, which leaves time to see the move before it, and has a
    // changed title to show that the saved record is taken over.
    api.server.on(
        "PATCH", "/crm/tasks/12",
        FakeReply::json(200, Json{{"id", 12}, {"title", "Plan (saved)"}, {"status", {{"id", 2}, {"name", "Doing"}}}})
            .after(100ms));
    // The call is started but not awaited yet, so the next checks see the board before the server
    // has answered.
    auto moving = c->setStatus(12, QStringLiteral("2"));
    EXPECT_EQ(board(), "1:11; 2:12 21; 3:31");  // at once, at the top
    EXPECT_EQ(task(12).status->name, "Doing");
    EXPECT_TRUE(await(std::move(moving)));
    // The column key is text, but the request carries the status id as a number.
    EXPECT_EQ(api.patches(12).last().json(), (Json{{"status", 2}}));
    EXPECT_EQ(task(12).title, "Plan (saved)");

    // Its own column: nothing sent.
    EXPECT_TRUE(await(c->setStatus(12, QStringLiteral("2"))));
    EXPECT_EQ(api.patches(12).size(), 1);
    // Not on the board: true, nothing sent.
    EXPECT_TRUE(await(c->setStatus(404, QStringLiteral("2"))));

    // Done keeps a completion time or takes the clock's; anywhere else clears it.
    api.server.on("PATCH", "/crm/tasks/21", FakeReply::empty(204));
    EXPECT_TRUE(await(c->setStatus(21, QStringLiteral("3"))));
    // The task had no completion time, so it gets the one of the injected clock.
    EXPECT_EQ(task(21).completedAt, kNow);
    EXPECT_TRUE(await(c->setStatus(21, QStringLiteral("1"))));
    EXPECT_FALSE(task(21).completedAt);

    // Refused: back at the top of the column it came from, with its completion time.
    api.server.on("PATCH", "/crm/tasks/31", FakeReply::json(400, Json{{"status", Json::array({"Locked."})}}));
    const DateTime filed = DateTime::local(2026, 3, 1, 9, 0);
    // Gives the finished task a known completion time directly in the controller, so that the
    // refused move below has something to restore.
    c->updateTask(31, [&](TaskEntity t) {
        t.completedAt = filed;
        return t;
    });
    EXPECT_FALSE(await(c->setStatus(31, QStringLiteral("1"))));
    // Task 21 heads the first column because it was moved there just before. Task 31 was put above
    // it for a moment and is back in column "3".
    EXPECT_EQ(board(), "1:21 11; 2:12; 3:31");
    EXPECT_EQ(task(31).completedAt, filed);
    EXPECT_EQ(task(31).status->id, 3);
}

TEST_F(CrmTasksControllerTest, AnUnspecifiedColumnSendsANullStatus) {
    Json b = CrmTasksServer::board();
    // The column is empty but present, which is what makes it a possible target for the move.
    b["columns"].push_back(CrmTasksServer::column("unspecified", "No status", Json::array()));
    start(b);
    api.server.on("PATCH", "/crm/tasks/11", FakeReply::empty(204));
    EXPECT_TRUE(await(c->setStatus(11, QStringLiteral("unspecified"))));
    // Compared as raw text because the null has to be written out; a body without the field would
    // not say that the status is removed.
    EXPECT_EQ(api.patches(11)[0].body, R"({"status":null})");
    EXPECT_FALSE(task(11).status);
    EXPECT_EQ(board(), "1:12; 2:21; 3:31; unspecified:11");
}

TEST_F(CrmTasksControllerTest, ALateRefusalDoesNotUndoALaterChangeOfTheSameField) {
    start();
    // The first move fails slowly, the second succeeds at once: the card stays where the second put it.
    api.server.onSequence("PATCH", "/crm/tasks/11",
                          {FakeReply::empty(500).after(300ms), FakeReply::json(200, Json{{"detail", "ok"}})});
    // Neither call is awaited before the next starts, so both requests are out when the second
    // change replaces the first.
    auto first = c->setStatus(11, QStringLiteral("2"));
    auto second = c->setStatus(11, QStringLiteral("3"));
    // The quick success is awaited first and the slow failure after it, so the refusal arrives
    // when the card is already in column "3".
    EXPECT_TRUE(await(std::move(second)));
    EXPECT_FALSE(await(std::move(first)));
    // Undoing the first move blindly would have put 11 back into column "1".
    EXPECT_EQ(board(), "1:12; 2:21; 3:11 31");

    // The same for the priority; a lone refusal still puts the old one back.
    const crm_domain::TaskLabelEntity high{3, QStringLiteral("High"), std::nullopt, std::nullopt};
    const crm_domain::TaskLabelEntity low{1, QStringLiteral("Low"), std::nullopt, std::nullopt};
    // Three replies for three requests: the slow failure, the quick success, and the refusal that
    // comes alone at the end.
    api.server.onSequence("PATCH", "/crm/tasks/12",
                          {FakeReply::empty(500).after(300ms), FakeReply::json(200, Json{{"detail", "ok"}}),
                           FakeReply::json(400, Json{{"detail", "No."}})});
    auto slow = c->setPriority(12, high);
    auto quick = c->setPriority(12, low);
    EXPECT_TRUE(await(std::move(quick)));
    EXPECT_FALSE(await(std::move(slow)));
    // The late failure belongs to "High", which is no longer the current value, so it must not
    // touch "Low".
    EXPECT_EQ(task(12).priority, low);
    EXPECT_FALSE(await(c->setPriority(12, high)));
    // This time nothing came after the refused change, so the value before it returns, and that is
    // "Low".
    EXPECT_EQ(task(12).priority, low);
    // The one it has: nothing sent.
    const auto sent = api.patches(12).size();
    EXPECT_TRUE(await(c->setPriority(12, low)));
    EXPECT_EQ(api.patches(12).size(), sent);
    EXPECT_EQ(api.patches(12)[0].json(), (Json{{"priority", 3}}));
}

TEST_F(CrmTasksControllerTest, CompleteAndReopenAreSavedAsStatusChanges) {
    start();
    api.server.on("PATCH", "/crm/tasks/11", FakeReply::empty(204));
    // Changed after the controller was created, which shows that the time is read on completion
    // and not kept from the start.
    clock = DateTime::local(2026, 3, 5, 14, 30);
    EXPECT_TRUE(await(c->complete(11, QStringLiteral("  Called, all good "))));
    EXPECT_EQ(api.patches(11).last().json(), (Json{{"status", 3}}));
    EXPECT_EQ(board(), "1:12; 2:21; 3:11 31");
    EXPECT_EQ(task(11).completedAt, clock);
    // The note is trimmed and becomes the result. It is not part of the request, which holds the
    // status alone.
    EXPECT_EQ(task(11).completionResult, "Called, all good");
    // A blank note keeps the result; already done: nothing sent.
    EXPECT_TRUE(await(c->complete(11, QStringLiteral("   "))));
    EXPECT_EQ(task(11).completionResult, "Called, all good");
    EXPECT_EQ(api.patches(11).size(), 1);

    // Reopened: no completion time, the result stays, to the first column (not to where it came from).
    EXPECT_TRUE(await(c->setStatus(11, QStringLiteral("2"))));
    // Completed from column "2" this time, so the reopening that follows can tell the first column
    // from the previous one.
    EXPECT_TRUE(await(c->complete(11, std::nullopt)));
    EXPECT_TRUE(await(c->reopen(11)));
    EXPECT_EQ(api.patches(11).last().json(), (Json{{"status", 1}}));
    EXPECT_EQ(board(), "1:11 12; 2:21; 3:31");
    EXPECT_FALSE(task(11).completedAt);
    EXPECT_EQ(task(11).completionResult, "Called, all good");

    // Reopened before the completion's answer: the answer does not complete it again.
    api.server.onSequence(
        "PATCH", "/crm/tasks/11",
        {FakeReply::json(200, CrmTasksServer::task(11, "Call Ana", 3)).after(200ms), FakeReply::empty(204)});
    // The answer to this completion is held back for 200 ms and still says status 3, while the
    // reopening is answered at once.
    auto completing = c->complete(11, std::nullopt);
    EXPECT_TRUE(await(c->reopen(11)));
    // The completion itself was accepted, so it yields true, even though its outdated record must
    // not move the task.
    EXPECT_TRUE(await(std::move(completing)));
    EXPECT_FALSE(task(11).completedAt);
    EXPECT_EQ(c->find(11)->column.key, "1");

    // Refused: column and completion time come back, and the caller hears it.
    api.server.on("PATCH", "/crm/tasks/12", FakeReply::json(400, Json{{"detail", "Locked."}}));
    EXPECT_FALSE(await(c->complete(12, std::nullopt)));
    // Task 12 was second in its column. The refused move took it out and put it back on top, so it
    // now stands before 11.
    EXPECT_EQ(board(), "1:12 11; 2:21; 3:31");
    EXPECT_FALSE(task(12).completedAt);
    const DateTime filed = DateTime::local(2026, 3, 1, 9, 0);
    api.server.on("PATCH", "/crm/tasks/31", FakeReply::json(400, Json{{"detail", "Locked."}}));
    c->updateTask(31, [&](TaskEntity t) {
        t.completedAt = filed;
        return t;
    });
    // Reopening had already cleared the completion time, so the refusal has to restore both the
    // time and the column.
    EXPECT_FALSE(await(c->reopen(31)));
    EXPECT_EQ(task(31).completedAt, filed);
    EXPECT_EQ(c->find(31)->column.key, "3");
}

TEST_F(CrmTasksControllerTest, TheDoneColumnAndThePrioritiesFollowTheBoard) {
    // One board and the column expected to count as done; an empty value means the board has none.
    struct Case {
        const char* name;
        Json columns;
        std::optional<QString> done;
    };
    // A column coded "done" wins. Without a code the last real status is taken, so "unspecified"
    // is passed over even at the end, and alone it gives nothing.
    const Case cases[] = {
        {"coded done", CrmTasksServer::board()["columns"], QStringLiteral("3")},
        {"no code: the last status",
         Json::array({CrmTasksServer::column("1", "A", Json::array()), CrmTasksServer::column("2", "B", Json::array()),
                      CrmTasksServer::column("unspecified", "", Json::array())}),
         QStringLiteral("2")},
        {"only unspecified", Json::array({CrmTasksServer::column("unspecified", "", Json::array())}), std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        start(Json{{"columns", k.columns}});
        const auto done = c->doneColumn();
        EXPECT_EQ(done ? std::optional(done->key) : std::nullopt, k.done);
        // Each case needs a controller of its own, so the fixture is renewed by hand. The last
        // SetUp also prepares the board used after the loop.
        TearDown();
        SetUp();
    }
    Json b = CrmTasksServer::board();
    // Id 3 appears twice with different names. Priorities are merged by id, so three tasks yield
    // two entries.
    b["columns"][0]["cards"][0]["priority"] = {{"id", 3}, {"name", "High"}};
    b["columns"][0]["cards"][1]["priority"] = {{"id", 1}, {"name", "Low"}};
    b["columns"][1]["cards"][0]["priority"] = {{"id", 3}, {"name", "Urgent"}};
    start(b);
    QStringList names;
    for (const auto& p : c->priorities()) names << QString::number(p.id) + u' ' + p.name;
    EXPECT_EQ(names, (QStringList{"3 Urgent", "1 Low"}));  // first seen fixes the place, the last the label
}

TEST_F(CrmTasksControllerTest, SubtasksShowAtOnceWithAPlaceholderAndGoAgainWhenRefused) {
    Json b = CrmTasksServer::board();
    // The first task starts with two items, one of them done, and with matching progress numbers.
    b["columns"][0]["cards"][0]["checklist_items"] = Json::array(
        {{{"id", 1}, {"name", "a"}, {"is_completed", true}}, {{"id", 2}, {"name", "b"}, {"is_completed", false}}});
    b["columns"][0]["cards"][0]["checklist_progress"] = {{"completed", 1}, {"total", 2}};
    start(b);
    api.server.onSequence("POST", "/crm/tasks/11/checklist-items",
                          {FakeReply::json(201, Json{{"id", 70}, {"name", "c"}, {"is_completed", false}}).after(100ms),
                           FakeReply::json(400, Json{{"detail", "No."}})});
    auto adding = c->addChecklistItem(11, QStringLiteral("  c "));
    // An ASSERT, because the lines below read the third item by its index.
    ASSERT_EQ(task(11).checklist.size(), 3);
    // A negative id marks an item the server has not confirmed yet and keeps it apart from the
    // positive ids in the replies; 70 takes its place below.
    EXPECT_LT(task(11).checklist[2].id, 0);
    EXPECT_EQ(task(11).checklist[2].name, "c");
    EXPECT_EQ(task(11).checklistTotal, 3);
    EXPECT_TRUE(await(std::move(adding)));
    const auto sent = api.server.requestsTo(QStringLiteral("/crm/tasks/11/checklist-items"));
    // The order goes out as a string and not as a number. With two items on the list the new one
    // is third, hence 3.
    EXPECT_EQ(QString::fromStdString(sent[0].json()["order"].get<std::string>()).toDouble(), 3);
    EXPECT_EQ(task(11).checklist[2].id, 70);
    // Refused: the list and the total as before.
    EXPECT_FALSE(await(c->addChecklistItem(11, QStringLiteral("d"))));
    EXPECT_EQ(task(11).checklist.size(), 3);
    EXPECT_EQ(task(11).checklistTotal, 3);
    // Blank: nothing.
    EXPECT_TRUE(await(c->addChecklistItem(11, QStringLiteral("  "))));
    // Two requests for three calls: the accepted one and the refused one. The blank name never
    // left the controller.
    EXPECT_EQ(api.server.requestsTo(QStringLiteral("/crm/tasks/11/checklist-items")).size(), 2);

    // Ticking counts the done ones again; the total stays.
    c->toggleChecklistItem(11, 2);
    c->toggleChecklistItem(11, 70);
    // Item 1 was done from the start; ticking 2 and 70 makes all three done.
    EXPECT_EQ(task(11).checklistDone, 3);
    EXPECT_EQ(task(11).checklistTotal, 3);
}

TEST_F(CrmTasksControllerTest, TheOwnerIsSetOrTakenAwayOnlyWhenItChanges) {
    Json b = CrmTasksServer::board();
    b["columns"][0]["cards"][0]["owner"] = {{"id", "42"}, {"name", "Ana Pop"}};
    start(b);
    // Unassigning an unowned task sends nothing.
    EXPECT_TRUE(await(c->setOwner(12, std::nullopt)));
    EXPECT_TRUE(api.patches(12).isEmpty());
    // The option has the same id, 42, but a shorter name. Owners are compared by id, so this is no
    // change and nothing is sent.
    EXPECT_TRUE(await(c->setOwner(11, crm_domain::CrmFilterOptionEntity{42, QStringLiteral("Ana")})));
    EXPECT_TRUE(api.patches(11).isEmpty());
    api.server.onSequence(
        "PATCH", "/crm/tasks/11",
        {FakeReply::json(200, Json{{"detail", "ok"}}), FakeReply::json(400, Json{{"detail", "No."}})});
    EXPECT_TRUE(await(c->setOwner(11, std::nullopt)));
    // Taking the owner away needs an explicit null in the body, which is why the raw text is
    // compared.
    EXPECT_EQ(api.patches(11)[0].body, R"({"owner":null})");
    EXPECT_FALSE(task(11).owner);
    // Refused: the owner before comes back.
    EXPECT_FALSE(await(c->setOwner(11, crm_domain::CrmFilterOptionEntity{7, QStringLiteral("Lee")})));
    EXPECT_EQ(api.patches(11)[1].json(), (Json{{"owner", "7"}}));
    // The owner was removed by the accepted change before, so restoring the earlier state means no
    // owner, not the one from the board.
    EXPECT_FALSE(task(11).owner);
}

TEST_F(CrmTasksControllerTest, AReloadedTaskIsAskedForOnceAndMovesWithItsStatus) {
    start();
    Json moved = CrmTasksServer::task(11, "Call Ana (full)", 2);
    moved["checklist_items"] = Json::array({{{"id", 5}, {"name", "x"}, {"is_completed", false}}});
    // The second reply is a failure, kept for the later reload. If the two calls below sent two
    // requests, one of them would already receive it.
    api.server.onSequence("GET", "/crm/tasks/11", {FakeReply::json(200, moved).after(150ms), FakeReply::empty(500)});
    // The second call finds the task already loading and sends no request of its own, yet both can
    // be awaited.
    auto one = c->loadTask(11);
    auto two = c->loadTask(11);
    EXPECT_TRUE(c->loadingTaskIds.value().contains(11));
    await(std::move(two));
    await(std::move(one));
    EXPECT_EQ(api.server.requestsTo(QStringLiteral("/crm/tasks/11")).size(), 1);
    EXPECT_FALSE(c->loadingTaskIds.value().contains(11));
    // The full record has status 2, so the task leaves column "1" and goes to the top of column
    // "2".
    EXPECT_EQ(board(), "1:12; 2:11 21; 3:31");
    EXPECT_EQ(task(11).checklist.size(), 1);
    // A failure marks it; the task stays as it was.
    await(c->loadTask(11));
    EXPECT_TRUE(c->failedTaskIds.value().contains(11));
    EXPECT_EQ(task(11).title, "Call Ana (full)");
    // A status the board has no column for: it stays where it is.
    api.server.on("GET", "/crm/tasks/11", FakeReply::json(200, CrmTasksServer::task(11, "Elsewhere", 9)));
    await(c->loadTask(11));
    // A successful load also clears the mark left by the failure before it.
    EXPECT_FALSE(c->failedTaskIds.value().contains(11));
    // Column and status can differ: the record says 9, but the task stays in "2" because no column
    // could take it.
    EXPECT_EQ(c->find(11)->column.key, "2");
    EXPECT_EQ(task(11).status->id, 9);
}

TEST_F(CrmTasksControllerTest, PostponingCountsCalendarDaysAcrossAClockChange) {
    // Local times depend on the zone of the process, so it has to be switched before any of the
    // dates below are made.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    start();
    // The clocks went forward at 03:00 on 30 March 2025 (a 23-hour day).
    clock = DateTime::local(2025, 3, 29, 20, 0);
    // The deadline before, the days to add and the expected local time; an empty deadline starts
    // from the end of the current day.
    struct Case {
        const char* name;
        std::optional<DateTime> from;
        int days;
        DateTime to;
    };
    // The clock says 29 March, so a task without a deadline counts from 23:59 that day and one day
    // more gives 30 March 23:59. In each case the time of day stays the same, whatever the number
    // of hours between.
    const Case cases[] = {
        {"no deadline: from 23:59 today", std::nullopt, 1, DateTime::local(2025, 3, 30, 23, 59)},
        {"23:59 across the short day", DateTime::local(2025, 3, 29, 23, 59), 1, DateTime::local(2025, 3, 30, 23, 59)},
        // 71 hours on the clock, three calendar days at the same time.
        {"three days", DateTime::local(2025, 3, 28, 10, 0), 3, DateTime::local(2025, 3, 31, 10, 0)},
        {"a week", DateTime::local(2025, 3, 26, 0, 30), 7, DateTime::local(2025, 4, 2, 0, 30)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Sets the starting point anew, also to none, so that no case builds on the result of the
        // one before.
        c->setDeadline(11, k.from);
        c->postpone(11, k.days, QStringLiteral(" later "));
        EXPECT_EQ(task(11).deadline->toLocal().toQDateTime(), k.to.toQDateTime());
        EXPECT_EQ(task(11).comment, "later");
    }
    // Confirms that the zone is in force: 3 × 24 − 1 = 71 hours. Adding 72 hours instead of three
    // days would end at 11:00.
    EXPECT_EQ(DateTime::local(2025, 3, 31, 10, 0).differenceInMicroseconds(DateTime::local(2025, 3, 28, 10, 0)),
              71LL * 3600 * DateTime::kMicrosPerSecond);
    c->postpone(11, 3, QStringLiteral(" "));
    c->postpone(11, 3, std::nullopt);
    // The last case left 2 April 00:30, and two further postponements of three days lead to 5 and
    // then 8 April.
    EXPECT_EQ(task(11).deadline->toLocal().toQDateTime(), DateTime::local(2025, 4, 8, 0, 30).toQDateTime());
    EXPECT_EQ(task(11).comment, "later");  // blank notes keep it
}

TEST_F(CrmTasksControllerTest, CommentsStayHereNewestFirst) {
    start();
    c->addComment(11, QStringLiteral("  first "));
    // A later clock gives the second comment its own time, which the check on shown[0] relies on.
    clock = kNow.addSeconds(60);
    c->addComment(11, QStringLiteral("second"));
    c->addComment(11, QStringLiteral(" \n "));
    c->addComment(404, QStringLiteral("off the board"));
    const auto shown = c->commentsOf(11);
    // The blank text was dropped, so two of the three calls for task 11 count.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], (CrmTaskComment{QStringLiteral("second"), kNow.addSeconds(60)}));
    EXPECT_EQ(shown[1].text, "first");
    // Comments are stored by task id and don't need the task to be on the board.
    EXPECT_EQ(c->commentsOf(404).size(), 1);
    EXPECT_TRUE(c->commentsOf(12).isEmpty());
    // The count in the task is the one from the server and is not raised by comments written here.
    EXPECT_EQ(task(11).commentsCount, 0);
    EXPECT_TRUE(api.server.requests().size() == 1);  // the board alone
}

}  // namespace
}  // namespace crm
