/*
 * Runs the device manager's session source against a real SQLite-backed store in a temporary
 * directory. The fixture opens the store and lays the source over it, then the tests write through
 * the source and look either at the lists its stream delivers or at the rows read back through a
 * separate box on the same store. One test breaks inserts from a second database connection to see
 * what a failed sync leaves behind. The last test goes through the service locator instead, so
 * that rows written by the fixture's source must reach the use case at the far end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QTemporaryDir>

#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/local/device_manager_locale_source.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "testing/await.h"

using namespace super_data;
using testing_support::await;

namespace {

AccountSessionBox row(const char* sessionId, bool current = false, qint64 boxId = 0) {
    AccountSessionBox box;
    box.boxId = boxId;
    box.sessionId = QString::fromLatin1(sessionId);
    box.deviceName = QStringLiteral("Device");
    box.isCurrent = current;
    return box;
}

// A row without a session id shows up as "-", so it still takes its place in the compared list
// instead of vanishing from it.
QStringList ids(const QList<AccountSessionBox>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.sessionId.value_or(QStringLiteral("-"));
    return out;
}

class DeviceSessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = await(DataModule::asyncCreateStore(m_dir.filePath(kSuperAppStoreName)));
        m_source = std::make_shared<DeviceManagerLocaleSourceImpl>(m_store);
    }
    // Declared first and therefore destroyed last: the source and the store let go of their
    // references before the directory holding the database file is deleted.
    QTemporaryDir m_dir;
    std::shared_ptr<store::Store> m_store;
    std::shared_ptr<DeviceManagerLocaleSource> m_source;

    // Makes every later insert of a session fail inside SQLite, as a full disk would.
    void breakInserts() {
        // The store's name is a directory and the database is a file inside it. A trigger is part
        // of the database schema, so one created through this second connection also applies to
        // the inserts the open store makes.
        const QString file = QDir(m_dir.filePath(kSuperAppStoreName)).filePath(QLatin1String(store::Store::kFileName));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // The store still has the file open, so creating the trigger may meet a lock; SQLite then
        // retries for up to two seconds before giving up.
        sqlite3_busy_timeout(db, 2000);
        // The result is kept and checked only after the close, because a failing ASSERT returns at
        // once and would leave the connection open.
        const int rc = sqlite3_exec(db,
                                    "CREATE TRIGGER fail_insert BEFORE INSERT ON AccountSessionBox "
                                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
};

}  // namespace

TEST_F(DeviceSessionStoreTest, SyncReplacesTheRowsAndTheWatchSeesEachCommit) {
    await(m_source->syncUserSessions({row("old")}));
    QList<QStringList> seen;
    const auto subscription = m_source->streamUserSessions().listen([&](const auto& rows) { seen << ids(rows); });
    // Each step waits for its own list before the next write. Without that, two commits could fall
    // together and the counts 1, 2, 3, 4 would no longer show that every commit is announced once.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.first(), QStringList({"old"}));

    await(m_source->syncUserSessions({row("s-1", true), row("s-2"), row("s-3")}));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.last(), QStringList({"s-1", "s-2", "s-3"}));

    await(m_source->revokeSession("s-2"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.last(), QStringList({"s-1", "s-3"}));

    await(m_source->revokeAllSessions());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 4; }));
    EXPECT_TRUE(seen.last().isEmpty());
}

TEST_F(DeviceSessionStoreTest, AFailedSyncThrowsAndKeepsTheOldRows) {
    await(m_source->syncUserSessions({row("s-1", true)}));

    breakInserts();

    // RAISE(ABORT) undoes only the failing insert, not earlier statements of the same transaction.
    // If the old rows are removed before the new ones go in, the sync has to roll that removal
    // back for "s-1" to survive.
    EXPECT_ANY_THROW(await(m_source->syncUserSessions({row("a"), row("b")})));

    store::Box<AccountSessionBox> box(m_store, AccountSessionBox::schema());
    const auto rows = await(box.getAll());
    EXPECT_EQ(ids(rows), QStringList({"s-1"}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().isCurrent);
}

TEST_F(DeviceSessionStoreTest, RevokingAnUnknownSessionChangesNothing) {
    // Two rows share the id "s-1" and the sync keeps both. Revoking "s-1" takes away one of them,
    // so the ids go from s-1, s-1, s-2 to s-1, s-2.
    await(m_source->syncUserSessions({row("s-1"), row("s-1"), row("s-2")}));

    await(m_source->revokeSession("nope"));
    await(m_source->revokeSession("s-1"));

    store::Box<AccountSessionBox> box(m_store, AccountSessionBox::schema());
    EXPECT_EQ(ids(await(box.getAll())), QStringList({"s-1", "s-2"}));
}

TEST_F(DeviceSessionStoreTest, RegistrationBuildsTheRepositoryOverTheSessionStore) {
    common::ServiceLocator locator;
    registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    // This is the very store the fixture's source writes to, which is why the row synced below
    // through m_source can arrive at a use case built by the locator.
    locator.registerSingleton<store::Store>(m_store, kSuperAppStore);
    registerDeviceManagerDependencies(locator);
    super_domain::configureDeviceManagerDomainDependencies(locator);
    await(m_source->syncUserSessions({row("s-1", true)}));

    const auto stream = locator.get<super_domain::StreamAccountSessionUseCase>();
    EXPECT_EQ(stream, locator.get<super_domain::StreamAccountSessionUseCase>());
    QList<super_domain::AccountSessionEntity> seen;
    // Kept apart from the list so that a delivery of no sessions is not mistaken for no delivery;
    // the size check then fails with a clear message instead of a timeout.
    bool delivered = false;
    const auto subscription = stream->callStream().listen([&](const auto& sessions) {
        seen = sessions;
        delivered = true;
    });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return delivered; }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().id, "s-1");
    EXPECT_TRUE(seen.first().isCurrent);
    EXPECT_TRUE(locator.get<super_domain::SyncAccountSessionsUseCase>() &&
                locator.get<super_domain::ScanQrAuthUseCase>() && locator.get<super_domain::AcceptQrAuthUseCase>() &&
                locator.get<super_domain::DenyQrAuthUseCase>() && locator.get<super_domain::RevokeSessionUseCase>() &&
                locator.get<super_domain::RevokeAllSessionsUseCase>());
}
