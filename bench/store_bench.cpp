// The object store beside raw SQLite on the same file system: 10,000 puts in
// one transaction, 10,000 gets by id, a query over 10,000 rows, the time
// from a commit to the watch delivering it, and the messages of one
// conversation by time out of 100,000, with and without the box's index;
// and 10,000 contacts with three groups each, put with their links in one
// transaction and read back with their groups and the groups' counts, beside
// raw SQLite on the same tables (aim: each ≤ 1.5× raw SQLite).
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "store/box.h"
#include "store/links.h"
#include "store/store.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

// Both sides use this count, so the raw and store figures compare directly. The get benchmarks
// also compare their hits with it, and the query benchmarks take the upper half, n from 5,000 to
// 9,999.
constexpr int kRows = 10'000;

// The id stays 0 until a row is stored: the schema leaves ids to the store, and the raw insert
// omits the column so that SQLite numbers the rows.
struct Row {
    qint64 id = 0;
    QString title;
    qint64 n = 0;
};

const store::EntitySchema<Row>& rowSchema() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference stays valid for the boxes and transactions that are given it.
    static const store::EntitySchema<Row> schema(
        QStringLiteral("Row"), QStringLiteral("id"), &Row::id, store::IdAssignment::Store,
        {store::property(QStringLiteral("title"), &Row::title), store::property(QStringLiteral("n"), &Row::n)});
    return schema;
}

QList<Row> rows() {
    QList<Row> out;
    out.reserve(kRows);
    // Row i has n = i, so n runs from 0 to 9,999 without gaps or repeats and a range condition on
    // it has a known number of matches.
    for (int i = 0; i < kRows; ++i) out.append(Row{0, QStringLiteral("row %1").arg(i), i});
    return out;
}

using testing_support::await;

// ---- the object store ---------------------------------------------------------

struct StoreFixture {
    // The order of these members matters: the directory must exist before the store opens in it,
    // and the box needs the open store. They are destroyed in reverse, so the directory is removed
    // last.
    QTemporaryDir dir;
    std::shared_ptr<store::Store> db = await(store::Store::open(dir.path()));
    store::Box<Row> box{db, rowSchema()};
};

void BM_StorePutMany(benchmark::State& state) {
    // Built once outside the loop, so that making 10,000 strings is not part of the figure.
    const auto data = rows();
    for (auto _ : state) {
        // Each iteration gets an empty store of its own, opened while the timer is paused. Putting
        // into one store again and again would measure a growing table instead.
        state.PauseTiming();
        StoreFixture f;
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(f.box.putMany(data)));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StoreGetById(benchmark::State& state) {
    StoreFixture f;
    // The ids come from the store's own answer rather than being assumed to run from 1, as the raw
    // counterpart does.
    const auto ids = await(f.box.putMany(rows()));
    for (auto _ : state) {
        // All the gets share one read transaction, like the BEGIN and COMMIT around the raw loop.
        // The callback may borrow ids by reference because await returns only once its result is
        // there.
        const int found = await(f.db->read([&ids](store::Transaction& tx) {
            int n = 0;
            // An id that is not found adds 0, so n ends as the number of hits and a shortfall
            // shows in the check below.
            for (qint64 id : ids) n += tx.get(rowSchema(), id).has_value();
            return n;
        }));
        if (found != kRows) state.SkipWithError("missing rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StoreQuery(benchmark::State& state) {
    StoreFixture f;
    await(f.box.putMany(rows()));
    // The bound is 5,000, which matches the 5,000 rows with n from 5,000 to 9,999. The cast gives
    // the condition the same type as the field.
    const auto query = store::Query().where(store::Condition::greaterOrEqual(QStringLiteral("n"), qint64(kRows / 2)));
    for (auto _ : state) benchmark::DoNotOptimize(await(f.box.find(query)).size());
}

void BM_StoreCommitToWatch(benchmark::State& state) {
    StoreFixture f;
    int deliveries = 0;
    // The subscription is declared after the counter, so it is destroyed before the integer that
    // its callback writes to.
    auto subscription = f.box.watch().listen([&deliveries](const QList<Row>&) { ++deliveries; });
    // The first delivery comes without any put. It is waited for here so that the loop cannot
    // mistake it for the answer to its first commit.
    testing_support::processEventsUntil([&] { return deliveries > 0; });
    for (auto _ : state) {
        // Read before the put, because the delivery may already arrive while await is running.
        // Read afterwards, the count could include it, and the wait would be for a delivery that
        // no commit causes.
        const int before = deliveries;
        // The store is kept between iterations, so each one leaves the table a row longer.
        await(f.box.put(Row{0, QStringLiteral("x"), 1}));
        testing_support::processEventsUntil([&] { return deliveries > before; });
    }
}

// The chat cache's query: one conversation's messages by time.
struct Message {
    qint64 id = 0;
    qint64 conversationId = 0;
    qint64 createdAt = 0;
    QString text;
};

// Both variants name the same entity, id and properties and differ only in the index. They do not
// meet in one database, since each benchmark run opens its own temporary directory.
const store::EntitySchema<Message>& messageSchema(bool indexed) {
    // This list is made on every call but read only on the first, when both statics below are
    // built from it, whichever variant was asked for.
    const QList<store::Property<Message>> properties{
        store::property(QStringLiteral("conversationId"), &Message::conversationId),
        store::property(QStringLiteral("createdAt"), &Message::createdAt),
        store::property(QStringLiteral("text"), &Message::text)};
    static const store::EntitySchema<Message> plain(QStringLiteral("Message"), QStringLiteral("id"), &Message::id,
                                                    store::IdAssignment::Store, properties);
    static const store::EntitySchema<Message> withIndex(
        QStringLiteral("Message"), QStringLiteral("id"), &Message::id, store::IdAssignment::Store, properties,
        {store::Index{{QStringLiteral("conversationId"), QStringLiteral("createdAt")}}});
    return indexed ? withIndex : plain;
}

// The argument picks the schema: 0 runs without the index, any other value with it. The data and
// the query are the same in both runs.
void BM_StoreConversationByTime(benchmark::State& state) {
    constexpr int kMessages = 100'000;
    constexpr int kConversations = 500;
    QTemporaryDir dir;
    auto db = await(store::Store::open(dir.path()));
    store::Box<Message> box(db, messageSchema(state.range(0) != 0));
    QList<Message> messages;
    messages.reserve(kMessages);
    // Messages go round the 500 conversations, 200 to each. 7919 shares no factor with 100,000, so
    // every createdAt is different, and neighbours are out of order: conversation 42 gets 32598,
    // 92098 and 51598 for i = 42, 542 and 1042. The query therefore has real sorting to do without
    // the index. The largest product, about 792 million, still fits an int; many more messages
    // would need a wider type.
    for (int i = 0; i < kMessages; ++i)
        messages.append(Message{0, i % kConversations, (i * 7919) % kMessages, QStringLiteral("message %1").arg(i)});
    await(box.putMany(messages));
    // The index has the same shape as this query: conversationId for the equality, then createdAt
    // for the order. With it, one conversation is a single run of entries already sorted by time.
    const auto query = store::Query()
                           .where(store::Condition::equal(QStringLiteral("conversationId"), qint64(42)))
                           .orderBy(QStringLiteral("createdAt"));
    for (auto _ : state)
        if (await(box.find(query)).size() != kMessages / kConversations) state.SkipWithError("wrong result");
    state.SetLabel(state.range(0) != 0 ? "indexed" : "no index");
}

// Contacts in groups, as the relationship store keeps them: a contact links
// its groups, a group its contacts.
constexpr int kContacts = 10'000;
// With three groups for each of 10,000 contacts there are 30,000 links each way, about 1,000
// contacts to a group.
constexpr int kGroups = 30;
constexpr int kGroupsPerContact = 3;

// Contact and Group refer to each other, so one of them has to be declared before it is defined.
struct Group;
struct Contact {
    qint64 contactId = 0;
    QString firstName;
    QString lastName;
    QString phone;
    // Links can be held as bare ids, as the generated data does, or with the linked groups
    // themselves, as a read fills them in.
    store::ToMany<Group> groups;
};
struct Group {
    qint64 groupId = 0;
    QString title;
    store::ToMany<Contact> contacts;
};

// Declared ahead because contactSchema needs its address before its definition.
const store::EntitySchema<Group>& groupSchema();

const store::EntitySchema<Contact>& contactSchema() {
    // The link takes the address of groupSchema and does not call it. A call here would lead back
    // into contactSchema while its static is still being built. Ids are Fixed, meaning that the
    // data brings its own contactId.
    static const store::EntitySchema<Contact> schema(
        QStringLiteral("Contact"), QStringLiteral("contactId"), &Contact::contactId, store::IdAssignment::Fixed,
        {store::property(QStringLiteral("firstName"), &Contact::firstName),
         store::property(QStringLiteral("lastName"), &Contact::lastName),
         store::property(QStringLiteral("phone"), &Contact::phone)},
        {}, {store::toMany(QStringLiteral("groups"), &Contact::groups, &groupSchema)});
    return schema;
}

const store::EntitySchema<Group>& groupSchema() {
    // The other direction is a link list of its own, not derived from Contact's groups, so the
    // test data has to fill both sides consistently.
    static const store::EntitySchema<Group> schema(
        QStringLiteral("Group"), QStringLiteral("groupId"), &Group::groupId, store::IdAssignment::Fixed,
        {store::property(QStringLiteral("title"), &Group::title)}, {},
        {store::toMany(QStringLiteral("contacts"), &Group::contacts, &contactSchema)});
    return schema;
}

// The groups of contact i, in order.
QList<qint64> groupIdsOf(int i) {
    QList<qint64> ids;
    // Steps of 7 round 30 groups do not repeat within three steps, so a contact never links a
    // group twice. For i = 25 the ids are 26, 3 and 10, which also shows that the order is not
    // ascending and has to be kept by the stored position.
    for (int k = 0; k < kGroupsPerContact; ++k) ids << 1 + (i + k * 7) % kGroups;
    return ids;
}

QList<Contact> contacts() {
    QList<Contact> out;
    out.reserve(kContacts);
    for (int i = 0; i < kContacts; ++i) {
        // Ids start at 1 while i starts at 0. The phone's last part is i padded to five digits, 42
        // giving 00042, so all the numbers have the same length.
        Contact c{i + 1,
                  QStringLiteral("First %1").arg(i),
                  QStringLiteral("Last %1").arg(i),
                  QStringLiteral("+4072155%1").arg(i, 5, 10, QLatin1Char('0')),
                  {}};
        // Only ids are set here; the groups themselves are put separately.
        c.groups.replace(groupIdsOf(i));
        out.append(std::move(c));
    }
    return out;
}

// The groups with their contacts, put before the contacts are.
QList<Group> groups() {
    QList<Group> out;
    // Group g lies at index g - 1, which the loop below relies on when it looks a group up by its
    // id.
    for (int g = 1; g <= kGroups; ++g) out.append(Group{g, QStringLiteral("Group %1").arg(g), {}});
    // Uses the same groupIdsOf as contacts(), so both directions agree: contact 26, made from i =
    // 25, is added to groups 26, 3 and 10. Each group gets its contacts in ascending id order.
    for (int i = 0; i < kContacts; ++i)
        for (qint64 g : groupIdsOf(i)) out[g - 1].contacts.add(i + 1);
    return out;
}

// Every contact read has its three groups and each group its count.
bool complete(const QList<Contact>& read) {
    if (read.size() != kContacts) return false;
    // The size is tested first, so first() is not reached on an empty list. Only the first group's
    // count is looked at, which is enough to tell that counts were filled in while keeping the
    // check cheap inside the timed loop.
    for (const Contact& c : read)
        if (c.groups.targets().size() != kGroupsPerContact || c.groups.targets().first().contacts.count() == 0)
            return false;
    return true;
}

void BM_StorePutContactsWithGroups(benchmark::State& state) {
    const QList<Contact> data = contacts();
    for (auto _ : state) {
        state.PauseTiming();
        StoreFixture f;
        // The groups are in place before the timer resumes, so the figure holds the contacts and
        // their own links only. The temporary box lasts until the end of the statement, after
        // await has returned.
        await(store::Box<Group>(f.db, groupSchema()).putMany(groups()));
        store::Box<Contact> box(f.db, contactSchema());
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(box.putMany(data)));
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}

void BM_StoreReadContactsWithGroups(benchmark::State& state) {
    StoreFixture f;
    await(store::Box<Group>(f.db, groupSchema()).putMany(groups()));
    store::Box<Contact> box(f.db, contactSchema());
    // Filled once before the loop, since reading leaves the data as it is and every iteration can
    // use the same store.
    await(box.putMany(contacts()));
    for (auto _ : state)
        if (!complete(await(box.getAll()))) state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * kContacts);
}

// ---- raw SQLite ---------------------------------------------------------------

struct RawFixture {
    // Declared before the connection so that the directory exists when the file is opened. The
    // destructor's body closes the connection before the directory is removed.
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    RawFixture() {
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        // With a write-ahead log and synchronous at NORMAL, a commit appends to the log and does
        // not wait for a disk sync each time; syncing is left to checkpoints.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE row (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, n INTEGER);",
                     nullptr, nullptr, nullptr);
    }
    ~RawFixture() { sqlite3_close(db); }
    void putAll(const QList<Row>& data) {
        // One transaction round all the rows. Without it each insert would commit by itself, and
        // the figure would be mostly commits.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO row (title, n) VALUES (?, ?)", -1, &st, nullptr);
        for (const Row& r : data) {
            const QByteArray title = r.title.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, because title ends with this pass
            // of the loop while the binding stays until the next one replaces it.
            sqlite3_bind_text(st, 1, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, r.n);
            sqlite3_step(st);
            // A stepped statement has to be reset before it can be bound again; the prepared
            // statement itself is reused for all rows.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement must have one integer parameter and return id, title and n in that order, as
    // the columns are read by position. No match gives an empty list.
    QList<Row> select(const char* sql, qint64 arg) {
        QList<Row> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, arg);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(Row{sqlite3_column_int64(st, 0),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                           sqlite3_column_int64(st, 2)});
        sqlite3_finalize(st);
        return out;
    }
};

void BM_RawPutMany(benchmark::State& state) {
    const auto data = rows();
    for (auto _ : state) {
        state.PauseTiming();
        RawFixture f;
        state.ResumeTiming();
        f.putAll(data);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawGetById(benchmark::State& state) {
    RawFixture f;
    f.putAll(rows());
    for (auto _ : state) {
        sqlite3_exec(f.db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Prepared once per iteration and reused for the 10,000 lookups, so parsing the SQL hardly
        // weighs on the figure.
        sqlite3_prepare_v2(f.db, "SELECT id, title, n FROM row WHERE id = ?", -1, &st, nullptr);
        int found = 0;
        // The table is new and filled by one run of inserts, so SQLite has numbered its rows from
        // 1 to 10,000.
        for (qint64 id = 1; id <= kRows; ++id) {
            sqlite3_bind_int64(st, 1, id);
            if (sqlite3_step(st) == SQLITE_ROW) {
                // The whole row is decoded, string included, so that this side also pays for
                // making the object and not just for finding it.
                Row r{sqlite3_column_int64(st, 0),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                      sqlite3_column_int64(st, 2)};
                benchmark::DoNotOptimize(r);
                ++found;
            }
            // Needed after a hit as well: the statement was stepped only once and is still on its
            // row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(f.db, "COMMIT", nullptr, nullptr, nullptr);
        if (found != kRows) state.SkipWithError("missing rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawQuery(benchmark::State& state) {
    RawFixture f;
    f.putAll(rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.select("SELECT id, title, n FROM row WHERE n >= ? ORDER BY id", kRows / 2).size());
}

// The same contacts and groups on the tables the store makes, through
// SQLite's own calls.
struct RawContactsFixture {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    RawContactsFixture() {
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        // The names are quoted because Group is an SQL keyword and the dot in Contact.groups is
        // part of a single table name. WITHOUT ROWID stores the links in primary key order, so one
        // source's links lie together, sorted by position.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE \"Contact\" (\"contactId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"firstName\" TEXT,"
                     " \"lastName\" TEXT, \"phone\" TEXT);"
                     "CREATE TABLE \"Group\" (\"groupId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"title\" TEXT);"
                     "CREATE TABLE \"Contact.groups\" (source INTEGER NOT NULL, position INTEGER NOT NULL, target"
                     " INTEGER NOT NULL, PRIMARY KEY (source, position)) WITHOUT ROWID;"
                     "CREATE TABLE \"Group.contacts\" (source INTEGER NOT NULL, position INTEGER NOT NULL, target"
                     " INTEGER NOT NULL, PRIMARY KEY (source, position)) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        // The groups and their contact links are written in the constructor, which the put
        // benchmark runs with the timer paused, just as the store's version puts its groups
        // beforehand.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* group = nullptr;
        sqlite3_stmt* link = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"Group\" VALUES (?, ?)", -1, &group, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"Group.contacts\" VALUES (?, ?, ?)", -1, &link, nullptr);
        for (const Group& g : groups()) {
            const QByteArray title = g.title.toUtf8();
            sqlite3_bind_int64(group, 1, g.groupId);
            sqlite3_bind_text(group, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_step(group);
            sqlite3_reset(group);
            // The position is the index in the list, from 0, and together with the source it forms
            // the primary key.
            for (qsizetype p = 0; p < g.contacts.targetIds().size(); ++p) {
                sqlite3_bind_int64(link, 1, g.groupId);
                sqlite3_bind_int64(link, 2, p);
                sqlite3_bind_int64(link, 3, g.contacts.targetIds()[p]);
                sqlite3_step(link);
                sqlite3_reset(link);
            }
        }
        sqlite3_finalize(group);
        sqlite3_finalize(link);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~RawContactsFixture() { sqlite3_close(db); }

    // Writes the contact rows and their own links only; the links from groups to contacts are
    // already there from the constructor.
    void putContacts(const QList<Contact>& data) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* put = nullptr;
        sqlite3_stmt* unlink = nullptr;
        sqlite3_stmt* link = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO \"Contact\" VALUES (?, ?, ?, ?)", -1, &put, nullptr);
        // Old links go before the new ones are written. Otherwise putting a contact again would
        // collide on source and position, and a list cut from three groups to two would keep its
        // old third link. On the new table used here it finds nothing to delete, but its cost is
        // still counted.
        sqlite3_prepare_v2(db, "DELETE FROM \"Contact.groups\" WHERE source = ?", -1, &unlink, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"Contact.groups\" VALUES (?, ?, ?)", -1, &link, nullptr);
        for (const Contact& c : data) {
            const QByteArray first = c.firstName.toUtf8();
            const QByteArray last = c.lastName.toUtf8();
            const QByteArray phone = c.phone.toUtf8();
            sqlite3_bind_int64(put, 1, c.contactId);
            sqlite3_bind_text(put, 2, first.constData(), int(first.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 3, last.constData(), int(last.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 4, phone.constData(), int(phone.size()), SQLITE_TRANSIENT);
            sqlite3_step(put);
            sqlite3_reset(put);
            sqlite3_bind_int64(unlink, 1, c.contactId);
            sqlite3_step(unlink);
            sqlite3_reset(unlink);
            for (qsizetype p = 0; p < c.groups.targetIds().size(); ++p) {
                sqlite3_bind_int64(link, 1, c.contactId);
                sqlite3_bind_int64(link, 2, p);
                sqlite3_bind_int64(link, 3, c.groups.targetIds()[p]);
                sqlite3_step(link);
                sqlite3_reset(link);
            }
        }
        sqlite3_finalize(put);
        sqlite3_finalize(unlink);
        sqlite3_finalize(link);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The byte count is passed along, so text containing a zero byte is not cut short. The QString
    // is a copy, which matters because SQLite's buffer is valid only until the next step.
    static QString text(sqlite3_stmt* st, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    }

    // The contacts, then all their groups in one query, then the groups'
    // counts in one query: what the store's batch read does.
    QList<Contact> readContacts() {
        // One transaction keeps the three queries on the same state of the database.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        QList<Contact> out;
        out.reserve(kContacts);
        QHash<qint64, qsizetype> index;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT \"contactId\", \"firstName\", \"lastName\", \"phone\" FROM \"Contact\" ORDER BY "
                           "\"contactId\"",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Remembers where each contact will stand in out, taken before the append: the first
            // contact read gets 0. The groups are matched to their contacts through this later.
            index.insert(sqlite3_column_int64(st, 0), out.size());
            out.append(Contact{sqlite3_column_int64(st, 0), text(st, 1), text(st, 2), text(st, 3), {}});
        }
        sqlite3_finalize(st);
        // For each contact, the group ids and the groups in two parallel lists, filled together so
        // that equal indexes mean the same group.
        QHash<qint64, QPair<QList<qint64>, QList<Group>>> linked;
        sqlite3_prepare_v2(db,
                           "SELECT l.source, t.\"groupId\", t.\"title\" FROM \"Contact.groups\" l JOIN \"Group\" t ON "
                           "t.\"groupId\" = l.target ORDER BY l.source, l.position",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The subscript creates an empty entry for a contact's first link. Rows come ordered
            // by position, so appending keeps each contact's own order, such as 26, 3, 10 for
            // contact 26.
            auto& entry = linked[sqlite3_column_int64(st, 0)];
            entry.first << sqlite3_column_int64(st, 1);
            entry.second << Group{sqlite3_column_int64(st, 1), text(st, 2), {}};
        }
        sqlite3_finalize(st);
        QHash<qint64, qint64> counts;
        // The join leaves out links whose contact does not exist, so only stored contacts are
        // counted. It gives one row per group, which is far less than loading every group's
        // contacts.
        sqlite3_prepare_v2(
            db,
            "SELECT l.source, COUNT(*) FROM \"Group.contacts\" l JOIN \"Contact\" t ON t.\"contactId\" = "
            "l.target GROUP BY l.source",
            -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) counts.insert(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // From here on it is work in memory. The counts are set before the lists are moved into
        // the contact, and linked is not used again afterwards.
        for (auto it = linked.begin(); it != linked.end(); ++it) {
            // A group without a counted link gets 0 from value(), which complete() refuses when it
            // is a contact's first group.
            for (Group& g : it->second) g.contacts.setCounted(counts.value(g.groupId));
            // The lookup relies on every link's source being among the contacts read, which holds
            // because putContacts writes both in one transaction. An unknown key would give 0, the
            // first contact.
            out[index.value(it.key())].groups.setResolved(std::move(it->first), std::move(it->second));
        }
        return out;
    }
};

void BM_RawPutContactsWithGroups(benchmark::State& state) {
    const QList<Contact> data = contacts();
    for (auto _ : state) {
        state.PauseTiming();
        // A new database for each iteration, so the contacts always go into empty tables, as in
        // the store's version.
        RawContactsFixture f;
        state.ResumeTiming();
        f.putContacts(data);
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}

void BM_RawReadContactsWithGroups(benchmark::State& state) {
    RawContactsFixture f;
    f.putContacts(contacts());
    for (auto _ : state)
        if (!complete(f.readContacts())) state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * kContacts);
}

// Each raw benchmark is registered just before its store counterpart, so the two figures stand
// together in the output. Real time is used so that time the calling thread spends waiting in
// await counts too; its CPU time would leave that out.
BENCHMARK(BM_RawPutMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StorePutMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGetById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreGetById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreCommitToWatch)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Runs twice, first without the index and then with it; the label tells the two apart.
BENCHMARK(BM_StoreConversationByTime)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawPutContactsWithGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StorePutContactsWithGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadContactsWithGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreReadContactsWithGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// QCoreApplication is enough here, as nothing in these benchmarks opens a window.
int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
