#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "common/http/http_client.h"
#include "common/http/interceptors.h"
#include "common/http/network_util.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/http_errors.h"

using namespace common;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& b : bytes) b = char(generator.bounded(256));
    return bytes;
}

// Files in a temporary folder and a server that stores what is PUT to "/blob/".
class FileBodyTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write";
        return path;
    }

    HttpRequest put(const FileBody& body) {
        HttpRequest request;
        request.method = "PUT";
        request.path = server.baseUrl() + "blob/";
        request.headers.set("content-type", "application/pdf");
        request.body = body;
        return request;
    }

    QTemporaryDir dir;
    FakeHttpServer server;
};

// Refreshes by storing a new access token, and counts its refreshes.
class StoringRefresher : public TokenRefresher {
public:
    explicit StoringRefresher(std::shared_ptr<AuthLocalSource> tokens) : m_tokens(std::move(tokens)) {}
    QCoro::Task<> regenerateAccessToken() override {
        ++refreshes;
        co_await m_tokens->setTokens("fresh", "ref");
    }
    bool lastRefreshSucceeded() const override { return true; }
    int refreshes = 0;

private:
    std::shared_ptr<AuthLocalSource> m_tokens;
};

}  // namespace

TEST_F(FileBodyTest, AFileGoesOutWholeWithItsLength) {
    const struct {
        const char* name;
        qsizetype size;
    } cases[] = {{"empty", 0}, {"one byte", 1}, {"several megabytes", 3 * 1024 * 1024 + 17}};
    server.on("PUT", "/blob/", FakeReply::empty(200));
    auto http = HttpClient::create({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const QByteArray bytes = randomBytes(c.size);
        const FileBody body = FileBody::of(write(c.name, bytes));
        EXPECT_EQ(body.size, c.size);

        await(http->fetch(put(body)));

        ASSERT_EQ(server.requests().size(), 1);
        const RecordedRequest& sent = server.requests()[0];
        EXPECT_EQ(sent.header("content-length"), QByteArray::number(c.size));
        EXPECT_EQ(sent.header("content-type"), "application/pdf");
        EXPECT_TRUE(sent.body == bytes);
    }
}

TEST_F(FileBodyTest, AFileThatCannotBeReadOrHasChangedIsNotSent) {
    EXPECT_THROW(FileBody::of(dir.filePath("missing.bin")), std::runtime_error);
    EXPECT_THROW(FileBody::of(dir.path()), std::runtime_error);

    server.on("PUT", "/blob/", FakeReply::empty(200));
    auto http = HttpClient::create({});
    const QString grown = write("grown.bin", "12345");
    const FileBody grownBody = FileBody::of(grown);
    write("grown.bin", "123456789");
    const QString gone = write("gone.bin", "12345");
    const FileBody goneBody = FileBody::of(gone);
    QFile::remove(gone);

    for (const FileBody& body : {grownBody, goneBody}) {
        SCOPED_TRACE(body.path.toStdString());
        EXPECT_THROW(await(http->fetch(put(body))), std::runtime_error);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FileBodyTest, ARequestSentAgainAfterARefreshCarriesTheSameBytes) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    auto tokens = std::make_shared<AuthLocalSourceImpl>(storage);
    await(tokens->setTokens("stale", "ref"));
    auto refresher = std::make_shared<StoringRefresher>(tokens);
    auto session = std::make_shared<AuthSession>();
    auto http = NetworkUtil::buildDio(
        [&](const HttpClientPtr& self) {
            return QList<InterceptorPtr>{std::make_shared<AuthInterceptor>(refresher, tokens, session, self)};
        },
        QString());
    server.on("PUT", "/blob/", [](const RecordedRequest& r) {
        if (r.header("authorization") == "Bearer fresh") return FakeReply::empty(200);
        return FakeReply::json(401, Json{{"code", "token_not_valid"}});
    });
    const QByteArray bytes = randomBytes(512 * 1024);

    EXPECT_EQ(await(http->fetch(put(FileBody::of(write("note.m4a", bytes))))).statusCode, 200);

    EXPECT_EQ(refresher->refreshes, 1);
    const auto sent = server.requestsTo("/blob/");
    ASSERT_EQ(sent.size(), 2);
    for (const auto& r : sent) {
        EXPECT_EQ(r.header("content-length"), QByteArray::number(bytes.size()));
        EXPECT_TRUE(r.body == bytes);
    }
    EXPECT_EQ(sent[1].header("authorization"), "Bearer fresh");
}
