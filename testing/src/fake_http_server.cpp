/*
 * Serves canned HTTP replies on the loopback interface and keeps the requests it receives for a
 * test to inspect. A request is copied into a plain record, matched against the routes by exact
 * method and decoded path, and passed to the route's handler; without a match the fallback handler
 * or a 404 answers. Fixed replies and reply sequences are wrapped as handlers, so they all take
 * the same path. The chosen reply is then written at once, written after a delay, or replaced by a
 * cut connection.
 */
#include "testing/fake_http_server.h"

#include <memory>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {

// Names match in any letter case. With a repeated header the first value wins; headerCount shows
// whether there were more.
std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

int RecordedRequest::headerCount(const QByteArray& name) const {
    int n = 0;
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) ++n;
    return n;
}

common::Json RecordedRequest::json() const {
    // An empty body gives JSON null instead of reaching the parser, which has no value to read
    // there.
    if (body.isEmpty()) return nullptr;
    return common::parseJson(body);
}

FakeReply FakeReply::json(int status, const common::Json& body) {
    FakeReply r;
    r.status = status;
    r.body = QByteArray::fromStdString(body.dump());
    return r;
}

FakeReply FakeReply::text(int status, const QByteArray& body) {
    FakeReply r;
    r.status = status;
    r.body = body;
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

FakeReply FakeReply::empty(int status) {
    FakeReply r;
    r.status = status;
    // An empty content type makes respond leave the Content-Type header out.
    r.contentType.clear();
    return r;
}

FakeReply FakeReply::dropped() {
    FakeReply r;
    r.drop = true;
    return r;
}

// Changes a copy, so one reply can serve as the base for several delays. It works on a dropped
// reply too: the connection is then cut after the wait.
FakeReply FakeReply::after(std::chrono::milliseconds wait) const {
    FakeReply r = *this;
    r.delay = wait;
    return r;
}

// Port 0 lets the system pick a free port; m_port holds the one really in use, which baseUrl
// needs.
FakeHttpServer::FakeHttpServer(quint16 port) { m_port = listen(QHostAddress::LocalHost, port); }

QString FakeHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

void FakeHttpServer::on(const QByteArray& method, const QString& path, Handler handler) {
    // A later route for the same method and path replaces the earlier one.
    m_routes.removeIf([&](const auto& r) { return std::get<0>(r) == method && std::get<1>(r) == path; });
    m_routes.append({method, path, std::move(handler)});
}

// Later requests to the route get the fallback or the 404; removing a route that does not exist
// changes nothing.
void FakeHttpServer::off(const QByteArray& method, const QString& path) {
    m_routes.removeIf([&](const auto& r) { return std::get<0>(r) == method && std::get<1>(r) == path; });
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, FakeReply reply) {
    on(method, path, [reply](const RecordedRequest&) { return reply; });
}

// Gives the replies in order and then repeats the last one: with two replies, the third request
// gets the second again. The list must hold at least one reply, as an empty one would make the
// index -1.
void FakeHttpServer::onSequence(const QByteArray& method, const QString& path, QList<FakeReply> replies) {
    // Shared, because a Handler may be copied and all its copies must advance the same position.
    auto index = std::make_shared<qsizetype>(0);
    on(method, path, [replies, index](const RecordedRequest&) {
        const FakeReply& r = replies.at(std::min(*index, replies.size() - 1));
        ++*index;
        return r;
    });
}

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path) out.append(r);
    return out;
}

namespace {
QByteArray methodName(QHttpServerRequest::Method m) {
    switch (m) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Put: return "PUT";
        case QHttpServerRequest::Method::Delete: return "DELETE";
        case QHttpServerRequest::Method::Post: return "POST";
        case QHttpServerRequest::Method::Head: return "HEAD";
        case QHttpServerRequest::Method::Options: return "OPTIONS";
        case QHttpServerRequest::Method::Patch: return "PATCH";
        default: return "OTHER";
    }
}

// Reads the query as the services' web frameworks do: a "+" is a space, and
// only "%2B" is a plus sign.
QUrlQuery formDecodedQuery(const QUrl& url) {
    QString encoded = url.query(QUrl::FullyEncoded);
    encoded.replace(u'+', QLatin1String("%20"));
    return QUrlQuery(encoded);
}

}  // namespace

bool FakeHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    // Kept beside the decoded path, which no longer shows how the client escaped it: "/a%20b" here
    // is "/a b" there.
    recorded.encodedPath = request.url().path(QUrl::FullyEncoded);
    recorded.query = formDecodedQuery(request.url());
    recorded.headers = request.headers();
    recorded.body = request.body();
    // Recorded before a handler runs, so requests that are dropped, delayed or unmatched are
    // listed as well.
    if (m_recording) m_requests.append(recorded);

    for (const auto& [method, path, handler] : m_routes) {
        if (method == recorded.method && path == recorded.path) {
            respond(request, socket, answer(handler, recorded));
            return true;
        }
    }
    respond(request, socket,
            m_fallback ? answer(m_fallback, recorded) : FakeReply::json(404, common::Json{{"detail", "Not found."}}));
    // An unmatched request counts as handled too, so it gets the 404 and not the abort of
    // missingHandler.
    return true;
}

// Turns an exception from a handler into a reply that names the route, so the client sees an HTTP
// error with a reason. JSON of the wrong type or form gives 400, anything else 500.
FakeReply FakeHttpServer::answer(const Handler& handler, const RecordedRequest& request) {
    const auto failed = [&](int status, const char* what) {
        const QString route = QString::fromLatin1(request.method) + u' ' + request.path;
        return FakeReply::json(status, common::Json{{"detail", what}, {"route", route.toStdString()}});
    };
    try {
        return handler(request);
    } catch (const common::TypeError& e) {
        return failed(400, e.what());
    } catch (const common::Json::type_error& e) {
        return failed(400, e.what());
    } catch (const common::Json::parse_error& e) {
        return failed(400, e.what());
    } catch (const std::exception& e) {
        return failed(500, e.what());
    } catch (...) {
        return failed(500, "An unknown exception.");
    }
}

void FakeHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) { socket->abort(); }

void FakeHttpServer::respond(const QHttpServerRequest& request, QTcpSocket* socket, const FakeReply& reply) {
    if (reply.drop) {
        // The client may hang up during the wait and the socket be deleted; QPointer then reads as
        // null and the timer does nothing.
        QPointer<QTcpSocket> s = socket;
        QTimer::singleShot(reply.delay, this, [s] {
            if (s) s->abort();
        });
        return;
    }
    // A responder can be moved but not copied. Sharing it lets the write function be copied into
    // the timer's callback and keeps the responder alive until then.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    auto write = [responder, reply] {
        responder->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        if (!reply.contentType.isEmpty()) responder->writeHeader("Content-Type", reply.contentType);
        for (const auto& [key, value] : reply.headers) responder->writeHeader(key, value);
        // Written for an empty body as well, so the client knows where the reply ends.
        responder->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder->writeBody(reply.body);
    };
    if (reply.delay.count() > 0) {
        QPointer<QTcpSocket> s = socket;
        QTimer::singleShot(reply.delay, this, [s, write] {
            if (s) write();
        });
    } else {
        write();
    }
}

}  // namespace testing_support
