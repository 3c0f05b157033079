#include "common/http/http_client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorofuture.h>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QtConcurrent/QtConcurrentRun>

namespace common {

namespace {

using Clock = std::chrono::steady_clock;

class ReplyWatch;

// The limits of every request in flight run out on one timer of the program,
// set for the earliest that is due, so that no request starts and stops a
// timer of its own. A watch tells the clock when its earliest limit is due;
// the clock calls it back then (or a little earlier: a limit put off leaves
// the clock as it is, and the watch asks again for its next one).
class LimitClock : public QObject {
public:
    using Entry = std::multimap<Clock::time_point, ReplyWatch*>::iterator;

    static LimitClock& instance() {  // process-wide: lives with the application
        static QPointer<LimitClock> clock;
        if (!clock) clock = new LimitClock(QCoreApplication::instance());
        return *clock;
    }

    Entry add(Clock::time_point due, ReplyWatch* watch, Clock::time_point now) {
        const Entry entry = m_due.emplace(due, watch);
        arm(now);
        return entry;
    }
    // The timer stays set: when it fires with nothing due it is set for what comes next.
    void remove(Entry entry) { m_due.erase(entry); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit LimitClock(QObject* parent) : QObject(parent) {}

    void arm(Clock::time_point now) {
        if (m_due.empty()) return;
        const Clock::time_point first = m_due.begin()->first;
        if (m_timer.isActive() && m_armedFor <= first) return;
        m_armedFor = first;
        const auto wait = std::chrono::ceil<milliseconds>(std::max(first - now, Clock::duration::zero()));
        m_timer.start(int(std::min<milliseconds::rep>(wait.count(), std::numeric_limits<int>::max())), Qt::PreciseTimer,
                      this);
    }

    std::multimap<Clock::time_point, ReplyWatch*> m_due;
    QBasicTimer m_timer;
    Clock::time_point m_armedFor{};
};

// Watches one reply and aborts it when a time-out runs out or its cancel token
// fires; afterwards `reason` tells why it was aborted. The end of the
// program's event loop aborts it as cancelled (see NetworkHome).
//  - connect: from the start of a new connection until its TLS handshake is
//    done (Qt gives no signal for a plain TCP connect; there the receive
//    time-out covers the wait);
//  - send: the longest silence while the body is uploaded;
//  - receive: the longest silence before and while the answer arrives.
// It also aborts an answer whose body grows past the request's size limit,
// as soon as its announced length or what has arrived passes it, and a
// request still unfinished at its overall deadline, which no arriving byte
// moves.
// Each limit keeps the time it is due, and the program's LimitClock calls the
// watch back at the earliest. A limit put off (every arriving byte puts off
// the receive time-out) leaves the clock as it is; called back before
// anything is due, the watch asks again for what comes next.
class ReplyWatch : public QObject {
public:
    ReplyWatch(QNetworkReply* reply, const HttpRequest& request, bool uploads, bool loopEnded)
        : QObject(reply), m_reply(reply), m_maxBytes(request.options.maxResponseBytes) {
        const auto& o = request.options;
        m_timeouts = {o.connectTimeout, o.sendTimeout, o.receiveTimeout, o.overallDeadline()};
        const Clock::time_point now = Clock::now();
        startIfSet(Limit::receive, now);
        startIfSet(Limit::deadline, now);

        // Only a TLS connection has a connect time-out of its own, and only a
        // body has a send time-out: the other signals are not listened to.
        if (reply->url().scheme() == QLatin1String("https")) {
            connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
                const Clock::time_point at = Clock::now();
                stop(Limit::receive);
                startIfSet(Limit::connect, at);
            });
            connect(reply, &QNetworkReply::encrypted, this, [this] {
                const Clock::time_point at = Clock::now();
                stop(Limit::connect);
                startIfSet(Limit::receive, at);
            });
        }
        if (uploads) {
            connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
                if (sent <= 0) return;
                const Clock::time_point at = Clock::now();
                stop(Limit::connect);
                stop(Limit::receive);
                if (sent < total) {
                    startIfSet(Limit::send, at);
                } else {
                    stop(Limit::send);
                    startIfSet(Limit::receive, at);
                }
            });
        }
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            answerArriving();
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid()) checkSize(length.toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received) {
            answerArriving();
            checkSize(received);
        });
        if (request.cancelToken) {
            if (request.cancelToken->isCancelled()) {
                QTimer::singleShot(0, this, [this] { abortWith(HttpErrorType::cancel); });
            }
            connect(request.cancelToken.get(), &CancelToken::cancelled, this,
                    [this] { abortWith(HttpErrorType::cancel); });
        }
        // Ended at once, not on the next turn of a loop that has ended.
        if (loopEnded) abortWith(HttpErrorType::cancel);
    }

    std::optional<HttpErrorType> reason;
    QString message;  // why it was aborted, when the kind alone does not say

    // The first reason stays.
    void abortWith(HttpErrorType type, QString why = {}) {
        if (!reason) {
            reason = type;
            message = std::move(why);
        }
        stopAll();
    }

    // The clock's call when the earliest limit is due, or was before it was put off.
    void due(Clock::time_point now) {
        m_entry.reset();  // the clock has let it go
        const std::optional<Limit> first = earliest();
        if (!first) return;
        if (*m_due[index(*first)] > now) {
            schedule(now);
            return;
        }
        if (*first == Limit::deadline) {
            abortWith(HttpErrorType::receiveTimeout,
                      QStringLiteral("The request did not finish within its deadline of %1 ms.")
                          .arg(m_timeouts[index(Limit::deadline)].count()));
            return;
        }
        constexpr HttpErrorType kTypes[] = {HttpErrorType::connectionTimeout, HttpErrorType::sendTimeout,
                                            HttpErrorType::receiveTimeout};
        abortWith(kTypes[index(*first)]);
    }

    ~ReplyWatch() override { unschedule(); }

private:
    enum class Limit { connect, send, receive, deadline };
    static constexpr std::size_t index(Limit limit) { return std::size_t(limit); }

    void stopAll() {
        m_due = {};
        unschedule();
        m_reply->abort();
    }
    // A limit without a time-out (zero) is not watched.
    void startIfSet(Limit limit, Clock::time_point now) {
        const milliseconds timeout = m_timeouts[index(limit)];
        if (timeout <= milliseconds(0)) return;
        m_due[index(limit)] = now + timeout;
        schedule(now);
    }
    void stop(Limit limit) { m_due[index(limit)].reset(); }
    std::optional<Limit> earliest() const {
        std::optional<Limit> first;
        for (std::size_t i = 0; i < m_due.size(); ++i)
            if (m_due[i] && (!first || *m_due[i] < *m_due[index(*first)])) first = Limit(i);
        return first;
    }
    // Tells the clock of the earliest limit when it is sooner than the clock
    // was told; without a limit the clock's call, if one is due, finds nothing.
    void schedule(Clock::time_point now) {
        const std::optional<Limit> first = earliest();
        if (!first || !m_clock) return;
        const Clock::time_point due = *m_due[index(*first)];
        if (m_entry && (*m_entry)->first <= due) return;
        unschedule();
        m_entry = m_clock->add(due, this, now);
    }
    void unschedule() {
        if (m_entry && m_clock) m_clock->remove(*m_entry);
        m_entry.reset();
    }
    void checkSize(qint64 bytes) {
        if (reason || m_maxBytes <= 0 || bytes <= m_maxBytes) return;
        // Aborted on the next turn: a reply must not be aborted while it
        // reports its headers. The reason holds from now on.
        reason = HttpErrorType::badResponse;
        message = QStringLiteral("The answer is longer than the limit of %1 bytes; it was not read.").arg(m_maxBytes);
        QMetaObject::invokeMethod(
            this, [this] { stopAll(); }, Qt::QueuedConnection);
    }
    void answerArriving() {
        if (reason) return;
        const Clock::time_point now = Clock::now();
        stop(Limit::connect);
        stop(Limit::send);
        startIfSet(Limit::receive, now);  // puts it off: the receive time-out is the longest silence
    }

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    std::array<milliseconds, 4> m_timeouts{};
    std::array<std::optional<Clock::time_point>, 4> m_due{};
    QPointer<LimitClock> m_clock = &LimitClock::instance();
    std::optional<LimitClock::Entry> m_entry;
};

void LimitClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    const Clock::time_point now = Clock::now();
    // A watch called back may abort its reply, and what that resumes may
    // start requests: the earliest entry is read anew each time.
    while (!m_due.empty() && m_due.begin()->first <= now) {
        ReplyWatch* watch = m_due.begin()->second;
        m_due.erase(m_due.begin());
        watch->due(now);
    }
    arm(now);
}

// The network manager of every client, a child of the application, and the
// end of the program's event loop. Once the loop has ended (aboutToQuit) no
// answer can arrive, and whoever awaited one would wait for good: the replies
// in flight are aborted, as cancelled where a watch has them, and so is every
// request made until events are delivered again (the program's loop does not
// run again; a test's may). The manager then goes, and its network thread
// with it, so that nothing of the aborted requests is left behind.
class NetworkHome : public QObject {
public:
    static NetworkHome& instance() {  // process-wide: ends with the event loop
        static QPointer<NetworkHome> home;
        if (!home) home = new NetworkHome(QCoreApplication::instance());
        return *home;
    }

    QNetworkAccessManager& manager() {
        if (!m_manager) {
            m_manager = new QNetworkAccessManager(this);
            m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *m_manager;
    }
    bool loopEnded() const { return m_loopEnded; }

private:
    explicit NetworkHome(QCoreApplication* app) : QObject(app) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { endOfLoop(); });
    }

    void endOfLoop() {
        m_loopEnded = true;
        QMetaObject::invokeMethod(
            this, [this] { m_loopEnded = false; }, Qt::QueuedConnection);
        if (!m_manager) return;
        // What each abort resumes runs before the next abort; a request it
        // makes is ended at once by its watch and needs none.
        const auto replies = m_manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
        for (const QPointer<QNetworkReply> reply : replies) {
            if (!reply || reply->isFinished()) continue;
            ReplyWatch* watch = nullptr;
            for (QObject* child : reply->children())
                if ((watch = dynamic_cast<ReplyWatch*>(child))) break;
            if (watch)
                watch->abortWith(HttpErrorType::cancel);
            else
                reply->abort();
        }
        delete m_manager.data();
    }

    QPointer<QNetworkAccessManager> m_manager;
    bool m_loopEnded = false;
};

// Bodies from this length on are decoded on a worker: reading a long JSON
// text on the UI thread would stall the window.
constexpr qsizetype kDecodeOnWorkerBytes = 64 * 1024;

// A decoded body; `tooDeep` when a JSON answer nests deeper than the readers accept.
struct DecodedBody {
    Json data;
    bool tooDeep = false;
};

// A JSON answer that is not JSON reads as its text, as any other answer does.
DecodedBody decodeBody(const QByteArray& bytes, ResponseType type, const std::optional<QString>& contentType) {
    if (type == ResponseType::Bytes || bytes.isEmpty()) return {};
    if (type != ResponseType::Plain && contentType &&
        contentType->contains(QLatin1String("json"), Qt::CaseInsensitive)) {
        try {
            return {parseJson(bytes)};
        } catch (const Json::parse_error& e) {
            if (e.id == kJsonTooDeepError) return {nullptr, true};
        }
    }
    return {QString::fromUtf8(bytes)};
}

// Whether a body is long enough to be decoded on a worker.
bool decodesOnWorker(const QByteArray& bytes, ResponseType type) {
    return type != ResponseType::Bytes && bytes.size() >= kDecodeOnWorkerBytes;
}

// Decodes a long body on a worker. The document comes back through a shared
// pointer and is moved out of it: the future hands out copies.
QCoro::Task<DecodedBody> decodeOnWorker(QByteArray bytes, ResponseType type, std::optional<QString> contentType) {
    const std::shared_ptr<DecodedBody> decoded =
        co_await QtConcurrent::run([bytes = std::move(bytes), type, contentType = std::move(contentType)] {
            return std::make_shared<DecodedBody>(decodeBody(bytes, type, contentType));
        });
    co_return std::move(*decoded);
}

QByteArray bodyBytes(const HttpRequest& request, QNetworkRequest& out) {
    if (const auto* json = std::get_if<Json>(&request.body)) {
        if (!request.headers.contains(QStringLiteral("content-type")))
            out.setRawHeader("Content-Type", "application/json");
        return QByteArray::fromStdString(json->dump());
    }
    if (const auto* bytes = std::get_if<QByteArray>(&request.body)) return *bytes;
    return {};
}

// The file of a file body, opened for this send; throws when it cannot be read
// or its size has changed since the body was made.
std::unique_ptr<QFile> openFileBody(const FileBody& body) {
    auto file = std::make_unique<QFile>(body.path);
    if (!file->open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the file " + body.path.toStdString());
    if (file->size() != body.size)
        throw std::runtime_error("the file " + body.path.toStdString() +
                                 " changed its size since the request was made");
    return file;
}

// The status, headers and body of a finished reply, not yet decoded.
HttpResponse takeAnswer(QNetworkReply* reply) {
    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : -1;
    response.headers = reply->rawHeaderPairs();
    response.rawBody = reply->readAll();
    return response;
}

HttpErrorType errorTypeFor(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError: return HttpErrorType::badCertificate;
        case QNetworkReply::OperationCanceledError: return HttpErrorType::cancel;
        case QNetworkReply::TimeoutError: return HttpErrorType::connectionTimeout;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProtocolFailure: return HttpErrorType::connectionError;
        default: return HttpErrorType::unknown;
    }
}

}  // namespace

std::shared_ptr<HttpClient> HttpClient::create(BaseOptions options) {
    NetworkHome::instance();  // hears of the loop's end from now on
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

QNetworkAccessManager& HttpClient::networkManager() { return NetworkHome::instance().manager(); }

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) {
    auto self = shared_from_this();  // the client outlives its requests
    request.options = m_options;
    // Copy: an interceptor may add to the list while this request runs.
    const QList<InterceptorPtr> chain = m_interceptors;

    for (const auto& interceptor : chain) {
        if (!(interceptor->hooks() & Interceptor::OnRequest)) continue;
        InterceptorAction action = co_await interceptor->onRequest(std::move(request));
        switch (action.kind) {
            case InterceptorAction::Kind::Next: request = std::move(*action.request); break;
            case InterceptorAction::Kind::Resolve: co_return std::move(*action.response);
            case InterceptorAction::Kind::Reject: throw HttpException(std::move(*action.error));
        }
    }

    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    try {
        response = co_await send(std::move(request));
    } catch (const HttpException& e) {
        error = e.error();
    }

    if (response) {
        for (const auto& interceptor : chain) {
            if (!(interceptor->hooks() & Interceptor::OnResponse)) continue;
            InterceptorAction action = co_await interceptor->onResponse(std::move(*response));
            switch (action.kind) {
                case InterceptorAction::Kind::Next: response = std::move(action.response); break;
                case InterceptorAction::Kind::Resolve: co_return std::move(*action.response);
                case InterceptorAction::Kind::Reject: throw HttpException(std::move(*action.error));
            }
        }
        co_return std::move(*response);
    }

    for (const auto& interceptor : chain) {
        if (!(interceptor->hooks() & Interceptor::OnError)) continue;
        InterceptorAction action = co_await interceptor->onError(std::move(*error));
        switch (action.kind) {
            case InterceptorAction::Kind::Next: error = std::move(action.error); break;
            case InterceptorAction::Kind::Resolve: co_return std::move(*action.response);
            case InterceptorAction::Kind::Reject: throw HttpException(std::move(*action.error));
        }
    }
    throw HttpException(std::move(*error));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    QNetworkRequest out(request.url());
    out.setTransferTimeout(0);  // the watch below applies our own time-outs
    // Qt copies every header into a redirected request, credentials included,
    // so only redirects within the request's own origin are followed.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const QByteArray payload = bodyBytes(request, out);
    for (const auto& [name, value] : request.headers.entries()) {
        // A null value would remove the header; an empty one is sent as it is.
        QByteArray bytes = value.toUtf8();
        if (bytes.isNull()) bytes = QByteArray("", 0);
        out.setRawHeader(name.toUtf8(), bytes);
    }

    NetworkHome& home = NetworkHome::instance();
    QNetworkReply* reply = nullptr;
    bool uploads = true;
    if (const auto* file = std::get_if<FileBody>(&request.body)) {
        // Qt reads a file that is not sequential piece by piece as the socket
        // takes it, and can rewind it, so the body is never held whole.
        auto source = openFileBody(*file);
        out.setHeader(QNetworkRequest::ContentLengthHeader, file->size);
        reply = home.manager().sendCustomRequest(out, request.method.toLatin1(), source.get());
        source.release()->setParent(reply);
    } else if (payload.isEmpty()) {
        // Nothing to upload: Qt gets no device to read (one costs it a whole
        // upload machinery per request). A GET or HEAD says nothing of a body,
        // as its method expects none; any other method says its body is empty.
        uploads = false;
        const bool expectsNoBody = request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD");
        if (!expectsNoBody && !request.headers.contains(QStringLiteral("content-length")))
            out.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        if (request.method == QLatin1String("GET"))
            reply = home.manager().get(out);
        else
            reply = home.manager().sendCustomRequest(out, request.method.toLatin1());
    } else {
        reply = home.manager().sendCustomRequest(out, request.method.toLatin1(), payload);
    }
    auto* watch = new ReplyWatch(reply, request, uploads, home.loopEnded());
    std::shared_ptr<QFile> target;
    if (!request.saveTo.isEmpty()) {
        target = std::make_shared<QFile>(request.saveTo);
        if (!target->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            reply->abort();
            reply->deleteLater();
            throw std::runtime_error("cannot write the file " + request.saveTo.toStdString());
        }
        // A 2xx answer's body goes to the file block by block as it arrives.
        QObject::connect(reply, &QNetworkReply::readyRead, watch, [reply, watch, target] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status >= 300 || watch->reason) return;
            const QByteArray block = reply->readAll();
            if (target->write(block) != block.size())
                watch->abortWith(HttpErrorType::unknown,
                                 QStringLiteral("The answer could not be written to %1.").arg(target->fileName()));
        });
    }
    co_await reply;
    reply->deleteLater();
    // What is left of a saved body, then the file is done; a failure leaves none.
    const auto finishFile = [&](bool kept) {
        if (!target) return;
        if (kept) {
            const QByteArray rest = reply->readAll();
            kept = target->write(rest) == rest.size() && target->flush();
        }
        target->close();
        if (!kept) target->remove();
        target.reset();
    };
    // The error of this request; made only when it fails.
    const auto failure = [&request](HttpErrorType type, QString message, std::optional<HttpResponse> answer = {}) {
        return HttpException(HttpError{type, request, std::move(answer), std::nullopt, std::move(message)});
    };

    const auto networkError = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    if (watch->reason) {
        finishFile(false);
        const HttpErrorType type = *watch->reason;
        QString message = watch->message;
        if (message.isEmpty())
            message = type == HttpErrorType::cancel
                          ? QStringLiteral("The request was cancelled.")
                          : QStringLiteral("The request timed out (%1).").arg(httpErrorTypeName(type));
        throw failure(type, std::move(message));
    }
    if (status.isValid()) {
        const int code = status.toInt();
        const bool success = code >= 200 && code < 300;
        // The error answer of a download is read as any error answer is.
        const ResponseType decodeAs = target && !success ? ResponseType::Json : request.responseType;
        if (target) {
            finishFile(success);
            if (success && !QFileInfo::exists(request.saveTo))
                throw failure(HttpErrorType::unknown,
                              QStringLiteral("The answer could not be written to %1.").arg(request.saveTo));
        }
        // Everything is taken from the reply before the decoding is awaited:
        // the reply goes once events are delivered again.
        HttpResponse response = takeAnswer(reply);
        DecodedBody decoded;
        if (decodesOnWorker(response.rawBody, decodeAs))
            decoded = co_await decodeOnWorker(response.rawBody, decodeAs, response.header("content-type"));
        else
            decoded = decodeBody(response.rawBody, decodeAs, response.header("content-type"));
        if (decoded.tooDeep)
            throw failure(HttpErrorType::badResponse,
                          QStringLiteral("The answer nests lists and maps deeper than %1 levels; it was not read.")
                              .arg(kMaxJsonDepth));
        response.data = std::move(decoded.data);
        if (success) {
            response.request = std::move(request);
            co_return response;
        }
        response.request = request;
        const QString message =
            networkError == QNetworkReply::InsecureRedirectError
                ? QStringLiteral("The server redirected to another origin (status %1); not followed.").arg(code)
                : QStringLiteral("The server answered with status %1.").arg(code);
        throw failure(HttpErrorType::badResponse, message, std::move(response));
    }
    finishFile(false);
    throw failure(networkError == QNetworkReply::NoError ? HttpErrorType::unknown : errorTypeFor(networkError),
                  reply->errorString());
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, QList<QPair<QString, QString>> query) {
    HttpRequest request;
    request.path = path;
    request.queryParameters = std::move(query);
    return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::withBody(const char* method, const QString& path, Json body) {
    HttpRequest request;
    request.method = QString::fromLatin1(method);
    request.path = path;
    if (!body.is_null()) request.body = std::move(body);
    return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, Json body) {
    return withBody("POST", path, std::move(body));
}
QCoro::Task<HttpResponse> HttpClient::put(const QString& path, Json body) {
    return withBody("PUT", path, std::move(body));
}
QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, Json body) {
    return withBody("PATCH", path, std::move(body));
}
QCoro::Task<HttpResponse> HttpClient::deleteRequest(const QString& path, Json body) {
    return withBody("DELETE", path, std::move(body));
}

}  // namespace common
