#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/http/interceptor.h"

class QNetworkAccessManager;

namespace common {

// The program's HTTP client: a base address, time-outs and a chain of
// interceptors around QNetworkAccessManager. A status outside 2xx, a
// connection failure, a time-out, a cancellation or an interceptor's rejection
// raises HttpException, and so does an answer longer than the client's size
// limit, cut off as soon as it passes it, and a request unfinished at its
// overall deadline. Redirects are followed only within the request's
// origin (scheme, host and port); one to another origin fails as badResponse
// with the redirect's status, and nothing is sent there. When the program's
// event loop ends, requests in flight end as cancelled, and so do new ones
// at once until events are delivered again: no answer could reach them. See
// README.md beside this package for an example.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    static std::shared_ptr<HttpClient> create(BaseOptions options);

    const BaseOptions& options() const { return m_options; }
    const QList<InterceptorPtr>& interceptors() const { return m_interceptors; }
    void addInterceptor(InterceptorPtr interceptor) { m_interceptors.append(std::move(interceptor)); }

    // Runs the request through the whole chain. The request's options are
    // replaced by the client's.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    QCoro::Task<HttpResponse> get(const QString& path, QList<QPair<QString, QString>> query = {});
    QCoro::Task<HttpResponse> post(const QString& path, Json body = nullptr);
    QCoro::Task<HttpResponse> put(const QString& path, Json body = nullptr);
    QCoro::Task<HttpResponse> patch(const QString& path, Json body = nullptr);
    QCoro::Task<HttpResponse> deleteRequest(const QString& path, Json body = nullptr);

    // The one network access manager of the program, a child of the
    // application; it goes when the event loop ends (its replies aborted
    // first), and the next use makes a new one.
    static QNetworkAccessManager& networkManager();

private:
    explicit HttpClient(BaseOptions options) : m_options(std::move(options)) {}
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> withBody(const char* method, const QString& path, Json body);

    BaseOptions m_options;
    QList<InterceptorPtr> m_interceptors;
};

using HttpClientPtr = std::shared_ptr<HttpClient>;

}  // namespace common
