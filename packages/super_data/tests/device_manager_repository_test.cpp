/*
 * Drives the device manager repository, directly and through its use cases, from HTTP request to
 * stored sessions. A fake server supplies the replies, an in-memory source stands in for the
 * database, and the client between them is the one the application builds, with a stored access
 * token. The session tests check what is sent, what ends up in the source and what the stream
 * announces, with special care for failures, which must leave the stored list as it was. The QR
 * tests check request bodies and how replies turn into results, since nothing is stored there.
 * Listeners receive their lists through the event loop, so a test flushes events before it counts
 * them.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "common/http/api_hosts.h"
#include "common/storage/auth_local_source.h"
#include "super_data/data_module.h"
#include "super_data/repositories/device_manager_repository_impl.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"
#include "testing/log_capture.h"

using namespace super_domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

using Sessions = QList<AccountSessionEntity>;

// Keeps the rows in memory and announces each change the way the store's
// watch does: the current rows when listened to, then one list per change.
class InMemorySessionsSource : public super_data::DeviceManagerLocaleSource {
public:
    using Rows = QList<super_data::AccountSessionBox>;

    // Every call gets a controller of its own. The rows are copied at the time of the call but
    // delivered on a later turn of the event loop, so a listener attached right after the call
    // does not miss them.
    common::Stream<Rows> streamUserSessions() override {
        auto controller = std::make_shared<common::StreamController<Rows>>();
        m_controllers.append(controller);
        QTimer::singleShot(0, [controller, now = rows] { controller->add(now); });
        return controller->stream();
    }
    QCoro::Task<> syncUserSessions(Rows given) override {
        // Thrown before the rows are touched, so a failing sync leaves the list whole, as a rolled
        // back transaction would.
        if (failing) throw std::runtime_error("database disk image is malformed");
        rows = std::move(given);
        // Box ids given by the caller are overwritten and numbers are not reused: after two seeded
        // rows with ids 1 and 2, the next sync starts at 3.
        for (auto& row : rows) row.boxId = ++m_nextId;
        changed();
        co_return;
    }
    QCoro::Task<> revokeSession(QString sessionId) override {
        // Stops at the first match, which also keeps the index valid after the removal. An unknown
        // id reaches the end without a change, and then no list is announced either.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].sessionId == sessionId) {
                rows.removeAt(i);
                changed();
                break;
            }
        }
        co_return;
    }
    QCoro::Task<> revokeAllSessions() override {
        rows.clear();
        changed();
        co_return;
    }

    Sessions entities() const {
        Sessions out;
        for (const auto& row : rows) out << super_data::toEntity(row);
        return out;
    }
    // Seeds the rows without announcing them, so a test calls it before it listens; a stream
    // opened earlier would not hear of the new rows. Only the id, the device name and the current
    // flag are carried over, which is all that session() fills in.
    void setEntities(const Sessions& sessions) {
        rows.clear();
        for (const auto& s : sessions) {
            super_data::AccountSessionBox row;
            row.boxId = ++m_nextId;
            row.sessionId = s.id;
            row.deviceName = s.deviceName;
            row.isCurrent = s.isCurrent;
            rows << row;
        }
    }

    Rows rows;
    bool failing = false;

private:
    void changed() {
        for (const auto& c : m_controllers) c->add(rows);
    }
    qint64 m_nextId = 0;
    // Controllers stay here for the life of the source, so each change is added to every stream
    // handed out so far, whether or not it still has a listener.
    QList<std::shared_ptr<common::StreamController<Rows>>> m_controllers;
};

AccountSessionEntity session(const char* id, bool current = false) {
    AccountSessionEntity s;
    s.id = QString::fromLatin1(id);
    s.deviceName = QStringLiteral("Device ") + QString::fromLatin1(id);
    s.isCurrent = current;
    return s;
}

// The repository on a real "super_platform_user_dio" pointed at the fake server.
struct DeviceFixture {
    // The hosts are set through a static call and so outlast the fixture; each new fixture points
    // the core host at its own server before it builds its client. The tokens are stored up front
    // because the client reads them for the Authorization header.
    DeviceFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.core = server.baseUrl();
        common::ApiUrl::setHosts(hosts);
        auto tokens = std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
        await(tokens->setTokens("acc-d", "ref-d"));
        const super_data::ClientParts parts{std::make_shared<common::HeadersInterceptor>(),
                                            std::make_shared<testing_support::FakeTokenRefresher>(), tokens,
                                            std::make_shared<common::AuthSession>()};
        auto api =
            std::make_shared<super_data::DeviceManagerApiService>(super_data::DataModule::getPlatformUsersDio(parts));
        repository = std::make_shared<super_data::DeviceManagerRepositoryImpl>(api, local);
    }

    // Declared before the repository, so the server is already there when the constructor body
    // asks for its address, and is still there while the repository and its client are being
    // destroyed.
    testing_support::FakeHttpServer server;
    // Shared with the repository, so a test can seed rows, switch on failures and read the outcome
    // behind the repository's back.
    std::shared_ptr<InMemorySessionsSource> local = std::make_shared<InMemorySessionsSource>();
    std::shared_ptr<DeviceManagerRepository> repository;
};

// The first session fills every key, including nested objects, and the second has only an id and a
// name. Together they show that the full form is read and that the remaining keys may be left out.
const Json kSessionList = {
    {"results",
     {{{"id", "s-1"},
       {"device_name", "Laptop"},
       {"user_agent", "Quorvel/1.0"},
       {"ip_address", "10.0.0.1"},
       {"city", "Cluj"},
       {"country_code", "RO"},
       {"created_at", "2024-03-01T08:00:00Z"},
       {"last_used_at", "2024-03-05T10:00:00Z"},
       {"expires_at", "2024-04-01T08:00:00Z"},
       {"is_current", true},
       {"trusted_device_id", "td-1"},
       {"organization", {{"id", 4}, {"name", "Acme"}, {"domain_name", "acme"}}},
       {"kind", "desktop"},
       {"application", {{"id", 2}, {"name", "Chat"}, {"instance_type", {{"type", "chat"}}}, {"token", "app-tok"}}},
       {"auth_method", "password"}},
      {{"id", "s-2"}, {"device_name", "Phone"}}}}};

}  // namespace

TEST(DeviceSessions, SyncStoresTheListInOrderAndTheStreamFollows) {
    DeviceFixture f;
    f.local->setEntities({session("old")});
    f.server.on("GET", "/account/sessions/", FakeReply::json(200, kSessionList));
    QList<Sessions> seen;
    const auto subscription =
        StreamAccountSessionUseCase(f.repository).callStream().listen([&](const Sessions& s) { seen << s; });
    // The source delivers its first list from a zero-delay timer, so nothing has been seen until
    // the event loop has run.
    testing_support::flushEvents();
    ASSERT_EQ(seen.size(), 1);  // the stored list at once, before any sync
    EXPECT_EQ(seen.first(), Sessions{session("old")});

    const auto result = await(SyncAccountSessionsUseCase(f.repository).call());

    ASSERT_TRUE(result.isRight());
    // Filled by position: id, device name, user agent, address, creation time, last use, current
    // flag, kind and authentication method. City, country, expiry, trusted device, organization
    // and application appear in the reply but not in this expected value.
    AccountSessionEntity laptop{
        "s-1", "Laptop",  "Quorvel/1.0", "10.0.0.1", "2024-03-01T08:00:00Z", "2024-03-05T10:00:00Z",
        true,  "desktop", "password"};
    AccountSessionEntity phone;
    phone.id = "s-2";
    phone.deviceName = "Phone";  // no "is_current": not current
    // Entities carry no box id, so the fresh ids the source hands out do not disturb the
    // comparison. The order does count: laptop first, as in the reply.
    EXPECT_EQ(f.local->entities(), (Sessions{laptop, phone}));
    testing_support::flushEvents();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.last(), (Sessions{laptop, phone}));
    EXPECT_EQ(f.server.requests().first().header("Authorization"), QByteArray("Bearer acc-d"));
}

TEST(DeviceSessions, AListWithoutResultsKeepsTheStoredSessionsAndAnEmptyListEmptiesThem) {
    DeviceFixture f;
    f.local->setEntities({session("s-1", true)});
    // The first reply is an object without the "results" key and the second has the key with an
    // empty list. Both syncs succeed, but only the second says that there are no sessions, so only
    // it may clear the stored row.
    f.server.onSequence("GET", "/account/sessions/",
                        {FakeReply::json(200, Json::object()), FakeReply::json(200, {{"results", Json::array()}})});

    EXPECT_TRUE(await(f.repository->syncActiveSessions()).isRight());
    EXPECT_EQ(f.local->entities(), Sessions{session("s-1", true)});
    EXPECT_TRUE(await(f.repository->syncActiveSessions()).isRight());
    EXPECT_TRUE(f.local->entities().isEmpty());
}

TEST(DeviceSessions, AStoreErrorDuringSyncIsReportedAndTheOldSessionsStay) {
    DeviceFixture f;
    f.local->setEntities({session("s-1", true)});
    // The server still answers with a good list, so the failure can come only from the store,
    // after the download has worked.
    f.local->failing = true;
    f.server.on("GET", "/account/sessions/", FakeReply::json(200, kSessionList));
    testing_support::LogCapture log;

    const auto result = await(f.repository->syncActiveSessions());

    ASSERT_TRUE(result.isLeft());
    // An exception that is not an HTTP error becomes an OtherFailure, with the text of the
    // exception as its message.
    ASSERT_TRUE(result.left()->is<common::OtherFailure>());
    EXPECT_EQ(result.left()->as<common::OtherFailure>()->message(), "database disk image is malformed");
    EXPECT_TRUE(log.contains("syncActiveSessions error database disk image is malformed"));
    EXPECT_EQ(f.local->entities(), Sessions{session("s-1", true)});
}

TEST(DeviceSessions, AnUnreadableSessionFailsTheWholeSync) {
    // Each answer is valid JSON with status 200, so it fails only when the sessions are read. In
    // the second one "s-1" is fine and "s-2" is not; the kept row shows that the list is read to
    // the end before any of it is stored.
    const QList<std::pair<const char*, Json>> answers = {
        {"an organisation without its required keys", {{"results", {{{"id", "s-1"}, {"organization", {{"id", 4}}}}}}}},
        {"a flag that is no boolean", {{"results", {{{"id", "s-1"}}, {{"id", "s-2"}, {"is_current", "yes"}}}}}},
        {"an id that is no text", {{"results", {{{"id", 7}}}}}},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        // A new fixture for each answer, so that neither the rows nor the requests of one case
        // reach the next.
        DeviceFixture f;
        f.local->setEntities({session("kept")});
        f.server.on("GET", "/account/sessions/", FakeReply::json(200, answer));

        const auto result = await(f.repository->syncActiveSessions());

        ASSERT_TRUE(result.isLeft());
        EXPECT_TRUE(result.left()->is<common::OtherFailure>());
        EXPECT_EQ(f.local->entities(), Sessions{session("kept")});
    }
}

TEST(DeviceSessions, RevokingSendsTheIdAsOneSegmentAndRemovesOnlyThatSession) {
    DeviceFixture f;
    f.local->setEntities({session("s-1", true), session("a/b c?x"), session("s-3")});
    // The fake server records paths decoded; the address the client built
    // (logged below) keeps the id's "/" and "?" encoded inside one segment.
    f.server.on("DELETE", "/account/sessions/a/b c?x/", FakeReply::empty(204));
    // The server accepts this id although no stored row has it, which separates a successful call
    // from an actual removal.
    f.server.on("DELETE", "/account/sessions/unknown/", FakeReply::empty(204));
    f.server.on("DELETE", "/account/sessions/s-3/", FakeReply::json(403, {{"detail", "forbidden"}}));

    testing_support::LogCapture log;
    const auto revoked = await(RevokeSessionUseCase(f.repository).call({"a/b c?x"}));
    // The message is evaluated only when the check fails, so left() is not called on a successful
    // result.
    ASSERT_TRUE(revoked.isRight()) << revoked.left()->toString().toStdString();
    EXPECT_TRUE(log.contains("/account/sessions/a%2Fb c%3Fx/")) << log.all().toStdString();
    // Had the "?" gone out unencoded, the rest of the id, "x/", would have been sent as a query.
    EXPECT_TRUE(f.server.requests().first().query.isEmpty());
    EXPECT_EQ(f.local->entities(), (Sessions{session("s-1", true), session("s-3")}));

    EXPECT_TRUE(await(f.repository->revokeSession("unknown")).isRight());
    // No row matched, so the two sessions left by the first revocation are still there and the
    // call counts as a success.
    EXPECT_EQ(f.local->entities().size(), 2);

    const auto refused = await(f.repository->revokeSession("s-3"));
    ASSERT_TRUE(refused.isLeft());
    ASSERT_TRUE(refused.left()->is<common::ServerFailure>());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);
    // The row goes only after the server has agreed. With the 403, "s-3" stays in the list because
    // the session still exists on the server.
    EXPECT_EQ(f.local->entities(), (Sessions{session("s-1", true), session("s-3")}));
}

TEST(DeviceSessions, RevokingAllOthersEmptiesTheListUntilTheNextSyncBringsTheCurrentBack) {
    DeviceFixture f;
    f.local->setEntities({session("s-1", true), session("s-2")});
    // The first call succeeds and the second gets a 500, so one test covers both the emptied list
    // and the list that has to survive.
    f.server.onSequence("DELETE", "/account/sessions/revoke-all-others/",
                        {FakeReply::empty(204), FakeReply::json(500, {{"detail", "down"}})});
    f.server.on("GET", "/account/sessions/",
                FakeReply::json(200, {{"results", {{{"id", "s-1"}, {"is_current", true}}}}}));
    QList<Sessions> seen;
    const auto subscription = f.repository->streamAccountSessions().listen([&](const Sessions& s) { seen << s; });
    testing_support::flushEvents();

    ASSERT_TRUE(await(RevokeAllSessionsUseCase(f.repository).call()).isRight());
    testing_support::flushEvents();
    ASSERT_TRUE(await(f.repository->syncActiveSessions()).isRight());
    testing_support::flushEvents();

    AccountSessionEntity current;
    current.id = "s-1";
    current.isCurrent = true;
    // Three lists in all: the two seeded sessions, the empty list after the revocation, and the
    // current session after the sync. The local list loses the current session as well, although
    // the server revokes only the others, and the sync is what restores it.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[1], Sessions{});
    EXPECT_EQ(seen[2], Sessions{current});

    const auto failed = await(f.repository->revokeAllSessions());
    ASSERT_TRUE(failed.isLeft());
    EXPECT_TRUE(failed.left()->is<common::ServerFailure>());
    // The refused call must not empty the list again, so the session fetched by the sync is still
    // stored.
    EXPECT_EQ(f.local->entities(), Sessions{current});
}

TEST(QrApproval, ScanSendsTheSessionAndNonceAndReadsTheAskingDevice) {
    DeviceFixture f;
    // Three replies for three scans: a full one, one with only a status, and a 200 with no body at
    // all.
    f.server.onSequence(
        "POST", "/authorization/qr/scan/",
        {FakeReply::json(
             200, {{"status", "scanned"},
                   {"web_device", {{"device_name", "Firefox on Linux"}, {"city", "Iasi"}, {"country_code", "RO"}}},
                   {"organization_name", "Acme"},
                   {"expires_at", "2024-03-05T10:02:00Z"}}),
         FakeReply::json(200, {{"status", "scanned"}}), FakeReply::empty(200)});

    const auto full = await(ScanQrAuthUseCase(f.repository).call({"qs-1", "n-1"}));
    const auto bare = await(f.repository->scanQrAuth("qs-1", "n-1"));
    const auto empty = await(f.repository->scanQrAuth("qs-1", "n-1"));

    ASSERT_TRUE(full.isRight());
    // Filled by position. The two keys missing from the reply become nullopt, not empty text.
    const WebDeviceEntity device{"Firefox on Linux", std::nullopt, "Iasi", "RO", std::nullopt};
    EXPECT_EQ(full.right(), (ScanQrAuthResultEntity{"scanned", device, "Acme", "2024-03-05T10:02:00Z"}));
    EXPECT_EQ(f.server.requests().first().json(), (Json{{"session_id", "qs-1"}, {"nonce", "n-1"}}));
    ASSERT_TRUE(bare.isRight());
    // A reply without "web_device" is still a result, with no device in it; only the status was
    // given.
    EXPECT_EQ(bare.right().webDevice, std::nullopt);
    ASSERT_TRUE(empty.isLeft());
    // The status was 200, so this is not a ServerFailure: the call fails because there is no body
    // to read a result from.
    EXPECT_TRUE(empty.left()->is<common::OtherFailure>());
}

TEST(QrApproval, ApproveSendsTheOrganisationOnlyWhenKnownAndDenySendsTheSession) {
    DeviceFixture f;
    // Approval succeeds on the status alone, whatever the body says, and the denial below succeeds
    // with no body.
    f.server.on("POST", "/authorization/qr/approve/", FakeReply::json(200, {{"ignored", 1}}));
    f.server.on("POST", "/authorization/qr/deny/", FakeReply::empty(204));

    EXPECT_TRUE(await(AcceptQrAuthUseCase(f.repository).call({"qs-1", 42})).isRight());
    EXPECT_TRUE(await(AcceptQrAuthUseCase(f.repository).call({"qs-2", std::nullopt})).isRight());
    EXPECT_TRUE(await(DenyQrAuthUseCase(f.repository).call({"qs-3"})).isRight());

    const auto approvals = f.server.requestsTo("/authorization/qr/approve/");
    ASSERT_EQ(approvals.size(), 2);
    EXPECT_EQ(approvals[0].json(), (Json{{"session_id", "qs-1"}, {"organization_id", 42}}));
    // Without an organisation the key is left out altogether; a null value under "organization_id"
    // would make this comparison fail.
    EXPECT_EQ(approvals[1].json(), (Json{{"session_id", "qs-2"}}));
    EXPECT_EQ(f.server.requestsTo("/authorization/qr/deny/").first().json(), (Json{{"session_id", "qs-3"}}));
}

TEST(QrApproval, AFailedApprovalIsAServerFailureAndLogged) {
    DeviceFixture f;
    f.server.on("POST", "/authorization/qr/approve/", FakeReply::json(410, {{"detail", "expired"}}));
    testing_support::LogCapture log;

    // The repository takes the organisation first and the session second, the other way round from
    // the use case parameters above.
    const auto result = await(f.repository->acceptQrAuth(7, "qs-1"));

    ASSERT_TRUE(result.isLeft());
    ASSERT_TRUE(result.left()->is<common::ServerFailure>());
    // The body of the refusal is kept in the failure, so a caller can tell an expired code from
    // other refusals.
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->errorObject(), (Json{{"detail", "expired"}}));
    EXPECT_TRUE(log.contains("acceptQrAuth error "));
}
