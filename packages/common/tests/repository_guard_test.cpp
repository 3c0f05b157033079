/*
 * Runs one guarded read against a fake HTTP server and checks what each outcome becomes as a
 * Result. The four routes differ only in their reply, so the path given to readName picks the
 * case: a value, a 404, a body without the wanted field, or a dropped connection. The server and
 * client are shared by the four reads, each awaited before the next starts.
 */
#include <gtest/gtest.h>

#include "common/http/http_client.h"
#include "common/json.h"
#include "common/repository_guard.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"

using namespace common;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

namespace {
// A repository operation as every repository writes one: read a record's
// required "name" from the answer.
QCoro::Task<Result<QString>> readName(HttpClientPtr client, QString path) {
    // This label begins the log line checked below for a record without its name.
    co_return co_await guarded<QString>("readName", [client, path]() -> QCoro::Task<QString> {
        const auto answer = co_await client->get(path);
        co_return json::requireString(answer.data, "name");
    });
}
}  // namespace

TEST(RepositoryGuard, MapsEveryErrorByTheOneRule) {
    FakeHttpServer server;
    server.on("GET", "/ok/", FakeReply::json(200, Json{{"name", "Ann"}}));
    server.on("GET", "/missing/", FakeReply::json(404, Json{{"detail", "Not found"}, {"code", "gone"}}));
    server.on("GET", "/bad-record/", FakeReply::json(200, Json{{"other", 1}}));
    server.on("GET", "/no-answer/", FakeReply::dropped());
    auto client = HttpClient::create({server.baseUrl()});

    EXPECT_EQ(await(readName(client, "ok/")).right(), "Ann");

    const auto missing = await(readName(client, "missing/"));
    ASSERT_TRUE(missing.isLeft());
    const auto* server404 = missing.left()->as<ServerFailure>();
    ASSERT_TRUE(server404);
    EXPECT_EQ(server404->statusCode(), 404);
    EXPECT_EQ(server404->errorObject(), std::make_optional<Json>(Json{{"detail", "Not found"}, {"code", "gone"}}));

    // Capturing starts after the 404 read, so nothing logged earlier can be taken for the bad
    // record's first line.
    testing_support::LogCapture log;
    const auto badRecord = await(readName(client, "bad-record/"));
    ASSERT_TRUE(badRecord.isLeft());
    ASSERT_TRUE(badRecord.left()->is<OtherFailure>());
    EXPECT_TRUE(badRecord.left()->as<OtherFailure>()->message()->contains("name"));
    EXPECT_TRUE(log.lines().first().startsWith("readName error "));

    const auto noAnswer = await(readName(client, "no-answer/"));
    ASSERT_TRUE(noAnswer.isLeft());
    const auto* dropped = noAnswer.left()->as<ServerFailure>();
    ASSERT_TRUE(dropped);
    // With no HTTP answer there is no status or body: the failure is still a ServerFailure, told
    // apart by -1 and an empty errorObject.
    EXPECT_EQ(dropped->statusCode(), -1);
    EXPECT_EQ(dropped->errorObject(), std::nullopt);
}
