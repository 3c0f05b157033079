/*
 * Drives a MailController against a fake repository, a hand-run timer and a hand-run queue of
 * frame-end tasks, so a test decides when a reply arrives, a typing pause ends or a frame closes.
 * The repository lists its calls by kind (mailboxes, pages, updates and more): a test starts an
 * action, waits until the matching list grows, checks what was asked, then answers that entry with
 * succeed or fail. Indexes therefore count calls since the test began, and loaded() already uses
 * up mailboxes[0] and pages[0]. Where nothing should happen there is no state to wait for, so the
 * tests flush the events and check that the counts stood still.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "common/detach.h"
#include "fake_mail_repository.h"
#include "mail/pages/mail_controller.h"
#include "mail_domain/entities/mail_access_failure.h"
#include "mail_samples.h"
#include "shared/fakes/manual_timer.h"
#include "shared/framework/app_module.h"

using namespace mail;
using namespace mail_domain;
using namespace mail_fakes;
using namespace mail_samples;

namespace {

// Keeps the list order, so comparing the result checks both which rows are there and how they are
// sorted.
QList<QString> idsOf(const QList<MailMessageEntity>& list) {
    QList<QString> ids;
    for (const auto& m : list) ids << m.id;
    return ids;
}

class MailControllerTest : public MailControllerTestBase {
protected:
    // A controller registered under its tag, which starts loading the mailbox.
    MailController* start() {
        // The timer is handed over to the controller, so the fixture keeps the state behind it to
        // read and end it later. The clock stands still, and frame-end tasks are queued in
        // frameEnd instead of being run.
        auto made = std::make_unique<MailController>(
            std::make_unique<shared_fakes::ManualTimer>(timer),
            [] { return QDateTime(QDate(2024, 3, 6), QTime(9, 0)); },
            [this](QObject*, std::function<void()> task) { frameEnd.append(std::move(task)); });
        // The registry takes over the controller and the test gets a plain pointer, valid until
        // the tag is removed.
        return shared::Controllers::put(std::move(made), MailController::kTag);
    }
    // A started controller with the sample mailbox and `first` as the inbox's first page.
    MailController* loaded(const QList<MailMessageEntity>& first) {
        // Works once per test and before any other load: it waits for exactly one mailbox call and
        // one page call, and answers entry 0 of each.
        MailController* c = start();
        waitUntil([&] { return repository->mailboxes.size() == 1; });
        // The folder to load is picked from this answer, so no page call can be awaited before it.
        repository->mailboxes[0]->succeed(sampleMailbox());
        waitUntil([&] { return repository->pages.size() == 1; });
        repository->pages[0]->succeed(first);
        // Without this wait a test could go on before the page has been put in the list.
        waitUntil([&] { return !c->loading.value(); });
        return c;
    }
    // Answers every mailbox and first-page load the last change started.
    void answerReloads(const QList<MailMessageEntity>& page) {
        // The last entry must be unanswered, as an entry from an earlier load is still in the list
        // and would satisfy a plain check for emptiness. Call this after a change that reloads
        // both the list and the mailbox, or it waits for a call that does not come.
        waitUntil([&] { return !repository->pages.isEmpty() && !repository->pages.last()->answered(); });
        repository->pages.last()->succeed(page);
        waitUntil([&] { return !repository->mailboxes.isEmpty() && !repository->mailboxes.last()->answered(); });
        repository->mailboxes.last()->succeed(sampleMailbox());
    }
    // The queue is emptied before the tasks run, so a task runs once, and one that queues another
    // does not alter the list being walked; the new task waits for the next call.
    void runFrameEnd() {
        for (auto& task : std::exchange(frameEnd, {})) task();
    }

    // Shared with the controller's timer: it tells how often the timer was started and with what
    // delay, and lets a test end the pause.
    std::shared_ptr<shared_fakes::ManualTimer::State> timer = std::make_shared<shared_fakes::ManualTimer::State>();
    // Tasks the controller put off until the frame ends; they wait here until runFrameEnd().
    QList<std::function<void()>> frameEnd;
};

TEST_F(MailControllerTest, TheFirstLoadSelectsTheInboxOrElseTheFirstFolder) {
    MailController* c = start();
    EXPECT_TRUE(c->loading.value());
    waitUntil([&] { return repository->mailboxes.size() == 1; });
    MailboxEntity box = sampleMailbox();
    box.folders.removeFirst();  // no inbox
    repository->mailboxes[0]->succeed(box);
    waitUntil([&] { return repository->pages.size() == 1; });
    // With the inbox taken out, Starred is the first folder left in the sample.
    EXPECT_EQ(c->folderId.value(), "starred");
    EXPECT_EQ(repository->pages[0]->asked.folderId, "starred");
    EXPECT_EQ(repository->pages[0]->asked.position, 0);

    // A refresh keeps a folder that still exists and loads no page.
    common::detach(c->loadMailbox(), "reload");
    waitUntil([&] { return repository->mailboxes.size() == 2; });
    repository->mailboxes[1]->fail();
    // The failed refresh leaves the visible state as it was, so there is no change to wait for.
    testing_support::flushEvents();
    EXPECT_EQ(c->mailbox.value(), box);  // a later failure keeps the mailbox
    EXPECT_FALSE(c->failed.value());
    common::detach(c->loadMailbox(), "reload");
    waitUntil([&] { return repository->mailboxes.size() == 3; });
    repository->mailboxes[2]->succeed(sampleMailbox());
    testing_support::flushEvents();
    // Still the one page of the first load: refreshing the mailbox brings new folders and counts,
    // not messages.
    EXPECT_EQ(repository->pages.size(), 1);
    // This mailbox has an inbox again, yet the folder already chosen wins; the inbox is preferred
    // just when a folder has to be picked.
    EXPECT_EQ(c->folderId.value(), "starred");
}

TEST_F(MailControllerTest, AFailedFirstLoadTellsAnAccessErrorFromAnyOtherFailure) {
    // An access error and the general failed flag exclude each other. The error is found either
    // from a MailAccessFailure or from a server failure whose detail names it, as with
    // "mailSuspended"; a server failure without a detail, or another kind of failure, sets failed
    // instead.
    const struct {
        common::FailurePtr failure;
        std::optional<MailAccessError> error;
        bool failed;
    } cases[] = {
        {common::makeFailure<MailAccessFailure>(MailAccessError::noMailbox, 403), MailAccessError::noMailbox, false},
        {common::makeFailure<common::ServerFailure>(common::Json("mailSuspended"), 403), MailAccessError::mailSuspended,
         false},
        {common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), -1), std::nullopt, true},
        {common::makeFailure<common::OtherFailure>(QStringLiteral("offline")), std::nullopt, true},
    };
    for (const auto& c : cases) {
        MailController* controller = start();
        // The repository lives through all rounds, so from the second round on its list already
        // holds answered calls; the new controller's call is the last, unanswered one.
        waitUntil([&] { return !repository->mailboxes.isEmpty() && !repository->mailboxes.last()->answered(); });
        repository->mailboxes.last()->fail(c.failure);
        waitUntil([&] { return !controller->loading.value(); });
        // The cases have no names, so the failure's text tells which one broke.
        EXPECT_EQ(controller->accessError.value(), c.error) << c.failure->toString().toStdString();
        EXPECT_EQ(controller->failed.value(), c.failed) << c.failure->toString().toStdString();
        EXPECT_FALSE(controller->mailbox.value());
        shared::Controllers::remove<MailController>(MailController::kTag);
        // Carries out deletions posted with deleteLater now, as they would otherwise wait for the
        // event loop. The next round registers a new controller under the same tag.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MailControllerTest, OnlyTheLatestFirstPageIsShownAndThirtyMeansMore) {
    MailController* c = loaded(messages(29, "a"));
    // A page counts as full at 30 rows, so 29 means the folder has ended.
    EXPECT_FALSE(c->hasMore.value());
    // Folder A then folder B: whichever answers last, B's page shows.
    c->selectFolder("archive");
    c->selectFolder("sent");
    // One page from loaded() and one for each folder change: pages[1] asks for Archive, pages[2]
    // for Sent.
    waitUntil([&] { return repository->pages.size() == 3; });
    repository->pages[2]->succeed(messages(30, "b"));
    testing_support::flushEvents();
    // The older request answers last. Had it been taken, the list would have 3 rows and hasMore
    // would be false.
    repository->pages[1]->succeed(messages(3, "late"));
    testing_support::flushEvents();
    EXPECT_EQ(c->messages.size(), 30);
    EXPECT_EQ(c->messages.at(0).id, "b0");
    EXPECT_TRUE(c->hasMore.value());
    // The first load and two folder changes make 3. A reply can be told from a newer load's reply
    // by this number.
    EXPECT_EQ(c->loadGeneration(), 3);

    // A next page starts at the listed count and adds only new ids.
    common::detach(c->loadMore(), "more");
    common::detach(c->loadMore(), "more again");  // one at a time
    waitUntil([&] { return repository->pages.size() == 4; });
    testing_support::flushEvents();
    EXPECT_EQ(repository->pages.size(), 4);
    // 30 rows are listed, positions 0 to 29, so the next page begins at 30.
    EXPECT_EQ(repository->pages[3]->asked.position, 30);
    EXPECT_EQ(repository->pages[3]->asked.folderId, "sent");
    // The page holds b29, c0 and c1. As b29 is already listed, 30 + 2 = 32 rows result, and a page
    // this short also ends the folder.
    QList<MailMessageEntity> next = messages(2, "c");
    next.prepend(message("b29"));
    repository->pages[3]->succeed(next);
    waitUntil([&] { return !c->loadingMore.value(); });
    EXPECT_EQ(c->messages.size(), 32);
    EXPECT_FALSE(c->hasMore.value());

    // A next page that comes after a folder change is dropped.
    c->selectFolder("inbox");
    waitUntil([&] { return repository->pages.size() == 5; });
    repository->pages[4]->succeed(messages(30, "d"));
    waitUntil([&] { return !c->loading.value(); });
    common::detach(c->loadMore(), "more");
    waitUntil([&] { return repository->pages.size() == 6; });
    c->selectFolder("archive");
    waitUntil([&] { return repository->pages.size() == 7; });
    // Had these rows been taken, the list would hold 60, mixing a page of the inbox into a list
    // that is about to show Archive.
    repository->pages[5]->succeed(messages(30, "stale"));
    testing_support::flushEvents();
    EXPECT_TRUE(c->loadingMore.value());  // until the newer first page ends
    // The old folder's rows stay listed while the new folder loads.
    EXPECT_EQ(idsOf(c->messages.value()), idsOf(messages(30, "d")));
    // When the new folder's first page fails the list is emptied, so the inbox rows don't remain
    // under Archive.
    repository->pages[6]->fail();
    waitUntil([&] { return !c->loading.value(); });
    EXPECT_FALSE(c->loadingMore.value());
    EXPECT_TRUE(c->messages.isEmpty());
    EXPECT_FALSE(c->hasMore.value());
}

// What the list is told of each change, and the repeats a page drops: rows
// of earlier pages, and rows put in the list without the controller.
TEST_F(MailControllerTest, APageOrAFlagIsToldAsWhatChangedAndRepeatsOfAnyListedRowAreDropped) {
    using Kind = MailMessagesChange::Kind;
    MailController* c = loaded(messages(30, "a"));
    EXPECT_EQ(c->messagesChange().kind, Kind::replaced);
    // Added straight to the list, past the controller, so the recorded change still describes the
    // first page.
    c->messages.add(message("x"));
    EXPECT_EQ(c->messagesChange().kind, Kind::replaced);

    common::detach(c->loadMore(), "more");
    waitUntil([&] { return repository->pages.size() == 2; });
    // The position is the count of listed rows whoever added them: 30 from the page and x make 31.
    EXPECT_EQ(repository->pages[1]->asked.position, 31);
    // a29 came with the first page, x was added by hand and the second c0 repeats a row of this
    // same page. What remains is c0 and c1.
    repository->pages[1]->succeed({message("a29"), message("x"), message("c0"), message("c0"), message("c1")});
    waitUntil([&] { return !c->loadingMore.value(); });
    EXPECT_EQ(idsOf(c->messages.value()).mid(29), (QList<QString>{"a29", "x", "c0", "c1"}));
    MailMessagesChange change = c->messagesChange();
    EXPECT_EQ(change.kind, Kind::appended);
    // Index of the first new row: 31 rows were listed before, so c0 is at 31 and c1 at 32.
    EXPECT_EQ(change.from, 31);

    // A star confirmed: its row alone, as it is now.
    common::detach(c->toggleStar(c->messages.at(31)), "star");
    waitUntil([&] { return repository->updates.size() == 1; });
    repository->updates[0]->succeed(starred(message("c0")));
    waitUntil([&] { return c->messages.at(31).isStarred; });
    // The change is a copy, so it has to be fetched again after the star.
    change = c->messagesChange();
    EXPECT_EQ(change.kind, Kind::updated);
    ASSERT_EQ(change.messages.size(), 1);
    EXPECT_EQ(change.messages[0].id, "c0");
    EXPECT_TRUE(change.messages[0].isStarred);
    // 31 rows plus c0 and c1; the star replaced a row and added none.
    EXPECT_EQ(c->messages.size(), 33);
}

TEST_F(MailControllerTest, TypingReloadsOnceAfterThePauseWithTheTextAsTyped) {
    MailController* c = loaded(messages(3));
    c->search("i");
    c->search("in");
    c->search("inv ");
    // Each change of the text starts the timer anew, so the pause counts from the last key.
    EXPECT_EQ(timer->starts, 3);
    EXPECT_EQ(timer->delay, std::chrono::milliseconds(300));
    EXPECT_EQ(repository->pages.size(), 1);
    // The query is set at once and keeps its trailing blank; only the load waits for the pause.
    EXPECT_EQ(c->query.value(), "inv ");
    EXPECT_TRUE(c->isSearching());
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return repository->pages.size() == 2; });
    EXPECT_EQ(repository->pages[1]->asked.query, "inv ");
    // No pause is left to end, so one burst of typing gives one load.
    EXPECT_FALSE(timer->end());

    // Blanks only: not searching, but still a reload with the blanks.
    c->search("   ");
    EXPECT_FALSE(c->isSearching());
    ASSERT_TRUE(timer->end());
    waitUntil([&] { return repository->pages.size() == 3; });
    EXPECT_EQ(repository->pages[2]->asked.query, "   ");

    // A filter reloads at once and counts as searching.
    c->setFilter(MailFilter{}.copyWith(std::nullopt, true));
    waitUntil([&] { return repository->pages.size() == 4; });
    EXPECT_TRUE(repository->pages[3]->asked.filter.withAttachments);
    // The query is still blank, so it is the filter that makes this a search.
    EXPECT_TRUE(c->isSearching());
}

TEST_F(MailControllerTest, FoldersAndTagsSelectAndNarrowTheList) {
    QList<MailMessageEntity> page = messages(3);
    page[1].tags = {"urgent"};
    MailController* c = loaded(page);
    // Checked so that choosing a tag has something to clear: m0 lacks the tag and would stay
    // checked while hidden.
    c->toggleChecked(page[0]);
    c->selectTag("urgent");
    EXPECT_EQ(idsOf(c->shownMessages()), (QList<QString>{"m1"}));
    EXPECT_TRUE(c->checkedIds.value().isEmpty());
    EXPECT_EQ(c->tagOf("urgent")->name, "Urgent");
    EXPECT_FALSE(c->tagOf("nothere"));
    // Choosing the chosen tag again takes it off and shows the whole list.
    c->selectTag("urgent");
    EXPECT_FALSE(c->tagId.value());
    EXPECT_EQ(c->shownMessages().size(), 3);
    EXPECT_EQ(repository->pages.size(), 1);  // tags never call the server

    c->selectFolder("inbox");  // the same folder without a tag: nothing
    EXPECT_EQ(repository->pages.size(), 1);
    c->selectTag("finance");
    c->selectFolder("inbox");  // with a tag: clears it and reloads
    // The tag goes at once, before the reload is answered.
    EXPECT_FALSE(c->tagId.value());
    waitUntil([&] { return repository->pages.size() == 2; });
    EXPECT_EQ(c->folder()->name, "Inbox");
    EXPECT_EQ(c->idOf(MailFolderKind::archive), "archive");
}

TEST_F(MailControllerTest, OpeningExpandsTheLastTheOpenedAndTheUnreadAndDropsStaleThreads) {
    // Only A is unread, so opening it asks for a read mark while opening B does not. That keeps
    // the count of updates at one throughout this test.
    const MailMessageEntity a = unread(message("a"));
    const MailMessageEntity b = message("b");
    MailController* c = loaded({a, b});
    common::detach(c->open(a), "open a");
    EXPECT_EQ(c->openMessage.value()->id, "a");
    // The opened message shows alone and expanded until its thread arrives.
    EXPECT_EQ(c->expandedIds.value(), (QList<QString>{"a"}));
    EXPECT_TRUE(c->threadLoading.value());
    waitUntil([&] { return repository->threads.size() == 1 && repository->updates.size() == 1; });
    EXPECT_EQ(repository->threads[0]->asked, "Ta");
    EXPECT_EQ(repository->updates[0]->asked.isRead, true);  // read on open

    // B opens before A's thread arrives: A's reply changes nothing.
    common::detach(c->open(b), "open b");
    waitUntil([&] { return repository->threads.size() == 2; });
    // Two threads are now on their way. The reply counts only if it belongs to the message that is
    // open, so this one leaves B loading.
    repository->threads[0]->succeed({message("x"), a});
    testing_support::flushEvents();
    EXPECT_EQ(c->openMessage.value()->id, "b");
    EXPECT_EQ(c->thread.value(), (QList<MailMessageEntity>{b}));
    EXPECT_TRUE(c->threadLoading.value());

    // B's thread of three with another unread one.
    const MailMessageEntity first = unread(message("b1"));
    const MailMessageEntity last = message("b3");
    repository->threads[1]->succeed({first, b, last});
    waitUntil([&] { return !c->threadLoading.value(); });
    // The order is part of the check: first the last message of the thread, then the opened one,
    // then the unread one, although the thread itself runs b1, b, b3.
    EXPECT_EQ(c->expandedIds.value(), (QList<QString>{"b3", "b", "b1"}));
    EXPECT_EQ(c->thread.size(), 3);
    c->toggleExpanded(last);
    EXPECT_EQ(c->expandedIds.value(), (QList<QString>{"b", "b1"}));

    // The read mark of A arrives later: the list row turns read.
    repository->updates[0]->succeed(a.copyWith(std::nullopt, true));
    // A read mark is applied to the list even though its message is no longer the open one; only
    // the thread reply was dropped.
    waitUntil([&] { return c->messages.at(0).isRead; });

    // A message without a thread is read whole; a reload without it closes the reader.
    MailMessageEntity lone = message("lone");
    // Without a thread id there is no thread to ask for, so the controller fetches the message
    // itself.
    lone.threadId.reset();
    common::detach(c->open(lone), "open lone");
    waitUntil([&] { return repository->wholeMessages.size() == 1; });
    MailMessageEntity whole = lone;
    whole.body = "All of it";
    // The reply says unread, yet the reader must show the message as read, since it is open.
    whole.isRead = false;
    repository->wholeMessages[0]->succeed(whole);
    waitUntil([&] { return !c->threadLoading.value(); });
    EXPECT_EQ(c->openMessage.value()->body, "All of it");
    EXPECT_TRUE(c->openMessage.value()->isRead);
    // The open message is looked up in the new page; lone is not among its rows, so the reader
    // closes.
    common::detach(c->loadMessages(), "reload");
    waitUntil([&] { return repository->pages.size() == 2; });
    repository->pages[1]->succeed({a});
    waitUntil([&] { return !c->openMessage.value(); });
    EXPECT_FALSE(c->thread.isEmpty());  // the thread list stays as it was
}

TEST_F(MailControllerTest, StarsAndReadMarksShowAfterTheServerConfirms) {
    const MailMessageEntity m = message("m");
    MailController* c = loaded({m, message("n")});
    common::detach(c->toggleStar(m), "star");
    waitUntil([&] { return repository->updates.size() == 1; });
    EXPECT_EQ(repository->updates[0]->asked.isStarred, true);
    EXPECT_FALSE(repository->updates[0]->asked.isRead);
    // The star is shown when the server confirms it, so a refusal has nothing to undo.
    EXPECT_FALSE(c->messages.at(0).isStarred);
    repository->updates[0]->succeed(starred(m));
    waitUntil([&] { return c->messages.at(0).isStarred; });
    waitUntil([&] { return repository->mailboxes.size() == 2; });  // the counts, not the list
    EXPECT_EQ(repository->pages.size(), 1);

    // A refused read mark changes nothing.
    common::detach(c->toggleRead(c->messages.at(1)), "read");
    waitUntil([&] { return repository->updates.size() == 2; });
    EXPECT_EQ(repository->updates[1]->asked.isRead, false);
    repository->updates[1]->fail();
    testing_support::flushEvents();
    EXPECT_TRUE(c->messages.at(1).isRead);

    // Unstarred in Starred: the row goes.
    c->selectFolder("starred");
    waitUntil([&] { return repository->pages.size() == 2; });
    repository->pages[1]->succeed({starred(m)});
    waitUntil([&] { return !c->loading.value(); });
    // The row no longer belongs in Starred once the star is gone, so the confirmation removes it
    // instead of redrawing it.
    common::detach(c->toggleStar(c->messages.at(0)), "unstar");
    waitUntil([&] { return repository->updates.size() == 3; });
    repository->updates[2]->succeed(m);
    waitUntil([&] { return c->messages.isEmpty(); });
}

TEST_F(MailControllerTest, ADropLeavesTheListAtOnceAndCountsTheRefusedMoves) {
    const QList<MailMessageEntity> page = messages(4);
    MailController* c = loaded(page);
    // The sample messages are read, so opening one asks for no read mark and updates[0] is the
    // first move.
    common::detach(c->open(page[1]), "open");
    c->toggleChecked(page[1]);
    c->toggleChecked(page[3]);
    std::optional<int> refused;
    // The coroutine gets all it needs as parameters, which are copied into its frame. Captures
    // would live in the lambda object, which is gone at the end of this statement while the
    // coroutine is still waiting. The pointer target has to outlive the coroutine, so the test
    // waits for the result before it ends.
    [](MailController* c, QList<MailMessageEntity> dropped, std::optional<int>* out) -> QCoro::Task<> {
        *out = co_await c->moveMessages(dropped, "archive");
    }(c, {page[1], page[2]}, &refused);
    EXPECT_EQ(idsOf(c->messages.value()), (QList<QString>{"m0", "m3"}));  // before any server call
    EXPECT_FALSE(c->openMessage.value());
    // The moved m1 loses its check; m3 was not part of the drop and keeps its own.
    EXPECT_EQ(c->checkedIds.value(), (QList<QString>{"m3"}));
    waitUntil([&] { return repository->updates.size() == 1; });
    EXPECT_EQ(repository->updates[0]->asked.id, "m1");
    EXPECT_EQ(repository->updates[0]->asked.folderId, "archive");
    // A refused move does not stop the ones after it: m2 is still sent.
    repository->updates[0]->fail();
    waitUntil([&] { return repository->updates.size() == 2; });  // one after the other
    EXPECT_EQ(repository->updates[1]->asked.id, "m2");
    repository->updates[1]->succeed(page[2]);
    // m0, m1 and m3: the server still has m1 here, as its move was refused, and the reload puts it
    // back in the list.
    answerReloads(page.mid(0, 2) + page.mid(3));  // the refused one is back
    waitUntil([&] { return refused.has_value(); });
    // m1 was refused and m2 accepted, so the count is 1.
    EXPECT_EQ(*refused, 1);
    EXPECT_EQ(idsOf(c->messages.value()), (QList<QString>{"m0", "m1", "m3"}));

    // Starred: only the unstarred ones go to the server; the checks empty.
    std::optional<int> stars;
    [](MailController* c, QList<MailMessageEntity> dropped, std::optional<int>* out) -> QCoro::Task<> {
        *out = co_await c->starMessages(dropped);
    }(c, {starred(page[0]), page[3]}, &stars);
    waitUntil([&] { return repository->updates.size() == 3; });
    EXPECT_EQ(repository->updates[2]->asked.id, "m3");
    repository->updates[2]->fail();
    waitUntil([&] { return stars.has_value(); });
    EXPECT_EQ(*stars, 1);
    // The checks empty even though the one star asked for was refused.
    EXPECT_TRUE(c->checkedIds.value().isEmpty());
    // m0 was passed as already starred, so no call was made for it.
    EXPECT_EQ(repository->updates.size(), 3);
}

TEST_F(MailControllerTest, BulkChangesGoOneByOneAndEndWithAReload) {
    QList<MailMessageEntity> page = messages(3);
    page[2] = unread(page[2]);
    MailController* c = loaded(page);
    // Check all, then again: none.
    c->toggleCheckAll();
    EXPECT_EQ(c->checkedIds.value(), (QList<QString>{"m0", "m1", "m2"}));
    c->toggleCheckAll();
    EXPECT_TRUE(c->checkedIds.value().isEmpty());
    // Some checked (one not shown): exactly the shown ones.
    c->checkedIds.set({"gone", "m1"});
    c->toggleCheckAll();
    EXPECT_EQ(c->checkedIds.value(), (QList<QString>{"m0", "m1", "m2"}));

    // Read toggle: one of the checked is unread, so all become read.
    c->checkedIds.set({"m2", "m0"});
    common::detach(c->readChecked(), "read checked");
    waitUntil([&] { return repository->updates.size() == 1; });
    EXPECT_EQ(repository->updates[0]->asked.id, "m0");  // in list order
    EXPECT_EQ(repository->updates[0]->asked.isRead, true);
    // The refusal of m0 is passed over and m2 still follows.
    repository->updates[0]->fail();
    waitUntil([&] { return repository->updates.size() == 2; });
    EXPECT_EQ(repository->updates[1]->asked.id, "m2");
    repository->updates[1]->succeed(page[2]);
    answerReloads(messages(3));
    waitUntil([&] { return c->checkedIds.value().isEmpty(); });

    // Both read: both become unread.
    c->checkedIds.set({"m0", "m1"});
    common::detach(c->readChecked(), "unread checked");
    waitUntil([&] { return repository->updates.size() == 3; });
    EXPECT_EQ(repository->updates[2]->asked.isRead, false);
    repository->updates[2]->succeed(page[0]);
    waitUntil([&] { return repository->updates.size() == 4; });
    repository->updates[3]->succeed(page[1]);
    answerReloads(messages(3));

    // Moving the checked ones, the open one among them, closes the reader; they stay until the reload.
    common::detach(c->open(c->messages.at(1)), "open");
    c->checkedIds.set({"m1", "m0"});
    common::detach(c->moveCheckedTo(MailFolderKind::trash), "delete checked");
    waitUntil([&] { return repository->updates.size() == 5; });
    EXPECT_EQ(repository->updates[4]->asked.id, "m1");  // in the order checked
    EXPECT_EQ(repository->updates[4]->asked.folderId, "trash");
    // Unlike a drop, which takes the rows out at once, this leaves them listed until the reload
    // answers.
    EXPECT_EQ(c->messages.size(), 3);
    repository->updates[4]->succeed(page[1]);
    waitUntil([&] { return repository->updates.size() == 6; });
    repository->updates[5]->succeed(page[0]);
    answerReloads({page[2]});
    waitUntil([&] { return c->messages.size() == 1; });
    EXPECT_FALSE(c->openMessage.value());
    EXPECT_TRUE(c->checkedIds.value().isEmpty());

    // Mark all read: not in Scheduled.
    common::detach(c->markAllRead(), "mark all");
    waitUntil([&] { return repository->folderReads.size() == 1; });
    EXPECT_EQ(repository->folderReads[0]->asked, "inbox");
    repository->folderReads[0]->succeed(common::unit);
    answerReloads({});
    // Scheduled is now the chosen folder, where marking all as read makes no call; the count below
    // stays at the one from the inbox.
    c->selectFolder("scheduled");
    common::detach(c->markAllRead(), "mark scheduled");
    testing_support::flushEvents();
    EXPECT_EQ(repository->folderReads.size(), 1);
}

TEST_F(MailControllerTest, MovingOneMessageClosesItAndAMissingFolderDoesNothing) {
    const QList<MailMessageEntity> page = messages(2);
    MailController* c = loaded(page);
    common::detach(c->open(page[0]), "open");
    c->toggleChecked(page[0]);
    common::detach(c->moveTo(page[0], MailFolderKind::archive), "archive");
    waitUntil([&] { return repository->updates.size() == 1; });
    EXPECT_EQ(repository->updates[0]->asked.folderId, "archive");
    repository->updates[0]->fail();  // handled as a success
    answerReloads({page[1]});
    waitUntil([&] { return !c->openMessage.value(); });
    EXPECT_TRUE(c->checkedIds.value().isEmpty());

    // A move looks up its target by kind in the mailbox held by the controller, so taking Spam out
    // there leaves no id to move to.
    MailboxEntity box = sampleMailbox();
    box.folders.removeIf([](const MailFolderEntity& f) { return f.kind == MailFolderKind::spam; });
    c->mailbox.set(box);
    common::detach(c->moveTo(page[1], MailFolderKind::spam), "spam");
    testing_support::flushEvents();
    // Still the archive move alone; the move to Spam was dropped before any call.
    EXPECT_EQ(repository->updates.size(), 1);
}

TEST_F(MailControllerTest, RepliesFollowTheReplyRules) {
    // Several prefixes in mixed case, one of them "aw", must all go before the new one is put in
    // front: "Re: Budget", not "Re: RE: Fwd: aw: Budget".
    MailMessageEntity m = message("m", "RE: Fwd: aw: Budget");
    m.from = person("A", "a@x.test");
    // My own address is among the recipients and must not appear in a reply to all.
    m.to = {kMe, person("B", "b@x.test")};
    m.cc = {person("C", "c@x.test"), person("A again", "A@X.test")};
    // A draft without a kind is expected to act as a plain reply.
    const struct {
        std::optional<MailReplyKind> kind;
        MailMessageEntity answered;
        QString subject;
        QList<QString> to;
        QList<QString> cc;
    } cases[] = {
        {MailReplyKind::reply, m, "Re: Budget", {"a@x.test"}, {}},
        {MailReplyKind::replyAll, m, "Re: Budget", {"a@x.test"}, {"b@x.test", "c@x.test"}},
        {MailReplyKind::forward, m, "Fwd: Budget", {}, {}},
        {std::nullopt,
         [] {
             // An empty subject still gets its prefix, so the result is "Re: " with the blank at
             // the end.
             MailMessageEntity blank = message("e");
             blank.subject.clear();
             return blank;
         }(),
         "Re: ",
         {"lee@quorvel.test"},
         {}},
        {MailReplyKind::replyAll,
         [&] {
             // Answering all on a message of my own goes to the people it was sent to, not back to
             // me. D is in both lists and stays in the first; with me left out too, no copies
             // remain.
             MailMessageEntity own = m;
             own.from = person("Me", "ME@quorvel.test");
             own.to = {person("B", "b@x.test"), person("D", "d@x.test")};
             own.cc = {person("D", "D@x.test"), kMe};
             return own;
         }(),
         "Re: Budget",
         {"b@x.test", "d@x.test"},
         {}},
    };
    for (const auto& c : cases) {
        MailDraft draft({c.kind, kMe.email, c.answered});
        QList<QString> to, cc;
        for (const auto& a : draft.to) to << a.email;
        for (const auto& a : draft.cc) cc << a.email;
        EXPECT_EQ(draft.subject()->text(), c.subject);
        EXPECT_EQ(to, c.to) << c.subject.toStdString();
        EXPECT_EQ(cc, c.cc) << c.subject.toStdString();
        // The copies row is shown from the start just when there is someone in it.
        EXPECT_EQ(draft.showCc, !c.cc.isEmpty());
        EXPECT_TRUE(draft.body()->text().isEmpty());
    }
    // A blank before the colon and a missing one after it are both accepted. Stripping stops at
    // the first word that is no prefix, so the later "re:" stays.
    EXPECT_EQ(MailDraft::bare("Fw : Re:Plan re: later"), "Plan re: later");

    // Answers: the same id, or the same conversation; none without one.
    MailDraft reply({MailReplyKind::reply, kMe.email, m});
    MailMessageEntity sameThread = message("other");
    // Another id but the same thread, so the match must come from the conversation.
    sameThread.threadId = m.threadId;
    EXPECT_TRUE(reply.answers(m));
    EXPECT_TRUE(reply.answers(sameThread));
    EXPECT_FALSE(reply.answers(message("z")));
    MailMessageEntity loneA = message("la"), loneB = message("lb");
    loneA.threadId.reset();
    loneB.threadId.reset();
    // Both thread ids are missing. Two missing ids must not count as equal, or any two lone
    // messages would seem to be one conversation.
    EXPECT_FALSE(MailDraft({MailReplyKind::reply, {}, loneA}).answers(loneB));
    EXPECT_FALSE(MailDraft().answers(m));
}

TEST_F(MailControllerTest, ANewDraftOutlivesItsComposerAndDroppedDraftsGoAfterTheFrame) {
    MailController* c = loaded(messages(2));
    c->startCompose();
    // Held by the test so that the draft can still be asked about after the controller lets it go.
    const MailDraftPtr fresh = c->draft.value();
    ASSERT_TRUE(fresh);
    fresh->body()->setText("Typed text");
    c->closeCompose();
    EXPECT_FALSE(c->draft.value());
    c->startCompose();
    // The very same draft comes back, not a copy of its text.
    EXPECT_EQ(c->draft.value(), fresh);
    EXPECT_EQ(c->draft.value()->body()->text(), "Typed text");

    // A reply replaces the shown new draft, which stays stored.
    c->startCompose(MailReplyKind::reply, c->messages.at(0));
    const MailDraftPtr reply = c->draft.value();
    EXPECT_NE(reply, fresh);
    EXPECT_FALSE(fresh->isDisposed());
    // Opening another conversation closes the reply, released after the frame.
    common::detach(c->open(c->messages.at(1)), "open");
    EXPECT_FALSE(c->draft.value());
    EXPECT_FALSE(reply->isDisposed());
    // Widgets may still use the draft's documents until the frame ends, so closing only queues the
    // release.
    EXPECT_TRUE(reply->body());
    runFrameEnd();
    EXPECT_TRUE(reply->isDisposed());

    // A reply inside the open conversation stays when it opens again.
    c->startCompose(MailReplyKind::reply, c->messages.at(1));
    common::detach(c->open(c->messages.at(1)), "open again");
    EXPECT_TRUE(c->draft.value());

    // Discarding the new draft forgets it.
    c->startCompose();
    c->discardCompose();
    // The stored draft is forgotten at once, while its release waits for the end of the frame.
    EXPECT_FALSE(c->newDraft);
    EXPECT_FALSE(fresh->isDisposed());
    runFrameEnd();
    EXPECT_TRUE(fresh->isDisposed());
    // With nothing stored, a new empty draft is made instead of bringing back the typed text.
    c->startCompose();
    EXPECT_TRUE(c->draft.value()->body()->text().isEmpty());

    // The end releases what is left at once.
    const MailDraftPtr last = c->draft.value();
    shared::Controllers::remove<MailController>(MailController::kTag);
    // No frame end is run here: removing the controller must not leave the release to a queued
    // task.
    EXPECT_TRUE(last->isDisposed());
}

TEST_F(MailControllerTest, SendingPassesBlindCopiesAndTheAnsweredMessageAndReloadsSent) {
    const MailMessageEntity m = message("m");
    MailController* c = loaded({m});
    c->startCompose(MailReplyKind::replyAll, m);
    std::optional<bool> sent;
    // The arguments run body, copies, subject, recipients, blind copies. The copies come before
    // the recipients and have the same type, so the compiler would not notice a swap.
    [](MailController* c, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await c->send("Body", {person("C", "c@x.test")}, "Re: x", {person("A", "a@x.test")},
                                {person("Hidden", "h@x.test")});
    }(c, &sent);
    waitUntil([&] { return repository->sends.size() == 1; });
    const SendAsked& asked = repository->sends[0]->asked;
    EXPECT_EQ(asked.body, "Body");
    EXPECT_EQ(asked.subject, "Re: x");
    // value(0) gives an empty address if the list is empty, so a lost recipient fails the check
    // instead of stopping the program.
    EXPECT_EQ(asked.to.value(0).email, "a@x.test");
    EXPECT_EQ(asked.cc.value(0).email, "c@x.test");
    EXPECT_EQ(asked.bcc.value(0).email, "h@x.test");
    // The id comes from the open reply draft; it is not an argument of send.
    EXPECT_EQ(asked.inReplyTo, "m");
    repository->sends[0]->succeed(m);
    waitUntil([&] { return sent.has_value(); });
    EXPECT_TRUE(*sent);
    waitUntil([&] { return repository->mailboxes.size() == 2; });
    EXPECT_EQ(repository->pages.size(), 1);  // not in Sent: only the counts

    // A forward names no answered message; in Sent the list reloads; a failure gives false.
    c->selectFolder("sent");
    waitUntil([&] { return repository->pages.size() == 2; });
    repository->pages[1]->succeed({});
    c->startCompose(MailReplyKind::forward, m);
    sent.reset();
    [](MailController* c, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await c->send("Fwd", {}, "Fwd: x", {person("A", "a@x.test")});
    }(c, &sent);
    waitUntil([&] { return repository->sends.size() == 2; });
    EXPECT_FALSE(repository->sends[1]->asked.inReplyTo);
    repository->sends[1]->succeed(m);
    waitUntil([&] { return repository->pages.size() == 3; });
    // Cleared so that the wait below cannot be met by the result of an earlier send.
    sent.reset();
    [](MailController* c, std::optional<bool>* out) -> QCoro::Task<> {
        *out = co_await c->send("x", {}, "x", {person("A", "a@x.test")});
    }(c, &sent);
    waitUntil([&] { return repository->sends.size() == 3; });
    repository->sends[2]->fail();
    waitUntil([&] { return sent.has_value(); });
    EXPECT_FALSE(*sent);
    // Sending does not close the draft itself: the forward's draft is still open after one success
    // and one failure, so the text can be sent again.
    EXPECT_TRUE(c->draft.value());
}

TEST_F(MailControllerTest, SuggestionsPutTheDirectoryFirstAndLeaveOutMeAndTheChosen) {
    // Known addresses are gathered from the sender, recipients and copies of the listed messages.
    // For "le" the name matches for three of them and the address alone for le.cc, while Other
    // does not match.
    MailMessageEntity known = message("k");
    known.from = person("Lea Known", "lea@known.test");
    known.to = {kMe, person("Leander", "leander@x.test"), person("Chosen Le", "chosen@x.test")};
    known.cc = {person("", "le.cc@x.test"), person("Other", "other@x.test")};
    MailController* c = loaded({known});
    QList<MailAddressEntity> result;
    bool done = false;
    [](MailController* c, QList<MailAddressEntity>* out, bool* done) -> QCoro::Task<> {
        *out = co_await c->suggestRecipients("  LE ", {person("x", "CHOSEN@x.test")});
        *done = true;
    }(c, &result, &done);
    waitUntil([&] { return repository->directory.size() == 1; });
    // The text is trimmed and put in lower case before the directory is asked.
    EXPECT_EQ(repository->directory[0]->asked, "le");
    repository->directory[0]->succeed({person("Dir Lee", "dir@x.test"), person("Dup", "LEA@known.test"),
                                       person("Me", "me@quorvel.test"), person("D2", "d2@x.test"),
                                       person("D3", "d3@x.test"), person("D4", "d4@x.test")});
    waitUntil([&] { return done; });
    QList<QString> emails;
    for (const auto& a : result) emails << a.email;
    EXPECT_EQ(emails, (QList<QString>{"dir@x.test", "LEA@known.test", "d2@x.test", "d3@x.test", "d4@x.test",
                                      "leander@x.test"}));
    EXPECT_EQ(result[1].name, "Dup");  // the first seen stays

    // A failed directory still gives the known addresses; an empty text calls nothing.
    done = false;
    [](MailController* c, QList<MailAddressEntity>* out, bool* done) -> QCoro::Task<> {
        *out = co_await c->suggestRecipients("le", {});
        *done = true;
    }(c, &result, &done);
    waitUntil([&] { return repository->directory.size() == 2; });
    repository->directory[1]->fail();
    waitUntil([&] { return done; });
    emails.clear();
    for (const auto& a : result) emails << a.email;
    EXPECT_EQ(emails, (QList<QString>{"lea@known.test", "leander@x.test", "chosen@x.test", "le.cc@x.test"}));
    done = false;
    [](MailController* c, QList<MailAddressEntity>* out, bool* done) -> QCoro::Task<> {
        *out = co_await c->suggestRecipients("  ", {});
        *done = true;
    }(c, &result, &done);
    waitUntil([&] { return done; });
    EXPECT_TRUE(result.isEmpty());
    // The blanks are trimmed to an empty text, which returns before the directory is asked.
    EXPECT_EQ(repository->directory.size(), 2);
}

// The signed-in user for `me`.
class SignedIn : public shared::Controller, public shared::ICurrentUserProvider {
public:
    shared::Rx<std::optional<shared::CurrentUserModel>> user;
    // Returns the observable itself, so a user set later in the test is seen by the controller at
    // its next me().
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return user; }
};

TEST_F(MailControllerTest, MeIsTheSignedInUserWithAnAddressElseTheMailbox) {
    MailController* c = loaded({});
    // No user provider is registered yet, so the address comes from the mailbox.
    EXPECT_EQ(c->me(), kMe);
    auto* signedIn = shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedIn>());
    // A reference to the registered object's field; a copy would leave the controller's user
    // unchanged.
    auto& user = static_cast<SignedIn*>(signedIn)->user;
    shared::CurrentUserModel model;
    model.firstName = " Ana";
    model.lastName = "Pop ";
    // An address of blanks counts as none, so the mailbox's address is used although a name is
    // given.
    model.email = "   ";
    user.set(model);
    EXPECT_EQ(c->me(), kMe);
    model.email = " ana@quorvel.test ";
    user.set(model);
    // Address and name are both trimmed: " Ana" and "Pop " give "Ana Pop". The entity takes the
    // address first, the reverse of person().
    EXPECT_EQ(c->me(), (MailAddressEntity{"ana@quorvel.test", "Ana Pop"}));
}

}  // namespace
