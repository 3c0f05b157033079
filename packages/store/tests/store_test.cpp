/*
 * Tests the store through typed boxes and hand-made transactions: ids, optional values, queries,
 * removals, reopening, watches and what becomes of operations that cannot finish. A test starts on
 * a fresh store in its own temporary folder, so assigned ids begin at 1 and expected results can
 * be written as plain ids. Work runs on another thread and its answers come back through the event
 * loop, so tests either await an operation or process events until a condition holds. The last
 * tests close the store, or end the loop, while an operation is under way.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "store/box.h"
#include "store/store_error.h"
#include "testing/await.h"

using namespace store;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Has a set-or-unset field for text, number and flag beside plain ones, so that tests can tell
// "unset" from "empty". Comparing whole notes covers the id too.
struct Note {
    qint64 id = 0;
    QString title;
    std::optional<QString> tag;
    bool done = false;
    std::optional<qint64> rank;
    std::optional<bool> pinned;
    bool operator==(const Note&) const = default;
};

const EntitySchema<Note>& noteSchema() {
    static const EntitySchema<Note> schema(
        QStringLiteral("Note"), QStringLiteral("id"), &Note::id, IdAssignment::Store,
        {property(QStringLiteral("title"), &Note::title), property(QStringLiteral("tag"), &Note::tag),
         property(QStringLiteral("done"), &Note::done), property(QStringLiteral("rank"), &Note::rank),
         property(QStringLiteral("pinned"), &Note::pinned)});
    return schema;
}

struct Member {
    qint64 memberId = 0;
    QString name;
    bool operator==(const Member&) const = default;
};

const EntitySchema<Member>& memberSchema() {
    // The id comes from the caller, not the store, so 0 is no valid id here. The names given are
    // those the error text quotes.
    static const EntitySchema<Member> schema(QStringLiteral("Member"), QStringLiteral("memberId"), &Member::memberId,
                                             IdAssignment::Fixed, {property(QStringLiteral("name"), &Member::name)});
    return schema;
}

// The same box as Note as an older program version wrote it: fewer properties.
struct OldNote {
    qint64 id = 0;
    QString title;
};
const EntitySchema<OldNote>& oldNoteSchema() {
    // Uses the box and id names of noteSchema, so both schemas work on the same table.
    static const EntitySchema<OldNote> schema(QStringLiteral("Note"), QStringLiteral("id"), &OldNote::id,
                                              IdAssignment::Store,
                                              {property(QStringLiteral("title"), &OldNote::title)});
    return schema;
}

// Leaves the id at 0, so that putting the note makes a new row. Arguments left out stay unset, not
// empty.
Note note(QString title, std::optional<QString> tag = std::nullopt, std::optional<qint64> rank = std::nullopt) {
    Note n;
    n.title = std::move(title);
    n.tag = std::move(tag);
    n.rank = rank;
    return n;
}

// How an operation ended, for operations the test does not await.
struct Ending {
    // Shared between the test and the running operation, so that either may finish first.
    bool ended = false;
    QString storeError;
    bool programEnding = false;
};

// Takes both arguments by value, as the coroutine goes on after its caller has returned. The two
// expected kinds of error are recorded; another kind would leave `ended` false, and a test waiting
// for it would fail.
template <class T>
QCoro::Task<> recordEnding(QCoro::Task<T> operation, std::shared_ptr<Ending> ending) {
    try {
        co_await std::move(operation);
    } catch (const StoreError& error) {
        ending->storeError = error.message();
    } catch (const common::ProgramEndingError&) {
        ending->programEnding = true;
    }
    // Set last, so that whoever sees it true finds the error fields already filled.
    ending->ended = true;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_store = await(Store::open(m_dir.filePath(QStringLiteral("obx-test"))));
    }
    void reopen() {
        // Let go first: with the assignment alone, the second open would run while the old store
        // was still held.
        m_store.reset();
        m_store = await(Store::open(m_dir.filePath(QStringLiteral("obx-test"))));
    }
    Box<Note> notes() { return Box<Note>(m_store, noteSchema()); }
    Box<Member> members() { return Box<Member>(m_store, memberSchema()); }

    // Comes before m_store so that the fixture drops the store before the folder is deleted.
    QTemporaryDir m_dir;
    std::shared_ptr<Store> m_store;
};

TEST_F(StoreTest, StoreAssignedIdsAreHandedOutAndWrittenBackAndPutReplacesById) {
    auto box = notes();
    EXPECT_EQ(await(box.put(note("a"))), 1);
    EXPECT_EQ(await(box.put(note("b"))), 2);

    const QList<Note> written = await(m_store->write([](Transaction& tx) {
        QList<Note> batch{note("c"), note("d")};
        // Writes the new ids into the notes of the batch, which is why a list is built and
        // returned rather than passed as a temporary.
        tx.putMany(noteSchema(), batch);
        return batch;
    }));
    EXPECT_EQ(written[0].id, 3);
    EXPECT_EQ(written[1].id, 4);

    Note replaced = note("b2", QStringLiteral("x"), 5);
    // An id that exists makes this a replacement: the count below stays at 4.
    replaced.id = 2;
    EXPECT_EQ(await(box.put(replaced)), 2);
    EXPECT_EQ(await(box.get(2)), replaced);
    EXPECT_EQ(await(box.count()), 4);
    // A missing row is no error but an empty optional.
    EXPECT_EQ(await(box.get(99)), std::nullopt);
}

TEST_F(StoreTest, UnsetOptionalsReadBackAsNoneAndPlainFieldsAsTheirEmptyValue) {
    auto box = notes();
    Note n;
    // Set to false, which must not be confused with unset when read back.
    n.pinned = false;
    const qint64 id = await(box.put(n));
    const Note back = *await(box.get(id));
    EXPECT_EQ(back.title, QString());
    EXPECT_EQ(back.tag, std::nullopt);
    EXPECT_EQ(back.rank, std::nullopt);
    EXPECT_EQ(back.pinned, std::optional<bool>(false));
    EXPECT_FALSE(back.done);

    // The tag is set to an empty text, in contrast to the unset tag of the first note.
    Note texts = note(QStringLiteral("Grüße, 名前"), QString());
    const Note textsBack = *await(box.get(await(box.put(texts))));
    EXPECT_EQ(textsBack.title, QStringLiteral("Grüße, 名前"));
    EXPECT_EQ(textsBack.tag, std::optional<QString>(QString()));
}

TEST_F(StoreTest, AFixedIdOfZeroFailsTheWholeBatch) {
    auto box = members();
    // The first use makes the table; a failure then must not lose it for later.
    EXPECT_THROW(await(box.put(Member{0, QStringLiteral("first")})), StoreError);
    // The failed put above was the first use of this box, and the next one still has to work.
    EXPECT_EQ(await(box.put(Member{7, QStringLiteral("seven")})), 7);
    try {
        // Member 8 comes first and is fine by itself, so the failure arrives after a row has been
        // written.
        await(box.putMany({Member{8, QStringLiteral("eight")}, Member{0, QStringLiteral("none")}}));
        FAIL() << "a fixed id of 0 must fail";
    } catch (const StoreError& error) {
        // The 9 in the text is the id that would follow 8, put just before in the same batch.
        EXPECT_EQ(error.message(),
                  QStringLiteral("Field Member.memberId is read-only (final or getter-only) and it was declared to be "
                                 "self-assigned. However, the currently inserted object (.memberId=0) doesn't match "
                                 "the inserted ID (ID 9). You must assign an ID before calling [box.put()]."));
    }
    const QList<Member> all = await(box.getAll());
    // Member 8 was undone along with the batch; member 7, from an earlier put, stays.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].memberId, 7);
}

TEST_F(StoreTest, AnErrorInsideAWriteUndoesEverythingItWrote) {
    auto box = notes();
    await(box.put(note("kept")));
    // Adds a row and then empties the box, so the undo has to take back both an insert and a
    // removal. The error thrown inside reaches the caller that awaits the write.
    EXPECT_THROW(await(m_store->write([](Transaction& tx) {
                     Note n = note("lost");
                     tx.put(noteSchema(), n);
                     tx.removeAll(noteSchema().spec());
                     throw StoreError(QStringLiteral("stop"));
                 })),
                 StoreError);
    const QList<Note> all = await(box.getAll());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, QStringLiteral("kept"));
    // A transaction from read refuses to write.
    EXPECT_THROW(await(m_store->read([](Transaction& tx) {
                     Note n;
                     tx.put(noteSchema(), n);
                 })),
                 StoreError);
}

TEST_F(StoreTest, QueriesSelectOrderAndLimit) {
    auto box = notes();
    // The notes get ids 1 to 5 in this order. Note 2 has an empty tag and note 3 none; note 5 has
    // no rank.
    await(box.putMany({note("a", QStringLiteral("x"), 3), note("b", QString(), 1), note("c", std::nullopt, 2),
                       note("d", QStringLiteral("x"), 1), note("grapefruit", QStringLiteral("y"))}));

    // Rows with equal keys come in id order: by rank, notes 2 and 4 share 1, then come 3 and 1.
    // Without an order the ids decide, so "in" with 5, 2, 42 gives 2, 5. Comparing with an unset
    // value in plain SQL matches nothing, so the cases for unset and not-equal check that such
    // rows are treated as having a value of their own.
    const struct {
        const char* name;
        Query query;
        QList<qint64> ids;
    } cases[] = {
        {"equal text", Query().where(Condition::equal("tag", QStringLiteral("x"))), {1, 4}},
        {"empty text is not unset", Query().where(Condition::equal("tag", QString())), {2}},
        {"unset", Query().where(Condition::isNull("tag")), {3}},
        {"equal to unset means unset", Query().where(Condition::equal("tag", Value{})), {3}},
        {"not equal keeps unset rows", Query().where(Condition::notEqual("tag", QStringLiteral("x"))), {2, 3, 5}},
        {"two conditions",
         Query().where(Condition::equal("tag", QStringLiteral("x"))).where(Condition::less("rank", qint64(2))),
         {4}},
        {"order then id", Query().where(Condition::notNull("rank")).orderBy("rank"), {2, 4, 3, 1}},
        {"descending with limit", Query().orderBy("rank", true).limit(2), {1, 3}},
        {"offset", Query().limit(2).offset(3), {4, 5}},
        {"contains", Query().where(Condition::contains("title", QStringLiteral("fruit"))), {5}},
        {"in", Query().where(Condition::in("id", {qint64(5), qint64(2), qint64(42)})), {2, 5}},
        {"in nothing", Query().where(Condition::in("id", {})), {}},
        {"by id", Query().where(Condition::greater("id", qint64(3))), {4, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(await(box.findIds(c.query)), c.ids) << c.name;
        // The count respects the limit as well: "descending with limit" gives 2 although the box
        // holds five notes.
        EXPECT_EQ(await(box.count(c.query)), c.ids.size()) << c.name;
        QList<qint64> found;
        for (const Note& n : await(box.find(c.query))) found << n.id;
        EXPECT_EQ(found, c.ids) << c.name;
    }
    EXPECT_EQ(await(box.findFirst(Query().orderBy("title", true)))->title, QStringLiteral("grapefruit"));
    // A name that is not a property never reaches the SQL text.
    EXPECT_THROW(await(box.find(Query().where(Condition::equal("tag\" OR 1=1 --", QStringLiteral("x"))))), StoreError);
}

TEST_F(StoreTest, ATextPropertyIsReadAloneInTheQuerysOrder) {
    auto box = notes();
    await(box.putMany({note("a", QStringLiteral("x"), 3), note("b", std::nullopt, 1), note("c", QStringLiteral("x"), 2),
                       note("d", QStringLiteral("y"), 1)}));
    const auto texts = [this](Query query, QString property) {
        return await(m_store->read(
            [query, property](Transaction& tx) { return tx.texts(noteSchema().spec(), query, property); }));
    };
    // b and d share rank 1 and keep their id order, followed by c with 2 and a with 3.
    EXPECT_EQ(texts(Query().orderBy("rank"), QStringLiteral("title")), QStringList({"b", "d", "c", "a"}));
    EXPECT_EQ(texts(Query().where(Condition::equal("tag", QStringLiteral("x"))).orderBy("rank", true),
                    QStringLiteral("title")),
              QStringList({"a", "c"}));
    // An unset text reads as an empty one, in its place.
    EXPECT_EQ(texts(Query().orderBy("rank").limit(3), QStringLiteral("tag")), QStringList({"", "y", "x"}));
    EXPECT_EQ(texts(Query().where(Condition::equal("tag", QStringLiteral("none"))), QStringLiteral("title")),
              QStringList());
    // Only a text property can be read so; no other name reaches the SQL text.
    EXPECT_THROW(texts(Query(), QStringLiteral("rank")), StoreError);
    // The id is refused as well: it is a number and no text property.
    EXPECT_THROW(texts(Query(), QStringLiteral("id")), StoreError);
    EXPECT_THROW(texts(Query(), QStringLiteral("title\" FROM Note --")), StoreError);
}

TEST_F(StoreTest, RemovesByIdByListAndAll) {
    auto box = notes();
    await(box.putMany({note("a"), note("b"), note("c"), note("d")}));
    EXPECT_TRUE(await(box.remove(1)));
    // The result tells whether a row was there, so a second removal says false without failing.
    EXPECT_FALSE(await(box.remove(1)));
    // Counts the rows removed, not the ids given: 77 does not exist.
    EXPECT_EQ(await(box.removeMany({2, 3, 77})), 2);
    EXPECT_EQ(await(box.findIds()), QList<qint64>{4});
    EXPECT_EQ(await(box.removeAll()), 1);
    EXPECT_EQ(await(box.count()), 0);
    // Ids are not handed out twice.
    EXPECT_EQ(await(box.put(note("e"))), 5);
}

TEST_F(StoreTest, DataSurvivesAReopenAndNewPropertiesBecomeColumns) {
    const auto dir = m_dir.filePath(QStringLiteral("obx-old"));
    {
        // Lives in a scope of its own, so that the store and its box are gone before the folder is
        // opened again.
        auto old = await(Store::open(dir));
        Box<OldNote> box(old, oldNoteSchema());
        await(box.put(OldNote{0, QStringLiteral("from before")}));
    }
    auto reopened = await(Store::open(dir));
    Box<Note> box(reopened, noteSchema());
    // The row was written without the newer properties; the optional ones read as none.
    const Note back = *await(box.get(1));
    EXPECT_EQ(back.title, QStringLiteral("from before"));
    EXPECT_EQ(back.tag, std::nullopt);
    Note updated = back;
    updated.tag = QStringLiteral("new");
    // Puts a value under a property the old table did not have, which the next open must find
    // again.
    await(box.put(updated));

    reopened.reset();
    auto again = await(Store::open(dir));
    EXPECT_EQ(await(Box<Note>(again, noteSchema()).get(1)), updated);
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QLatin1String(Store::kFileName))));
}

TEST_F(StoreTest, OpensInFoldersWithBlanksAndNonAsciiNames) {
    // The folders in between do not exist yet in the fresh temporary folder, so opening has to
    // make them.
    const QString dir = m_dir.filePath(QStringLiteral("My Documents/Ünïcode ü/obx-super"));
    auto opened = await(Store::open(dir));
    EXPECT_EQ(opened->directory(), dir);
    Box<Note> box(opened, noteSchema());
    await(box.put(note("x")));
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QLatin1String(Store::kFileName))));
}

TEST_F(StoreTest, DiskWorkRunsOffTheCallersThread) {
    // Taken before the read, because the function passed in runs elsewhere and could not find out
    // its caller's thread by itself.
    QThread* const caller = QThread::currentThread();
    const bool elsewhere = await(m_store->read([caller](Transaction&) { return QThread::currentThread() != caller; }));
    EXPECT_TRUE(elsewhere);
}

TEST_F(StoreTest, AWatchEmitsOnListenAndAfterEveryCommitToItsBox) {
    auto box = notes();
    await(box.put(note("a", QStringLiteral("x"))));

    QList<QList<qint64>> seen;
    auto stream = box.watch(Query().where(Condition::equal("tag", QStringLiteral("x"))));
    // Meant to catch a listener called directly from within put, before control returns to the
    // caller.
    bool ranInsideWrite = false;
    auto subscription = stream.listen([&](const QList<Note>& notes) {
        QList<qint64> ids;
        for (const Note& n : notes) ids << n.id;
        seen << ids;
    });
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], QList<qint64>{1});

    // A change outside the result still emits, with the full result.
    auto put = box.put(note("b", QStringLiteral("y")));
    // Looked at after put has returned but before events are processed, so an emission by now
    // would have been made inside the call.
    ranInsideWrite = seen.size() > 1;
    // The task can be moved but not copied, hence the move.
    await(std::move(put));
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 2; }));
    EXPECT_FALSE(ranInsideWrite);
    // Note 2 has the tag "y" and stays out of the result, but the commit touched the box, so the
    // watch ran again.
    EXPECT_EQ(seen[1], QList<qint64>{1});

    await(box.put(note("c", QStringLiteral("x"))));
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[2], (QList<qint64>{1, 3}));

    // Other boxes, failed writes and removals that remove nothing do not emit.
    await(members().put(Member{1, QStringLiteral("m")}));
    // Had this undone write emitted, or the put to the other box before it, the fourth entry would
    // be {1, 3} and not the empty list checked below.
    EXPECT_THROW(await(m_store->write([](Transaction& tx) {
                     Note n = note("lost", QStringLiteral("x"));
                     tx.put(noteSchema(), n);
                     throw StoreError(QStringLiteral("stop"));
                 })),
                 StoreError);
    await(box.remove(42));
    // The first commit since the third emission that changes this box.
    await(box.removeAll());
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen[3], QList<qint64>{});
    testing_support::flushEvents();
    // A round trip through the store between two flushes gives a surplus emission time to arrive.
    await(box.count());
    testing_support::flushEvents();
    EXPECT_EQ(seen.size(), 4);

    subscription.cancel();
    // Matches the query, so an uncancelled listener would have been called.
    await(box.put(note("d", QStringLiteral("x"))));
    testing_support::flushEvents();
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(StoreTest, EveryNewListenerGetsTheCurrentResultAndAWatchOutlivesItsStreamObject) {
    auto box = notes();
    await(box.put(note("a")));
    int first = 0;
    int second = 0;
    // The stream is a temporary that is gone after this statement; the subscription alone keeps
    // the watch going.
    common::Subscription a = box.watch().listen([&](const QList<Note>&) { ++first; });
    ASSERT_TRUE(processEventsUntil([&] { return first == 1; }));
    await(box.put(note("b")));
    ASSERT_TRUE(processEventsUntil([&] { return first == 2; }));

    common::Subscription b = box.watch().listen([&](const QList<Note>& notes) { second = int(notes.size()); });
    // No commit comes after this listener joined, so the two notes it sees are the current result,
    // not a change.
    ASSERT_TRUE(processEventsUntil([&] { return second == 2; }));
}

TEST_F(StoreTest, OperationsPendingWhenTheirStoreClosesEndWithAStoreError) {
    // One write through a box, one read and one bare write transaction, since each has its own way
    // of waiting for an answer.
    const std::function<QCoro::Task<>(Box<Note>, std::shared_ptr<Ending>)> operations[] = {
        [](Box<Note> box, std::shared_ptr<Ending> ending) { return recordEnding(box.put(note("a")), ending); },
        [](Box<Note> box, std::shared_ptr<Ending> ending) { return recordEnding(box.count(), ending); },
        [](Box<Note> box, std::shared_ptr<Ending> ending) {
            return recordEnding(box.store().write([](Transaction&) {}), ending);
        },
    };
    for (const auto& operation : operations) {
        // Each round closes the store at its end, so the next needs a new one.
        reopen();
        auto ending = std::make_shared<Ending>();
        // The returned task is not kept: the coroutine runs on by itself and reports through
        // `ending`.
        operation(notes(), ending);
        // Makes sure that the operation really is pending; otherwise closing the store would prove
        // nothing.
        ASSERT_FALSE(ending->ended);
        m_store.reset();  // the last owner: the store closes with the operation pending
        ASSERT_TRUE(processEventsUntil([&] { return ending->ended; }));
        EXPECT_EQ(ending->storeError, QStringLiteral("the store closed before the operation finished"));
    }
}

// An answer resumes its caller outside the store: the caller may let the last
// owner of the store go right there, and the store closes cleanly.
TEST_F(StoreTest, ACallerMayLetTheLastOwnerOfTheStoreGoAsItsAnswerArrives) {
    await(notes().put(note("a")));
    // The store is a parameter, not a capture, so it lives in the coroutine itself and can be
    // released there.
    const auto countThenLetGo = [](std::shared_ptr<Store> store) -> QCoro::Task<qint64> {
        const qint64 count = co_await Box<Note>(store, noteSchema()).count();
        store.reset();  // the last owner: the store closes inside this resumption
        co_return count;
    };
    // The exchange leaves the fixture without a store, so the coroutine holds the last owner.
    EXPECT_EQ(await(countThenLetGo(std::exchange(m_store, nullptr))), 1);
    reopen();
    // The note is still there, so closing in the middle of an answer lost nothing.
    EXPECT_EQ(await(notes().count()), 1);
}

// Nothing answers once the program's event loop has ended: an operation still
// running then fails as every pending completion does, and its answer, when
// it comes, is dropped; the store goes on working.
TEST_F(StoreTest, AnOperationRunningWhenTheEventLoopEndsFailsAndItsLateAnswerIsDropped) {
    // Shared with the function on the store's thread, so it exists for as long as either side uses
    // it.
    auto release = std::make_shared<QSemaphore>();
    auto ending = std::make_shared<Ending>();
    recordEnding(m_store->write([release](Transaction& tx) {
        Note n = note("late");
        tx.put(noteSchema(), n);
        // Waits ten seconds at most, so that a test which stops early does not block the store's
        // thread for good.
        release->tryAcquire(1, 10'000);  // holds the store's thread until the loop has ended
    }),
                 ending);
    // Queued rather than called at once, because quit has no effect before exec has started the
    // loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    ASSERT_TRUE(processEventsUntil([&] { return ending->ended; }));
    EXPECT_TRUE(ending->programEnding);

    // Lets the held write go on and commit. The count below gives 1, so it waits for that write to
    // finish.
    release->release();
    // The write itself stands; its answer came to a caller that is gone.
    EXPECT_EQ(await(notes().count()), 1);
    // Gives the late answer a chance to be delivered before checking that the recorded ending has
    // not changed.
    testing_support::flushEvents();
    EXPECT_TRUE(ending->programEnding);
    EXPECT_TRUE(ending->storeError.isEmpty());
}

}  // namespace
