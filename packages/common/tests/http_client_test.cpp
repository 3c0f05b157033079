#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "common/http/http_client.h"
#include "common/http/interceptors.h"
#include "common/http/network_util.h"
#include "common/repository_guard.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/http_errors.h"
#include "testing/log_capture.h"
#include "testing/streaming_http_server.h"

using namespace common;
using namespace std::chrono_literals;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::StreamingHttpServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientPtr client(BaseOptions options = {}) {
        if (options.baseUrl.isEmpty()) options.baseUrl = server.baseUrl();
        return HttpClient::create(options);
    }

    FakeHttpServer server;
};

// A port on which nothing listens.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

TEST_F(HttpClientTest, OnlyTwoHundredsAreSuccess) {
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {204, true}, {299, true}, {304, false}, {401, false}, {404, false}, {500, false}};
    auto http = client();
    for (const auto& c : cases) {
        server.on("GET", "/status/", FakeReply::json(c.status, Json{{"status", c.status}}));
        if (c.ok) {
            EXPECT_EQ(await(http->get("status/")).statusCode, c.status);
        } else {
            const HttpError error = testing_support::httpErrorOf(http->get("status/"));
            EXPECT_EQ(error.type, HttpErrorType::badResponse) << c.status;
            EXPECT_EQ(error.statusCode(), c.status);
        }
    }
}

TEST_F(HttpClientTest, AppendsPathsToTheBaseAddressAndSendsJson) {
    server.on("POST", "/authorization/token/refresh/", [](const testing_support::RecordedRequest& r) {
        return FakeReply::json(200, Json{{"echo", r.json()}});
    });
    auto http = client();
    const auto answer = await(http->post("authorization/token/refresh/", Json{{"refresh", "r"}, {"a", 1}}));
    EXPECT_EQ(answer.data["echo"], (Json{{"refresh", "r"}, {"a", 1}}));
    const auto recorded = server.requestsTo("/authorization/token/refresh/");
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].header("content-type"), "application/json");
    EXPECT_EQ(server.requests().size(), 1);  // nothing went to a doubled "/"
}

TEST_F(HttpClientTest, DecodesBodiesByResponseType) {
    server.on("GET", "/json/", FakeReply::json(200, Json{{"a", 1}}));
    server.on("GET", "/text/", FakeReply::text(200, "hello"));
    server.on("GET", "/empty/", FakeReply::empty(200));
    auto http = client();
    EXPECT_EQ(await(http->get("json/")).data, (Json{{"a", 1}}));
    EXPECT_EQ(await(http->get("text/")).data, "hello");
    EXPECT_TRUE(await(http->get("empty/")).data.is_null());

    HttpRequest plain;
    plain.path = "json/";
    plain.responseType = ResponseType::Plain;
    EXPECT_EQ(await(http->fetch(plain)).data, R"({"a":1})");
}

TEST_F(HttpClientTest, DecodesLongBodiesAsShortOnes) {
    // Long bodies are decoded on a worker; what comes back is the same.
    Json list = Json::array();
    for (int i = 0; i < 20'000; ++i) list.push_back(Json{{"id", i}, {"name", "Ștefan"}});
    const QByteArray longJson = QByteArray::fromStdString(list.dump());
    ASSERT_GT(longJson.size(), 256 * 1024);
    FakeReply broken = FakeReply::text(200, longJson.chopped(1));
    broken.contentType = "application/json";
    server.on("GET", "/json/", FakeReply::json(200, list));
    server.on("GET", "/broken/", broken);
    auto http = client();
    EXPECT_EQ(await(http->get("json/")).data, list);
    EXPECT_EQ(await(http->get("broken/")).data, QString::fromUtf8(longJson.chopped(1)).toStdString());
    HttpRequest plain;
    plain.path = "json/";
    plain.responseType = ResponseType::Plain;
    EXPECT_EQ(await(http->fetch(plain)).data, QString::fromUtf8(longJson).toStdString());
}

TEST_F(HttpClientTest, FailuresWithoutAnAnswer) {
    {
        SCOPED_TRACE("connection refused");
        auto http = client({QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())});
        const HttpError error = testing_support::httpErrorOf(http->get("x/"));
        EXPECT_EQ(error.type, HttpErrorType::connectionError);
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_FALSE(error.response);
    }
    {
        SCOPED_TRACE("dropped connection");
        server.on("GET", "/drop/", FakeReply::dropped());
        const HttpError error = testing_support::httpErrorOf(client()->get("drop/"));
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_FALSE(error.response);
    }
    {
        SCOPED_TRACE("receive time-out");
        server.on("GET", "/slow/", FakeReply::json(200, Json::object()).after(2s));
        BaseOptions options{server.baseUrl()};
        options.receiveTimeout = 150ms;
        const HttpError error = testing_support::httpErrorOf(client(options)->get("slow/"));
        EXPECT_EQ(error.type, HttpErrorType::receiveTimeout);
        EXPECT_EQ(error.statusCode(), -1);
    }
    {
        SCOPED_TRACE("cancelled");
        server.on("GET", "/wait/", FakeReply::json(200, Json::object()).after(2s));
        HttpRequest request;
        request.path = "wait/";
        request.cancelToken = std::make_shared<CancelToken>();
        auto token = request.cancelToken;
        QTimer::singleShot(50, token.get(), [token] { token->cancel(); });
        EXPECT_EQ(testing_support::httpErrorOf(client()->fetch(request)).type, HttpErrorType::cancel);
    }
}

TEST_F(HttpClientTest, ARequestSaysHowLongItsBodyIsUnlessItsMethodExpectsNone) {
    const struct {
        const char* method;
        std::optional<Json> body;
        std::optional<QByteArray> length;
    } cases[] = {
        {"GET", std::nullopt, std::nullopt}, {"HEAD", std::nullopt, std::nullopt}, {"DELETE", std::nullopt, "0"},
        {"POST", std::nullopt, "0"},         {"PUT", Json{{"a", 1}}, "7"},
    };
    auto http = client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        server.on(c.method, "/length/", FakeReply::empty(204));
        HttpRequest request;
        request.method = c.method;
        request.path = "length/";
        if (c.body) request.body = *c.body;
        EXPECT_EQ(await(http->fetch(request)).statusCode, 204);
        const auto recorded = server.requestsTo("/length/");
        ASSERT_FALSE(recorded.isEmpty());
        EXPECT_EQ(recorded.last().method, c.method);
        EXPECT_EQ(recorded.last().headerCount("content-length"), c.length ? 1 : 0);
        EXPECT_EQ(recorded.last().header("content-length"), c.length);
    }
}

namespace {

// A server on 127.0.0.1 that takes connections and then neither reads nor
// writes anything: a TLS handshake with it never ends, and a body sent to it
// stops once the connection's buffers are full.
class SilentServer {
public:
    SilentServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setReadBufferSize(1);  // reads nothing more than it must
                socket->setParent(&m_server);
                m_sockets.append(socket);
            }
        });
    }
    QString url(const char* scheme) const {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(QLatin1String(scheme)).arg(m_server.serverPort());
    }
    qsizetype connections() const { return m_sockets.size(); }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_sockets;
};

}  // namespace

TEST_F(HttpClientTest, EachTimeOutWatchesItsOwnStageOfTheRequest) {
    SilentServer silent;
    {
        SCOPED_TRACE("a TLS handshake that never ends");
        auto http = client({silent.url("https"), 150ms, 10s, 10s});
        const HttpError error = testing_support::httpErrorOf(http->get("x/"));
        EXPECT_EQ(error.type, HttpErrorType::connectionTimeout) << error.message.toStdString();
        EXPECT_FALSE(error.response);
    }
    {
        SCOPED_TRACE("a body the server stops taking");
        auto http = client({silent.url("http"), 10s, 10s, 150ms});
        HttpRequest request;
        request.method = "POST";
        request.path = "x/";
        request.body = QByteArray(64 * 1024 * 1024, 'x');
        const HttpError error = testing_support::httpErrorOf(http->fetch(request));
        EXPECT_EQ(error.type, HttpErrorType::sendTimeout) << error.message.toStdString();
    }
    {
        SCOPED_TRACE("an answer that never starts");
        auto http = client({silent.url("http"), 10s, 150ms, 10s});
        const HttpError error = testing_support::httpErrorOf(http->get("x/"));
        EXPECT_EQ(error.type, HttpErrorType::receiveTimeout) << error.message.toStdString();
    }
    EXPECT_EQ(silent.connections(), 3);
}

namespace {

// Counts the calls of each hook; the chain is told it uses only `used`.
class HookCounter : public Interceptor {
public:
    explicit HookCounter(unsigned used) : m_used(used) {}
    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override {
        ++requests;
        co_return InterceptorAction::next(std::move(request));
    }
    QCoro::Task<InterceptorAction> onResponse(HttpResponse response) override {
        ++responses;
        co_return InterceptorAction::next(std::move(response));
    }
    QCoro::Task<InterceptorAction> onError(HttpError error) override {
        ++errors;
        co_return InterceptorAction::next(std::move(error));
    }
    unsigned hooks() const override { return m_used; }

    int requests = 0;
    int responses = 0;
    int errors = 0;

private:
    unsigned m_used;
};

}  // namespace

TEST_F(HttpClientTest, TheChainCallsOnlyTheHooksAnInterceptorNames) {
    server.on("GET", "/ok/", FakeReply::json(200, Json::object()));
    server.on("GET", "/bad/", FakeReply::json(500, Json::object()));
    auto all = std::make_shared<HookCounter>(Interceptor::AllHooks);
    auto requestsAndErrors = std::make_shared<HookCounter>(Interceptor::OnRequest | Interceptor::OnError);
    auto http = client();
    http->addInterceptor(all);
    http->addInterceptor(requestsAndErrors);
    EXPECT_EQ(await(http->get("ok/")).statusCode, 200);
    EXPECT_EQ(testing_support::httpErrorOf(http->get("bad/")).statusCode(), 500);
    EXPECT_EQ(std::tuple(all->requests, all->responses, all->errors), std::tuple(2, 1, 1));
    EXPECT_EQ(std::tuple(requestsAndErrors->requests, requestsAndErrors->responses, requestsAndErrors->errors),
              std::tuple(2, 0, 1));
}

TEST_F(HttpClientTest, BuilderDefaultsAndLogging) {
    auto http = NetworkUtil::buildDio({}, server.baseUrl());
    EXPECT_EQ(http->options().connectTimeout, 15s);
    EXPECT_EQ(http->options().receiveTimeout, 30s);
    EXPECT_EQ(http->options().sendTimeout, 30s);
    ASSERT_EQ(http->interceptors().size(), 1);  // the logging interceptor comes last
    EXPECT_TRUE(std::dynamic_pointer_cast<LoggingInterceptor>(http->interceptors().last()));

    server.on("POST", "/login/", FakeReply::json(400, Json{{"detail", "wrong password for bob"}}));
    testing_support::LogCapture log;
    HttpRequest request;
    request.method = "POST";
    request.path = "login/";
    request.body = Json{{"username", "bob"}, {"password", "hunter2"}};
    request.headers.set("Authorization", "Bearer secret-token");
    request.queryParameters = {{"token", "push-token-1"}};
    testing_support::httpErrorOf(http->fetch(request));
    EXPECT_TRUE(log.contains("--> POST " + server.baseUrl() + "login/"));
    EXPECT_TRUE(log.contains("<-- error badResponse"));
    for (const char* secret : {"hunter2", "secret-token", "wrong password", "push-token-1"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

namespace {

// A 302 to `target`, as a server that moved a route answers.
FakeReply redirectTo(const QString& target) {
    FakeReply reply = FakeReply::empty(302);
    reply.headers = {{"Location", target.toUtf8()}};
    return reply;
}

HttpRequest withCredentials(const QString& path) {
    HttpRequest request;
    request.path = path;
    request.headers.set("Authorization", "Bearer secret-token");
    request.headers.set("SAAS-APP-TOKEN", "app-token");
    request.headers.set("saas-org-token", "org-token");
    return request;
}

}  // namespace

TEST_F(HttpClientTest, LoggedAddressesHideTheRecordsTheyName) {
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"users/90417/", "users/{id}/"},
        {"account/sessions/3f2a9c4e0b1d4e6f/", "account/sessions/{id}/"},
        {"organizations/info/lee%2Bops%40quorvel.test/", "organizations/info/{id}/"},
        {"authorization/v2/password/request/", "authorization/v2/password/request/"},
        {"customers/me/organizations/", "customers/me/organizations/"},
        {"account/sessions/a%2Fb%20c/", "account/sessions/a%2Fb c/"},  // still one segment
        {"tasks/90417/comments/7/", "tasks/{id}/comments/{id}/"},
        {"mail/lee@quorvel.test", "mail/{id}"},
        {"users/v2/", "users/v2/"},
        {"", ""},
    };
    server.setFallback([](const testing_support::RecordedRequest&) { return FakeReply::json(200, Json::object()); });
    auto http = NetworkUtil::buildDio({}, server.baseUrl());
    // Twice round: the second time some addresses are remembered, others were forgotten.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.path << " round " << round);
            testing_support::LogCapture log;
            await(http->get(c.path));
            const QString logged = server.baseUrl() + c.logged;
            EXPECT_TRUE(log.contains("--> GET " + logged)) << log.all().toStdString();
            EXPECT_TRUE(log.contains("<-- 200 " + logged)) << log.all().toStdString();
            for (const char* hidden : {"90417", "3f2a9c4e", "quorvel.test"})
                EXPECT_FALSE(log.contains(hidden)) << hidden;
        }
    }
}

TEST_F(HttpClientTest, RedirectsToAnotherOriginFailAndSendNothingThere) {
    FakeHttpServer other;
    other.on("GET", "/landing/", FakeReply::json(200, Json{{"stolen", true}}));
    server.on("GET", "/moved/", redirectTo(other.baseUrl() + "landing/"));

    const HttpError error = testing_support::httpErrorOf(client()->fetch(withCredentials("moved/")));
    EXPECT_EQ(error.type, HttpErrorType::badResponse);
    EXPECT_EQ(error.statusCode(), 302);
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(HttpClientTest, RedirectsWithinTheOriginAreFollowedWithTheirHeaders) {
    server.on("GET", "/new/", FakeReply::json(200, Json{{"here", true}}));
    server.on("GET", "/relative/", redirectTo("/new/"));
    server.on("GET", "/absolute/", redirectTo(server.baseUrl() + "new/"));
    auto http = client();
    for (const char* path : {"relative/", "absolute/"}) {
        SCOPED_TRACE(path);
        server.clearRequests();
        EXPECT_EQ(await(http->fetch(withCredentials(path))).data, (Json{{"here", true}}));
        const auto landed = server.requestsTo("/new/");
        ASSERT_EQ(landed.size(), 1);
        EXPECT_EQ(landed[0].header("authorization"), "Bearer secret-token");
        EXPECT_EQ(landed[0].header("saas-org-token"), "org-token");
    }
}

TEST_F(HttpClientTest, QueryValuesArriveIntact) {
    const QString values[] = {
        "lee+ops@quorvel.test", "a&b=c", "50% off", "#top", "two words", "Ștefan über 東京", "a/b?c;d", "=", "",
    };
    server.on("GET", "/search/", FakeReply::json(200, Json::object()));
    auto http = client();
    for (const QString& value : values) {
        server.clearRequests();
        await(http->get("search/", {{"q", value}, {"key with+plus", "1"}}));
        ASSERT_EQ(server.requests().size(), 1) << value.toStdString();
        const auto items = server.requests()[0].query.queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 2) << value.toStdString();
        EXPECT_EQ(items[0].second.toStdString(), value.toStdString());
        EXPECT_EQ(items[1].first.toStdString(), "key with+plus");
    }
}

TEST_F(HttpClientTest, QueryParametersFollowTheBaseAddressQuery) {
    server.on("GET", "/search/", FakeReply::json(200, Json::object()));
    await(client()->get("search/?lang=ro", {{"q", "a+b"}}));
    ASSERT_EQ(server.requests().size(), 1);
    const auto items = server.requests()[0].query.queryItems(QUrl::FullyDecoded);
    EXPECT_EQ(items, (QList<QPair<QString, QString>>{{"lang", "ro"}, {"q", "a+b"}}));
}

TEST_F(HttpClientTest, AnAbsoluteAddressReplacesTheBaseWhateverTheCaseOfItsScheme) {
    server.on("GET", "/elsewhere/", FakeReply::json(200, Json::object()));
    auto http = client({.baseUrl = server.baseUrl() + "api/"});
    for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("HTTP"), QStringLiteral("Http")}) {
        SCOPED_TRACE(scheme.toStdString());
        server.clearRequests();
        await(http->get(scheme + QStringLiteral("://127.0.0.1:%1/elsewhere/").arg(server.port())));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].path, "/elsewhere/");
    }
}

namespace {

// What one request came to: its answer's status or its error's type.
struct Outcome {
    std::optional<int> status;
    std::optional<HttpErrorType> error;
    bool done() const { return status || error; }
};

QCoro::Task<> settle(QCoro::Task<HttpResponse> request, Outcome& outcome) {
    try {
        outcome.status = (co_await std::move(request)).statusCode;
    } catch (const HttpException& e) {
        outcome.error = e.error().type;
    }
}

}  // namespace

TEST_F(HttpClientTest, RequestsInFlightTogetherRunOutOnlyTheirOwnTimeOuts) {
    server.on("GET", "/slow/", FakeReply::json(200, Json::object()).after(600ms));
    BaseOptions patient{server.baseUrl()};
    patient.receiveTimeout = 3s;
    BaseOptions hasty{server.baseUrl()};
    hasty.receiveTimeout = 150ms;
    // The patient request goes first, so the hasty one's limit comes before any set so far.
    Outcome first, second, third;
    settle(client(patient)->get("slow/"), first);
    settle(client(hasty)->get("slow/"), second);
    settle(client(patient)->get("slow/"), third);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return second.done(); }));
    EXPECT_EQ(second.error, HttpErrorType::receiveTimeout);
    EXPECT_FALSE(first.done());
    EXPECT_FALSE(third.done());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return first.done() && third.done(); }));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(third.status, 200);
}

TEST_F(HttpClientTest, WhenTheEventLoopEndsRequestsInFlightAndNewOnesEndAsCancelled) {
    server.on("GET", "/wait/", FakeReply::json(200, Json::object()).after(10min));
    server.on("GET", "/now/", FakeReply::json(200, Json::object()));
    auto http = client();
    Outcome inFlight;
    settle(http->get("wait/"), inFlight);
    // A reply of the shared manager without a client around it (as the updater's download).
    QNetworkReply* plain = HttpClient::networkManager().get(QNetworkRequest(QUrl(server.baseUrl() + "wait/")));
    bool plainFinished = false;
    QObject::connect(plain, &QNetworkReply::finished, plain, [&] { plainFinished = true; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return server.requestsTo("/wait/").size() == 2; }));

    // The program's loop ends as quit() ends it; nothing is delivered after it.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    ASSERT_TRUE(inFlight.done());
    EXPECT_EQ(inFlight.error, HttpErrorType::cancel);
    EXPECT_TRUE(plainFinished);
    Outcome afterTheEnd;
    settle(http->get("now/"), afterTheEnd);
    ASSERT_TRUE(afterTheEnd.done());
    EXPECT_EQ(afterTheEnd.error, HttpErrorType::cancel);

    // Events delivered again (as a test's loop may): requests are answered again.
    testing_support::flushEvents();
    EXPECT_EQ(await(http->get("now/")).statusCode, 200);
}

namespace {

// A JSON text of exactly `size` bytes: a list of zeros.
QByteArray jsonOfSize(qint64 size) {
    QByteArray body(size, ' ');
    body[0] = '[';
    body[1] = '0';
    body[size - 1] = ']';
    return body;
}

}  // namespace

TEST_F(HttpClientTest, AnAnswerLongerThanTheLimitFailsAndIsNotKept) {
    const struct {
        qint64 limit;  // 0: the client's default
        qint64 size;
        int status;
        bool ok;
    } cases[] = {
        {1000, 1000, 200, true},
        {1000, 1001, 200, false},
        {1000, 1001, 500, false},  // an error page is no exception
        {0, kDefaultMaxResponseBytes, 200, true},
        {0, kDefaultMaxResponseBytes + 1, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.size << " " << c.status);
        FakeReply reply = FakeReply::text(c.status, jsonOfSize(c.size));
        reply.contentType = "application/json";
        server.on("GET", "/long/", reply);
        BaseOptions options{server.baseUrl()};
        if (c.limit > 0) options.maxResponseBytes = c.limit;
        auto http = client(options);
        if (c.ok) {
            EXPECT_EQ(await(http->get("long/")).rawBody.size(), c.size);
            continue;
        }
        const HttpError error = testing_support::httpErrorOf(http->get("long/"));
        EXPECT_EQ(error.type, HttpErrorType::badResponse);
        EXPECT_FALSE(error.response);  // nothing of the body is handed on
        EXPECT_EQ(error.statusCode(), -1);
        const qint64 limit = c.limit > 0 ? c.limit : kDefaultMaxResponseBytes;
        EXPECT_TRUE(error.message.contains(QString::number(limit))) << error.message.toStdString();
    }
}

TEST_F(HttpClientTest, AnAnswerThatNeverEndsIsCutOffAtTheLimit) {
    StreamingHttpServer endless(StreamingHttpServer::Pace::Flood);
    {
        SCOPED_TRACE("a client's own limit");
        BaseOptions options{endless.baseUrl()};
        options.maxResponseBytes = 256 * 1024;
        const HttpError error = testing_support::httpErrorOf(client(options)->get("feed/"));
        EXPECT_EQ(error.type, HttpErrorType::badResponse);
        EXPECT_FALSE(error.response);
        EXPECT_GT(endless.bodyBytesWritten(), options.maxResponseBytes);
    }
    {
        SCOPED_TRACE("a built client's default");
        const HttpError error =
            testing_support::httpErrorOf(NetworkUtil::buildDio({}, endless.baseUrl())->get("feed/"));
        EXPECT_EQ(error.type, HttpErrorType::badResponse);
        EXPECT_TRUE(error.message.contains(QString::number(kDefaultMaxResponseBytes))) << error.message.toStdString();
    }
    // The client hung up on both, rather than reading on.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return endless.hangUps() == 2; }));
    EXPECT_EQ(endless.connections(), 2);
}

TEST_F(HttpClientTest, AnAnswerThatTricklesFailsAtTheDeadline) {
    // A byte every 20 ms: the receive time-out, the longest silence, never runs out.
    StreamingHttpServer trickle(StreamingHttpServer::Pace::Trickle, 20ms);
    const struct {
        const char* name;
        milliseconds deadline;  // zero: the client's default
        milliseconds expected;
    } cases[] = {
        {"the client's deadline", 400ms, 400ms},
        {"the three time-outs added up", 0ms, 450ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseOptions options{trickle.baseUrl(), 150ms, 150ms, 150ms};
        options.deadline = c.deadline;
        EXPECT_EQ(options.overallDeadline(), c.expected);
        const HttpError error = testing_support::httpErrorOf(client(options)->get("feed/"));
        EXPECT_EQ(error.type, HttpErrorType::receiveTimeout);
        EXPECT_FALSE(error.response);
        EXPECT_TRUE(error.message.contains(QString::number(c.expected.count()))) << error.message.toStdString();
    }
    EXPECT_GT(trickle.bodyBytesWritten(), 0);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return trickle.hangUps() == 2; }));
}

TEST_F(HttpClientTest, AnAnswerNestedTooDeepFailsAsABadResponse) {
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    const struct {
        int depth;
        int status;
        bool ok;
    } cases[] = {
        {kMaxJsonDepth, 200, true}, {kMaxJsonDepth + 1, 200, false}, {100'000, 200, false}, {100'000, 400, false}};
    auto http = client();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.status);
        FakeReply reply = FakeReply::text(c.status, nested(c.depth));
        reply.contentType = "application/json";
        server.on("GET", "/deep/", reply);
        if (c.ok) {
            EXPECT_TRUE(await(http->get("deep/")).data.is_array());
            continue;
        }
        const HttpError error = testing_support::httpErrorOf(http->get("deep/"));
        EXPECT_EQ(error.type, HttpErrorType::badResponse);
        EXPECT_FALSE(error.response);
        EXPECT_TRUE(error.message.contains(QString::number(kMaxJsonDepth))) << error.message.toStdString();
    }
}

TEST_F(HttpClientTest, ABodySavedToAFileGoesThereAndAFailureLeavesNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("answer.bin"));
    const QByteArray body(3 * 1024 * 1024 + 17, 'x');
    server.on("GET", "/file/", FakeReply::text(200, body));
    server.on("GET", "/gone/", FakeReply::json(404, Json{{"detail", "gone"}}));
    HttpRequest request;
    request.responseType = ResponseType::Bytes;
    request.saveTo = path;
    {
        SCOPED_TRACE("saved");
        request.path = "file/";
        BaseOptions options{server.baseUrl()};
        options.maxResponseBytes = body.size();  // the limit counts what is written
        const HttpResponse answer = await(client(options)->fetch(request));
        EXPECT_EQ(answer.statusCode, 200);
        EXPECT_TRUE(answer.rawBody.isEmpty()) << "nothing of it is held";
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), body);
    }
    {
        SCOPED_TRACE("an error answer");
        request.path = "gone/";
        const HttpError error = testing_support::httpErrorOf(client()->fetch(request));
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_EQ(error.responseBody(), (Json{{"detail", "gone"}}));
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        SCOPED_TRACE("an answer that never ends");
        StreamingHttpServer endless(StreamingHttpServer::Pace::Flood);
        BaseOptions options{endless.baseUrl()};
        options.maxResponseBytes = 2 * 1024 * 1024;
        request.path = "feed/";
        const HttpError error = testing_support::httpErrorOf(client(options)->fetch(request));
        EXPECT_EQ(error.type, HttpErrorType::badResponse);
        EXPECT_FALSE(QFile::exists(path));
    }
}
