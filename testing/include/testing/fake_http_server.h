#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QUrlQuery>

#include "common/json.h"

namespace testing_support {

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;         // with its leading "/", without the query
    QString encodedPath;  // the same as it came on the wire, percent-encoded
    QUrlQuery query;      // read as the services read it: "+" is a space
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const;
    int headerCount(const QByteArray& name) const;
    common::Json json() const;  // the body read as JSON
};

// What the fake server answers: a status with a body, after an optional
// delay, or a dropped connection without any answer.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds delay{0};
    bool drop = false;

    static FakeReply json(int status, const common::Json& body);
    static FakeReply text(int status, const QByteArray& body);
    static FakeReply empty(int status);
    static FakeReply dropped();
    FakeReply after(std::chrono::milliseconds wait) const;
};

// An HTTP server on 127.0.0.1 with scripted routes. Routes are matched by
// method and exact path; unmatched requests go to the fallback, or get 404
// {"detail": "Not found."} without one. Every request is recorded unless
// recording is switched off (a long-running server).
// A route that throws is answered as a server would: a JSON type error
// (common::TypeError or nlohmann's type_error, such as a field of the wrong
// type) or a body that is not JSON with 400, anything else with 500, both
// with {"detail": what it threw, "route": "<METHOD> <path>"}; the server
// keeps serving.
class FakeHttpServer : public QAbstractHttpServer {
public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    // Listens on 127.0.0.1, on the given port or (0) on a free one; port()
    // is 0 when the port cannot be taken.
    explicit FakeHttpServer(quint16 port = 0);

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, FakeReply reply);
    // Drops the route: its requests go to the other routes and the fallback again.
    void off(const QByteArray& method, const QString& path);
    // Answers in turn; the last answer repeats.
    void onSequence(const QByteArray& method, const QString& path, QList<FakeReply> replies);
    // Answers every request that no route matches.
    void setFallback(Handler handler) { m_fallback = std::move(handler); }
    void setRecording(bool on) { m_recording = on; }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void respond(const QHttpServerRequest& request, QTcpSocket* socket, const FakeReply& reply);
    static FakeReply answer(const Handler& handler, const RecordedRequest& request);

    quint16 m_port = 0;
    QList<std::tuple<QByteArray, QString, Handler>> m_routes;
    QList<RecordedRequest> m_requests;
    Handler m_fallback;
    bool m_recording = true;
};

}  // namespace testing_support
