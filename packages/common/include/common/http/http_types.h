#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include "common/json.h"

namespace common {

using std::chrono::milliseconds;

// The largest answer a client reads into memory unless it sets a limit of its own.
inline constexpr qint64 kDefaultMaxResponseBytes = 8 * 1024 * 1024;

// What a client is built with: the base address, the three time-outs, the
// largest answer it reads and the longest a request may take.
struct BaseOptions {
    QString baseUrl;
    milliseconds connectTimeout{15'000};
    milliseconds receiveTimeout{30'000};
    milliseconds sendTimeout{30'000};
    // An answer whose body is longer ends its request as badResponse, without
    // an answer, as soon as the body passes it: nothing of it is kept. Zero
    // reads any size.
    qint64 maxResponseBytes = kDefaultMaxResponseBytes;
    // The longest a whole request may take, from its send to the end of its
    // answer, however steadily its bytes come; past it the request fails as a
    // receive time-out. Zero: the three time-outs added up.
    milliseconds deadline{0};

    milliseconds overallDeadline() const {
        return deadline > milliseconds(0) ? deadline : connectTimeout + sendTimeout + receiveTimeout;
    }
};

// How an answer's body is handed back: decoded JSON (a text when the answer is
// not JSON), always text, or raw bytes.
enum class ResponseType { Json, Plain, Bytes };

// Aborts the requests it is given to; cancelled requests fail with the kind "cancel".
class CancelToken : public QObject {
    Q_OBJECT
public:
    void cancel() {
        if (m_cancelled) return;
        m_cancelled = true;
        emit cancelled();
    }
    bool isCancelled() const { return m_cancelled; }
signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

// Header names compare without regard to case; setting one replaces any other
// spelling of the same name.
class HttpHeaders {
public:
    void set(const QString& name, const QString& value);
    void remove(const QString& name);
    std::optional<QString> value(const QString& name) const;
    bool contains(const QString& name) const { return value(name).has_value(); }
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    qsizetype count(const QString& name) const;

private:
    QList<QPair<QString, QString>> m_entries;
};

// A body streamed from a file, never read into memory as a whole. The client
// opens the file anew for every send, so a request sent again (after a token
// refresh) carries the same bytes, and sends `size` as "content-length". A
// file whose size is no longer `size` fails the send before anything goes out.
struct FileBody {
    QString path;
    qint64 size = 0;

    // The file at `path` with its size now; throws std::runtime_error when it
    // is not a file that can be opened for reading.
    static FileBody of(const QString& path);

    bool operator==(const FileBody&) const = default;
};

struct HttpRequest {
    QString method = QStringLiteral("GET");
    // Relative to the base address (no leading "/"), or an absolute address.
    QString path;
    QList<QPair<QString, QString>> queryParameters;
    HttpHeaders headers;
    // Json goes out as "application/json"; bytes and files go out as they
    // are, with the content type that the caller sets.
    std::variant<std::monostate, Json, QByteArray, FileBody> body;
    ResponseType responseType = ResponseType::Json;
    // A file the body of a 2xx answer goes to as it arrives, never held in
    // memory (the answer then has no body of its own; the size limit counts
    // what is written). It is removed when the request fails. Empty: the
    // body is read into memory. An error answer's body is read as any other.
    QString saveTo;
    BaseOptions options;
    std::shared_ptr<CancelToken> cancelToken;
    // Marks that interceptors leave on a request (for example that it was sent again).
    QStringList marks;

    QUrl url() const;
    bool hasMark(const QString& mark) const { return marks.contains(mark); }
};

struct HttpResponse {
    HttpRequest request;
    int statusCode = -1;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The decoded body: a map, list or scalar for JSON answers, a text for
    // other answers and for ResponseType::Plain, null for an empty body.
    Json data;
    QByteArray rawBody;

    std::optional<QString> header(const QByteArray& name) const;

    HttpResponse() = default;
    HttpResponse(const HttpResponse&) = default;
    HttpResponse(HttpResponse&&) noexcept = default;
    HttpResponse& operator=(const HttpResponse&) = default;
    HttpResponse& operator=(HttpResponse&&) noexcept = default;
    // The document of a long answer still held is freed on a worker.
    ~HttpResponse();
};

enum class HttpErrorType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};

QString httpErrorTypeName(HttpErrorType type);

// The client's error: the request, the kind, the answer when there was one,
// and an error object that interceptors may attach.
struct HttpError {
    HttpErrorType type = HttpErrorType::unknown;
    HttpRequest request;
    std::optional<HttpResponse> response;
    std::optional<Json> error;
    QString message;

    // Status of the answer, -1 without an answer.
    int statusCode() const { return response ? response->statusCode : -1; }
    // The decoded body of the answer; none without an answer.
    std::optional<Json> responseBody() const;
    QString toString() const;
};

// How the client raises its error out of a request.
class HttpException : public std::exception {
public:
    explicit HttpException(HttpError error);
    const HttpError& error() const { return m_error; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    HttpError m_error;
    std::string m_what;
};

}  // namespace common
