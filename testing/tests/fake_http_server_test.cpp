/*
 * Gives one server routes that throw different kinds of things, sends each a real HTTP request,
 * and checks the status and JSON error body that come back. send() uses its own network manager
 * and runs the event loop until the reply is finished. The failing cases share one server
 * instance, so each later case also shows that the earlier exceptions did not stop it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "common/json.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using common::Json;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

struct Answer {
    // Stays 0 without an HTTP answer: the status attribute is then an invalid QVariant, which
    // toInt() turns into 0.
    int status = 0;
    QByteArray body;
};

// Sends one request and waits for its whole answer; status 0 when none came.
Answer send(const FakeHttpServer& server, const QByteArray& method, const QString& path, const QByteArray& body = {}) {
    QNetworkAccessManager network;
    // mid(1) drops the leading slash, so "/typed" is appended as "typed" and the base URL has to
    // end in a slash.
    QNetworkRequest request(QUrl(server.baseUrl() + path.mid(1)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this function must
    // return an Answer.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return reply->isFinished(); }));
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return answer;
}

}  // namespace

// A route that throws is answered with the route it was, and the server
// goes on answering: a type error or a body that is not JSON is the
// request's fault (400), anything else the server's (500).
TEST(FakeHttpServerTest, AnExceptionOfARouteIsAnsweredAndTheServerKeepsServing) {
    FakeHttpServer server;
    ASSERT_NE(server.port(), 0);
    server.on("POST", "/typed", [](const RecordedRequest&) -> FakeReply {
        throw common::TypeError("type error: \"anonymous\" should be a bool but is text");
    });
    // value() gives false when "flag" is absent, but throws a type_error when it holds text or
    // when the body is an array.
    server.on("POST", "/nlohmann", [](const RecordedRequest& r) -> FakeReply {
        return FakeReply::json(200, Json{{"flag", r.json().value("flag", false)}});
    });
    server.on("PUT", "/missing",
              [](const RecordedRequest& r) -> FakeReply { return FakeReply::json(200, r.json().at("id")); });
    // An int has no what(), so the detail cannot come from the thrown object.
    server.on("GET", "/odd", [](const RecordedRequest&) -> FakeReply { throw 7; });
    server.on("GET", "/fine", FakeReply::json(200, Json{{"ok", true}}));
    server.setFallback([](const RecordedRequest&) -> FakeReply { throw std::logic_error("no such service"); });

    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
        const char* route;
        const char* detailHas;
    };
    const Case cases[] = {
        {"a type error of our own", "POST", "/typed", "{}", 400, "POST /typed", "\"anonymous\" should be a bool"},
        {"a field of the wrong type", "POST", "/nlohmann", R"({"flag":"no"})", 400, "POST /nlohmann", "type_error"},
        {"a body that is no object", "POST", "/nlohmann", "[]", 400, "POST /nlohmann", "type_error"},
        {"a body that is not JSON", "POST", "/nlohmann", "{flag", 400, "POST /nlohmann", "parse_error"},
        {"a missing key", "PUT", "/missing", "{}", 500, "PUT /missing", "out_of_range"},
        {"something that is no exception", "GET", "/odd", {}, 500, "GET /odd", "unknown"},
        {"the fallback", "DELETE", "/elsewhere/1", {}, 500, "DELETE /elsewhere/1", "no such service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = send(server, c.method, c.path, c.body);
        EXPECT_EQ(answer.status, c.status);
        const Json body = common::parseJson(answer.body);
        // With a literal as default, value() returns a std::string, so this compares text and not
        // pointers; an absent field becomes "" and fails.
        EXPECT_EQ(body.value("route", ""), c.route);
        EXPECT_NE(body.value("detail", "").find(c.detailHas), std::string::npos) << body.dump();
    }
    const Answer fine = send(server, "GET", "/fine");
    EXPECT_EQ(fine.status, 200);
    EXPECT_EQ(common::parseJson(fine.body), (Json{{"ok", true}}));
}
